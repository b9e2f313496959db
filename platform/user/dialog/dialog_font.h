// The font of a dialog and the dialog base units that follow from it.
#pragma once

#include "kernel/resources.h"
#include "user/dialog/dialog_manager.h"

namespace platform::user {

struct DialogFont {
  HFONT font;  // 0: the system font
  bool owned = false;
};

// DS_SETFONT: the template's face at its point size, in the bold weight in which Windows 3.1
// drew dialog text. Without it, the system font.
DialogFont CreateDialogFont(const kernel::DialogTemplate& dialog);

// As Windows computes them: the height of the font's characters, and the average width of its
// letters (the system font: its average character width).
BaseUnits MeasureBaseUnits(HFONT font);

// Dialog units in pixels, rounded to the nearest.
int HorizontalPixels(int units, const BaseUnits& base);
int VerticalPixels(int units, const BaseUnits& base);

}  // namespace platform::user
