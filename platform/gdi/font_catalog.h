// The bitmap fonts compiled into the program, and the choice of one for a logical font.
#pragma once

#include <span>
#include <string_view>

#include "gdi/font_face.h"
#include "windows.h"

namespace platform::gdi {

struct FaceInfo {
  std::string_view file;    // the name under which the font file is embedded
  int index;                // the face's number in that file
  std::string_view family;  // "System", "Helvetica" or "Courier", the one of fixed pitch
  bool bold;
  int pixelSize;   // the height of the em in pixels
  int cellHeight;  // the height of a character cell as Windows' font of that size has it
  // The face (its index in EmbeddedFaces()) whose '*' this one shows instead of its own; -1
  // when it keeps its own.
  int asteriskFrom;

  bool FixedPitch() const { return family == "Courier"; }
};

// The faces, as platform/gdi/fonts.cmake lists them.
std::span<const FaceInfo> EmbeddedFaces();

// The embedded face closest to a logical font: of its family (the System font for "System", Courier
// for the names of fixed-pitch fonts, else Courier or Helvetica by the pitch flags), its weight,
// and the nearest size (a negative lfHeight is the em's height, a positive one the cell's, 0 the
// system font's).
int MatchFace(const LOGFONT& lf);

// The face of EmbeddedFaces()[index], rendered when first asked for. A face whose file cannot
// be read has no glyphs but the catalog's metrics.
const FontFace& LoadedFace(int index);

}  // namespace platform::gdi
