// Whether the program's screen can be drawn one to one on an output: its pixels are the
// output's own, so the output may have a whole scale (its surfaces then get buffers of that
// scale) but no fractional one, and must not be turned, which would change the screen's shape.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace platform::display::wayland {

// nullopt when a screen of `width` x `height` pixels fits an output turned by `transform`
// (WL_OUTPUT_TRANSFORM_...) whose surfaces the compositor makes `logicalWidth` x
// `logicalHeight` at a buffer scale of `scale`; else why not, to tell the user.
std::optional<std::string> UnfitOutput(std::int32_t transform, int scale, int logicalWidth,
                                       int logicalHeight, int width, int height);

}  // namespace platform::display::wayland
