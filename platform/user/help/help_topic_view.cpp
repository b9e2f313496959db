#include "user/help/help_topic_view.h"

#include <algorithm>

#include "user/classic_style.h"
#include "user/controls/control_paint.h"

namespace platform::user {
namespace {

using Kind = HelpParagraph::Kind;

constexpr COLORREF kJumpColour = RGB(0, 128, 0);
constexpr int kMargin = 8;        // left and right of the text
constexpr int kTopMargin = 6;     // above the title
constexpr int kBottomMargin = 8;  // below the last paragraph
constexpr int kGap = 6;           // above a paragraph
constexpr int kHeadingGap = 12;   // above a heading
constexpr int kIndent = 18;       // of list items and steps, the room for their marker
// What a topic shows at most: the first characters of each paragraph, and its paragraphs down to
// a depth that 16-bit coordinates still reach. The rest of a longer one is left out.
constexpr std::size_t kMaxShownText = 4096;
constexpr int kMaxDepth = 30000;

HFONT MakeFont(int height, int weight) {
  LOGFONT lf{};
  lf.lfHeight = static_cast<std::int16_t>(height);
  lf.lfWeight = static_cast<std::int16_t>(weight);
  lstrcpy(lf.lfFaceName, "Helv");
  return CreateFontIndirect(&lf);
}

bool IsJump(const HelpParagraph* p) { return p != nullptr && p->kind == Kind::kJump; }

UINT FormatOf(const HelpParagraph* p) {
  return DT_NOPREFIX | (IsJump(p) ? DT_SINGLELINE : DT_WORDBREAK);
}

const std::string& TextOf(const HelpTopic& topic, const HelpParagraph* p) {
  return p == nullptr ? topic.title : p->text;
}

// DrawText of a string, as far as a topic shows it; with DT_CALCRECT the rectangle becomes the
// text's.
void DrawString(HDC hdc, const std::string& text, RECT& rc, UINT format) {
  DrawText(hdc, text.c_str(), static_cast<int>(std::min(text.size(), kMaxShownText)), &rc, format);
}

}  // namespace

TopicFonts::TopicFonts()
    : title_(MakeFont(-16, FW_BOLD)),
      bold_(MakeFont(-12, FW_BOLD)),
      text_(MakeFont(-12, FW_NORMAL)) {}

TopicFonts::~TopicFonts() {
  DeleteObject(title_);
  DeleteObject(bold_);
  DeleteObject(text_);
}

HFONT TopicFonts::For(const HelpParagraph* p) const {
  if (p == nullptr) return title_;
  return p->kind == Kind::kHeading ? bold_ : text_;
}

TopicLayout LayOutTopic(HDC hdc, const TopicFonts& fonts, const HelpTopic& topic, int width) {
  TopicLayout layout;
  int y = kTopMargin;
  auto place = [&](const HelpParagraph* p, int gap) {
    const bool listed = p != nullptr && (p->kind == Kind::kBullet || p->kind == Kind::kStep);
    const int left = kMargin + (listed ? kIndent : 0);
    RECT rc;
    SetRect(&rc, left, y + gap, std::max(width - kMargin, left + 1), y + gap);
    SelectedFont font(hdc, fonts.For(p));
    DrawString(hdc, TextOf(topic, p), rc, FormatOf(p) | DT_CALCRECT);
    layout.pieces.push_back({p, rc});
    y = rc.bottom;
  };
  place(nullptr, 0);
  for (const HelpParagraph& p : topic.paragraphs) {
    if (y > kMaxDepth) break;
    place(&p, p.kind == Kind::kHeading ? kHeadingGap : kGap);
  }
  layout.height = y + kBottomMargin;
  return layout;
}

void DrawTopic(HDC hdc, const TopicFonts& fonts, const HelpTopic& topic, const TopicLayout& layout,
               int dy) {
  SetBkMode(hdc, TRANSPARENT);
  for (const PlacedText& piece : layout.pieces) {
    const HelpParagraph* p = piece.paragraph;
    RECT rc = piece.rc;
    OffsetRect(&rc, 0, dy);
    SelectedFont font(hdc, fonts.For(p));
    SetTextColor(hdc, IsJump(p) ? kJumpColour : RGB(0, 0, 0));
    DrawString(hdc, TextOf(topic, p), rc, FormatOf(p));
    if (IsJump(p)) {
      TEXTMETRIC tm;
      GetTextMetrics(hdc, &tm);
      const int underline = rc.top + tm.tmAscent + 1;
      FillSolid(hdc, Rect{rc.left, underline, rc.right, underline + 1}, kJumpColour);
    }
    if (p != nullptr && (p->kind == Kind::kBullet || p->kind == Kind::kStep)) {
      RECT marker;
      SetRect(&marker, kMargin, rc.top, rc.left, rc.bottom);
      DrawString(hdc, p->kind == Kind::kBullet ? std::string("\x95") : p->marker, marker,
                 DT_NOPREFIX | DT_SINGLELINE);
    }
  }
}

std::optional<std::uint32_t> JumpAt(const TopicLayout& layout, POINT pt) {
  for (const PlacedText& piece : layout.pieces) {
    if (IsJump(piece.paragraph) && PtInRect(&piece.rc, pt)) return piece.paragraph->target;
  }
  return std::nullopt;
}

}  // namespace platform::user
