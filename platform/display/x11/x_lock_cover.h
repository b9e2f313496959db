// The guardian's cover on X, on two connections of its own so that killing one leaves the input
// held by the other. The cover connection has the black override-redirect windows over every X
// screen, made in advance, and holds every slave keyboard and pointer through XInput 2; the grab
// holder, a connection without windows, holds the core grabs of the master keyboard and pointer
// on the default screen's root window, without owner events. While the slaves are held, their
// input comes to the cover connection; once it has been killed, the server attaches them to
// their masters again and the same input comes to the holder, until a new cover connection holds
// them again. Either way every key, button and motion comes to the guardian alone.
#pragma once

#include <memory>
#include <string>

#include "display/lock_cover.h"
#include "display/x11/cover_connection.h"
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
  // Also makes a killed connection again: the cover connection while the holder keeps the input,
  // the holder while the slaves are held. False once neither is left; the cover then holds
  // nothing.
  bool Pump(int link) override;
  void Ask(bool asking) override;
  std::optional<std::string> Answer() override;
  // Readable when either connection has something.
  int ConnectionFd() const override { return ready_; }
  void CloseInChild() const override;

 private:
  XLockCover(std::unique_ptr<CoverConnection> cover, std::unique_ptr<GrabHolder> holder);

  // Makes the cover connection again (the covers shown and the prompt asking as before, the
  // slaves grabbed), handling what the holder receives meanwhile; false when it cannot be made
  // within a few tries or the holder has gone too.
  bool Reopen(int link);
  // A key, button or motion: to the prompt while it is shown, else over the link.
  void Input(XEvent& event, int link);
  void HandleHolder(int link);
  void Watch(int fd);

  std::unique_ptr<CoverConnection> cover_;
  std::unique_ptr<GrabHolder> holder_;
  int ready_;  // an epoll descriptor over both connections
  bool onTop_ = false;
  bool asking_ = false;
};

}  // namespace platform::display::x11
