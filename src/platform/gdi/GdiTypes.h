#pragma once

#include <cstdint>

// The few Windows GDI types and constants the program's drawing code is written in terms of.
namespace kestrava::gdi {

// A colour value as GDI takes it: red in the lowest byte, then green, then blue.
using ColorRef = std::uint32_t;

constexpr ColorRef RGB(unsigned r, unsigned g, unsigned b) {
  return (r & 0xFFu) | ((g & 0xFFu) << 8) | ((b & 0xFFu) << 16);
}
constexpr unsigned GetRValue(ColorRef c) { return c & 0xFFu; }
constexpr unsigned GetGValue(ColorRef c) { return (c >> 8) & 0xFFu; }
constexpr unsigned GetBValue(ColorRef c) { return (c >> 16) & 0xFFu; }

// One colour-table entry, in the byte order of the BMP file format.
struct RgbQuad {
  std::uint8_t rgbBlue = 0;
  std::uint8_t rgbGreen = 0;
  std::uint8_t rgbRed = 0;
  std::uint8_t rgbReserved = 0;
  friend bool operator==(const RgbQuad&, const RgbQuad&) = default;
};
static_assert(sizeof(RgbQuad) == 4);

// Left and top inside, right and bottom just outside, as GDI's RECT.
struct Rect {
  std::int32_t left = 0;
  std::int32_t top = 0;
  std::int32_t right = 0;
  std::int32_t bottom = 0;
  std::int32_t width() const { return right - left; }
  std::int32_t height() const { return bottom - top; }
  bool isEmpty() const { return right <= left || bottom <= top; }
  Rect offset(std::int32_t dx, std::int32_t dy) const {
    return {left + dx, top + dy, right + dx, bottom + dy};
  }
  Rect intersected(const Rect& o) const;
  friend bool operator==(const Rect&, const Rect&) = default;
};

// DrawText format flags, with GDI's values.
enum DrawTextFormat : unsigned {
  DT_TOP = 0x0,
  DT_LEFT = 0x0,
  DT_CENTER = 0x1,
  DT_RIGHT = 0x2,
  DT_WORDBREAK = 0x10,
  DT_NOCLIP = 0x100,
  DT_CALCRECT = 0x400,
  DT_RTLREADING = 0x20000,
};

// Background modes.
inline constexpr int TRANSPARENT = 1;
inline constexpr int OPAQUE = 2;

// Stretch modes; every mode copies the nearest source pixel here.
inline constexpr int BLACKONWHITE = 1;
inline constexpr int WHITEONBLACK = 2;
inline constexpr int COLORONCOLOR = 3;
inline constexpr int HALFTONE = 4;

// The one raster operation the program uses.
inline constexpr std::uint32_t SRCCOPY = 0x00CC0020u;

// Vertical resolution of every device context: the program lays text out at 96 dpi.
inline constexpr int kLogPixels = 96;

// Windows' MulDiv: a × b / c rounded to the nearest integer, halves away from zero;
// -1 when c is 0.
std::int32_t MulDiv(std::int32_t a, std::int32_t b, std::int32_t c);

}  // namespace kestrava::gdi
