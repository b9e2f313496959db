#include "app/desktop_picture.h"

#include "app/builtin_desktop.h"
#include "app/png.h"

namespace platform::app {
namespace {

// The picture scaled to the screen, nearest pixel.
std::vector<std::uint32_t> Fit(const Picture& picture, int width, int height) {
  std::vector<std::uint32_t> out(static_cast<size_t>(width) * height);
  for (int y = 0; y < height; ++y) {
    int sy = static_cast<int>(static_cast<long>(y) * picture.height / height);
    for (int x = 0; x < width; ++x) {
      int sx = static_cast<int>(static_cast<long>(x) * picture.width / width);
      out[static_cast<size_t>(y) * width + x] =
          picture.pixels[static_cast<size_t>(sy) * picture.width + sx];
    }
  }
  return out;
}

}  // namespace

std::optional<std::vector<std::uint32_t>> DesktopPicture(const std::string& file, int width,
                                                         int height, std::string& error) {
  if (file.empty()) return BuiltinDesktop(width, height);
  auto picture = ReadPng(file, error);
  if (!picture) return std::nullopt;
  return Fit(*picture, width, height);
}

}  // namespace platform::app
