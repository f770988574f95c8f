#pragma once

#include <cstdint>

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

// The colour-table entry nearest to a colour (least squared distance, the first on a tie).
std::int32_t nearestIndex(const RgbQuad* table, std::int32_t count, ColorRef color);

}  // namespace kestrava::gdi
