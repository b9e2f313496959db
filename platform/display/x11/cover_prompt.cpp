/*
 * Takes a password by keyboard on one window and shows only stars for it. Show() starts from an
 * empty text and answer, Key() edits the text and moves it into the answer on Enter, and Answer()
 * hands that over once. Key() ends in Draw(), which clears the window and paints it afresh from
 * the current state.
 */
#include "display/x11/cover_prompt.h"

#include <array>

namespace platform::display::x11 {
namespace {

constexpr char kLabel[] = "Password:";

}  // namespace

CoverPrompt::CoverPrompt(::Display* display, Window window, std::size_t limit)
    : display_(display),
      window_(window),
      limit_(limit),
      gc_(XCreateGC(display, window, 0, nullptr)),
      font_(XLoadQueryFont(display, "fixed")) {
  XSetForeground(display, gc_, WhitePixel(display, DefaultScreen(display)));
  if (font_ != nullptr) XSetFont(display, gc_, font_->fid);
}

CoverPrompt::~CoverPrompt() {
  if (font_ != nullptr) XFreeFont(display_, font_);
  XFreeGC(display_, gc_);
}

void CoverPrompt::Show(bool shown) {
  shown_ = shown;
  text_.clear();
  answer_.reset();
  Draw();
}

void CoverPrompt::Key(XKeyEvent& key) {
  if (!shown_ || key.type != KeyPress) return;
  std::array<char, 8> typed{};
  KeySym symbol = NoSymbol;
  const int length = XLookupString(&key, typed.data(), typed.size(), &symbol, nullptr);
  if (symbol == XK_Return || symbol == XK_KP_Enter) {
    answer_ = text_;
    text_.clear();
  } else if (symbol == XK_BackSpace) {
    // Without the test, Backspace on an empty text would be undefined behaviour.
    if (!text_.empty()) text_.pop_back();
  } else if (symbol == XK_Escape) {
    text_.clear();
  } else if (length == 1 && static_cast<unsigned char>(typed[0]) >= 0x20 && typed[0] != 0x7F &&
             text_.size() < limit_) {
    // Bytes from 0x80 up are taken too; the unsigned cast keeps them from comparing as negative.
    text_.push_back(typed[0]);
  }
  Draw();
}

void CoverPrompt::Draw() {
  XClearWindow(display_, window_);
  if (!shown_) return;
  // Without the font the baselines fall at 20 + 13 = 33 and 20 + 26 = 46.
  const int line = font_ != nullptr ? font_->ascent + font_->descent : 13;
  const std::string stars(text_.size(), '*');
  XDrawString(display_, window_, gc_, 20, 20 + line, kLabel, sizeof(kLabel) - 1);
  XDrawString(display_, window_, gc_, 20, 20 + 2 * line, stars.data(),
              static_cast<int>(stars.size()));
  XFlush(display_);
}

std::optional<std::string> CoverPrompt::Answer() {
  std::optional<std::string> answer = std::move(answer_);
  // A moved-from optional still holds a value, so the reset is what makes the next call return
  // nullopt.
  answer_.reset();
  return answer;
}

}  // namespace platform::display::x11
