// The system's icons, drawn here: the stop sign (IDI_HAND), the exclamation mark
// (IDI_EXCLAMATION), the information sign (IDI_ASTERISK) and the question mark (IDI_QUESTION).
#pragma once

#include <array>
#include <cstdint>

#include "windows.h"

namespace platform::user {

constexpr int kIconSize = 32;

// 32 x 32 pixels, row by row from the top: the colour (XRGB) of each pixel and whether it is
// part of the icon or lets what is below show through.
struct IconImage {
  std::array<std::uint32_t, kIconSize * kIconSize> colour{};
  std::array<bool, kIconSize * kIconSize> opaque{};
};

// The system icon that a message box of the icon style MB_ICONHAND, MB_ICONQUESTION,
// MB_ICONEXCLAMATION or MB_ICONASTERISK shows: IDI_HAND, IDI_QUESTION, IDI_EXCLAMATION or
// IDI_ASTERISK; nullptr for any other style.
LPCSTR MessageBoxIcon(UINT iconStyle);

// The image of a system icon, made the first time it is asked for and kept; nullptr when the
// number is no system icon's.
const IconImage* SystemIconImage(LPCSTR name);

}  // namespace platform::user
