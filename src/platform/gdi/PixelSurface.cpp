/*
 * Turns colours into stored pixel values and back, and writes those values into the rows of a
 * DIB-style surface. A caller converts a colour once with pixelValueFor, then passes the result to
 * the fill and set functions, which never look at the colour table. fillRect clips and hands each
 * row to fillSpan, which writes whole bytes where the depth allows and otherwise falls back on
 * setPixel. The surface holds only pointers, so even const methods change the owner's pixels.
 */
#include "platform/gdi/PixelSurface.h"

#include <algorithm>
#include <cstring>

namespace kestrava::gdi {

Rect Rect::intersected(const Rect& o) const {
  Rect r{std::max(left, o.left), std::max(top, o.top), std::min(right, o.right),
         std::min(bottom, o.bottom)};
  // Rectangles that don't overlap would give inverted edges; they become the all-zero rectangle
  // instead.
  if (r.isEmpty()) return {};
  return r;
}

std::int32_t MulDiv(std::int32_t a, std::int32_t b, std::int32_t c) {
  if (c == 0) return -1;
  // The product of two 32-bit values always fits in 64 bits. Rounding works on magnitudes and the
  // sign is put back last: -5 × 1 / 2 gives (5 + 1) / 2 = 3, hence -3.
  const std::int64_t p = static_cast<std::int64_t>(a) * b;
  const bool negative = (p < 0) != (c < 0);
  const std::int64_t ap = p < 0 ? -p : p;
  const std::int64_t ac = c < 0 ? -static_cast<std::int64_t>(c) : c;
  const std::int64_t q = (ap + ac / 2) / ac;
  return static_cast<std::int32_t>(negative ? -q : q);
}

std::int64_t strideFor(std::int32_t width, std::int32_t bitsPerPixel) {
  const std::int64_t bitsPerRow = static_cast<std::int64_t>(width) * bitsPerPixel;
  // Rounds up to whole 32-bit words: 5 pixels of 24 bits are 120 bits, so 4 words or 16 bytes.
  return ((bitsPerRow + 31) / 32) * 4;
}

std::int32_t nearestIndex(const RgbQuad* table, std::int32_t count, ColorRef color) {
  const int r = static_cast<int>(GetRValue(color));
  const int g = static_cast<int>(GetGValue(color));
  const int b = static_cast<int>(GetBValue(color));
  std::int32_t best = 0;
  int bestDistance = 0x7FFFFFFF;
  for (std::int32_t i = 0; i < count; ++i) {
    const int dr = table[i].rgbRed - r;
    const int dg = table[i].rgbGreen - g;
    const int db = table[i].rgbBlue - b;
    const int d = dr * dr + dg * dg + db * db;
    // Strictly less, so the first of equal entries stays; an exact match can't be beaten and ends
    // the search.
    if (d < bestDistance) {
      bestDistance = d;
      best = i;
      if (d == 0) break;
    }
  }
  return best;
}

std::uint32_t PixelSurface::pixelValueFor(ColorRef color) const {
  switch (bitsPerPixel) {
    case 1:
    case 4:
    case 8:
      return colorTable && colorCount > 0
                 ? static_cast<std::uint32_t>(nearestIndex(colorTable, colorCount, color))
                 : 0u;
    case 16:
      // The low three bits of each channel are lost: green 128 is stored as 16, which colorOf
      // expands to 132.
      return ((GetRValue(color) >> 3) << 10) | ((GetGValue(color) >> 3) << 5) |
             (GetBValue(color) >> 3);
    default:
      return (GetRValue(color) << 16) | (GetGValue(color) << 8) | GetBValue(color);
  }
}

ColorRef PixelSurface::colorOf(std::uint32_t value) const {
  switch (bitsPerPixel) {
    case 1:
    case 4:
    case 8: {
      // A stored index past the end of a short table shows as black.
      if (!colorTable || static_cast<std::int32_t>(value) >= colorCount) return 0;
      const RgbQuad& q = colorTable[value];
      return RGB(q.rgbRed, q.rgbGreen, q.rgbBlue);
    }
    case 16: {
      // Expand 5 bits to 8 the way GDI does: the high bits repeated into the low ones.
      const unsigned r5 = (value >> 10) & 31u, g5 = (value >> 5) & 31u, b5 = value & 31u;
      return RGB((r5 << 3) | (r5 >> 2), (g5 << 3) | (g5 >> 2), (b5 << 3) | (b5 >> 2));
    }
    default:
      return RGB((value >> 16) & 0xFFu, (value >> 8) & 0xFFu, value & 0xFFu);
  }
}

std::uint32_t PixelSurface::pixel(std::int32_t x, std::int32_t y) const {
  std::uint32_t v = 0;
  withDepth(bitsPerPixel, [&](auto bits) { v = pixelInRow<bits()>(row(y), x); });
  return v;
}

void PixelSurface::setPixel(std::int32_t x, std::int32_t y, std::uint32_t value) const {
  withDepth(bitsPerPixel, [&](auto bits) { setPixelInRow<bits()>(row(y), x, value); });
}

void PixelSurface::fillSpan(std::int32_t y, std::int32_t x0, std::int32_t x1,
                            std::uint32_t value) const {
  // A reversed span would otherwise turn into a huge byte count in memset.
  if (x0 >= x1) return;
  std::uint8_t* p = row(y);
  switch (bitsPerPixel) {
    case 4: {
      std::int32_t x = x0;
      // Only whole bytes can go to memset, so an odd first pixel and a leftover last one are set
      // singly, keeping their neighbours' half. For [3, 9): pixel 3, bytes 2 and 3, then pixel 8.
      if (x & 1) setPixel(x++, y, value);
      const std::int32_t pairs = (x1 - x) / 2;
      if (pairs > 0) {
        std::memset(p + (x >> 1), static_cast<int>(((value & 0x0Fu) << 4) | (value & 0x0Fu)),
                    static_cast<std::size_t>(pairs));
        x += 2 * pairs;
      }
      if (x < x1) setPixel(x, y, value);
      break;
    }
    case 8:
      std::memset(p + x0, static_cast<int>(value & 0xFFu), static_cast<std::size_t>(x1 - x0));
      break;
    case 24:
      for (std::uint8_t* q = p + 3 * x0; q < p + 3 * x1; q += 3) {
        q[0] = static_cast<std::uint8_t>(value);
        q[1] = static_cast<std::uint8_t>(value >> 8);
        q[2] = static_cast<std::uint8_t>(value >> 16);
      }
      break;
    case 32: {
      const std::uint8_t px[4] = {static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8),
                                  static_cast<std::uint8_t>(value >> 16), 0};
      for (std::uint8_t* q = p + 4 * x0; q < p + 4 * x1; q += 4) std::memcpy(q, px, 4);
      break;
    }
    default:
      for (std::int32_t x = x0; x < x1; ++x) setPixel(x, y, value);
      break;
  }
}

void PixelSurface::fillRect(const Rect& rect, std::uint32_t value) const {
  if (!isValid()) return;
  // fillSpan relies on this clipping to stay inside the buffer.
  const Rect r = rect.intersected(bounds());
  for (std::int32_t y = r.top; y < r.bottom; ++y) fillSpan(y, r.left, r.right, value);
}

}  // namespace kestrava::gdi
