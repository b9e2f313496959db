// The system's icons, drawn here: the stop sign (IDI_HAND), the exclamation mark
// (IDI_EXCLAMATION), the information sign (IDI_ASTERISK) and the question mark (IDI_QUESTION).
#pragma once

#include <cstdint>

#include "base/canvas.h"
#include "windows.h"

namespace platform::user {

constexpr int kIconSize = 32;

// A system icon's picture is kIconSize pixels square; where it lets what is below show through,
// its pixels are kTransparent, which is no XRGB colour.
using IconImage = Canvas;
constexpr std::uint32_t kTransparent = 0xFF000000;

// The system icon that a message box of the icon style MB_ICONHAND, MB_ICONQUESTION,
// MB_ICONEXCLAMATION or MB_ICONASTERISK shows: IDI_HAND, IDI_QUESTION, IDI_EXCLAMATION or
// IDI_ASTERISK; nullptr for any other style.
LPCSTR MessageBoxIcon(UINT iconStyle);

// The image of a system icon, made the first time it is asked for and kept; nullptr when the
// number is no system icon's.
const IconImage* SystemIconImage(LPCSTR name);

}  // namespace platform::user
