/*
 * Checks whether the screen fits an output without turning or fractional scaling, and words the
 * reason for the user when it does not.
 */
#include "display/wayland/output_fit.h"

#include <wayland-client.h>

#include <cstdio>

namespace platform::display::wayland {
namespace {

// Names a transform for the message. UnfitOutput calls this for transforms other than normal, so
// normal has no case here and would come out as "unknown".
const char* TransformName(std::int32_t transform) {
  switch (transform) {
    case WL_OUTPUT_TRANSFORM_90:
      return "90";
    case WL_OUTPUT_TRANSFORM_180:
      return "180";
    case WL_OUTPUT_TRANSFORM_270:
      return "270";
    case WL_OUTPUT_TRANSFORM_FLIPPED:
      return "flipped";
    case WL_OUTPUT_TRANSFORM_FLIPPED_90:
      return "flipped-90";
    case WL_OUTPUT_TRANSFORM_FLIPPED_180:
      return "flipped-180";
    case WL_OUTPUT_TRANSFORM_FLIPPED_270:
      return "flipped-270";
  }
  return "unknown";
}

}  // namespace

std::optional<std::string> UnfitOutput(std::int32_t transform, int scale, int logicalWidth,
                                       int logicalHeight, int width, int height) {
  if (transform != WL_OUTPUT_TRANSFORM_NORMAL) {
    return std::string("the Wayland output is turned or flipped (Wayland's transform ") +
           TransformName(transform) + "); the saver draws only on outputs that are not";
  }
  // Both sides must match exactly: 1920x1080 at scale 2 gives 3840x2160 and fits that screen,
  // while 2560x1440 at scale 2 gives 5120x2880 and does not; the message then reports 3840 / 2560
  // = 1.5.
  if (logicalWidth * scale == width && logicalHeight * scale == height) return std::nullopt;
  char text[160];
  std::snprintf(text, sizeof(text),
                "the Wayland output's %dx%d pixels are shown as %dx%d (a scale of %.3g); the "
                "saver draws only on outputs whose scale is a whole number that divides them",
                width, height, logicalWidth, logicalHeight,
                logicalWidth > 0 ? static_cast<double>(width) / logicalWidth : 0.0);
  return std::string(text);
}

}  // namespace platform::display::wayland
