// A device context: where drawing goes and the attributes it is drawn with.
#pragma once

#include "gdi/screen_dc.h"
#include "windows.h"

namespace platform::gdi {

struct Dc {
  // Set for a DC that draws onto the screen for a window; empty for a memory DC.
  GeometrySource geometry;

  // The objects selected into the DC. A screen DC has no bitmap.
  HBITMAP bitmap;
  HBRUSH brush;
  HFONT font;

  COLORREF textColour = RGB(0, 0, 0);
  COLORREF bkColour = RGB(255, 255, 255);
  int bkMode = OPAQUE;
  int stretchMode = BLACKONWHITE;
  int mapMode = MM_TEXT;

  bool IsScreen() const { return static_cast<bool>(geometry); }
};

// Enters a new DC, with the stock objects of a new DC selected (and its default bitmap when it
// is a memory DC); 0 when the table is full.
HDC AddDc(GeometrySource geometry);
// Removes a DC; the objects selected into it stay.
void RemoveDc(HDC hdc);

}  // namespace platform::gdi
