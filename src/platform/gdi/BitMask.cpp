#include "platform/gdi/BitMask.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace kestrava::gdi {

BitMask::BitMask(std::int32_t width, std::int32_t height)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      wordsPerRow_((width_ + 63) / 64),
      bits_(static_cast<std::size_t>(wordsPerRow_) * height_, 0) {}

namespace {

// row |= row moved `shift` bits toward higher x (shift >= 1), in place: the words are done
// from the last down, so each reads words not yet changed.
void orShiftedInPlace(std::uint64_t* row, std::int32_t words, std::int32_t shift) {
  const std::int32_t wordShift = shift >> 6;
  const std::int32_t bitShift = shift & 63;
  for (std::int32_t i = words - 1; i >= wordShift; --i) {
    const std::int32_t from = i - wordShift;
    std::uint64_t moved = bitShift ? row[from] << bitShift : row[from];
    if (bitShift && from > 0) moved |= row[from - 1] >> (64 - bitShift);
    row[i] |= moved;
  }
}

}  // namespace

BitMask BitMask::spread(std::int32_t dxMin, std::int32_t dxMax, std::int32_t dyMin,
                        std::int32_t dyMax) const {
  if (isEmpty() || dxMin > dxMax || dyMin > dyMax) return {};
  const std::int32_t spanX = dxMax - dxMin;
  const std::int32_t spanY = dyMax - dyMin;
  // The copies are ORed by doubling: a row ORed with itself moved 1, then 2, then 4 ... covers
  // every offset up to the span in about log2(span) steps instead of one step per offset; rows
  // sideways first, then the rows downwards. An outline of width w needs (2w+1)^2 copies.
  BitMask out(width_ + spanX, height_ + spanY);
  for (std::int32_t y = 0; y < height_; ++y) {
    std::uint64_t* dst = out.rowData(y);
    std::copy_n(row(y), wordsPerRow_, dst);
    for (std::int32_t covered = 1; covered <= spanX;) {
      const std::int32_t step = std::min(covered, spanX + 1 - covered);
      orShiftedInPlace(dst, out.wordsPerRow_, step);
      covered += step;
    }
  }
  for (std::int32_t covered = 1; covered <= spanY;) {
    const std::int32_t step = std::min(covered, spanY + 1 - covered);
    // From the bottom up, so that every row ORed in is still as the last step left it.
    for (std::int32_t y = std::min(out.height_ - 1, height_ + covered - 1 + step - 1); y >= step; --y) {
      const std::uint64_t* src = out.row(y - step);
      std::uint64_t* dst = out.rowData(y);
      for (std::int32_t i = 0; i < out.wordsPerRow_; ++i) dst[i] |= src[i];
    }
    covered += step;
  }
  out.originX = originX + dxMin;
  out.originY = originY + dyMin;
  return out;
}

namespace {

constexpr std::uint64_t kHighBits = 0x8080808080808080ull;

// The high bits of eight bytes, byte k to bit k.
std::uint32_t gatherHighBits(std::uint64_t eightBytes) {
  return static_cast<std::uint32_t>(((eightBytes & kHighBits) * 0x0002040810204081ull) >> 56);
}

std::uint64_t load8(const std::uint8_t* p) {
  std::uint64_t v;
  std::memcpy(&v, p, 8);
  if constexpr (std::endian::native == std::endian::big) v = __builtin_bswap64(v);
  return v;
}

// Pixels x to x + 7 of a coverage row (fewer at its end), pixel k in bit k.
std::uint32_t coverageBits(const std::uint8_t* row, std::int32_t x, std::int32_t width) {
  if (x + 8 <= width) return gatherHighBits(load8(row + x));
  std::uint32_t bits = 0;
  for (std::int32_t k = 0; x + k < width; ++k) bits |= (row[x + k] >> 7) << k;
  return bits;
}

// Pixels x to x + 63 of a coverage row (fewer at its end), pixel k in bit k. Where the
// processor has it, one instruction gathers the high bits of sixteen bytes.
std::uint64_t coverageBits64(const std::uint8_t* row, std::int32_t x, std::int32_t width) {
  std::uint64_t bits = 0;
#if defined(__SSE2__)
  if (x + 64 <= width) {
    for (int k = 0; k < 4; ++k) {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + x + 16 * k));
      bits |= static_cast<std::uint64_t>(static_cast<std::uint32_t>(_mm_movemask_epi8(v)) & 0xFFFFu) << (16 * k);
    }
    return bits;
  }
#endif
  for (std::int32_t k = 0; k < 64 && x + k < width; k += 8) {
    bits |= static_cast<std::uint64_t>(coverageBits(row, x + k, width)) << k;
  }
  return bits;
}

}  // namespace

BitMask BitMask::fromAlpha8(const std::uint8_t* data, std::ptrdiff_t stride, std::int32_t width,
                            std::int32_t height) {
  // Coverage is 0 or 255 without antialiasing; the high bit tells them apart in any case.
  // Most of the picture is the margin around the text: a row's ink is looked for from its
  // ends, eight pixels a step, and only its first and last inked pixels are worked out.
  std::int32_t inkLeft = width, inkRight = -1, inkTop = height, inkBottom = -1;
  const std::int32_t whole = width & ~7;  // pixels in whole groups of eight
  for (std::int32_t y = 0; y < height; ++y) {
    const std::uint8_t* row = data + y * stride;
    std::int32_t first = -1, last = -1;
    for (std::int32_t x = 0; x < whole; x += 8) {
      if (load8(row + x) & kHighBits) {
        first = x + std::countr_zero(coverageBits(row, x, width));
        break;
      }
    }
    if (whole < width) {
      if (const std::uint32_t bits = coverageBits(row, whole, width)) {
        if (first < 0) first = whole + std::countr_zero(bits);
        last = whole + 31 - std::countl_zero(bits);
      }
    }
    if (first < 0) continue;
    for (std::int32_t x = whole - 8; last < 0 && x >= 0; x -= 8) {
      if (load8(row + x) & kHighBits) last = x + 31 - std::countl_zero(coverageBits(row, x, width));
    }
    inkLeft = std::min(inkLeft, first);
    inkRight = std::max(inkRight, last);
    inkTop = std::min(inkTop, y);
    inkBottom = y;
  }
  if (inkRight < 0) return {};
  BitMask mask(inkRight - inkLeft + 1, inkBottom - inkTop + 1);
  mask.originX = inkLeft;
  mask.originY = inkTop;
  const std::int32_t lastBits = mask.width_ & 63;
  const std::uint64_t lastWord = lastBits ? (std::uint64_t{1} << lastBits) - 1 : ~std::uint64_t{0};
  for (std::int32_t y = inkTop; y <= inkBottom; ++y) {
    const std::uint8_t* row = data + y * stride;
    std::uint64_t* out = mask.rowData(y - inkTop);
    for (std::int32_t i = 0; i < mask.wordsPerRow_; ++i) out[i] = coverageBits64(row, inkLeft + 64 * i, width);
    out[mask.wordsPerRow_ - 1] &= lastWord;
  }
  return mask;
}

namespace {

// For eight pixels (one mask byte, pixel k in bit k) on a four-bit row: which nibbles of the
// four bytes they cover, the first pixel in the high nibble of the first byte.
struct NibbleSelect {
  std::array<std::uint32_t, 256> select{};
  NibbleSelect() {
    for (unsigned b = 0; b < 256; ++b) {
      std::uint8_t bytes[4] = {};
      for (unsigned k = 0; k < 8; ++k) {
        if (b & (1u << k)) bytes[k / 2] |= (k % 2 == 0) ? 0xF0u : 0x0Fu;
      }
      std::memcpy(&select[b], bytes, 4);
    }
  }
};

const NibbleSelect kNibbles;

}  // namespace

// Four-bit surfaces hold two pixels a byte: the mask row is lined up on an even column and
// written sixteen pixels (eight bytes) at a time, each byte of the row read and written once.
void BitMask::stamp4(const PixelSurface& surface, std::int32_t left, std::int32_t top,
                     std::uint32_t value, const Rect& c) const {
  const std::uint8_t both = static_cast<std::uint8_t>(((value & 0x0Fu) << 4) | (value & 0x0Fu));
  std::uint64_t pattern;
  std::memset(&pattern, both, 8);
  const std::int32_t base = left & ~1;
  const int shift = left - base;  // 0 or 1
  const std::int32_t words = wordsPerRow_ + shift;
  const std::ptrdiff_t stride = surface.stride;
  for (std::int32_t sy = c.top; sy < c.bottom; ++sy) {
    std::uint8_t* p = surface.row(sy);
    const std::uint64_t* r = row(sy - top);
    for (std::int32_t i = 0; i < words; ++i) {
      std::uint64_t v = i < wordsPerRow_ ? r[i] << shift : 0;
      if (shift && i > 0) v |= r[i - 1] >> 63;
      if (!v) continue;
      const std::int64_t x0 = static_cast<std::int64_t>(base) + 64 * static_cast<std::int64_t>(i);
      if (x0 < c.left) v &= (c.left - x0 >= 64) ? 0 : ~((std::uint64_t{1} << (c.left - x0)) - 1);
      if (c.right - x0 < 64) v &= (c.right - x0 <= 0) ? 0 : (std::uint64_t{1} << (c.right - x0)) - 1;
      // Sixteen pixels (eight bytes) a step, without a branch per pixel: most words of a
      // line's mask are dense ink, and the outline's spread mask all the more. x0 is even, so
      // the word covers the 32 bytes from pixel x0's; only a step reaching past either end of
      // the row goes byte by byte.
      const std::int64_t at = x0 / 2;
      for (int k = 0; k < 4; ++k, v >>= 16) {
        if (!(v & 0xFFFFu)) continue;
        const std::uint64_t first = kNibbles.select[v & 0xFFu], second = kNibbles.select[(v >> 8) & 0xFFu];
        const std::uint64_t sel = std::endian::native == std::endian::little ? first | second << 32 : first << 32 | second;
        const std::int64_t from = at + 8 * k;
        if (from >= 0 && from + 8 <= stride) {
          std::uint64_t d;
          std::memcpy(&d, p + from, 8);
          d = (d & ~sel) | (pattern & sel);
          std::memcpy(p + from, &d, 8);
          continue;
        }
        std::uint8_t bytes[8];
        std::memcpy(bytes, &sel, 8);
        for (int n = 0; n < 8; ++n) {
          const std::int64_t byte = from + n;
          if (byte >= 0 && byte < stride) p[byte] = static_cast<std::uint8_t>((p[byte] & ~bytes[n]) | (both & bytes[n]));
        }
      }
    }
  }
}

void BitMask::stamp(const PixelSurface& surface, std::int32_t x, std::int32_t y,
                    std::uint32_t value, const Rect& clip) const {
  if (isEmpty() || !surface.isValid()) return;
  const std::int32_t left = x + originX;
  const std::int32_t top = y + originY;
  const Rect c = clip.intersected(surface.bounds())
                     .intersected({left, top, left + width_, top + height_});
  if (c.isEmpty()) return;
  if (surface.bitsPerPixel == 4) {
    stamp4(surface, left, top, value, c);
    return;
  }
  for (std::int32_t sy = c.top; sy < c.bottom; ++sy) {
    const std::uint64_t* bits = row(sy - top);
    const std::int32_t firstWord = (c.left - left) >> 6;
    const std::int32_t lastWord = (c.right - 1 - left) >> 6;
    for (std::int32_t i = firstWord; i <= lastWord; ++i) {
      std::uint64_t w = bits[i];
      while (w) {
        const int start = std::countr_zero(w);
        const std::uint64_t rest = w >> start;
        const int length = (~rest == 0) ? 64 - start : std::countr_zero(~rest);
        const std::int32_t x0 = std::max(left + i * 64 + start, c.left);
        const std::int32_t x1 = std::min(left + i * 64 + start + length, c.right);
        surface.fillSpan(sy, x0, x1, value);
        w = (start + length >= 64) ? 0 : w & ~(((std::uint64_t{1} << length) - 1) << start);
      }
    }
  }
}

}  // namespace kestrava::gdi
