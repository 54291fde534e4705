// Colours as the visual layer keeps them: 0x00BBGGRR, or a system colour (0xFF000000 + its index).
#pragma once

#include <cstdint>

namespace ui {

using TColor = int32_t;

constexpr TColor RGBToColor(uint8_t red, uint8_t green, uint8_t blue) {
  return static_cast<TColor>(red | (green << 8) | (blue << 16));
}

// The system colour of the light edge of three-dimensional elements.
constexpr TColor clBtnHighlight = static_cast<TColor>(0xFF000014u);

}  // namespace ui
