/*
 * Paints buttons, check boxes, group boxes, window borders, captions, menus and scroll bars with
 * plain GDI calls on the caller's device context. Nearly all shapes are built from FillSolid and
 * FrameSolid, on rectangles whose right and bottom edges lie just outside. System colours are
 * asked for at each drawing, and nothing is stored between calls. The functions that draw text
 * leave their text colour and background mode set in the device context. ScrollBarPartsOf computes
 * the geometry that DrawVerticalScrollBar paints.
 */
#include "user/classic_style.h"

#include <algorithm>

#include "user/controls/control_paint.h"

namespace platform::user {
namespace {

constexpr int kCheckBoxSize = 13;
constexpr int kCheckTextGap = 4;     // from the box to the text
constexpr int kGroupTextIndent = 8;  // from the group box's left edge to its text

// enabledColour is a COLOR_ index for GetSysColor, not a colour value.
COLORREF TextColour(bool enabled, int enabledColour) {
  return GetSysColor(enabled ? enabledColour : COLOR_GRAYTEXT);
}

// Draws the text, & marking the mnemonic, with its top-left corner at (x, y); returns where it
// stands.
Rect DrawLabel(HDC hdc, const char* text, int x, int y) {
  // The measured bounds serve as the drawing rectangle too, so the font must stay the same between
  // the two calls. Text colour and background mode are the caller's to set beforehand.
  Rect bounds = TextBounds(hdc, text, true).Offset(x, y);
  RECT rc;
  SetRect(&rc, bounds.left, bounds.top, bounds.right, bounds.bottom);
  DrawText(hdc, text, -1, &rc, DT_SINGLELINE);
  return bounds;
}

// A black border one pixel wide whose corner pixels are left out, so that the corners look
// rounded, and a second one inside it for the default button. Returns the face inside.
Rect DrawButtonBorder(HDC hdc, const Rect& r, bool isDefault) {
  // The corner pixels keep what was there before, which is why DrawPushButton fills the whole
  // rectangle first. For a 50 x 20 button at (0, 0) the face is {1, 1, 49, 19}, or {2, 2, 48, 18}
  // with the default button's second border.
  const COLORREF frame = GetSysColor(COLOR_WINDOWFRAME);
  FillSolid(hdc, {r.left + 1, r.top, r.right - 1, r.top + 1}, frame);
  FillSolid(hdc, {r.left + 1, r.bottom - 1, r.right - 1, r.bottom}, frame);
  FillSolid(hdc, {r.left, r.top + 1, r.left + 1, r.bottom - 1}, frame);
  FillSolid(hdc, {r.right - 1, r.top + 1, r.right, r.bottom - 1}, frame);
  Rect face{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
  if (isDefault) {
    FrameSolid(hdc, face, frame);
    face = {face.left + 1, face.top + 1, face.right - 1, face.bottom - 1};
  }
  return face;
}

// A button's face standing out: two rings, light along the top and the left, shadow along the
// bottom and the right.
void DrawRaisedFace(HDC hdc, const Rect& face) {
  const COLORREF light = GetSysColor(COLOR_BTNHIGHLIGHT);
  const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
  FillSolid(hdc, face, GetSysColor(COLOR_BTNFACE));
  // Light and shadow stop short of each other where they would meet, leaving a diagonal in the
  // face colour. On a 10 x 10 face at (0, 0) these are the pixels (9, 0) and (8, 1) at the top
  // right, (0, 9) and (1, 8) at the bottom left.
  for (int i = 0; i < 2; ++i) {
    FillSolid(hdc, {face.left, face.top + i, face.right - 1 - i, face.top + i + 1}, light);
    FillSolid(hdc, {face.left + i, face.top, face.left + i + 1, face.bottom - 1 - i}, light);
    FillSolid(hdc, {face.left + 1 + i, face.bottom - 1 - i, face.right, face.bottom - i}, shadow);
    FillSolid(hdc, {face.right - 1 - i, face.top + 1 + i, face.right - i, face.bottom}, shadow);
  }
}

// A button's face pressed in: the shadow along its top and its left.
void DrawSunkenFace(HDC hdc, const Rect& face) {
  const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
  FillSolid(hdc, face, GetSysColor(COLOR_BTNFACE));
  FillSolid(hdc, {face.left, face.top, face.right, face.top + 1}, shadow);
  FillSolid(hdc, {face.left, face.top, face.left + 1, face.bottom}, shadow);
}

// A black arrow, pointing up or down, in the middle of a box.
void DrawScrollArrow(HDC hdc, const Rect& box, bool up) {
  constexpr int kRows = 4;
  // The 2 taken off width and height allows for the two-pixel shadow that DrawRaisedBox puts at
  // the right and the bottom. In a 16 x 16 box the middle column is 7 and the first row 5; an up
  // arrow's rows are 1, 3, 5 and 7 pixels wide, a down arrow's the reverse.
  const int cx = box.left + (box.Width() - 2) / 2;
  const int top = box.top + (box.Height() - 2 - kRows) / 2;
  for (int row = 0; row < kRows; ++row) {
    const int half = up ? row : kRows - 1 - row;
    FillSolid(hdc, Rect{cx - half, top + row, cx + half + 1, top + row + 1},
              GetSysColor(COLOR_BTNTEXT));
  }
}

}  // namespace

void FillSolid(HDC hdc, const Rect& r, COLORREF colour) {
  // Lets callers pass strips that come out empty, such as the sides of a frame of width 0.
  // Otherwise each call makes its own brush and has to delete it again, or GDI objects would pile
  // up.
  if (r.Empty()) return;
  RECT rc;
  SetRect(&rc, r.left, r.top, r.right, r.bottom);
  HBRUSH brush = CreateSolidBrush(colour);
  FillRect(hdc, &rc, brush);
  DeleteObject(brush);
}

// The side strips run between the top and bottom ones, so they do not overlap: width 2 on a 10 x
// 10 rectangle takes rows 0-1 and 8-9 whole, and the sides in rows 2-7.
void FrameSolid(HDC hdc, const Rect& r, COLORREF colour, int width) {
  FillSolid(hdc, {r.left, r.top, r.right, r.top + width}, colour);
  FillSolid(hdc, {r.left, r.bottom - width, r.right, r.bottom}, colour);
  FillSolid(hdc, {r.left, r.top + width, r.left + width, r.bottom - width}, colour);
  FillSolid(hdc, {r.right - width, r.top + width, r.right, r.bottom - width}, colour);
}

// The order counts: the shadow, two pixels thick against one of light, covers the lower end of the
// left light line, and the last fill then turns one shadow pixel back to the face colour.
void DrawRaisedBox(HDC hdc, const Rect& r) {
  FillSolid(hdc, r, GetSysColor(COLOR_BTNFACE));
  FillSolid(hdc, Rect{r.left, r.top, r.right - 1, r.top + 1}, GetSysColor(COLOR_BTNHIGHLIGHT));
  FillSolid(hdc, Rect{r.left, r.top, r.left + 1, r.bottom - 1}, GetSysColor(COLOR_BTNHIGHLIGHT));
  FillSolid(hdc, Rect{r.left, r.bottom - 2, r.right, r.bottom}, GetSysColor(COLOR_BTNSHADOW));
  FillSolid(hdc, Rect{r.right - 2, r.top + 1, r.right, r.bottom}, GetSysColor(COLOR_BTNSHADOW));
  FillSolid(hdc, Rect{r.left + 1, r.bottom - 2, r.left + 2, r.bottom - 1},
            GetSysColor(COLOR_BTNFACE));
}

void DrawFocusFrame(HDC hdc, const Rect& r) {
  auto dot = [&](int x, int y) {
    // Parity is counted from the rectangle's own corner, so the top-left pixel is a dot wherever
    // the frame stands; a side 5 pixels long starting there has dots at 0, 2 and 4.
    if ((x - r.left + y - r.top) % 2 == 0) SetPixel(hdc, x, y, RGB(0, 0, 0));
  };
  for (int x = r.left; x < r.right; ++x) {
    dot(x, r.top);
    dot(x, r.bottom - 1);
  }
  for (int y = r.top + 1; y < r.bottom - 1; ++y) {
    dot(r.left, y);
    dot(r.right - 1, y);
  }
}

void DrawPushButton(HDC hdc, const Rect& r, const char* text, const ButtonLook& look) {
  FillSolid(hdc, r, GetSysColor(COLOR_WINDOW));
  const Rect face = DrawButtonBorder(hdc, r, look.isDefault);
  if (look.pressed) {
    DrawSunkenFace(hdc, face);
  } else {
    DrawRaisedFace(hdc, face);
  }
  // A pressed button's label moves one pixel right and down. It is centred in the whole button,
  // not the face, so the default border does not displace it: a text 30 wide in a button 80 wide
  // starts at 25, pressed at 26.
  const int shift = look.pressed ? 1 : 0;
  SetBkMode(hdc, TRANSPARENT);
  SetTextColor(hdc, TextColour(look.enabled, COLOR_BTNTEXT));
  const Rect bounds = TextBounds(hdc, text, true);
  const Rect shown = DrawLabel(hdc, text, r.left + (r.Width() - bounds.Width()) / 2 + shift,
                               r.top + (r.Height() - bounds.Height()) / 2 + shift);
  if (look.focused) {
    // Built from where the label was really drawn, so the focus frame moves with it.
    DrawFocusFrame(hdc, {shown.left - 2, shown.top - 1, shown.right + 2, shown.bottom + 1});
  }
}

void DrawCheckBox(HDC hdc, const Rect& r, const char* text, bool checked, const ButtonLook& look) {
  const COLORREF frame = GetSysColor(COLOR_WINDOWFRAME);
  FillSolid(hdc, r, GetSysColor(COLOR_WINDOW));
  // Centres the box vertically beside the text: in a rectangle 20 high it starts (20 - 13) / 2 = 3
  // rows down.
  const int top = r.top + (r.Height() - kCheckBoxSize) / 2;
  const Rect box{r.left, top, r.left + kCheckBoxSize, top + kCheckBoxSize};
  FrameSolid(hdc, box, frame);
  // Pressing shows as a second ring inside the first, which makes the border two pixels thick.
  if (look.pressed) {
    FrameSolid(hdc, {box.left + 1, box.top + 1, box.right - 1, box.bottom - 1}, frame);
  }
  if (checked) {
    // Two diagonals form a cross inside the border. As the side of 13 is odd, they share the
    // centre pixel: at i = 6 both columns are box.left + 6.
    for (int i = 1; i < kCheckBoxSize - 1; ++i) {
      SetPixel(hdc, box.left + i, box.top + i, frame);
      SetPixel(hdc, box.right - 1 - i, box.top + i, frame);
    }
  }
  SetBkMode(hdc, TRANSPARENT);
  SetTextColor(hdc, TextColour(look.enabled, COLOR_WINDOWTEXT));
  const Rect bounds = TextBounds(hdc, text, true);
  const Rect shown = DrawLabel(hdc, text, r.left + kCheckBoxSize + kCheckTextGap,
                               r.top + (r.Height() - bounds.Height()) / 2);
  if (look.focused) DrawFocusFrame(hdc, {shown.left - 1, shown.top, shown.right + 1, shown.bottom});
}

void DrawGroupFrame(HDC hdc, const Rect& r, const char* text, bool enabled) {
  FillSolid(hdc, r, GetSysColor(COLOR_WINDOW));
  const Rect bounds = TextBounds(hdc, text, true);
  // The top line runs at half the text's height, so that the text sits across it: for a text 16
  // high it lies 8 rows down.
  FrameSolid(hdc, {r.left, r.top + bounds.Height() / 2, r.right, r.bottom},
             GetSysColor(COLOR_WINDOWFRAME));
  // The opaque background wipes out the frame line behind the text, so the label must be drawn
  // after the frame.
  SetBkMode(hdc, OPAQUE);
  SetBkColor(hdc, GetSysColor(COLOR_WINDOW));
  SetTextColor(hdc, TextColour(enabled, COLOR_WINDOWTEXT));
  DrawLabel(hdc, text, r.left + kGroupTextIndent, r.top);
}

void DrawWindowBorder(HDC hdc, const Rect& r, int width, COLORREF band) {
  const COLORREF frame = GetSysColor(COLOR_WINDOWFRAME);
  if (width <= 0) return;
  FrameSolid(hdc, r, frame);
  if (width == 1) return;
  // The band fills what the outer and inner lines leave: with width 4, one line, two pixels of
  // band, one line. With width 2 the band is empty and the two lines touch.
  FrameSolid(hdc, {r.left + 1, r.top + 1, r.right - 1, r.bottom - 1}, band, width - 2);
  FrameSolid(hdc,
             {r.left + width - 1, r.top + width - 1, r.right - width + 1, r.bottom - width + 1},
             frame);
}

void DrawCaption(HDC hdc, const Rect& r, const char* text, bool active, bool systemMenuBox) {
  // The last row is kept for the line under the caption, and the title is centred above it.
  const int bottom = r.bottom - 1;
  FillSolid(hdc, {r.left, r.top, r.right, bottom},
            GetSysColor(active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION));
  FillSolid(hdc, {r.left, bottom, r.right, r.bottom}, GetSysColor(COLOR_WINDOWFRAME));
  int box = 0;
  if (systemMenuBox) {
    // The menu box is a square as wide as the caption is high; the title is centred in what
    // remains to its right.
    box = r.Height();
    DrawSystemMenuBox(hdc, r.left, r.top, box);
  }
  RECT rc;
  SetRect(&rc, r.left + box, r.top, r.right, bottom);
  SetBkMode(hdc, TRANSPARENT);
  SetTextColor(hdc, GetSysColor(active ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT));
  DrawText(hdc, text, -1, &rc, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

void DrawSystemMenuBox(HDC hdc, int left, int top, int size) {
  const COLORREF frame = GetSysColor(COLOR_WINDOWFRAME);
  FillSolid(hdc, {left, top, left + size - 1, top + size - 1}, GetSysColor(COLOR_BTNFACE));
  FillSolid(hdc, {left + size - 1, top, left + size, top + size - 1}, frame);
  const int barLeft = left + 3;
  const int barRight = left + size - 5;
  // Shadow, bar and highlight are painted over one another in this order, so that the shadow shows
  // only along the bar's right and lower edges. With size 20 the bar covers columns 3-14 and rows
  // 7-10, its light inside columns 4-13 and rows 8-9.
  const int barTop = top + (size - 1) / 2 - 2;
  FillSolid(hdc, {barLeft + 1, barTop + 1, barRight + 1, barTop + 5}, GetSysColor(COLOR_BTNSHADOW));
  FillSolid(hdc, {barLeft, barTop, barRight, barTop + 4}, frame);
  FillSolid(hdc, {barLeft + 1, barTop + 1, barRight - 1, barTop + 3},
            GetSysColor(COLOR_BTNHIGHLIGHT));
}

void DrawMenuFrame(HDC hdc, const Rect& r) {
  FillSolid(hdc, r, GetSysColor(COLOR_MENU));
  FrameSolid(hdc, r, GetSysColor(COLOR_WINDOWFRAME));
}

void DrawMenuSeparator(HDC hdc, const Rect& r) {
  const int middle = (r.top + r.bottom) / 2;
  FillSolid(hdc, {r.left, middle, r.right, middle + 1}, GetSysColor(COLOR_WINDOWFRAME));
}

void DrawMenuItem(HDC hdc, const Rect& r, const char* label, int labelLeft, const char* shortcut,
                  int shortcutLeft, bool selected, bool greyed) {
  // An unselected item paints no background, so the menu colour must already be there, as
  // DrawMenuFrame leaves it.
  if (selected) FillSolid(hdc, r, GetSysColor(COLOR_HIGHLIGHT));
  int colour = selected ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT;
  // Comes after the selection's choice, so a greyed item stays grey on the highlight too.
  if (greyed) colour = COLOR_GRAYTEXT;
  SetBkMode(hdc, TRANSPARENT);
  SetTextColor(hdc, GetSysColor(colour));
  RECT rc;
  SetRect(&rc, labelLeft, r.top, r.right, r.bottom);
  DrawText(hdc, label, -1, &rc, DT_SINGLELINE | DT_VCENTER);
  // No shortcut is passed as an empty string; a null pointer would be dereferenced here.
  if (*shortcut != '\0') {
    SetRect(&rc, shortcutLeft, r.top, r.right, r.bottom);
    DrawText(hdc, shortcut, -1, &rc, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
  }
}

void DrawButtonBand(HDC hdc, const Rect& r) {
  FillSolid(hdc, {r.left, r.top, r.right, r.bottom - 1}, GetSysColor(COLOR_BTNFACE));
  FillSolid(hdc, {r.left, r.bottom - 1, r.right, r.bottom}, GetSysColor(COLOR_WINDOWFRAME));
}

// The leftmost column and a row on either side of the track belong to no part. For a bar {0, 0,
// 17, 100} side is 16, the track runs from 17 to 83 and room is 66 - 16 = 50; position 5 of 10
// puts the thumb at 17 + 25 = 42. position must lie within 0 and maxPosition, or the thumb leaves
// the track.
ScrollBarParts ScrollBarPartsOf(const Rect& bar, int position, int maxPosition) {
  const int side = bar.Width() - 1;
  ScrollBarParts parts;
  parts.up = Rect{bar.left + 1, bar.top, bar.right, bar.top + side};
  parts.down = Rect{bar.left + 1, bar.bottom - side, bar.right, bar.bottom};
  parts.track = Rect{bar.left + 1, parts.up.bottom + 1, bar.right, parts.down.top - 1};
  // A track shorter than the thumb leaves no room to move; the thumb then stays at the top and is
  // cut off at the track's end.
  const int room = std::max(0, parts.track.Height() - side);
  const int y = parts.track.top + (maxPosition > 0 ? room * position / maxPosition : 0);
  parts.thumb =
      Rect{parts.track.left, y, parts.track.right, std::min(y + side, parts.track.bottom)};
  return parts;
}

void DrawVerticalScrollBar(HDC hdc, const Rect& bar, int position, int maxPosition) {
  const ScrollBarParts parts = ScrollBarPartsOf(bar, position, maxPosition);
  // Filled first in the frame colour, so that the pixels outside the parts remain as dividing
  // lines.
  FillSolid(hdc, bar, GetSysColor(COLOR_WINDOWFRAME));
  FillSolid(hdc, parts.track, GetSysColor(COLOR_SCROLLBAR));
  DrawRaisedBox(hdc, parts.up);
  DrawScrollArrow(hdc, parts.up, true);
  DrawRaisedBox(hdc, parts.down);
  DrawScrollArrow(hdc, parts.down, false);
  // The raised box is one row shorter at both ends, which leaves a frame-coloured line above and
  // below the thumb.
  FillSolid(hdc, parts.thumb, GetSysColor(COLOR_WINDOWFRAME));
  DrawRaisedBox(
      hdc, Rect{parts.thumb.left, parts.thumb.top + 1, parts.thumb.right, parts.thumb.bottom - 1});
}

}  // namespace platform::user
