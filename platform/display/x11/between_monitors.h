// The X11 Blackout: black override-redirect windows over the parts of the default screen that
// none of the monitors holds, on a connection of their own, marked as the covers of this process's
// run (run_windows.h): its savers leave them where they are, and they leave the savers and the
// guardian's covers, which are marked alike.
#pragma once

#include <memory>
#include <vector>

#include "base/region.h"
#include "display/blackout.h"
#include "display/x11/x_connection.h"

namespace platform::display::x11 {

class BetweenMonitors final : public Blackout {
 public:
  // nullptr when the monitors leave nothing between them, or there is no display.
  static std::unique_ptr<BetweenMonitors> Open(const std::vector<Rect>& monitors);
  ~BetweenMonitors() override;

  int ConnectionFd() const override { return ConnectionNumber(connection_->display()); }
  void Pump() override;

 private:
  BetweenMonitors(std::unique_ptr<XConnection> connection, const Region& between);

  std::unique_ptr<XConnection> connection_;
  std::vector<Window> windows_;
};

}  // namespace platform::display::x11
