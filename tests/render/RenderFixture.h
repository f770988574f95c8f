/*
 * Shared ground for the render tests: a fake host supplies tab styles and counts layout calls, and
 * the fixture joins it to a render surface and the 4-bit subtitle bitmap. A test sets styles on
 * the host, calls prepare to carry them into surface and bitmap, draws, and then reads pixels back
 * as palette indexes. The free functions turn those pixels into point sets and boxes, so expected
 * shapes can be computed from the drawn text instead of stored as images.
 */
#pragma once

#include <gtest/gtest.h>

#include <QString>
#include <set>
#include <utility>
#include <vector>

#include "common/cDIB.h"
#include "render/FormattedText.h"
#include "render/RenderSurface.h"
#include "render/SubtitlePalette.h"
#include "render/SubtitleRenderHost.h"

namespace kestrava::test {

// As a number this is 0xFF0000; an OLE colour keeps red in the lowest byte, so the highest of the
// three is blue.
inline constexpr OleColor kBlue = 16711680;  // the default "BackColor"
inline constexpr OleColor kWhite = rgbColor(255, 255, 255);
inline constexpr OleColor kBlack = rgbColor(0, 0, 0);
inline constexpr OleColor kGrey70 = rgbColor(70, 70, 70);

// Tab styles as the main window will hold them, with counters for the layout calls.
class FakeRenderHost : public SubtitleRenderHost {
 public:
  struct Tab {
    FontDescription font;
    OleColor fore = kWhite;
    OleColor outline = kBlack;
    OleColor shadow = kGrey70;
  };
  std::vector<Tab> tabs = std::vector<Tab>(2);
  int current = 0;
  int placements = 0;
  std::int32_t placedHeight = 0;
  int layouts = 0;

  int activeTab() const override { return current; }
  // at() throws for a tab number out of range, so a wrong tab ends the test instead of reading
  // past the vector.
  FontDescription tabFont(int tab) const override { return tabs.at(tab).font; }
  OleColor tabForeColor(int tab) const override { return tabs.at(tab).fore; }
  OleColor tabOutlineColor(int tab) const override { return tabs.at(tab).outline; }
  OleColor tabShadowColor(int tab) const override { return tabs.at(tab).shadow; }
  void placeRenderSurface(std::int32_t height) override {
    ++placements;
    placedHeight = height;
  }
  void Form_Resize() override { ++layouts; }
};

using Point = std::pair<int, int>;
using PointSet = std::set<Point>;

// The render surface, SubDib and a host, and ways to look at the pixels as palette indexes.
class RenderFixture : public ::testing::Test {
 protected:
  // Sizes the surface and SubDib for `lines` lines at `width`, as the preview does.
  void prepare(std::int32_t lines, std::int32_t width = 400) {
    // The width has to be set first, since SetDibProp takes the bitmap's width from the surface.
    // Without a named tab it uses the host's active one.
    Picture1.setWidth(width);
    SetDibProp(host, Picture1, SubDib, false, std::nullopt, lines);
  }

  // The rectangle the preview draws in: the whole bitmap, bottom 5 pixels up.
  gdi::Rect fullRect() const { return {0, 0, SubDib.Width(), Picture1.Height() - 5}; }

  // The outline and shadow colours are those of tab 0, whichever tab is active, so they match the
  // loaded palette only while prepare used tab 0.
  void draw(const QString& text, std::int32_t outline = 0, std::int32_t shadow = 0,
            std::int32_t align = 1, bool rtl = false) {
    DrawFormattedText(SubDib, text, fullRect(), Picture1, outline, host.tabs[0].outline, align,
                      rtl, shadow, host.tabs[0].shadow);
  }

  std::uint32_t indexAt(int x, int y) const { return SubDib.hdc()->surface().pixel(x, y); }

  // A pixel holds just the index drawn last: text covered by a later outline is missing from
  // pixelsOf(1) and appears in pixelsOf(2).
  PointSet pixelsOf(std::uint32_t index) const {
    PointSet out;
    for (int y = 0; y < SubDib.Height(); ++y) {
      for (int x = 0; x < SubDib.Width(); ++x) {
        if (indexAt(x, y) == index) out.insert({x, y});
      }
    }
    return out;
  }

  std::set<std::uint32_t> indexesUsed() const {
    std::set<std::uint32_t> out;
    for (int y = 0; y < SubDib.Height(); ++y) {
      for (int x = 0; x < SubDib.Width(); ++x) out.insert(indexAt(x, y));
    }
    return out;
  }

  std::int32_t lineHeight() const { return SubDib.hdc()->textHeight(); }

  FakeRenderHost host;
  RenderSurface Picture1;
  cDIB SubDib;
};

inline PointSet shifted(const PointSet& points, int dx, int dy) {
  PointSet out;
  for (const auto& [x, y] : points) out.insert({x + dx, y + dy});
  return out;
}

// Spreads by a square, not a circle: with r = 1 a single point becomes 9, corners included, and
// with r = 0 the set is unchanged.
inline PointSet dilated(const PointSet& points, int r) {
  PointSet out;
  for (const auto& [x, y] : points) {
    for (int dx = -r; dx <= r; ++dx) {
      for (int dy = -r; dy <= r; ++dy) out.insert({x + dx, y + dy});
    }
  }
  return out;
}

struct InkBox {
  // The starting values lie the wrong way round, so a box that took in no point is empty. One
  // point at x = 3 gives left = right = 3, which is not.
  int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;  // right and bottom inclusive
  bool empty() const { return right < left; }
};

inline InkBox boxOf(const PointSet& points) {
  InkBox b;
  for (const auto& [x, y] : points) {
    b.left = std::min(b.left, x);
    b.right = std::max(b.right, x);
    b.top = std::min(b.top, y);
    b.bottom = std::max(b.bottom, y);
  }
  return b;
}

}  // namespace kestrava::test
