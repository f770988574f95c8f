#include <gtest/gtest.h>

#include <algorithm>

#include "common/cDIB.h"
#include "documents/LineTag.h"
#include "documents/SafeArea.h"
#include "render/FormattedText.h"
#include "render/SubtitlePalette.h"

namespace kestrava {
namespace {

// One tab, its two-line bitmap prepared as the window prepares it before a check.
class SafeAreaTest : public ::testing::Test {
 protected:
  void SetUp() override { tabs.SrtFiles(0) = "/films/film.srt"; }
  SubtitleTab& tab() { return tabs.tab(0); }
  void addRow(const QString& text, const QString& tag = {}) {
    tab().rows.push_back({static_cast<std::int32_t>(tab().rows.size() + 1), "00:00:01,000", "00:00:02,000", text, tag});
  }
  void prepare(double size) {
    tab().style.Font.Size = size;
    TabsRenderHost host(tabs);
    surface.setWidth(720);
    SetDibProp(host, surface, dib, false, 0, 2);
  }
  // The width of a line at a font size, as the check measures it.
  std::int32_t widthAt(const QString& text, double size) {
    prepare(size);
    std::int32_t width = 0, height = 0;
    MeasureFormattedText(dib, text, {0, 0, 720, dib.Height()}, surface, width, height, false);
    return width;
  }

  SubtitleDocuments tabs;
  RenderSurface surface;
  cDIB dib;
};

TEST_F(SafeAreaTest, EmptyTabHasNothingOutside) {
  prepare(22);
  const SafeAreaCheck check = checkSafeArea(tab(), dib, surface, 720);
  EXPECT_EQ(check.outside, 0);
  EXPECT_FALSE(check.fontTag);
  EXPECT_TRUE(tab().outside.empty());
}

TEST_F(SafeAreaTest, FittingLinesGetTheirSizeDroppedAndKeepTheirPlace) {
  prepare(22);
  addRow("Short", "22|35c");
  addRow("Two\r\nlines", "18");
  addRow("One\r\ntwo\r\nthree\r\nfour", "|120");
  const SafeAreaCheck check = checkSafeArea(tab(), dib, surface, 720);
  EXPECT_EQ(tab().rows[0].tag, "|35c");
  EXPECT_EQ(tab().rows[1].tag, "");
  // Four lines do not fit the two-line area at any size down to 5... unless they do: either
  // way the outside list holds exactly the rows that did not fit.
  EXPECT_EQ(check.outside, 1);
  ASSERT_EQ(tab().outside.size(), 1u);
  EXPECT_EQ(tab().outside[0].number, 3);
  EXPECT_EQ(tab().outside[0].text, tab().rows[2].text);
  EXPECT_EQ(tab().style.Font.Size, 22);  // the tab's size comes back
}

TEST_F(SafeAreaTest, WideLineGetsTheLargestSizeThatFits) {
  const QString text = "A line that is much too wide for a narrow area";
  const std::int32_t at19 = widthAt(text, 19);
  ASSERT_LT(at19, widthAt(text, 20));
  prepare(22);
  addRow("fits", "");
  addRow(text, "|35c");
  const SafeAreaCheck check = checkSafeArea(tab(), dib, surface, at19);
  EXPECT_EQ(check.outside, 1);
  EXPECT_EQ(tab().rows[1].tag, "19|35c");
  ASSERT_EQ(tab().outside.size(), 1u);
  EXPECT_EQ(tab().outside[0].tag, "19|35c");
  EXPECT_EQ(tab().outside[0].number, 2);
  EXPECT_EQ(tab().rows[0].tag, "");
  EXPECT_EQ(tab().style.Font.Size, 22);
  EXPECT_EQ(surface.Font().Size, 22);

  // A second check drops the sizes and finds them again.
  EXPECT_EQ(checkSafeArea(tab(), dib, surface, at19).outside, 1);
  EXPECT_EQ(tab().rows[1].tag, "19|35c");
}

// The tags switch the bitmap's font back to the surface's: during fitting the surface follows
// the trial size, so a tagged line is measured at that size and fitted like an untagged one.
TEST_F(SafeAreaTest, TaggedLineIsFittedAtTheTrialSize) {
  const QString plain = "A line that is much too wide for a narrow area";
  const QString tagged = "A line that is <i>much</i> too wide for a narrow area";
  const std::int32_t area = std::max(widthAt(tagged, 19), widthAt(plain, 19));
  ASSERT_GT(widthAt(tagged, 20), area);
  ASSERT_GT(widthAt(plain, 20), area);
  prepare(22);
  addRow(tagged);
  addRow(plain);
  EXPECT_EQ(checkSafeArea(tab(), dib, surface, area).outside, 2);
  EXPECT_EQ(tab().rows[0].tag, "19");
  EXPECT_EQ(tab().rows[1].tag, "19");
}

TEST_F(SafeAreaTest, SmallFontsTryOnlySizesAboveFive) {
  const QString text = "A line that is much too wide for a narrow area";
  const std::int32_t at5 = widthAt(text, 5);
  prepare(5.5);  // rounds to 6: only 5 is tried
  addRow(text);
  EXPECT_EQ(checkSafeArea(tab(), dib, surface, at5).outside, 1);
  EXPECT_EQ(tab().rows[0].tag, "5");
  EXPECT_DOUBLE_EQ(tab().style.Font.Size, 5.5);

  prepare(5);  // 5 or less: nothing is tried
  tab().rows[0].tag = "5|35c";
  EXPECT_EQ(checkSafeArea(tab(), dib, surface, at5 - 1).outside, 1);
  EXPECT_EQ(tab().rows[0].tag, "|35c");
  ASSERT_EQ(tab().outside.size(), 1u);
  EXPECT_EQ(tab().outside[0].tag, "|35c");  // the copy carries its row's place
}

// A file that is no subtitle file can make a row of millions of characters: it is measured
// only until it is known not to fit, at the tab's size and at each of the 17 trial sizes.
TEST_F(SafeAreaTest, AHugeRowCostsACanvasWidthAtEachSize) {
  prepare(22);
  addRow("fits", "|35c");
  addRow(QString(2'000'000, u'W') + "<font color=#ff0000>", "|120");
  const std::int64_t before = measuredCharacters();
  const SafeAreaCheck check = checkSafeArea(tab(), dib, surface, 720);
  EXPECT_LE(measuredCharacters() - before, 18 * 1024 + 4);
  EXPECT_EQ(check.outside, 1);
  EXPECT_TRUE(check.fontTag);  // read to its end still
  EXPECT_EQ(tab().rows[0].tag, "|35c");
  EXPECT_EQ(tab().rows[1].tag, "|120");  // no size fits it
  EXPECT_EQ(tab().style.Font.Size, 22);
}

TEST_F(SafeAreaTest, FontTagTakesTheShadowOffsetBack) {
  prepare(22);
  tab().style.ShadowBevel = 4;
  tab().style.OutlineWidth = 3;
  addRow("<font color=#ff0000>red</font>");
  const SafeAreaCheck check = checkSafeArea(tab(), dib, surface, 720);
  EXPECT_TRUE(check.fontTag);
  EXPECT_EQ(tab().style.ShadowBevel, 0);
  EXPECT_EQ(tab().style.OutlineWidth, 3);
}

}  // namespace
}  // namespace kestrava
