// Everything GDI keeps while a program runs: the object table, the screen, the rendered fonts,
// the decoded bitmap resources and the memory of deleted bitmaps. The session makes one, makes
// it the current one, and destroys it when the program has ended, with every object still alive.
#pragma once

#include <cstdint>
#include <map>
#include <memory>

#include "gdi/bitmap.h"
#include "gdi/font_face.h"
#include "gdi/object_table.h"
#include "gdi/pixel_pool.h"
#include "gdi/screen_dc.h"
#include "gdi/surface.h"

namespace platform::gdi {

struct GdiState {
  // The pools outlive the objects, whose bitmaps give their memory back as they go.
  PixelPool<ColourPixel> colourPixels;
  PixelPool<MonoPixel> monoPixels;
  std::map<int, std::unique_ptr<FontFace>> faces;             // by index in EmbeddedFaces()
  std::map<const std::uint8_t*, SharedImage> resourceImages;  // by the resource's bytes
  Screen screen;
  std::unique_ptr<ObjectTable> objects;  // made when first asked for

  // The state of the running program. There must be one: asking without one is a fault of the
  // platform's, which ends the process with a message.
  static GdiState& Current();
  // Makes `state` the current one (nullptr: none) and returns the one that was.
  static GdiState* MakeCurrent(GdiState* state);
};

}  // namespace platform::gdi
