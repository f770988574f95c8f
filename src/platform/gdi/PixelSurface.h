#pragma once

#include <cstdint>
#include <type_traits>

#include "platform/gdi/GdiTypes.h"

namespace kestrava::gdi {

// Bytes per row of a device-independent bitmap: rows are padded to four bytes. Counted in 64
// bits: a width from a file can make a row longer than 32 bits can count.
std::int64_t strideFor(std::int32_t width, std::int32_t bitsPerPixel);

// A view of pixels someone else owns, in the layout of a Windows DIB: 1, 4 or 8 bits per pixel
// index a colour table (several pixels per byte, the leftmost in the highest bits), 16 bits are
// 5-5-5 RGB, 24 and 32 bits are blue, green, red (and a zero byte). Rows are stored bottom-up
// unless `bottomUp` is false. All drawing in this library goes through such a view.
struct PixelSurface {
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::int32_t bitsPerPixel = 0;
  std::int32_t stride = 0;
  bool bottomUp = true;
  std::uint8_t* bits = nullptr;
  RgbQuad* colorTable = nullptr;
  std::int32_t colorCount = 0;

  bool isValid() const { return bits != nullptr && width > 0 && height > 0; }
  bool isPalette() const { return bitsPerPixel <= 8; }
  Rect bounds() const { return {0, 0, width, height}; }
  // Row y counted from the top of the picture.
  std::uint8_t* row(std::int32_t y) const {
    return bits + static_cast<std::ptrdiff_t>(bottomUp ? height - 1 - y : y) * stride;
  }

  // The value stored for a colour: on a palette surface the index of the nearest colour-table
  // entry (the first of equally near ones), as GDI matches pens, brushes and text; else the
  // packed colour.
  std::uint32_t pixelValueFor(ColorRef color) const;
  std::uint32_t pixel(std::int32_t x, std::int32_t y) const;
  void setPixel(std::int32_t x, std::int32_t y, std::uint32_t value) const;
  // The colour a stored value shows (a palette value through the colour table).
  ColorRef colorOf(std::uint32_t value) const;

  // Sets every pixel of the span [x0, x1) of row y to `value`; no bounds checks.
  void fillSpan(std::int32_t y, std::int32_t x0, std::int32_t x1, std::uint32_t value) const;
  // Fills the part of `rect` inside the surface.
  void fillRect(const Rect& rect, std::uint32_t value) const;
};

// The value of pixel x of a row of `Bits` bits per pixel, and setting it: what pixel() and
// setPixel() do, for loops that know the depth before they go over the pixels.
template <int Bits>
inline std::uint32_t pixelInRow(const std::uint8_t* p, std::int32_t x) {
  if constexpr (Bits == 1) return (p[x >> 3] >> (7 - (x & 7))) & 1u;
  if constexpr (Bits == 4) return (x & 1) ? (p[x >> 1] & 0x0Fu) : (p[x >> 1] >> 4);
  if constexpr (Bits == 8) return p[x];
  if constexpr (Bits == 16) return static_cast<std::uint32_t>(p[2 * x] | (p[2 * x + 1] << 8));
  if constexpr (Bits == 24) return p[3 * x] | (p[3 * x + 1] << 8) | (p[3 * x + 2] << 16);
  if constexpr (Bits == 32) return p[4 * x] | (p[4 * x + 1] << 8) | (p[4 * x + 2] << 16);
  return 0;
}

template <int Bits>
inline void setPixelInRow(std::uint8_t* p, std::int32_t x, std::uint32_t value) {
  if constexpr (Bits == 1) {
    const std::uint8_t bit = static_cast<std::uint8_t>(0x80u >> (x & 7));
    if (value & 1u) p[x >> 3] |= bit; else p[x >> 3] &= static_cast<std::uint8_t>(~bit);
  } else if constexpr (Bits == 4) {
    std::uint8_t& byte = p[x >> 1];
    byte = (x & 1) ? static_cast<std::uint8_t>((byte & 0xF0u) | (value & 0x0Fu))
                   : static_cast<std::uint8_t>((byte & 0x0Fu) | ((value & 0x0Fu) << 4));
  } else if constexpr (Bits == 8) {
    p[x] = static_cast<std::uint8_t>(value);
  } else if constexpr (Bits == 16) {
    p[2 * x] = static_cast<std::uint8_t>(value);
    p[2 * x + 1] = static_cast<std::uint8_t>(value >> 8);
  } else if constexpr (Bits == 24 || Bits == 32) {
    p += (Bits / 8) * x;
    p[0] = static_cast<std::uint8_t>(value);
    p[1] = static_cast<std::uint8_t>(value >> 8);
    p[2] = static_cast<std::uint8_t>(value >> 16);
    if constexpr (Bits == 32) p[3] = 0;
  }
}

// Calls `f` with std::integral_constant<int, Bits> for the surface's depth (1, 4, 8, 16, 24 or
// 32), so a loop over pixels is made once for each depth; false for any other depth.
template <typename F>
bool withDepth(std::int32_t bitsPerPixel, F&& f) {
  switch (bitsPerPixel) {
    case 1: f(std::integral_constant<int, 1>{}); return true;
    case 4: f(std::integral_constant<int, 4>{}); return true;
    case 8: f(std::integral_constant<int, 8>{}); return true;
    case 16: f(std::integral_constant<int, 16>{}); return true;
    case 24: f(std::integral_constant<int, 24>{}); return true;
    case 32: f(std::integral_constant<int, 32>{}); return true;
    default: return false;
  }
}

// The colour-table entry nearest to a colour (least squared distance, the first on a tie).
std::int32_t nearestIndex(const RgbQuad* table, std::int32_t count, ColorRef color);

}  // namespace kestrava::gdi
