/*
 * Makes pixel memory that the program and the compositor share and wraps it in a wl_buffer. Create
 * maps an anonymous file and passes its descriptor to the compositor through a short-lived pool.
 * Attached marks the buffer busy, and the compositor's release event, arriving at Released, clears
 * the mark.
 */
#include "display/wayland/shm_buffer.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace platform::display::wayland {

ShmBuffer::ShmBuffer(int width, int height, int stride, void* memory, std::size_t size)
    : width_(width), height_(height), stride_(stride), memory_(memory), size_(size) {}

ShmBuffer::~ShmBuffer() {
  // Dropped by hand so that the wl_buffer goes before its memory; as a member it would outlive the
  // munmap below.
  buffer_.reset();
  munmap(memory_, size_);
}

std::unique_ptr<ShmBuffer> ShmBuffer::Create(wl_shm* shm, int width, int height, int stride,
                                             std::uint32_t format, std::string& error) {
  if (stride == 0) stride = width * 4;
  // Widened before multiplying: 1920 x 1080 with stride 0 gives rows of 7680 bytes and 8294400 in
  // all.
  const std::size_t size = static_cast<std::size_t>(stride) * height;
  const int fd = memfd_create("quarbel-buffer", MFD_CLOEXEC);
  if (fd < 0 || ftruncate(fd, static_cast<off_t>(size)) != 0) {
    error = std::string("cannot make shared memory for the compositor: ") + std::strerror(errno);
    if (fd >= 0) close(fd);
    return nullptr;
  }
  void* memory = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  if (memory == MAP_FAILED) {
    error = std::string("cannot map shared memory: ") + std::strerror(errno);
    close(fd);
    return nullptr;
  }
  std::unique_ptr<ShmBuffer> buffer(new ShmBuffer(width, height, stride, memory, size));
  wl_shm_pool* pool = wl_shm_create_pool(shm, fd, static_cast<std::int32_t>(size));
  buffer->buffer_.reset(wl_shm_pool_create_buffer(pool, 0, width, height, stride, format));
  // The wl_buffer keeps the pool's memory alive and the mapping outlasts its descriptor, so
  // neither is needed further.
  wl_shm_pool_destroy(pool);
  close(fd);
  static constexpr wl_buffer_listener kListener = {.release = Released};
  wl_buffer_add_listener(buffer->buffer_.get(), &kListener, buffer.get());
  return buffer;
}

void ShmBuffer::Released(void* data, wl_buffer*) { static_cast<ShmBuffer*>(data)->busy_ = false; }

}  // namespace platform::display::wayland
