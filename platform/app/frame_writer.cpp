/*
 * Picks the recording's writer, WebP animation or PNG folder, and passes on its Open result and
 * error text unchanged.
 */
#include "app/frame_writer.h"

#include "app/png_frames.h"
#include "app/webp_animation.h"

namespace platform::app {

std::unique_ptr<FrameWriter> OpenFrameWriter(const std::string& target, bool animation,
                                             std::string& error) {
  if (animation) return WebpAnimation::Open(target, error);
  return PngFrameFolder::Open(target, error);
}

}  // namespace platform::app
