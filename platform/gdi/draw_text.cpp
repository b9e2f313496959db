// DrawText: text laid out in a rectangle, in lines broken at line ends and, on request,
// between words.
#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "gdi/fill.h"
#include "gdi/mnemonic.h"
#include "gdi/object_table.h"
#include "gdi/text.h"

namespace platform::gdi {
namespace {

class Layout {
 public:
  Layout(const FontFace& face, std::string_view text, bool expandTabs)
      : face_(face), text_(text), expandTabs_(expandTabs) {}

  // The width of text_[begin, end) drawn from the start of a line.
  int Width(std::size_t begin, std::size_t end) const {
    int x = 0;
    for (std::size_t i = begin; i < end; ++i) x = Advance(x, text_[i]);
    return x;
  }

  // Where a character that starts at x ends.
  int Advance(int x, char c) const {
    if (expandTabs_ && c == '\t') {
      const int stop = 8 * std::max(face_.Metrics().aveCharWidth, 1);
      return (x / stop + 1) * stop;
    }
    return x + face_.GlyphOf(static_cast<unsigned char>(c)).advance;
  }

  struct Line {
    std::size_t begin;
    std::size_t end;
  };

  // Lines end at CR, LF and CR LF, unless `single`; with `wrap` they are also broken to fit
  // `width`: after the last blank that fits (the blanks at the break are dropped), or, for a
  // word wider than the whole line, after its last character that fits.
  std::vector<Line> Lines(bool single, bool wrap, int width) const {
    std::vector<Line> lines;
    std::size_t pos = 0;
    do {
      std::size_t end = single ? text_.size() : text_.find_first_of("\r\n", pos);
      if (end == std::string_view::npos) end = text_.size();
      if (wrap) {
        Wrap(pos, end, width, lines);
      } else {
        lines.push_back({pos, end});
      }
      pos = end;
      if (pos < text_.size()) pos += text_.compare(pos, 2, "\r\n") == 0 ? 2 : 1;
    } while (pos < text_.size());
    return lines;
  }

 private:
  void Wrap(std::size_t pos, std::size_t end, int width, std::vector<Line>& lines) const {
    do {
      if (Width(pos, end) <= width) {
        lines.push_back({pos, end});
        return;
      }
      std::size_t cut = pos;
      for (std::size_t k = pos + 1; k < end && Width(pos, k) <= width; ++k) {
        if (text_[k] == ' ') cut = k;
      }
      std::size_t next = cut;
      if (cut == pos) {
        cut = pos + 1;
        while (cut < end && Width(pos, cut + 1) <= width) ++cut;
        next = cut;
      } else {
        while (cut > pos && text_[cut - 1] == ' ') --cut;
      }
      while (next < end && text_[next] == ' ') ++next;
      lines.push_back({pos, cut});
      pos = next;
    } while (pos < end);
  }

  const FontFace& face_;
  std::string_view text_;
  bool expandTabs_;
};

}  // namespace
}  // namespace platform::gdi

using namespace platform::gdi;
using platform::Rect;

int DrawText(HDC hdc, LPCSTR lpsz, int cb, RECT* lprc, UINT fuFormat) {
  Rect touched = kAnywhere;
  if (fuFormat & DT_CALCRECT) {
    touched = {};
  } else if (lprc && !(fuFormat & DT_NOCLIP)) {
    touched = {lprc->left, lprc->top, lprc->right, lprc->bottom};
  }
  const auto t = TargetOf(hdc, {}, touched);
  if (!t || !lprc || (!lpsz && cb != 0)) return 0;
  const std::string_view text(lpsz ? lpsz : "", cb < 0 ? std::strlen(lpsz) : cb);
  const MarkedText shown =
      (fuFormat & DT_NOPREFIX)
          ? MarkedText{std::string(text), std::vector<std::uint8_t>(text.size())}
          : WithoutMarks(text);
  const FontFace& face = FaceOf(*t->dc);
  const bool expandTabs = fuFormat & DT_EXPANDTABS;
  const Layout layout(face, shown.text, expandTabs);

  const bool single = fuFormat & DT_SINGLELINE;
  const int width = lprc->right - lprc->left;
  const auto lines = layout.Lines(single, fuFormat & DT_WORDBREAK, width);
  const int lineHeight = face.Metrics().Height();
  const int height = lineHeight * static_cast<int>(lines.size());

  if (fuFormat & DT_CALCRECT) {
    if (lines.size() == 1 || !(fuFormat & DT_WORDBREAK)) {
      int widest = 0;
      for (const auto& l : lines) widest = std::max(widest, layout.Width(l.begin, l.end));
      lprc->right = static_cast<std::int16_t>(lprc->left + widest);
    }
    lprc->bottom = static_cast<std::int16_t>(lprc->top + height);
    return height;
  }

  int y = lprc->top;
  if (single && (fuFormat & DT_VCENTER)) y = (lprc->top + lprc->bottom - lineHeight) / 2;
  if (single && (fuFormat & DT_BOTTOM)) y = lprc->bottom - lineHeight;
  std::optional<Rect> clip;
  if (!(fuFormat & DT_NOCLIP)) clip = Rect{lprc->left, lprc->top, lprc->right, lprc->bottom};
  const bool opaque = t->dc->bkMode == OPAQUE;
  const std::span<const std::uint8_t> underlined(shown.underlined);

  for (const auto& line : lines) {
    const int lineWidth = layout.Width(line.begin, line.end);
    int x = lprc->left;
    if (fuFormat & DT_CENTER) x = lprc->left + (width - lineWidth) / 2;
    if (fuFormat & DT_RIGHT) x = lprc->right - lineWidth;
    if (expandTabs && opaque) {
      const Rect cells = t->ToSurface({x, y, x + lineWidth, y + lineHeight});
      Fill(*t, clip ? cells.Intersect(t->ToSurface(*clip)) : cells, t->dc->bkColour,
           RasterOp::FromCode(PATCOPY));
    }
    // With tabs expanded a line is painted in the pieces between them, on cells filled before.
    for (std::size_t piece = line.begin; piece < line.end;) {
      const std::size_t pieceEnd =
          expandTabs ? std::min(shown.text.find('\t', piece), line.end) : line.end;
      PaintText(*t, {.x = x + layout.Width(line.begin, piece),
                     .y = y,
                     .text = std::string_view(shown.text).substr(piece, pieceEnd - piece),
                     .clip = clip,
                     .underlined = underlined.subspan(piece, pieceEnd - piece),
                     .opaque = opaque && !expandTabs});
      piece = pieceEnd + 1;
    }
    y += lineHeight;
  }
  return height;
}
