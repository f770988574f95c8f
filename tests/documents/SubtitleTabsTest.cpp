/*
 * Checks subtitle tabs as plain data, with no widget built. The fixed language and type lists come
 * first, then the answer to a click on the tab strip, worked out from the clicked place and the
 * tabs' files. The record itself is then grown and closed back to one tab, to show what each tab
 * keeps. The last tests cover values derived from that data: the kind of a file, captions, colour
 * conversions and the colour of the outside count.
 */
#include <gtest/gtest.h>

#include "documents/SubtitleLists.h"
#include "common/PathHelpers.h"
#include "documents/SubtitleTabs.h"

namespace kestrava {
namespace {

TEST(SubtitleLists, LanguagesAndTypesAsShipped) {
  const QStringList& languages = subtitleLanguages();
  ASSERT_EQ(languages.size(), 136);
  EXPECT_EQ(languages.at(29), "en ENGLISH");
  EXPECT_EQ(languages.first(), "ab ABKHAZIAN");
  EXPECT_EQ(languages.last(), "zu ZULU");
  EXPECT_TRUE(languages.contains("bn BENGALI,BANGLA"));
  EXPECT_TRUE(languages.contains("fa PERSIAN (farsi)"));
  // The two places where the list leaves alphabetical order.
  EXPECT_EQ(languages.indexOf("ms MS"), languages.indexOf("mg MALAGASY") + 1);
  EXPECT_EQ(languages.indexOf("ml MALAYALAM"), languages.indexOf("ms MS") + 1);
  // Entries are ordered by the name after the code, so KOREAN would come before KURUNDI.
  EXPECT_EQ(languages.indexOf("ko KOREAN"), languages.indexOf("rn KURUNDI") + 1);
  // removeDuplicates() changes the list it is called on, so it runs on a copy. It returns how many
  // entries it removed, and 0 means no entry repeats.
  EXPECT_EQ(QStringList(languages).removeDuplicates(), 0);

  const QStringList& types = subtitleTypes();
  ASSERT_EQ(types.size(), 17);
  EXPECT_EQ(types.at(1), "02 Normal");
  EXPECT_EQ(types.at(16), "17 Children's Captions");
  for (int i = 0; i < types.size(); ++i) {
    // The two leading digits are the index plus one: index 16 holds "17 Children's Captions".
    EXPECT_EQ(types.at(i).left(2).toInt(), i + 1) << types.at(i).toStdString();
  }
}

// Builds one tab per path, in order; an empty path stands for a tab with no file.
SubtitleDocuments tabsWithFiles(const std::vector<QString>& files) {
  SubtitleDocuments tabs;
  tabs.resize(static_cast<int>(files.size()));
  for (size_t i = 0; i < files.size(); ++i) tabs.tabs[i].SrtFile = files[i];
  return tabs;
}

// The trailing "<New>" is known by its place in the strip, whatever caption it shows.
TEST(SubtitleTabs, ChoosingAStripTab) {
  // Places count from 0, so with n tabs place n is "<New>". With files {"/a.srt", ""}, place 2 is
  // "<New>", but tab 1 is still empty and is selected instead of adding another. For Create, the
  // index is that of the tab to be added.
  struct Case {
    const char* name;
    int position;
    std::vector<QString> files;
    TabChoice::Kind kind;
    int index;
  };
  const Case cases[] = {
      {"one empty tab, <New> refused", 1, {""}, TabChoice::SelectOther, 0},
      {"one tab with a file", 1, {"/a.srt"}, TabChoice::Create, 1},
      {"tab 2 empty, tab 1 active", 2, {"/a.srt", ""}, TabChoice::SelectOther, 1},
      {"switch", 1, {"/a.srt", ""}, TabChoice::Switch, 1},
      {"eight tabs: the last is a tab", 7, std::vector<QString>(8, "/a.srt"), TabChoice::Switch, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TabChoice choice = chooseStripTab(c.position, tabsWithFiles(c.files));
    EXPECT_EQ(choice.kind, c.kind);
    EXPECT_EQ(choice.index, c.index);
  }
  // With one tab, place 1 is "<New>". With eight tabs the strip has no such place, so place 8 is
  // refused.
  EXPECT_TRUE(isNewTabPlace(1, 1));
  EXPECT_FALSE(isNewTabPlace(2, 1));
  EXPECT_FALSE(isNewTabPlace(8, 8));
}

TEST(SubtitleTabs, RecordGrowsKeepingTabsAndClosesToTabZero) {
  SubtitleDocuments tabs;
  ASSERT_EQ(tabs.count(), 1);
  tabs.SrtFiles(0) = "/a.srt";
  tabs.Language(0) = "de GERMAN";
  tabs.SubType(0) = 7;
  tabs.tab(0).rows.push_back({1, "00:00:01,000", "00:00:02,000", "Hello", "18|c"});
  tabs.tab(0).outside.push_back({1, "00:00:01,000", "00:00:02,000", "Hello", ""});
  tabs.resize(3);
  EXPECT_EQ(tabs.count(), 3);
  EXPECT_EQ(tabs.SrtFiles(0), "/a.srt");
  EXPECT_EQ(tabs.tab(0).rows.size(), 1u);
  // A new tab starts empty with the new-tab style.
  EXPECT_EQ(tabs.tab(2).kind(), SubtitleKind::None);
  EXPECT_EQ(tabs.tab(2).style, TabStyle{});
  EXPECT_EQ(tabs.Language(2), "en ENGLISH");
  EXPECT_EQ(tabs.SubType(2), 2);
  EXPECT_EQ(entryColor(tabs.Colors(2)[3]), rgbColor(70, 70, 70));
  // Valid indexes run from 0 to count() - 1, and reading past them throws instead of growing the
  // record.
  EXPECT_THROW(tabs.tab(3), std::out_of_range);
  // Closing clears the file and both row lists of tab 0, while its language and type stay as set.
  tabs.keepFirstTabOnly();
  EXPECT_EQ(tabs.count(), 1);
  EXPECT_EQ(tabs.SrtFiles(0), "");
  EXPECT_TRUE(tabs.tab(0).rows.empty());
  EXPECT_TRUE(tabs.tab(0).outside.empty());
  EXPECT_EQ(tabs.Language(0), "de GERMAN");
  EXPECT_EQ(tabs.SubType(0), 7);
}

TEST(SubtitleTabs, KindComesFromTheFileName) {
  SubtitleTab tab;
  EXPECT_EQ(tab.kind(), SubtitleKind::None);
  // The kind follows the current path, so one tab changes kind as its file does. The suffix is
  // compared without regard to case.
  tab.SrtFile = "/x/A.IDX";
  EXPECT_EQ(tab.kind(), SubtitleKind::Idx);
  tab.SrtFile = "/x/a.srt";
  EXPECT_EQ(tab.kind(), SubtitleKind::SubRip);
  tab.SrtFile = "/x/notes.txt";  // anything but ".idx" is read as SubRip
  EXPECT_EQ(tab.kind(), SubtitleKind::SubRip);
}

TEST(SubtitleTabs, CaptionsAndTexts) {
  EXPECT_EQ(baseCaption(), "Kestrava ver. " KESTRAVA_VERSION " by Fenwold");
  EXPECT_EQ(windowCaption("/films/film.srt"), "film.srt - Kestrava ver. " KESTRAVA_VERSION " by Fenwold");
  EXPECT_EQ(windowCaption(""), "Kestrava ver. " KESTRAVA_VERSION " by Fenwold");
  // The index counts from 0 and the caption from 1.
  EXPECT_EQ(tabCaption(7), "Subtitle 8");
  EXPECT_EQ(fontDescription("Arial", 22, true, false), "Arial (22), B");
  EXPECT_EQ(fontDescription("Arial", 10.5, true, true), "Arial (10.5), B, I");
  EXPECT_EQ(rgbTooltip(paletteEntry(rgbColor(255, 0, 0))), "RGB = (255, 0, 0)");
  // Three different values would reveal swapped red and blue bytes, in either direction of the
  // conversion.
  const gdi::RgbQuad e = paletteEntry(rgbColor(1, 2, 3));
  EXPECT_EQ(e.rgbRed, 1);
  EXPECT_EQ(e.rgbGreen, 2);
  EXPECT_EQ(e.rgbBlue, 3);
  EXPECT_EQ(entryColor(e), rgbColor(1, 2, 3));
  EXPECT_TRUE(isIdxPath("/x/A.IDX"));
  EXPECT_FALSE(isIdxPath("/x/a.srt"));
}

// The function gets no number, only the caption, so the count has to come from its text. A count
// of 0 or an empty caption gives the face colour; for a count of 3, fit decides between yellow and
// red.
TEST(StatusLine, OutsideCountColour) {
  const OleColor face = rgbColor(240, 240, 240);
  struct Case {
    const char* caption;
    bool fit;
    OleColor expected;
  };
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
