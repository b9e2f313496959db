/*
 * Checks bitmap sizes and moves pixels between the places that can hold them: pooled memory, a
 * shared image or a display surface. Writable prepares memory for drawing, first fetching the
 * pixels from the display or copying the shared image. MoveToDisplay gives up both of those once
 * the surface is filled, so the pixels have one home at a time.
 */
#include "gdi/bitmap.h"

#include <algorithm>

#include "gdi/gdi_state.h"

namespace platform::gdi {
namespace {

constexpr std::uint8_t kCopySource = 0b1100;  // the table whose result is S

}  // namespace

bool Bitmap::SizeAllowed(int width, int height, Format format, int scale) {
  // Dividing the limit by the scale keeps the products below within kMaxSide: at scale 2, 8192 is
  // the widest allowed.
  if (width <= 0 || height <= 0 || width > kMaxSide / scale || height > kMaxSide / scale) {
    return false;
  }
  width *= scale;
  height *= scale;
  const std::int64_t perPixel = format == Format::Colour ? sizeof(ColourPixel) : sizeof(MonoPixel);
  return std::int64_t{width} * height * perPixel <= kMaxBytes;
}

// A monochrome row of 17 pixels takes (17 + 15) / 16 * 2 = 4 bytes, one of 16 takes 2.
int Bitmap::WidthBytes() const { return Mono() ? (width_ + 15) / 16 * 2 : width_ * 4; }

Bitmap::~Bitmap() {
  if (!colour_.empty()) GdiState::Current().colourPixels.Give(std::move(colour_));
  if (!mono_.empty()) GdiState::Current().monoPixels.Give(std::move(mono_));
}

bool Bitmap::MoveToDisplay(bool overwritten) {
  if (surface_) return true;
  if (!displayable_) return false;
  surface_ = DisplaySurface(displayable_, displayable_->Create(width_, height_));
  if (!surface_) {
    // Later calls then return false at once, unless AllowDisplay sets the display again.
    displayable_ = nullptr;
    return false;
  }
  const Region all(Bounds());
  if (!overwritten && (!colour_.empty() || shared_)) {
    const ColourPixel* pixels = colour_.empty() ? shared_->data() : colour_.data();
    displayable_->Put(surface_.id(), all, Bounds(), pixels, width_,
                      {.whereSet = kCopySource, .whereClear = kCopySource});
  } else if (!overwritten) {
    // A bitmap never drawn on is black.
    displayable_->Fill(surface_.id(), all, {});
  }
  if (!colour_.empty()) GdiState::Current().colourPixels.Give(std::move(colour_));
  colour_.clear();
  shared_.reset();
  return true;
}

void Bitmap::MoveToMemory(bool overwritten) {
  // scale_ is left out because AllowDisplay admits only bitmaps of scale 1.
  const std::size_t count = static_cast<std::size_t>(width_) * height_;
  colour_ = GdiState::Current().colourPixels.Take(count, false);
  // A display that failed to give the pixels back leaves the bitmap black.
  if (!overwritten && !displayable_->Read(surface_.id(), Bounds(), colour_.data(), width_)) {
    std::fill(colour_.begin(), colour_.end(), ColourPixel(0));
  }
  surface_.Reset();
}

Surface Bitmap::Writable(bool zero) {
  const std::size_t count = static_cast<std::size_t>(width_) * height_ * scale_ * scale_;
  // Must come before the emptiness test below, since it fills colour_. When zero is false the
  // caller sets every pixel, so nothing is read back.
  if (surface_) MoveToMemory(!zero);
  Surface s{.width = width_ * scale_, .height = height_ * scale_, .scale = scale_};
  if (Mono()) {
    if (mono_.empty()) mono_ = GdiState::Current().monoPixels.Take(count, zero);
    s.mono = mono_.data();
    return s;
  }
  if (colour_.empty()) {
    colour_ = GdiState::Current().colourPixels.Take(count, zero && !shared_);
    if (shared_) std::copy(shared_->begin(), shared_->end(), colour_.begin());
    shared_.reset();
  }
  s.colour = colour_.data();
  return s;
}

Surface Bitmap::PixelsToRead() {
  // Without a shared image, even a read takes the bitmap off the display.
  if (!shared_) return Pixels();
  // Reading never writes through the surface, so the shared image may be lent out.
  return {.colour = const_cast<ColourPixel*>(shared_->data()), .width = width_, .height = height_};
}

}  // namespace platform::gdi
