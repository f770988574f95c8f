#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "platform/gdi/BitMask.h"

using namespace kestrava::gdi;

namespace {

// A coverage picture with a few blobs of ink, some touching its edges, and a faint pixel
// (below half coverage) that is not ink.
std::vector<std::uint8_t> coverage(int width, int height, int stride, unsigned seed) {
  std::vector<std::uint8_t> data(std::size_t(stride) * height, 0);
  std::mt19937 random(seed);
  for (int blob = 0; blob < 3; ++blob) {
    const int x0 = int(random() % unsigned(width)), y0 = int(random() % unsigned(height));
    const int w = 1 + int(random() % 9), h = 1 + int(random() % 5);
    for (int y = y0; y < std::min(height, y0 + h); ++y) {
      for (int x = x0; x < std::min(width, x0 + w); ++x) data[std::size_t(y) * stride + x] = random() % 2 ? 255 : 128;
    }
  }
  // A faint pixel at the end of the first row: covered, but under half, so not ink.
  if (width > 1 && data[std::size_t(width) - 1] == 0) data[std::size_t(width) - 1] = 0x7F;
  return data;
}

bool inked(const std::vector<std::uint8_t>& data, int stride, int x, int y) {
  return data[std::size_t(y) * stride + x] >= 128;
}

// The pixels a mask covers, in the picture's own places.
std::vector<std::vector<bool>> covered(const BitMask& m, int width, int height) {
  std::vector<std::vector<bool>> out(std::size_t(height), std::vector<bool>(std::size_t(width), false));
  for (int y = 0; y < m.height(); ++y) {
    for (int x = 0; x < m.width(); ++x) {
      const int px = x + m.originX, py = y + m.originY;
      if (m.test(x, y) && px >= 0 && py >= 0 && px < width && py < height) out[std::size_t(py)][std::size_t(px)] = true;
    }
  }
  return out;
}

}  // namespace

// Widths around the eight-pixel groups the reader works in, and pictures with no ink at all.
TEST(BitMask, FromAlpha8KeepsExactlyTheInkedPixelsInTheirBox) {
  for (const int width : {1, 5, 7, 8, 9, 15, 16, 17, 63, 64, 65, 130}) {
    for (const int height : {1, 3, 12}) {
      for (unsigned seed = 0; seed < 6; ++seed) {
        const int stride = (width + 3) & ~3;
        const auto data = coverage(width, height, stride, seed * 131 + unsigned(width));
        const BitMask m = BitMask::fromAlpha8(data.data(), stride, width, height);
        int left = width, right = -1, top = height, bottom = -1;
        for (int y = 0; y < height; ++y) {
          for (int x = 0; x < width; ++x) {
            if (!inked(data, stride, x, y)) continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
          }
        }
        SCOPED_TRACE(testing::Message() << width << "x" << height << " seed " << seed);
        if (right < 0) {
          EXPECT_TRUE(m.isEmpty());
          continue;
        }
        ASSERT_EQ(m.originX, left);
        ASSERT_EQ(m.originY, top);
        ASSERT_EQ(m.width(), right - left + 1);
        ASSERT_EQ(m.height(), bottom - top + 1);
        const auto got = covered(m, width, height);
        for (int y = 0; y < height; ++y) {
          for (int x = 0; x < width; ++x) ASSERT_EQ(got[std::size_t(y)][std::size_t(x)], inked(data, stride, x, y)) << x << "," << y;
        }
      }
    }
  }
}

// Spreading is the union of the mask drawn at every offset of the ranges, for outlines of any
// width and masks reaching over word boundaries.
TEST(BitMask, SpreadIsTheUnionOfEveryOffset) {
  const struct {
    int dxMin, dxMax, dyMin, dyMax;
  } spans[] = {{0, 0, 0, 0}, {-1, 1, -1, 1}, {-4, 4, -4, 4}, {0, 3, 0, 0}, {-2, 5, 1, 3}, {-70, 70, -2, 2}, {0, 64, 0, 9}};
  std::mt19937 random(7);
  for (const int width : {3, 60, 64, 65, 150}) {
    BitMask m(width, 7);
    m.originX = 5;
    m.originY = -2;
    for (int y = 0; y < 7; ++y) {
      for (int x = 0; x < width; ++x) {
        if (random() % 11 == 0) m.set(x, y);
      }
    }
    m.set(width - 1, 6);
    for (const auto& s : spans) {
      SCOPED_TRACE(testing::Message() << "width " << width << " dx " << s.dxMin << ".." << s.dxMax << " dy " << s.dyMin
                                      << ".." << s.dyMax);
      const BitMask out = m.spread(s.dxMin, s.dxMax, s.dyMin, s.dyMax);
      ASSERT_EQ(out.originX, m.originX + s.dxMin);
      ASSERT_EQ(out.originY, m.originY + s.dyMin);
      ASSERT_EQ(out.width(), width + s.dxMax - s.dxMin);
      ASSERT_EQ(out.height(), 7 + s.dyMax - s.dyMin);
      for (int y = 0; y < out.height(); ++y) {
        for (int x = 0; x < out.width(); ++x) {
          bool expected = false;
          for (int dy = s.dyMin; dy <= s.dyMax && !expected; ++dy) {
            for (int dx = s.dxMin; dx <= s.dxMax && !expected; ++dx) {
              const int sx = x + s.dxMin - dx, sy = y + s.dyMin - dy;
              expected = sx >= 0 && sy >= 0 && sx < width && sy < 7 && m.test(sx, sy);
            }
          }
          ASSERT_EQ(out.test(x, y), expected) << x << "," << y;
        }
      }
    }
  }
  EXPECT_TRUE(BitMask(4, 4).spread(1, 0, 0, 0).isEmpty());
}

// Stamping sets exactly the mask's pixels inside the clip and the surface, in four bits (two
// pixels a byte, written sixteen at a time) and in eight: masks starting on odd and even
// columns, off either edge, over whole and broken words, and rows whose last bytes are not a
// whole step. Every other byte, the rows' padding among them, stays as it was; the buffer is
// exactly the surface's, so the sanitizer build sees any write past it.
TEST(BitMask, StampSetsTheMaskedPixelsInsideTheClipOnly) {
  std::mt19937 random(11);
  for (const int bits : {4, 8}) {
    for (const int surfaceWidth : {7, 30, 64, 100, 131}) {
      const int surfaceHeight = 9;
      const int stride = int(strideFor(surfaceWidth, bits));
      std::vector<std::uint8_t> pixels(std::size_t(stride) * surfaceHeight), expected(pixels.size());
      PixelSurface s;
      s.width = surfaceWidth;
      s.height = surfaceHeight;
      s.bitsPerPixel = bits;
      s.stride = stride;
      s.bits = pixels.data();
      PixelSurface plain = s;
      plain.bits = expected.data();
      for (const int maskWidth : {1, 15, 16, 17, 64, 65, 140}) {
        BitMask m(maskWidth, 6);
        for (int y = 0; y < 6; ++y) {
          for (int x = 0; x < maskWidth; ++x) {
            if (random() % 3) m.set(x, y);
          }
        }
        m.originX = int(random() % 5) - 2;
        m.originY = 1;
        for (const int x : {-70, -9, -1, 0, 1, 2, 3, surfaceWidth - 20, surfaceWidth - 3}) {
          for (const Rect clip : {s.bounds(), Rect{2, 0, surfaceWidth - 5, 5}, Rect{-4, 2, surfaceWidth + 9, 40}}) {
            for (auto& p : pixels) p = std::uint8_t(random());
            expected = pixels;
            for (int py = std::max(clip.top, 0); py < std::min(clip.bottom, surfaceHeight); ++py) {
              for (int px = std::max(clip.left, 0); px < std::min(clip.right, surfaceWidth); ++px) {
                const int mx = px - x - m.originX, my = py - 1 - m.originY;
                if (mx >= 0 && my >= 0 && mx < maskWidth && my < 6 && m.test(mx, my)) plain.setPixel(px, py, 0x0B);
              }
            }
            m.stamp(s, x, 1, 0x0B, clip);
            ASSERT_EQ(pixels, expected) << bits << " bits, surface " << surfaceWidth << ", mask " << maskWidth << " at "
                                        << x << ", clip " << clip.left << ".." << clip.right;
          }
        }
      }
    }
  }
}
