/*
 * Keeps a client-side image in the screen's pixel format and moves pixels between it, XRGB buffers
 * and drawables. The constructor tries a shared memory segment first and falls back to ordinary
 * memory, and shared_ then decides how Read() and Show() talk to the server and how the destructor
 * cleans up. CopyIn() and CopyOut() convert between the formats, choosing the pixel type by the
 * image's bits per pixel. Row() gives the start of a line for all of them, since lines may be
 * padded.
 */
#include "display/x11/frame_image.h"

#include <sys/ipc.h>
#include <sys/shm.h>

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>

namespace platform::display::x11 {

FrameImage::FrameImage(XConnection& connection)
    : FrameImage(connection, connection.width(), connection.height()) {}

FrameImage::FrameImage(XConnection& connection, int width, int height)
    : connection_(connection),
      width_(width),
      height_(height),
      format_(connection.visual()->red_mask, connection.visual()->green_mask,
              connection.visual()->blue_mask),
      alpha_(connection.depth() == 32 ? 0xFF000000 : 0) {
  if (!AttachShared()) CreateUnshared();
}

FrameImage::~FrameImage() {
  if (shared_) {
    XShmDetach(connection_.display(), &segment_);
    shmdt(segment_.shmaddr);
    // The pixels were in the segment just unmapped, so the image must not keep pointing at them.
    image_->data = nullptr;
  }
  // For an unshared image this also frees the buffer that CreateUnshared() allocated.
  XDestroyImage(image_);
}

bool FrameImage::AttachShared() {
  ::Display* display = connection_.display();
  // Asked of the server first: libXext complains on stderr of a missing extension.
  int opcode = 0;
  int firstEvent = 0;
  int firstError = 0;
  if (!XQueryExtension(display, "MIT-SHM", &opcode, &firstEvent, &firstError)) return false;
  XImage* image = XShmCreateImage(display, connection_.visual(), connection_.depth(), ZPixmap,
                                  nullptr, &segment_, width_, height_);
  if (image == nullptr) return false;
  segment_.shmid =
      shmget(IPC_PRIVATE, static_cast<std::size_t>(image->bytes_per_line) * image->height,
             IPC_CREAT | 0600);
  void* address = segment_.shmid < 0 ? nullptr : shmat(segment_.shmid, nullptr, 0);
  // shmat reports failure as -1, not null; after this line a null address stands for either call
  // having failed.
  if (address == reinterpret_cast<void*>(-1)) address = nullptr;
  segment_.shmaddr = static_cast<char*>(address);
  segment_.readOnly = False;
  // XShmAttach only queues its request, so its own result does not show whether the server could
  // map the segment, which one on another machine cannot. The attach comes before the removal
  // mark, since some systems refuse to attach a marked segment.
  const bool attached =
      address != nullptr && XShmAttach(display, &segment_) && connection_.SyncSucceeded();
  // Marked for removal at once: the segment goes when both sides have let go of it, however
  // the program ends.
  if (segment_.shmid >= 0) shmctl(segment_.shmid, IPC_RMID, nullptr);
  // The image's data is still null here, so destroying it frees no pixels, and the constructor
  // goes on to CreateUnshared().
  if (!attached) {
    if (address != nullptr) shmdt(address);
    XDestroyImage(image);
    return false;
  }
  image->data = segment_.shmaddr;
  image_ = image;
  shared_ = true;
  return true;
}

void FrameImage::CreateUnshared() {
  image_ = XCreateImage(connection_.display(), connection_.visual(), connection_.depth(), ZPixmap,
                        0, nullptr, width_, height_, 32, 0);
  // The size is known only once XCreateImage has worked out the padded line: with 16-bit pixels
  // and a width of 5, 10 bytes become 12. The buffer starts zeroed.
  image_->data = static_cast<char*>(
      std::calloc(static_cast<std::size_t>(image_->bytes_per_line) * image_->height, 1));
  // The pixels are in this machine's byte order; Xlib reorders them for a server with another.
  image_->byte_order = std::endian::native == std::endian::little ? LSBFirst : MSBFirst;
  // Xlib picks an image's access functions by its layout, so they are set up again after the byte
  // order has changed.
  XInitImage(image_);
}

char* FrameImage::Row(int y) const {
  return image_->data + static_cast<std::ptrdiff_t>(y) * image_->bytes_per_line;
}

bool FrameImage::ReadScreen() {
  return Read(connection_.root(), connection_.originX(), connection_.originY());
}

bool FrameImage::Read(Drawable drawable, int x, int y) {
  ::Display* display = connection_.display();
  if (shared_) return XShmGetImage(display, drawable, image_, x, y, AllPlanes);
  // XGetSubImage fills the existing image in place and returns it, or null on failure.
  return XGetSubImage(display, drawable, x, y, width_, height_, AllPlanes, ZPixmap, image_, 0, 0) !=
         nullptr;
}

std::uint32_t* FrameImage::Direct() const {
  // Each test guards a plain array view: a width of 100 needs lines of exactly 400 bytes, or the
  // rows would drift apart.
  if (alpha_ != 0 || !format_.IsXrgb() || image_->bits_per_pixel != 32 ||
      image_->bytes_per_line != width_ * 4) {
    return nullptr;
  }
  return reinterpret_cast<std::uint32_t*>(Row(0));
}

template <typename Pixel>
void FrameImage::Convert(const std::uint32_t* pixels, const Rect& r) {
  const int stride = width_;
  for (int y = r.top; y < r.bottom; ++y) {
    // The source has no padding, so its rows are width_ pixels apart: with a width of 5, row 2 and
    // left 1 start at pixel 11. The target row goes through Row() instead.
    const std::uint32_t* from = pixels + static_cast<std::ptrdiff_t>(y) * stride + r.left;
    Pixel* to = reinterpret_cast<Pixel*>(Row(y)) + r.left;
    std::transform(from, from + r.Width(), to,
                   [this](std::uint32_t p) { return Pixel(format_.FromXrgb(p) | alpha_); });
  }
}

void FrameImage::CopyIn(const std::uint32_t* pixels, const Rect& r) {
  // Two sizes are told apart, 16 bits and everything else, which is handled as 32.
  if (image_->bits_per_pixel == 16) {
    Convert<std::uint16_t>(pixels, r);
  } else if (format_.IsXrgb() && alpha_ == 0) {
    for (int y = r.top; y < r.bottom; ++y) {
      // Both sides have the same layout here, so whole runs are copied without touching single
      // pixels.
      std::memcpy(reinterpret_cast<std::uint32_t*>(Row(y)) + r.left,
                  pixels + static_cast<std::ptrdiff_t>(y) * width_ + r.left,
                  static_cast<std::size_t>(r.Width()) * 4);
    }
  } else {
    Convert<std::uint32_t>(pixels, r);
  }
}

template <typename Pixel>
void FrameImage::ConvertOut(std::uint32_t* pixels) const {
  const int width = width_;
  for (int y = 0; y < height_; ++y) {
    const Pixel* from = reinterpret_cast<const Pixel*>(Row(y));
    // The output is packed at width_ pixels a row, so the buffer must hold width_ * height_ of
    // them.
    std::transform(from, from + width, pixels + static_cast<std::ptrdiff_t>(y) * width,
                   [this](Pixel p) { return format_.ToXrgb(p); });
  }
}

void FrameImage::CopyOut(std::uint32_t* pixels) const {
  if (image_->bits_per_pixel == 16) {
    ConvertOut<std::uint16_t>(pixels);
  } else {
    ConvertOut<std::uint32_t>(pixels);
  }
}

void FrameImage::Show(Drawable drawable, const Rect& r, int x, int y, GC gc) {
  ::Display* display = connection_.display();
  if (gc == nullptr) gc = connection_.gc();
  if (shared_) {
    // Screen places become places in the drawable by taking off its corner: left 350 in a window
    // at 300 lands at 50. The server reads the segment when it handles the request, and False asks
    // for no event to tell when that is done.
    XShmPutImage(display, drawable, gc, image_, r.left, r.top, r.left - x, r.top - y, r.Width(),
                 r.Height(), False);
  } else {
    XPutImage(display, drawable, gc, image_, r.left, r.top, r.left - x, r.top - y, r.Width(),
              r.Height());
  }
}

bool FrameImage::ReadPart(Drawable drawable, const Rect& r, int x, int y) {
  // Goes through the socket even for a shared image, because XShmGetImage fills an image of full
  // size and cannot place a part inside it.
  if (XGetSubImage(connection_.display(), drawable, r.left - x, r.top - y, r.Width(), r.Height(),
                   AllPlanes, ZPixmap, image_, r.left, r.top) == nullptr) {
    return false;
  }
  // In pixels of the framebuffer's layout, the bits above the 24 of colour are not the server's
  // to fill.
  if (Direct() == nullptr) return true;
  for (int row = r.top; row < r.bottom; ++row) {
    std::uint32_t* p = reinterpret_cast<std::uint32_t*>(Row(row)) + r.left;
    // Clears the top byte, so 0xFF123456 becomes 0x00123456, within the part just read only.
    std::transform(p, p + r.Width(), p, [](std::uint32_t v) { return v & 0x00FFFFFF; });
  }
  return true;
}

}  // namespace platform::display::x11
