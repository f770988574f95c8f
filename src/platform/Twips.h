#pragma once

namespace kestrava {

// The windows were designed in twips: 15 to a pixel at 96 dpi. Layout rules work in twips,
// as the settings store positions and sizes; widgets are then placed in pixels.
inline constexpr double kTwipsPerPixel = 15.0;

struct TwipBox {
  double left = 0, top = 0, width = 0, height = 0;
  double right() const { return left + width; }
  double bottom() const { return top + height; }
};

}  // namespace kestrava
