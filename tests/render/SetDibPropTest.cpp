/*
 * Checks how the surface and the subtitle bitmap are set up before drawing: size, font, palette,
 * clearing and the calls made to the host. The tests change the host's tab styles, run SetDibProp
 * directly or through prepare, and compare both sides with what the styles ask for. Two smaller
 * parts cover setting a single palette entry and drawing a frame around a rectangle.
 */
#include "RenderFixture.h"

using namespace kestrava;
using namespace kestrava::test;

namespace {

class SetDibPropTest : public RenderFixture {
 protected:
  std::vector<RgbQuad> palette() const {
    // A 4-bit bitmap has 16 palette entries.
    std::vector<RgbQuad> p(16);
    SubDib.GetPalette(p);
    return p;
  }
  // Converts to the palette's byte order, which is blue, green, red and a zero, so that entries
  // can be compared whole.
  static RgbQuad quad(OleColor c) {
    std::uint8_t r, g, b;
    ColorToRGB(c, r, g, b);
    return RgbQuad{b, g, r, 0};
  }
};

}  // namespace

TEST_F(SetDibPropTest, SizesForTheLinesAndMakesBothSidesEven) {
  const struct {
    std::int32_t lines, width;
    double fontSize;
  } cases[] = {{2, 640, 22}, {1, 641, 22}, {3, 100, 17}, {2, 719, 30.5}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.lines << " lines, width " << c.width << ", size " << c.fontSize);
    host.tabs[0].font.Size = c.fontSize;
    prepare(c.lines, c.width);
    // Measured after prepare, because only then does the surface hold the tab's font.
    const std::int32_t h = Picture1.TextHeight(u"Ag ");
    // The room is the lines plus 25, and an odd sum goes up by one: with a line height of 25, two
    // lines give 75 and so 76. Widths follow the same rule, 641 becoming 642.
    std::int32_t expected = c.lines * h + 25;
    expected += expected % 2;
    const std::int32_t width = c.width + c.width % 2;
    EXPECT_EQ(Picture1.Height(), expected);
    EXPECT_EQ(Picture1.Width(), width);
    EXPECT_EQ(SubDib.Height(), expected);
    EXPECT_EQ(SubDib.Width(), width);
    EXPECT_EQ(SubDib.BPP(), 4);
    EXPECT_EQ(host.placedHeight, expected);
    EXPECT_EQ(Picture1.Font(), host.tabs[0].font);
    EXPECT_EQ(h, SubDib.hdc()->textHeight());  // the bitmap holds the tab's font
  }
}

TEST_F(SetDibPropTest, LoadsTheSubtitlePalette) {
  host.tabs[1] = {FontDescription{}, rgbColor(250, 240, 230), rgbColor(10, 20, 30), rgbColor(1, 2, 3)};
  Picture1.setBackColor(rgbColor(0, 128, 0));
  Picture1.setWidth(100);
  // Tab 1 is named while tab 0 is active, so the colours below show that the named tab wins.
  SetDibProp(host, Picture1, SubDib, false, 1, 2);
  const auto p = palette();
  EXPECT_EQ(p[0], quad(rgbColor(0, 128, 0)));
  EXPECT_EQ(p[1], quad(rgbColor(250, 240, 230)));
  EXPECT_EQ(p[2], quad(rgbColor(10, 20, 30)));
  EXPECT_EQ(p[3], quad(rgbColor(1, 2, 3)));
  for (std::uint8_t i = 4; i < 16; ++i) EXPECT_EQ(p[i], (RgbQuad{i, i, i, 0}));
  EXPECT_EQ(SubDib.TextColor(), rgbColor(250, 240, 230));

  // Equal fore and outline colours give equal entries.
  host.tabs[0].outline = host.tabs[0].fore;
  SetDibProp(host, Picture1, SubDib, false, std::nullopt, 2);
  EXPECT_EQ(palette()[1], palette()[2]);
}

// The bitmap is re-made only for a new size, but every call clears it and reloads the palette,
// which undoes a font-tag colour left in entry 3.
TEST_F(SetDibPropTest, RecreatesOnlyForANewSizeButAlwaysClears) {
  prepare(2, 300);
  EXPECT_EQ(host.placements, 1);
  draw("<font color=#FF0000>Red</font>", 2, 2);
  // Makes sure the drawing did change entry 3 and leave ink; otherwise the checks after the next
  // prepare would prove nothing.
  ASSERT_NE(palette()[3], quad(kGrey70));
  ASSERT_GT(indexesUsed().size(), 1u);

  prepare(2, 300);
  EXPECT_EQ(host.placements, 1);
  EXPECT_EQ(indexesUsed(), std::set<std::uint32_t>{0});
  EXPECT_EQ(palette()[3], quad(kGrey70));

  // A third line changes the height, so the surface is placed a second time.
  prepare(3, 300);
  EXPECT_EQ(host.placements, 2);
  EXPECT_EQ(host.layouts, 0);
  // The size is unchanged here: the flag asks for the layout call alone, and the count of
  // placements stays at 2.
  SetDibProp(host, Picture1, SubDib, true, std::nullopt, 3);
  EXPECT_EQ(host.layouts, 1);
  EXPECT_EQ(host.placements, 2);
}

TEST_F(SetDibPropTest, UsesTheActiveTabWhenNoneIsNamed) {
  host.tabs[1].font.Size = 40;
  host.current = 1;
  prepare(1, 200);
  EXPECT_EQ(Picture1.Font().Size, 40);
  SetColorInPalette(SubDib, rgbColor(9, 9, 9), 5);
  EXPECT_EQ(palette()[5], quad(rgbColor(9, 9, 9)));
  cDIB none;
  SetColorInPalette(none, rgbColor(9, 9, 9), 5);  // no bitmap: nothing happens
  EXPECT_EQ(none.hdc(), nullptr);
}

// Right and bottom are exclusive, so {1, 1, 15, 15} covers pixels 1 to 14 and the first ring falls
// on 0 and 15. A further ring would need -1 and 16, which are off the swatch, so width 2 shows the
// same picture as width 1.
TEST(DrawFrame, DrawsRingsJustOutsideTheRectangle) {
  const struct {
    int width;
    int ring;  // the outermost ring drawn on the 16 x 16 swatch (0 = none)
  } cases[] = {{1, 1}, {2, 1}, {0, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.width);
    cDIB swatch;
    ASSERT_TRUE(swatch.Create(16, 16, 24));
    swatch.Cls(rgbColor(255, 255, 255));
    swatch.DrawFrame({1, 1, 15, 15}, c.width, 0);
    for (int y = 0; y < 16; ++y) {
      for (int x = 0; x < 16; ++x) {
        const bool edge = c.ring && (x == 0 || x == 15 || y == 0 || y == 15);
        SCOPED_TRACE(testing::Message() << x << "," << y);
        EXPECT_EQ(swatch.image().pixel(x, y), edge ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
      }
    }
  }
}
