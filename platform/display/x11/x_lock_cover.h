// The guardian's cover on X: a connection of its own, black override-redirect windows over every
// X screen, made in advance, and the keyboard and the pointer grabbed on the default screen's root
// window, without owner events, so that every key, button and motion comes to the guardian alone.
#pragma once

#include <memory>
#include <string>

#include "display/lock_cover.h"
#include "display/x11/cover_prompt.h"
#include "display/x11/input_grabs.h"
#include "display/x11/screen_covers.h"
#include "display/x11/x_connection.h"

namespace platform::display::x11 {

class XLockCover final : public LockCover {
 public:
  // nullptr, with `error` set, when the display cannot be opened.
  static std::unique_ptr<XLockCover> Open(std::string& error);

  bool Grab(std::string& error) override;
  void Cover() override;
  void Beneath() override { onTop_ = false; }
  bool Pump(const InputRoutes& routes) override;
  void Ask(bool asking) override;
  std::optional<std::string> Answer() override { return prompt_.Answer(); }
  int ConnectionFd() const override;

 private:
  explicit XLockCover(std::unique_ptr<XConnection> connection);

  std::unique_ptr<XConnection> connection_;
  ScreenCovers covers_;
  InputGrabs grabs_;
  CoverPrompt prompt_;
  bool onTop_ = false;
};

}  // namespace platform::display::x11
