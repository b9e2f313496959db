// A buffer of 32-bit pixels in memory shared with the compositor.
#pragma once

#include <wayland-client.h>

#include <cstdint>
#include <memory>
#include <string>

#include "display/wayland/proxy.h"

namespace platform::display::wayland {

class ShmBuffer {
 public:
  // A width x height buffer with rows of `stride` bytes (0: 4 bytes a pixel) in `format`;
  // nullptr, with `error` set, when the memory cannot be had.
  static std::unique_ptr<ShmBuffer> Create(wl_shm* shm, int width, int height, int stride,
                                           std::uint32_t format, std::string& error);
  ~ShmBuffer();
  ShmBuffer(const ShmBuffer&) = delete;
  ShmBuffer& operator=(const ShmBuffer&) = delete;

  wl_buffer* buffer() const { return buffer_.get(); }
  int width() const { return width_; }
  int height() const { return height_; }
  int stride() const { return stride_; }
  std::uint32_t* Row(int y) const {
    return reinterpret_cast<std::uint32_t*>(static_cast<char*>(memory_) +
                                            static_cast<std::size_t>(y) * stride_);
  }
  // Whether the compositor may still read it: from an attach until it releases it.
  bool busy() const { return busy_; }
  void Attached() { busy_ = true; }

 private:
  ShmBuffer(int width, int height, int stride, void* memory, std::size_t size);
  static void Released(void* data, wl_buffer*);

  int width_;
  int height_;
  int stride_;
  void* memory_;
  std::size_t size_;
  Proxy<wl_buffer> buffer_;
  bool busy_ = false;
};

}  // namespace platform::display::wayland
