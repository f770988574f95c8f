#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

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

// The check measures a line as wide as it is drawn, and so as wide as the bitmap it is drawn
// into, whatever the tab's face and the tags: a tag asking for a style the face already has
// changes nothing, and a closing tag goes back to the face's own style.
TEST_F(SafeAreaTest, ALineIsAsWideAsItIsDrawnWhateverTheFace) {
  struct Piece {
    const char* text;
    bool bold, italic;  // the style the tags ask for
  };
  const struct {
    const char* text;
    std::vector<Piece> pieces;
  } lines[] = {
      {"<b>Bold words</b> and plain words.", {{"Bold words", true, false}, {" and plain words.", false, false}}},
      {"<i>Italic words</i> and plain words.", {{"Italic words", false, true}, {" and plain words.", false, false}}},
      {"<b><i>Both</i></b> and plain words.", {{"Both", true, true}, {" and plain words.", false, false}}},
      {"Plain and <b>bold</b> words.",
       {{"Plain and ", false, false}, {"bold", true, false}, {" words.", false, false}}},
      {"Plain words and <b>bold</b>", {{"Plain words and ", false, false}, {"bold", true, false}}},
  };
  const struct {
    bool bold, italic;
  } faces[] = {{false, false}, {true, false}, {false, true}, {true, true}};
  for (const char* family : {"Liberation Serif", "DejaVu Serif"}) {
    for (const auto& face : faces) {
      for (const auto& line : lines) {
        SCOPED_TRACE(testing::Message() << family << (face.bold ? " bold" : "") << (face.italic ? " italic" : "")
                                        << ": " << line.text);
        tab().rows.clear();
        tab().style.Font.Name = family;
        tab().style.Font.Bold = face.bold;
        tab().style.Font.Italic = face.italic;
        std::int32_t drawn = 0;
        for (const Piece& p : line.pieces) {
          FontDescription font = tab().style.Font;
          font.Size = 24;
          font.Bold = face.bold || p.bold;
          font.Italic = face.italic || p.italic;
          cDIB scratch;
          ASSERT_TRUE(scratch.Create(4, 4, 4));
          scratch.SetFont(font);
          gdi::Rect r{0, 0, 0, 0};
          scratch.hdc()->DrawText(QString::fromUtf8(p.text), r, gdi::DT_CALCRECT);
          drawn += r.width();
        }
        // The width the bitmap pass and the preview size the line's bitmap by.
        EXPECT_EQ(widthAt(line.text, 24), drawn);
        addRow(line.text);
        EXPECT_EQ(checkSafeArea(tab(), dib, surface, drawn).outside, 0);
        prepare(24);
        EXPECT_EQ(checkSafeArea(tab(), dib, surface, drawn - 1).outside, 1);
      }
    }
  }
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
