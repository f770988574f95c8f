/*
 * Checks the parts of the main window that work without a window: the language and type lists, the
 * choice made on the tab strip, the arrays with one slot per tab, and the captions and colours.
 * The tab arrays are shared by the whole program, so the test that fills them resets them to one
 * tab at its start and again at its end.
 */
#include <gtest/gtest.h>

#include "mainwindow/SubtitleLists.h"
#include "mainwindow/SubtitleTabs.h"

namespace kestrava {
namespace {

TEST(SubtitleLists, LanguagesAndTypesAsShipped) {
  const QStringList& languages = subtitleLanguages();
  // Asserted, since the at() calls below need these entries to exist.
  ASSERT_EQ(languages.size(), 136);
  EXPECT_EQ(languages.at(29), "en ENGLISH");
  EXPECT_EQ(languages.first(), "ab ABKHAZIAN");
  EXPECT_EQ(languages.last(), "zu ZULU");
  EXPECT_TRUE(languages.contains("bn BENGALI,BANGLA"));
  EXPECT_TRUE(languages.contains("fa PERSIAN (farsi)"));
  // The two places where the list leaves alphabetical order.
  EXPECT_EQ(languages.indexOf("ms MS"), languages.indexOf("mg MALAGASY") + 1);
  EXPECT_EQ(languages.indexOf("ml MALAYALAM"), languages.indexOf("ms MS") + 1);
  EXPECT_EQ(languages.indexOf("ko KOREAN"), languages.indexOf("rn KURUNDI") + 1);
  // Works on a copy, because removeDuplicates changes its list; it returns how many entries it
  // took out, so 0 means that no language is listed twice.
  EXPECT_EQ(QStringList(languages).removeDuplicates(), 0);

  const QStringList& types = subtitleTypes();
  ASSERT_EQ(types.size(), 17);
  EXPECT_EQ(types.at(1), "02 Normal");
  EXPECT_EQ(types.at(16), "17 Children's Captions");
  for (int i = 0; i < types.size(); ++i) {
    // The two leading digits are the index plus one. Text that is no number gives 0, which no
    // index can match.
    EXPECT_EQ(types.at(i).left(2).toInt(), i + 1) << types.at(i).toStdString();
  }
}

TEST(SubtitleTabs, ChoosingAStripTab) {
  struct Case {
    const char* name;
    QStringList captions;
    // Counts from 0 along the strip, "<New>" included, while files has one entry per real tab.
    // Position 2 of three captions is therefore "<New>", and the empty file at index 1 sends the
    // choice there instead of creating a tab. With eight tabs there is no "<New>", so position 7
    // is a tab like the others.
    int position;
    std::vector<QString> files;
    TabChoice::Kind kind;
    int index;
  };
  const Case cases[] = {
      {"one empty tab, <New> refused", {"Subtitle 1", "<New>"}, 1, {""}, TabChoice::SelectOther, 0},
      {"one tab with a file", {"Subtitle 1", "<New>"}, 1, {"/a.srt"}, TabChoice::Create, 1},
      {"tab 2 empty, tab 1 active", {"Subtitle 1", "Subtitle 2", "<New>"}, 2, {"/a.srt", ""},
       TabChoice::SelectOther, 1},
      {"switch", {"Subtitle 1", "Subtitle 2", "<New>"}, 1, {"/a.srt", ""}, TabChoice::Switch, 1},
      {"eight tabs: the last is a tab",
       {"Subtitle 1", "Subtitle 2", "Subtitle 3", "Subtitle 4", "Subtitle 5", "Subtitle 6",
        "Subtitle 7", "Subtitle 8"},
       7, std::vector<QString>(8, "/a.srt"), TabChoice::Switch, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TabChoice choice = chooseStripTab(c.captions, c.position, c.files);
    EXPECT_EQ(choice.kind, c.kind);
    EXPECT_EQ(choice.index, c.index);
  }
  EXPECT_EQ(subtitleTabCount({"Subtitle 1", "<New>"}), 1);
  EXPECT_EQ(subtitleTabCount(QStringList(8, "Subtitle")), 8);
}

TEST(SubtitleTabs, ArraysGrowKeepingSlotsAndCloseToTabZero) {
  resetTabArrays(1);
  SrtFiles[0] = "/a.srt";
  Language[0] = "de GERMAN";
  SubType[0] = 7;
  resizeTabArrays(3);
  EXPECT_EQ(SrtFiles.size(), 3u);
  EXPECT_EQ(Colors.size(), 3u);
  EXPECT_EQ(SrtFiles[0], "/a.srt");
  EXPECT_EQ(Language[2], "");
  EXPECT_EQ(SubType[2], 0);
  // Tab 0 loses its file but keeps its language and type; only resetTabArrays clears those too.
  keepFirstTabOnly();
  EXPECT_EQ(SrtFiles.size(), 1u);
  EXPECT_EQ(FitFont.size(), 1u);
  EXPECT_EQ(SrtFiles[0], "");
  EXPECT_EQ(Language[0], "de GERMAN");
  EXPECT_EQ(SubType[0], 7);
  resetTabArrays(1);
  EXPECT_EQ(Language[0], "");
}

TEST(SubtitleTabs, CaptionsAndTexts) {
  EXPECT_EQ(baseCaption(), "Kestrava ver. 3.5.0 by Fenwold");
  EXPECT_EQ(windowCaption("/films/film.srt"), "film.srt - Kestrava ver. 3.5.0 by Fenwold");
  EXPECT_EQ(windowCaption(""), "Kestrava ver. 3.5.0 by Fenwold");
  EXPECT_EQ(tabCaption(7), "Subtitle 8");
  EXPECT_EQ(fontDescription("Arial", 22, true, false), "Arial (22), B");
  EXPECT_EQ(fontDescription("Arial", 10.5, true, true), "Arial (10.5), B, I");
  EXPECT_EQ(rgbTooltip(paletteEntry(rgbColor(255, 0, 0))), "RGB = (255, 0, 0)");
  // Three different values show a swapped pair of channels. The round trip alone would not, if
  // both directions swapped the same two.
  const gdi::RgbQuad e = paletteEntry(rgbColor(1, 2, 3));
  EXPECT_EQ(e.rgbRed, 1);
  EXPECT_EQ(e.rgbGreen, 2);
  EXPECT_EQ(e.rgbBlue, 3);
  EXPECT_EQ(entryColor(e), rgbColor(1, 2, 3));
  EXPECT_TRUE(isIdxFile("/x/A.IDX"));
  EXPECT_FALSE(isIdxFile("/x/a.srt"));
}

TEST(StatusLine, OutsideCountColour) {
  const OleColor face = rgbColor(240, 240, 240);
  struct Case {
    const char* caption;
    bool fit;
    OleColor expected;
  };
  // The count comes from the caption's text. Zero or an empty caption gives the face colour
  // whatever fit says; otherwise fit chooses between yellow and red.
  const Case cases[] = {
      {"0 subtitle(s) outside safe viewing area", true, face},
      {"3 subtitle(s) outside safe viewing area", true, rgbColor(255, 255, 100)},
      {"3 subtitle(s) outside safe viewing area", false, rgbColor(255, 0, 0)},
      {"", false, face},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.caption);
    EXPECT_EQ(outsideCountColor(c.caption, c.fit, face), c.expected);
  }
}

}  // namespace
}  // namespace kestrava
