// What painting a window's client area takes: BeginPaint and EndPaint, a font, text sizes.
#pragma once

#include "base/region.h"
#include "windows.h"

namespace platform::user {

// BeginPaint and EndPaint around the painting of a window's client area.
class Painting {
 public:
  explicit Painting(HWND hwnd);
  ~Painting();
  Painting(const Painting&) = delete;
  Painting& operator=(const Painting&) = delete;

  HDC dc() const { return ps_.hdc; }
  // The client area, client coordinates.
  const Rect& client() const { return client_; }

 private:
  HWND hwnd_;
  PAINTSTRUCT ps_;
  Rect client_;
};

// A font selected into a DC for as long as the object lives; 0 stands for the system font.
class SelectedFont {
 public:
  SelectedFont(HDC hdc, HFONT font);
  ~SelectedFont();
  SelectedFont(const SelectedFont&) = delete;
  SelectedFont& operator=(const SelectedFont&) = delete;

 private:
  HDC hdc_;
  HGDIOBJ old_;
};

// The size of a text as DrawText shows it on one line, & marks left out.
Rect TextBounds(HDC hdc, const char* text, bool prefixes);

}  // namespace platform::user
