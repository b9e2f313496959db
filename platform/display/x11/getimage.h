// The picture that an xscreensaver hack starts from, as xscreensaver-getimage chooses it from
// the user's settings (grabDesktopImages, chooseRandomImages, ...): a copy of the desktop, an
// image file, or colour bars.
#pragma once

#include "display/x11/frame_image.h"
#include "display/x11/termination_signals.h"
#include "display/x11/x_connection.h"

namespace platform::display::x11 {

// Runs xscreensaver-getimage on the connection's target window with a pixmap of its size, and
// reads the pixmap into `image`. False, with the image left as it was, when the program is
// missing or fails, or when a termination signal comes while it runs.
bool GetImage(XConnection& connection, FrameImage& image, TerminationSignals& signals);

}  // namespace platform::display::x11
