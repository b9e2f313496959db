/*
 * Wraps a device display and converts between its pixels and the program's, which are scale_ times
 * larger. When the device's size divides evenly by the scale, framebuffer calls pass straight
 * through. Otherwise the program draws into framebuffer_, whose rows are shorter than the
 * device's, and Present copies the changed part into a device-sized buffer before handing it on.
 * Window bounds and cursor positions are multiplied on the way to the device, and the cursor and
 * input events divided on the way back.
 */
#include "display/scaled_display.h"

#include <algorithm>
#include <utility>

namespace platform::display {
namespace {

// Rounds towards minus infinity, so that a window moved partly off the screen's top-left stays
// where it was put.
int DivideDown(int value, int by) { return value >= 0 ? value / by : -((-value + by - 1) / by); }

// Copies `r` between two framebuffers of the given widths.
void CopyPart(const std::uint32_t* from, int fromStride, std::uint32_t* to, int toStride,
              const Rect& r) {
  for (int y = r.top; y < r.bottom; ++y) {
    std::copy_n(from + static_cast<std::ptrdiff_t>(y) * fromStride + r.left, r.Width(),
                to + static_cast<std::ptrdiff_t>(y) * toStride + r.left);
  }
}

}  // namespace

ScaledDisplay::ScaledDisplay(std::unique_ptr<Display> device, int scale)
    : device_(std::move(device)), scale_(scale) {
  // A device 1367 pixels wide at scale 2 gives the program 683 columns, or 1366 device pixels, so
  // the row lengths differ and a separate buffer is needed.
  if (!Exact()) {
    framebuffer_.assign(static_cast<std::size_t>(Width()) * scale_ * Height() * scale_, 0);
  }
}

std::uint32_t* ScaledDisplay::Framebuffer() {
  return Exact() ? device_->Framebuffer() : framebuffer_.data();
}

std::uint32_t* ScaledDisplay::DevicePixels() {
  if (std::uint32_t* own = device_->Framebuffer()) return own;
  if (devicePixels_.empty()) {
    devicePixels_.assign(static_cast<std::size_t>(device_->Width()) * device_->Height(), 0);
  }
  return devicePixels_.data();
}

void ScaledDisplay::CaptureScreen(std::uint32_t* pixels) {
  if (Exact()) {
    device_->CaptureScreen(pixels);
    return;
  }
  std::uint32_t* device = DevicePixels();
  device_->CaptureScreen(device);
  const int stride = Width() * scale_;
  CopyPart(device, device_->Width(), pixels, stride, {0, 0, stride, Height() * scale_});
  // Blackened only after the program's part has been copied out, and only in memory; clearing
  // leftoverShown_ makes the next Present show it.
  for (const Rect& r : Leftover()) {
    for (int y = r.top; y < r.bottom; ++y) {
      std::fill_n(device + static_cast<std::ptrdiff_t>(y) * device_->Width() + r.left, r.Width(),
                  0u);
    }
  }
  leftoverShown_ = false;
}

std::array<Rect, 2> ScaledDisplay::Leftover() const {
  const int right = Width() * scale_;
  const int bottom = Height() * scale_;
  // The right strip takes the full height, corner included, and the bottom one stops short of it,
  // so they do not overlap; either may be empty.
  return {Rect{right, 0, device_->Width(), device_->Height()},
          Rect{0, bottom, right, device_->Height()}};
}

void ScaledDisplay::Present(const std::uint32_t* pixels, const Rect& changed) {
  if (Exact()) {
    device_->Present(pixels, changed);
    return;
  }
  const int stride = Width() * scale_;
  const Rect part = changed.Intersect({0, 0, stride, Height() * scale_});
  std::uint32_t* device = DevicePixels();
  CopyPart(pixels, stride, device, device_->Width(), part);
  device_->Present(device, part);
  // The strips never change after a capture, so they go out once, with the first Present that
  // follows.
  if (!std::exchange(leftoverShown_, true)) {
    for (const Rect& r : Leftover()) {
      if (!r.Empty()) device_->Present(device, r);
    }
  }
}

void ScaledDisplay::UpdateWindow(const TopLevelWindow& window) {
  TopLevelWindow device = window;
  device.bounds = window.bounds.Scaled(scale_);
  // A window that reaches the screen's right or bottom edge covers the device's columns or rows
  // beyond it too, which stay black.
  if (window.bounds.right >= Width()) device.bounds.right += device_->Width() - Width() * scale_;
  // At scale 2 on a device 769 high, the program has 384 rows: a bottom of 384 becomes 768, then
  // 769.
  if (window.bounds.bottom >= Height()) {
    device.bounds.bottom += device_->Height() - Height() * scale_;
  }
  device_->UpdateWindow(device);
}

void ScaledDisplay::GetCursorPos(int& x, int& y) {
  device_->GetCursorPos(x, y);
  // The pointer can stand on a leftover column: 1366 of 1367 at scale 2 gives 683, one past the
  // last column, 682.
  x = std::min(DivideDown(x, scale_), Width() - 1);
  y = std::min(DivideDown(y, scale_), Height() - 1);
}

void ScaledDisplay::SetCursorPos(int x, int y) { device_->SetCursorPos(x * scale_, y * scale_); }

bool ScaledDisplay::WaitForInput(std::optional<std::uint32_t> deadline,
                                 std::vector<InputEvent>& events) {
  const std::size_t first = events.size();
  const bool going = device_->WaitForInput(deadline, events);
  // Starts at the events this wait appended, since earlier ones in the vector must not be divided
  // again. Negative positions round down: -3 at scale 2 becomes -2.
  for (std::size_t i = first; i < events.size(); ++i) {
    events[i].x = DivideDown(events[i].x, scale_);
    events[i].y = DivideDown(events[i].y, scale_);
  }
  return going;
}

}  // namespace platform::display
