#include "platform/gdi/BitMask.h"

#include <algorithm>
#include <bit>

namespace kestrava::gdi {

BitMask::BitMask(std::int32_t width, std::int32_t height)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      wordsPerRow_((width_ + 63) / 64),
      bits_(static_cast<std::size_t>(wordsPerRow_) * height_, 0) {}

namespace {

// dst |= src moved `shift` bits toward higher x (shift >= 0).
void orShifted(std::uint64_t* dst, const std::uint64_t* src, std::int32_t srcWords,
               std::int32_t dstWords, std::int32_t shift) {
  const std::int32_t wordShift = shift >> 6;
  const std::int32_t bitShift = shift & 63;
  for (std::int32_t i = 0; i < srcWords; ++i) {
    const std::uint64_t w = src[i];
    if (!w) continue;
    const std::int32_t d = i + wordShift;
    if (d < dstWords) dst[d] |= w << bitShift;
    if (bitShift && d + 1 < dstWords) dst[d + 1] |= w >> (64 - bitShift);
  }
}

}  // namespace

BitMask BitMask::spread(std::int32_t dxMin, std::int32_t dxMax, std::int32_t dyMin,
                        std::int32_t dyMax) const {
  if (isEmpty() || dxMin > dxMax || dyMin > dyMax) return {};
  const std::int32_t spanX = dxMax - dxMin;
  const std::int32_t spanY = dyMax - dyMin;
  // Rows spread sideways first, then the rows are ORed downwards: (2w+1)^2 copies of the
  // outline cost about 2 × (2w+1) word operations per word instead of a stamp each.
  BitMask wide(width_ + spanX, height_);
  for (std::int32_t y = 0; y < height_; ++y) {
    for (std::int32_t k = 0; k <= spanX; ++k) {
      orShifted(wide.rowData(y), row(y), wordsPerRow_, wide.wordsPerRow_, k);
    }
  }
  BitMask out(width_ + spanX, height_ + spanY);
  for (std::int32_t y = 0; y < height_; ++y) {
    const std::uint64_t* src = wide.row(y);
    for (std::int32_t k = 0; k <= spanY; ++k) {
      std::uint64_t* dst = out.rowData(y + k);
      for (std::int32_t i = 0; i < out.wordsPerRow_; ++i) dst[i] |= src[i];
    }
  }
  out.originX = originX + dxMin;
  out.originY = originY + dyMin;
  return out;
}

void BitMask::stamp(const PixelSurface& surface, std::int32_t x, std::int32_t y,
                    std::uint32_t value, const Rect& clip) const {
  if (isEmpty() || !surface.isValid()) return;
  const std::int32_t left = x + originX;
  const std::int32_t top = y + originY;
  const Rect c = clip.intersected(surface.bounds())
                     .intersected({left, top, left + width_, top + height_});
  if (c.isEmpty()) return;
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
