// The picture that an xscreensaver hack starts from, as xscreensaver-getimage chooses it from
// the user's settings (grabDesktopImages, chooseRandomImages, ...): a copy of the desktop, an
// image file, or colour bars.
#pragma once

#include "display/x11/frame_image.h"
#include "display/x11/termination_signals.h"
#include "display/x11/x_connection.h"

namespace platform::display::x11 {

// Whether the picture that the user's settings ask for is the desktop, which cannot be had for
// the connection's target window: the settings in ~/.xscreensaver (or their absence) leave the
// helper nothing but the desktop to choose, and the window is neither the root window nor a
// top-level one, and has no copy of the desktop left on it. That is the window that a screen
// locker which shows its savers nothing of the desktop gives them (xsecurelock's, MATE's), where
// the helper would draw colour bars or fail. Where the user chose image files, video frames or
// nothing at all (colour bars), the helper keeps that choice.
bool DesktopWithheld(XConnection& connection);

// Runs xscreensaver-getimage on the window `of` (the connection's target window, or one that
// stands in for the monitor it shows in miniature) with a pixmap of the image's size, and reads
// the pixmap into `image`. The helper takes a picture of the desktop from under the window, from
// the copy that the window's owner left on it (_SCREENSAVER_SCREENSHOT) or from the screen. False,
// with the image left as it was, when the program is missing or fails, or when a termination
// signal comes while it runs.
bool GetImage(XConnection& connection, Window of, FrameImage& image, TerminationSignals& signals);

}  // namespace platform::display::x11
