// Bitmap resources: LoadBitmap, which is USER's in Windows, finds the resource and has GDI make
// the bitmap.
#include "gdi/screen_dc.h"
#include "kernel/resources.h"
#include "windows.h"

HBITMAP LoadBitmap(HINSTANCE, LPCSTR lpszBitmap) {
  const auto resource =
      platform::kernel::FindResourceData(platform::kernel::ResourceType::Bitmap, lpszBitmap);
  return resource.empty() ? HBITMAP() : platform::gdi::CreateResourceBitmap(resource);
}
