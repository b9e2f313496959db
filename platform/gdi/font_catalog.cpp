/*
 * Picks an embedded face for a logical font by scoring every catalog entry, and renders a face
 * when its index is first asked for. MatchFace yields only an index; LoadedFace turns an index
 * into glyphs and keeps them in the current GdiState, so a state must have been made current
 * before it is called.
 */
#include "gdi/font_catalog.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string_view>

#include "base/embedded.h"
#include "gdi/gdi_state.h"

namespace platform::gdi {
namespace {

// Only `name` is folded to lower case, so `lower` must be passed in lower case already.
bool SameName(std::string_view name, std::string_view lower) {
  return name.size() == lower.size() &&
         std::equal(name.begin(), name.end(), lower.begin(), [](char a, char b) {
           return std::tolower(static_cast<unsigned char>(a)) == b;
         });
}

std::string_view FamilyOf(const LOGFONT& lf) {
  // The length is bounded because a name that fills the whole array has no terminator.
  const std::string_view name(lf.lfFaceName, strnlen(lf.lfFaceName, LF_FACESIZE));
  if (SameName(name, "system")) return "System";
  for (std::string_view fixed : {"courier", "courier new", "terminal", "fixedsys"}) {
    if (SameName(name, fixed)) return "Courier";
  }
  return (lf.lfPitchAndFamily & 3) == FIXED_PITCH ? "Courier" : "Helvetica";
}

constexpr int kSystemCellHeight = 16;

}  // namespace

int MatchFace(const LOGFONT& lf) {
  const std::string_view family = FamilyOf(lf);
  const bool bold = lf.lfWeight >= 600;
  const bool byEm = lf.lfHeight < 0;
  const int wanted = lf.lfHeight == 0 ? kSystemCellHeight : std::abs(lf.lfHeight);

  int best = -1;
  int bestScore = 0;
  const std::span<const FaceInfo> faces = EmbeddedFaces();
  for (int i = 0; i < static_cast<int>(faces.size()); ++i) {
    const FaceInfo& f = faces[i];
    const int size = byEm ? f.pixelSize : f.cellHeight;
    // The family counts most, then the weight, then the size; of two sizes equally near the
    // smaller wins.
    const int diff = size - wanted;
    // With 16 wanted, a size of 15 scores 2 and one of 17 scores 3. A wrong weight costs as much
    // as being 5000 pixels off in size.
    const int score =
        (f.family != family) * 100000 + (f.bold != bold) * 10000 + std::abs(diff) * 2 + (diff > 0);
    if (best < 0 || score < bestScore) {
      best = i;
      bestScore = score;
    }
  }
  // Still -1 if the catalog is empty.
  return best;
}

const FontFace& LoadedFace(int index) {
  auto& slot = GdiState::Current().faces[index];
  if (!slot) {
    const std::span<const FaceInfo> faces = EmbeddedFaces();
    const FaceInfo& info = faces[index];
    auto face =
        FontFace::Load(embedded::Find(info.file), info.index, info.pixelSize, info.cellHeight);
    slot = face ? std::make_unique<FontFace>(std::move(*face))
                : std::make_unique<FontFace>(FontFace::Empty(info.pixelSize, info.cellHeight));
    // The slot is filled before this recursive call, and std::map keeps the reference to it valid
    // while the call inserts the other face.
    if (face && info.asteriskFrom >= 0) slot->TakeGlyph('*', LoadedFace(info.asteriskFrom));
  }
  return *slot;
}

}  // namespace platform::gdi
