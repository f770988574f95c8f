/*
 * Drives chooseListFont for closed and open tabs, checking which font the dialog starts from and
 * where the chosen one goes. Tabs stands in for the main window and ScriptedUi for the user, who
 * cancels when no answer is queued. A tab below `fonts.size()` gets its font from Tabs and gives
 * it back there; a higher one uses the ini keys that end in its number. Comparing the ini bytes
 * shows that nothing else in the file changed.
 */
#include <gtest/gtest.h>

#include <vector>

#include "SettingsTestSupport.h"
#include "settings/widgets/ListFontDialog.h"
#include "platform/UiService.h"
#include "settings/ListFonts.h"

using namespace kestrava;
using test::SettingsTest;
using test::expectSameFont;

namespace {

// The main window's tabs: `fonts.size()` tabs are open.
struct Tabs : OpenTabListFonts {
  std::vector<FontSetting> fonts;
  // Records the calls in order. `fonts` is not updated, so listFont keeps returning the font a tab
  // began with.
  std::vector<std::pair<int, FontSetting>> given;
  bool isTabOpen(int tab) const override { return tab < static_cast<int>(fonts.size()); }
  // at() throws for a tab that is not open, so asking for a closed tab's list font cannot go
  // unnoticed.
  FontSetting listFont(int tab) const override { return fonts.at(tab); }
  void setListFont(int tab, const FontSetting& font) override { given.emplace_back(tab, font); }
};

// The dialog as the options dialog shows it.
bool fontDialog(FontSetting& font) { return askListFont(font, nullptr); }


// A missing key falls back by itself: with only FontSizeL4=9.5 the size becomes 10 while the name
// stays MS Sans Serif and the character set 1. For bold and italic, both 1 and -1 mean on.
TEST_F(SettingsTest, ClosedTabListFontStartsFromItsKeys) {
  const struct {
    const char* name;
    QByteArray keys;
    std::optional<FontSetting> start;  // none: the dialog is not shown
  } cases[] = {
      {"no keys", "", FontSetting{"MS Sans Serif", 8, false, false, 1}},
      {"every key", "FontNameL4=Liberation Mono\nFontSizeL4=11\nFontBoldL4=-1\nFontItalicL4=1\nFontCharsetL4=204\n",
       FontSetting{"Liberation Mono", 11, true, true, 204}},
      // Bold and italic each from its own key.
      {"bold, not italic", "FontBoldL4=1\nFontItalicL4=0\n", FontSetting{"MS Sans Serif", 8, true, false, 1}},
      {"italic, not bold", "FontBoldL4=0\nFontItalicL4=-1\n", FontSetting{"MS Sans Serif", 8, false, true, 1}},
      {"a half point rounds to even, up", "FontSizeL4=9.5\n", FontSetting{"MS Sans Serif", 10, false, false, 1}},
      {"a half point rounds to even, down", "FontSizeL4=10.5\n", FontSetting{"MS Sans Serif", 10, false, false, 1}},
      {"character set 0 is a character set", "FontCharsetL4=0\n", FontSetting{"MS Sans Serif", 8, false, false, 0}},
      {"a size beyond 32 bits", "FontSizeL4=3000000000\n", std::nullopt},
      {"a character set above 255", "FontCharsetL4=256\n", std::nullopt},
      {"a negative character set", "FontCharsetL4=-1\n", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    writeIni("[General]\n" + c.keys);
    Tabs tabs;
    // Tabs 0 and 1 are open, so tab 4 is closed and its font comes from the keys ending in L4.
    tabs.fonts.resize(2);
    ScriptedUi ui;  // cancels
    EXPECT_FALSE(chooseListFont(4, tabs, fontDialog));
    // A number out of range must stop the call before any dialog: 3000000000 is above 2147483647,
    // the largest signed 32-bit value, and a character set has to lie from 0 to 255.
    if (c.start) {
      ASSERT_EQ(ui.fontRequests.size(), 1u);
      const FontDialogRequest& asked = ui.fontRequests[0];
      EXPECT_EQ(asked.family, c.start->name);
      EXPECT_EQ(asked.pointSize, c.start->size);
      EXPECT_EQ(asked.bold, c.start->bold);
      EXPECT_EQ(asked.italic, c.start->italic);
      // The four checks above leave out the character set, so the font is also read straight from
      // the file and compared whole.
      SettingsFile file;
      const std::optional<FontSetting> stored = readClosedTabListFont(file, 4);
      ASSERT_TRUE(stored);
      expectSameFont(*stored, *c.start);
    } else {
      EXPECT_TRUE(ui.fontRequests.empty());
    }
    EXPECT_EQ(iniBytes(), "[General]\n" + c.keys) << "cancelled or refused: nothing written";
    EXPECT_TRUE(tabs.given.empty());
  }
}

TEST_F(SettingsTest, ClosedTabListFontIsWrittenToItsKeysAtOnce) {
  writeIni("[General]\nFontCharsetL4=204\nFontNameL0=Tab zero\n");
  Tabs tabs;
  tabs.fonts.resize(2);
  ScriptedUi ui;
  // 12.5 lies halfway between two whole points and goes to the even one, so the file gets
  // FontSizeL4=12.
  ui.fontAnswers.push_back(test::chosenFont("Liberation Serif", 12.5, true, true));
  EXPECT_TRUE(chooseListFont(4, tabs, fontDialog));
  EXPECT_TRUE(tabs.given.empty()) << "no list changes";
  // The dialog offers no character sets: the tab's own comes through unchanged.
  EXPECT_EQ(iniBytes(),
            "[General]\nFontCharsetL4=204\nFontNameL0=Tab zero\n"
            "FontNameL4=Liberation Serif\nFontSizeL4=12\nFontBoldL4=1\nFontItalicL4=1\n");
}

TEST_F(SettingsTest, OpenTabListFontGoesToItsListsAndNotToTheFile) {
  writeIni("[General]\nFontNameL1=In the file\n");
  Tabs tabs;
  // Tab 1 has a fractional size and its own character set, to show that 8.25 reaches the dialog as
  // 8 and that 178 survives a choice made there.
  tabs.fonts = {FontSetting{"Liberation Sans", 8, false, false, 1},
                FontSetting{"Liberation Mono", 8.25, false, true, 178}};
  ScriptedUi ui;
  ui.fontAnswers.push_back(test::chosenFont("Liberation Serif", 14, true, false));
  EXPECT_TRUE(chooseListFont(1, tabs, fontDialog));
  ASSERT_EQ(ui.fontRequests.size(), 1u);
  EXPECT_EQ(ui.fontRequests[0].family, "Liberation Mono") << "the start is the lists' font";
  EXPECT_EQ(ui.fontRequests[0].pointSize, 8) << "in whole points";
  EXPECT_TRUE(ui.fontRequests[0].italic);
  ASSERT_EQ(tabs.given.size(), 1u);
  EXPECT_EQ(tabs.given[0].first, 1);
  // Name, size, bold and italic come from the answer; 178 is carried over from the tab's earlier
  // font.
  expectSameFont(tabs.given[0].second, FontSetting{"Liberation Serif", 14, true, false, 178});
  EXPECT_EQ(iniBytes(), "[General]\nFontNameL1=In the file\n");

  ui.fontAnswers.clear();  // cancelled
  EXPECT_FALSE(chooseListFont(0, tabs, fontDialog));
  // Still the one entry from the first call: a cancelled dialog hands no font to tab 0.
  EXPECT_EQ(tabs.given.size(), 1u);
}

}  // namespace
