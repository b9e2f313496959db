// Windows 3.1's look, in the system colours: the frames and captions of windows, the system-menu
// box, push buttons, check boxes, group frames, the focus, menus, scroll bars and raised boxes.
// Every window of the platform draws these parts through here.
#pragma once

#include "base/region.h"
#include "windows.h"

namespace platform::user {

// Fills a rectangle with one colour.
void FillSolid(HDC hdc, const Rect& r, COLORREF colour);
// A frame `width` pixels wide just inside the rectangle.
void FrameSolid(HDC hdc, const Rect& r, COLORREF colour, int width = 1);

// A raised grey box: white above and left, a shadow two pixels wide below and right.
void DrawRaisedBox(HDC hdc, const Rect& r);

// The focus shown as Windows shows it: a frame of every other pixel.
void DrawFocusFrame(HDC hdc, const Rect& r);

// How a button shows what it is and what is done to it.
struct ButtonLook {
  bool isDefault = false;  // a push button's heavier border
  bool pressed = false;    // held down by the mouse or the space bar
  bool enabled = true;     // grey text when not
  bool focused = false;    // a focus frame around the text
};

// A push button filling the rectangle: a black border with rounded corners, doubled for the
// default button, and a grey face, raised or pressed in, with the text centred on it.
void DrawPushButton(HDC hdc, const Rect& r, const char* text, const ButtonLook& look);
// A check box: the square at the left, crossed when checked and framed twice when pressed, and
// the text beside it.
void DrawCheckBox(HDC hdc, const Rect& r, const char* text, bool checked, const ButtonLook& look);
// A group box: a black frame with the text set into its top edge.
void DrawGroupFrame(HDC hdc, const Rect& r, const char* text, bool enabled);

// A window's border `width` pixels wide: one black line, or a band of `band` between two.
void DrawWindowBorder(HDC hdc, const Rect& r, int width, COLORREF band);
// The caption in the rectangle, with a black line below it and, when asked, the system-menu box
// at its left; the text centred on what is left.
void DrawCaption(HDC hdc, const Rect& r, const char* text, bool active, bool systemMenuBox);
// The system-menu box: a grey square, a black line at its right, and in it the bar of the space
// key that opens the menu, white with a black edge and a grey shadow.
void DrawSystemMenuBox(HDC hdc, int left, int top, int size);

// A popup menu's background and black frame.
void DrawMenuFrame(HDC hdc, const Rect& r);
// The line between groups of a menu's items, across the middle of the rectangle.
void DrawMenuSeparator(HDC hdc, const Rect& r);
// A menu item: its label at `labelLeft` and its shortcut at `shortcutLeft`, on the highlight
// colour when selected, in grey text when greyed.
void DrawMenuItem(HDC hdc, const Rect& r, const char* label, int labelLeft, const char* shortcut,
                  int shortcutLeft, bool selected, bool greyed);

// A band of buttons: grey with a black line along its bottom.
void DrawButtonBand(HDC hdc, const Rect& r);

// The parts of a vertical scroll bar: the arrow boxes at its ends, the track between them and
// the thumb, a square in the track that stands for the position.
struct ScrollBarParts {
  Rect up;
  Rect down;
  Rect track;
  Rect thumb;
};
ScrollBarParts ScrollBarPartsOf(const Rect& bar, int position, int maxPosition);
void DrawVerticalScrollBar(HDC hdc, const Rect& bar, int position, int maxPosition);

}  // namespace platform::user
