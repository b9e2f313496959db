#include "gdi/font_catalog.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "base/embedded.h"
#include "gdi/gdi_state.h"

namespace platform::gdi {
namespace {

// Debian's X11 bitmap fonts (xfonts-75dpi, xfonts-100dpi) in their Unicode encoding, which
// covers all of Windows ANSI. Bold Helvetica of 14 pixels, in a 16-row cell, is the system
// font; bold Helvetica of 11 pixels, in a 13-row cell, is the 8-point dialog font. Helvetica's
// '*' of 10 and 11 pixels is a cross of 3 x 3 pixels, where MS Sans Serif and Helv have a star
// (the mask of a password field): those faces show the star of a larger size.
constexpr std::array kFaces = {
    FaceInfo{"fonts/helvR10-75.pcf.gz", false, false, 10, 12, "fonts/helvR14-75.pcf.gz"},
    FaceInfo{"fonts/helvB10-75.pcf.gz", false, true, 10, 12, "fonts/helvB12-75.pcf.gz"},
    FaceInfo{"fonts/helvR08-100.pcf.gz", false, false, 11, 13, "fonts/helvR14-75.pcf.gz"},
    FaceInfo{"fonts/helvB08-100.pcf.gz", false, true, 11, 13, "fonts/helvB12-75.pcf.gz"},
    FaceInfo{"fonts/helvR12-75.pcf.gz", false, false, 12, 14},
    FaceInfo{"fonts/helvB12-75.pcf.gz", false, true, 12, 14},
    FaceInfo{"fonts/helvR14-75.pcf.gz", false, false, 14, 16},
    FaceInfo{"fonts/helvB14-75.pcf.gz", false, true, 14, 16},
    FaceInfo{"fonts/helvR12-100.pcf.gz", false, false, 17, 20},
    FaceInfo{"fonts/helvB12-100.pcf.gz", false, true, 17, 20},
    FaceInfo{"fonts/helvR18-75.pcf.gz", false, false, 18, 21},
    FaceInfo{"fonts/helvB18-75.pcf.gz", false, true, 18, 21},
    FaceInfo{"fonts/helvR24-75.pcf.gz", false, false, 24, 28},
    FaceInfo{"fonts/helvB24-75.pcf.gz", false, true, 24, 28},
    FaceInfo{"fonts/courR12-75.pcf.gz", true, false, 12, 13},
    FaceInfo{"fonts/courB12-75.pcf.gz", true, true, 12, 13},
};

bool IsFixedPitchName(std::string_view name) {
  for (std::string_view fixed : {"courier", "courier new", "terminal", "fixedsys"}) {
    if (name.size() == fixed.size() &&
        std::equal(name.begin(), name.end(), fixed.begin(), [](char a, char b) {
          return std::tolower(static_cast<unsigned char>(a)) == b;
        })) {
      return true;
    }
  }
  return false;
}

constexpr int kSystemCellHeight = 16;

}  // namespace

std::span<const FaceInfo> EmbeddedFaces() { return kFaces; }

int MatchFace(const LOGFONT& lf) {
  const std::string_view name(lf.lfFaceName, strnlen(lf.lfFaceName, LF_FACESIZE));
  const bool fixed = IsFixedPitchName(name) || (lf.lfPitchAndFamily & 3) == FIXED_PITCH;
  const bool bold = lf.lfWeight >= 600;
  const bool byEm = lf.lfHeight < 0;
  const int wanted = lf.lfHeight == 0 ? kSystemCellHeight : std::abs(lf.lfHeight);

  int best = -1;
  int bestScore = 0;
  for (int i = 0; i < static_cast<int>(kFaces.size()); ++i) {
    const FaceInfo& f = kFaces[i];
    const int size = byEm ? f.pixelSize : f.cellHeight;
    // Pitch counts most, then weight, then size; of two sizes equally near the smaller wins.
    const int diff = size - wanted;
    const int score = (f.fixedPitch != fixed) * 100000 + (f.bold != bold) * 10000 +
                      std::abs(diff) * 2 + (diff > 0);
    if (best < 0 || score < bestScore) {
      best = i;
      bestScore = score;
    }
  }
  return best;
}

const FontFace& LoadedFace(int index) {
  auto& slot = GdiState::Current().faces[index];
  if (!slot) {
    const FaceInfo& info = kFaces[index];
    auto face = FontFace::Load(embedded::Find(info.file), info.pixelSize, info.cellHeight);
    slot = face ? std::make_unique<FontFace>(std::move(*face))
                : std::make_unique<FontFace>(FontFace::Empty(info.pixelSize, info.cellHeight));
    if (face && !info.asteriskFrom.empty()) {
      auto from = std::find_if(kFaces.begin(), kFaces.end(),
                               [&](const FaceInfo& f) { return f.file == info.asteriskFrom; });
      slot->TakeGlyph('*', LoadedFace(static_cast<int>(from - kFaces.begin())));
    }
  }
  return *slot;
}

}  // namespace platform::gdi
