#pragma once

#include <cstdint>
#include <vector>

#include "platform/gdi/PixelSurface.h"

namespace kestrava::gdi {

// A one-bit picture placed on a surface: the pixels a piece of text (or a pen) covers.
// Text is rasterised into a mask once and then stamped as often as its copies need.
class BitMask {
 public:
  BitMask() = default;
  BitMask(std::int32_t width, std::int32_t height);

  std::int32_t width() const { return width_; }
  std::int32_t height() const { return height_; }
  bool isEmpty() const { return width_ <= 0 || height_ <= 0; }
  // Where the mask's top-left pixel lies, relative to whatever it is drawn against.
  std::int32_t originX = 0;
  std::int32_t originY = 0;

  bool test(std::int32_t x, std::int32_t y) const {
    return (row(y)[x >> 6] >> (x & 63)) & 1u;
  }
  void set(std::int32_t x, std::int32_t y) { rowData(y)[x >> 6] |= std::uint64_t{1} << (x & 63); }

  // The pixels of an 8-bit coverage picture (`width` x `height`, rows `stride` bytes apart)
  // that are at least half covered, cut to the box that holds them; the origin is that box's
  // top-left corner in the picture.
  static BitMask fromAlpha8(const std::uint8_t* data, std::ptrdiff_t stride, std::int32_t width,
                            std::int32_t height);

  // The union of the mask moved by every (dx, dy) with dx in [dxMin, dxMax] and dy in
  // [dyMin, dyMax]: what drawing it once at each of those offsets covers. Empty ranges give
  // an empty mask.
  BitMask spread(std::int32_t dxMin, std::int32_t dxMax, std::int32_t dyMin,
                 std::int32_t dyMax) const;

  // Sets `value` into every covered pixel of the surface, the mask's origin moved by (x, y),
  // keeping inside `clip` (and the surface).
  void stamp(const PixelSurface& surface, std::int32_t x, std::int32_t y, std::uint32_t value,
             const Rect& clip) const;

 private:
  const std::uint64_t* row(std::int32_t y) const {
    return bits_.data() + static_cast<std::size_t>(y) * wordsPerRow_;
  }
  void stamp4(const PixelSurface& surface, std::int32_t left, std::int32_t top, std::uint32_t value,
              const Rect& clip) const;
  std::uint64_t* rowData(std::int32_t y) {
    return bits_.data() + static_cast<std::size_t>(y) * wordsPerRow_;
  }

  std::int32_t width_ = 0;
  std::int32_t height_ = 0;
  std::int32_t wordsPerRow_ = 0;
  std::vector<std::uint64_t> bits_;
};

}  // namespace kestrava::gdi
