/*
 * Makes a dialog's font and derives from it the pixel size of dialog units. MeasureBaseUnits
 * measures the font in a memory device context, and the two conversion functions scale template
 * numbers by the result. A font marked as owned is the caller's to delete.
 */
#include "user/dialog/dialog_font.h"

#include <cstring>

namespace platform::user {
namespace {

constexpr int kPointsPerInch = 72;

// a * b / c rounded to the nearest, halves away from zero.
int MulDiv(int a, int b, int c) {
  // The wide product cannot overflow. Adding half of c before the division rounds: 8 * 96 / 72
  // gives (768 + 36) / 72 = 11. c must be positive.
  long long product = static_cast<long long>(a) * b;
  long long half = c / 2;
  return static_cast<int>(product >= 0 ? (product + half) / c : (product - half) / c);
}

}  // namespace

DialogFont CreateDialogFont(const kernel::DialogTemplate& dialog) {
  if ((dialog.style & DS_SETFONT) == 0) return {};
  HDC screen = CreateCompatibleDC(HDC());
  int dpi = GetDeviceCaps(screen, LOGPIXELSY);
  DeleteDC(screen);
  LOGFONT lf{};
  // A negative height asks for a character height instead of a cell height.
  lf.lfHeight = static_cast<std::int16_t>(-MulDiv(dialog.pointSize, dpi, kPointsPerInch));
  lf.lfWeight = FW_BOLD;
  std::strncpy(lf.lfFaceName, dialog.faceName.c_str(), LF_FACESIZE - 1);
  HFONT font = CreateFontIndirect(&lf);
  return DialogFont{font, static_cast<bool>(font)};
}

BaseUnits MeasureBaseUnits(HFONT font) {
  HDC dc = CreateCompatibleDC(HDC());
  HGDIOBJ old = SelectObject(dc, font ? HGDIOBJ(font) : GetStockObject(SYSTEM_FONT));
  TEXTMETRIC tm{};
  GetTextMetrics(dc, &tm);
  BaseUnits units{tm.tmAveCharWidth, tm.tmHeight};
  // Despite its name, this bit is set for fonts of variable pitch.
  if (font && (tm.tmPitchAndFamily & TMPF_FIXED_PITCH) != 0) {
    static constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    int width = LOWORD(GetTextExtent(dc, kLetters, 52));
    // width / 26 is twice the average of the 52 letters, so adding 1 and halving rounds it: 390
    // gives 15, then 8.
    units.cx = (width / 26 + 1) / 2;
  }
  SelectObject(dc, old);
  DeleteDC(dc);
  return units;
}

int HorizontalPixels(int units, const BaseUnits& base) { return MulDiv(units, base.cx, 4); }
int VerticalPixels(int units, const BaseUnits& base) { return MulDiv(units, base.cy, 8); }

}  // namespace platform::user
