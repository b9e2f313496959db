// The guardian's cover on X, on three connections of its own, so that killing the client of one
// of them leaves the input held. The device grabs, a connection without windows, hold every slave
// keyboard and pointer through XInput 2, and all input comes to them; the grab holder, another
// connection without windows, holds the core grabs of the master keyboard and pointer on the
// default screen's root window, without owner events: nothing comes to it while the slaves are
// held, and should the device grabs' client be killed, the server attaches the slaves to their
// masters again and the same input comes to the holder until new device grabs hold them. The
// cover connection has the black override-redirect windows over every X screen, made in advance,
// and the prompt, and holds no input. Every key, button and motion comes to the guardian alone,
// and a connection that has gone is made again at once.
#pragma once

#include <memory>
#include <string>
#include <utility>

#include "display/lock_cover.h"
#include "display/x11/cover_connection.h"
#include "display/x11/device_grabs.h"
#include "display/x11/grab_holder.h"

namespace platform::display::x11 {

class XLockCover final : public LockCover {
 public:
  // nullptr, with `error` set, when the display cannot be opened.
  static std::unique_ptr<XLockCover> Open(std::string& error);
  ~XLockCover() override;
  XLockCover(const XLockCover&) = delete;
  XLockCover& operator=(const XLockCover&) = delete;

  bool Grab(std::string& error) override;
  void Cover() override;
  void Beneath() override { onTop_ = false; }
  // Also makes a connection that has gone again (its grabs asked for again, the covers shown and
  // the prompt asking as before). False once none that holds input is left and none can be
  // made: the cover then holds nothing.
  bool Pump(const InputRoutes& routes) override;
  void Ask(bool asking) override;
  std::optional<std::string> Answer() override;
  // Readable when any of the connections has something.
  int ConnectionFd() const override { return ready_; }
  void CloseInChild() const override;

 private:
  XLockCover(std::unique_ptr<CoverConnection> cover, std::unique_ptr<DeviceGrabs> devices,
             std::unique_ptr<GrabHolder> holder);

  // A key, button or motion: to the prompt while it is shown, else over the link of the saver
  // where the pointer is.
  void Input(XEvent& event, const InputRoutes& routes);
  // Handles what the cover connection has received; true when a window of another program came
  // above the covers.
  bool HandleCover();
  // Handles what every connection has received, and lets go of those that have gone; true when
  // a window of another program came above the covers.
  bool Drain(const InputRoutes& routes);
  // Opens whichever connection is missing, and asks again for what they do not hold yet.
  void MakeAgain();
  void OpenCover();
  void Watch(int fd);
  void Unwatch(int fd);

  std::unique_ptr<CoverConnection> cover_;
  std::unique_ptr<DeviceGrabs> devices_;
  std::unique_ptr<GrabHolder> holder_;
  int ready_;  // an epoll descriptor over the connections and the retry timer
  int retry_;  // a timer descriptor: when to make again what MakeAgain could not
  bool onTop_ = false;
  bool asking_ = false;
  std::pair<int, int> pointer_;  // where the pointer is, in root coordinates
};

}  // namespace platform::display::x11
