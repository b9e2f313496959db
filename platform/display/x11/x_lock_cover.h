// The guardian's cover on X: a connection of its own and black override-redirect windows over
// every X screen, made in advance, so that covering the screens and taking the keyboard and the
// pointer (confined to the default screen) is a map and two grabs away.
#pragma once

#include <memory>
#include <string>

#include "display/lock_cover.h"
#include "display/x11/input_grabs.h"
#include "display/x11/screen_covers.h"
#include "display/x11/x_connection.h"

namespace platform::display::x11 {

class XLockCover final : public LockCover {
 public:
  // nullptr, with `error` set, when the display cannot be opened.
  static std::unique_ptr<XLockCover> Open(std::string& error);

  bool Cover() override;
  void Release() override;
  bool grabbed() const override { return grabs_.Any(); }
  int ConnectionFd() const override;

 private:
  explicit XLockCover(std::unique_ptr<XConnection> connection);

  std::unique_ptr<XConnection> connection_;
  ScreenCovers covers_;
  InputGrabs grabs_;
};

}  // namespace platform::display::x11
