#include "app/desktop_picture.h"

#include <algorithm>

#include "app/builtin_desktop.h"
#include "app/png.h"

namespace platform::app {
namespace {

// The picture in its own pixels, centred on a black screen: a smaller one has black around it, a
// larger one is cut as much on each side as on the opposite one. Where the sizes differ by an odd
// number, the odd column or row is on the right or at the bottom.
std::vector<std::uint32_t> Centre(const Picture& picture, int width, int height) {
  std::vector<std::uint32_t> out(static_cast<size_t>(width) * height, 0);
  const int dx = (width - picture.width) / 2;
  const int dy = (height - picture.height) / 2;
  for (int y = std::max(dy, 0); y < std::min(height, dy + picture.height); ++y) {
    const int left = std::max(dx, 0);
    const int right = std::min(width, dx + picture.width);
    const std::uint32_t* row = picture.pixels.data() + static_cast<size_t>(y - dy) * picture.width;
    std::copy(row + (left - dx), row + (right - dx),
              out.begin() + static_cast<long>(y) * width + left);
  }
  return out;
}

}  // namespace

std::optional<std::vector<std::uint32_t>> DesktopPicture(const std::string& file, int width,
                                                         int height, std::string& error) {
  if (file.empty()) return BuiltinDesktop(width, height);
  auto picture = ReadPng(file, error);
  if (!picture) return std::nullopt;
  return Centre(*picture, width, height);
}

}  // namespace platform::app
