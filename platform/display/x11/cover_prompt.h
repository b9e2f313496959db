// The guardian's own plain prompt for the password, drawn on the default screen's cover in the
// server's "fixed" font, for when the saver cannot start: a line of stars for what has been typed,
// Backspace and Escape to take it back, Enter to have it checked.
#pragma once

#include <optional>
#include <string>

#include "display/x11/xlib.h"

namespace platform::display::x11 {

class CoverPrompt {
 public:
  // At most `limit` characters are taken.
  CoverPrompt(::Display* display, Window window, std::size_t limit);
  ~CoverPrompt();
  CoverPrompt(const CoverPrompt&) = delete;
  CoverPrompt& operator=(const CoverPrompt&) = delete;

  // Shown: drawn now and after each key; hidden: the cover is black again, and the text gone.
  void Show(bool shown);
  bool shown() const { return shown_; }
  // A key pressed while it is shown.
  void Key(XKeyEvent& key);
  void Draw();
  // The text, once Enter has been pressed; the prompt is empty again then.
  std::optional<std::string> Answer();

 private:
  ::Display* display_;
  Window window_;
  std::size_t limit_;
  GC gc_;
  XFontStruct* font_;
  bool shown_ = false;
  std::string text_;
  std::optional<std::string> answer_;
};

}  // namespace platform::display::x11
