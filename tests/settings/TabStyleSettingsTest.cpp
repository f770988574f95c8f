/*
 * Checks how a tab's style and the font of its list are stored in the ini file and read back. A
 * test either starts from a folder without an ini or lays one down with writeIni before it makes
 * its SettingsFile, then goes through readTabStyle, writeTabStyle, readListFont and writeListFont.
 * Keys end in the tab number, while the list font also has a set without a suffix, used when no
 * tab is passed. The two sets are written differently, so several tests compare them side by side.
 * Expected values are spelled out as literals, or as whole file contents where order matters.
 */
#include <gtest/gtest.h>

#include "SettingsTestSupport.h"
#include "settings/SettingKeys.h"
#include "settings/TabStyleSettings.h"

using namespace kestrava;
using test::SettingsTest;
using test::expectSameFont;

namespace {

// Compares field by field with non-fatal checks, so one run reports every field that differs. A
// field added to the style has to be added here too, or the round trip tests will not notice when
// it is lost.
void expectSameStyle(const TabStyleSetting& a, const TabStyleSetting& b) {
  EXPECT_EQ(a.fitFont, b.fitFont);
  EXPECT_EQ(a.vertPos, b.vertPos);
  EXPECT_EQ(a.horPos, b.horPos);
  EXPECT_EQ(a.inAlign, b.inAlign);
  EXPECT_EQ(a.language, b.language);
  EXPECT_EQ(a.subType, b.subType);
  EXPECT_EQ(a.fore, b.fore);
  EXPECT_EQ(a.outline, b.outline);
  EXPECT_EQ(a.shadow, b.shadow);
  EXPECT_EQ(a.outlineWidth, b.outlineWidth);
  EXPECT_EQ(a.shadowBevel, b.shadowBevel);
  expectSameFont(a.font, b.font);
  expectSameFont(a.listFont, b.listFont);
}

// Each field outside the two fonts differs from its default, so a value that was never stored
// cannot pass by falling back to it. One font is bold but not italic and the other the reverse,
// which shows up flags that are swapped or taken from the wrong font.
TabStyleSetting unusualStyle() {
  TabStyleSetting s;
  s.fitFont = false;
  s.vertPos = 400;
  s.horPos = -12;
  s.inAlign = 2;
  // The letter outside ASCII makes the round trip depend on the text encoding of the file.
  s.language = QString::fromUtf8("fr FRANÇAIS");
  s.subType = 17;
  s.fore = rgbColor(1, 2, 3);
  s.outline = rgbColor(250, 128, 0);
  s.shadow = rgbColor(0, 0, 0);
  s.outlineWidth = 4;
  s.shadowBevel = -3;
  s.font = {QString::fromUtf8("DejaVu Sans Condensed"), 30, true, false, 0};
  s.listFont = {"Liberation Mono", 11, false, true, 204};
  return s;
}

}  // namespace

// The defaults can come from two places, a read that finds no keys and a freshly made
// TabStyleSetting. Both are held to the same literals, so changing one without the other fails
// here.
TEST_F(SettingsTest, TabWithoutKeysStartsWithTheDefaultStyle) {
  SettingsFile file;
  TabStyleSetting expected;
  expected.fitFont = true;
  expected.vertPos = 40;
  expected.horPos = 0;
  expected.inAlign = 1;
  expected.language = "en ENGLISH";
  expected.subType = 2;
  expected.fore = rgbColor(255, 255, 255);
  expected.outline = rgbColor(0, 0, 0);
  expected.shadow = rgbColor(70, 70, 70);
  expected.outlineWidth = 1;
  expected.shadowBevel = 0;
  expected.font = {"Arial", 22, false, false, 1};
  expected.listFont = {"MS Sans Serif", 8, false, false, 1};
  for (int tab = 0; tab < 8; ++tab) {
    SCOPED_TRACE(tab);
    expectSameStyle(readTabStyle(file, tab), expected);
  }
  expectSameStyle(TabStyleSetting{}, expected);
  expectSameFont(readListFont(file), expected.listFont);
  // The folder starts without an ini, and reading defaults must not create one.
  EXPECT_FALSE(QFile::exists(iniPath()));
}

// The whole file is compared, so the order of the keys, the tab suffix and the absence of further
// keys are all part of the check. Sizes lose their fraction on the way: 22.5 is stored as 22 and
// 8.25 as 8.
TEST_F(SettingsTest, TabStyleIsWrittenInTheSaversOrderWithWholeFontSizes) {
  TabStyleSetting style = unusualStyle();
  style.font.size = 22.5;
  style.listFont.size = 8.25;
  SettingsFile file;
  writeTabStyle(file, 3, style);
  // The bytes are read from disk while the SettingsFile is still alive, so writes have to reach
  // the file without waiting for its destructor.
  EXPECT_EQ(QString::fromUtf8(iniBytes()), QString::fromUtf8("[General]\n"
                                                             "FitFont3=0\n"
                                                             "Language3=fr FRANÇAIS\n"
                                                             "SubType3=17\n"
                                                             "Color1R3=1\nColor1G3=2\nColor1B3=3\n"
                                                             "Color2R3=250\nColor2G3=128\nColor2B3=0\n"
                                                             "Color3R3=0\nColor3G3=0\nColor3B3=0\n"
                                                             "OutlineWidth3=4\n"
                                                             "ShadowBevel3=-3\n"
                                                             "FontName3=DejaVu Sans Condensed\n"
                                                             "FontSize3=22\n"
                                                             "FontBold3=1\n"
                                                             "FontItalic3=0\n"
                                                             "FontCharset3=0\n"
                                                             "VertPos3=400\n"
                                                             "HorPos3=-12\n"
                                                             "InAlign3=2\n"
                                                             "FontNameL3=Liberation Mono\n"
                                                             "FontSizeL3=8\n"
                                                             "FontBoldL3=0\n"
                                                             "FontItalicL3=1\n"
                                                             "FontCharsetL3=204\n"));
}

// A tie goes to the even neighbour: 22.5 gives 22 and 10.5 gives 10, where rounding half up would
// give 23 and 11. 23.5 and 9.5 go up because 24 and 10 are even, and 8.25 is no tie.
TEST_F(SettingsTest, FontSizesRoundHalfToEvenWhenSavedPerTab) {
  const struct {
    double size;
    const char* stored;
  } cases[] = {{22.5, "22"}, {23.5, "24"}, {8.25, "8"}, {9.5, "10"}, {10.5, "10"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.size);
    TabStyleSetting style;
    style.font.size = c.size;
    style.listFont.size = c.size;
    SettingsFile file;
    writeTabStyle(file, 0, style);
    EXPECT_EQ(file.readText(keys::FontSize, 0), c.stored);
    EXPECT_EQ(file.readText(keys::FontSizeL, 0), c.stored);
  }
}

// The sizes in unusualStyle are whole, so saving does not round them and the style can come back
// equal. The keys of tabs 5 and 6 were there beforehand and must survive the write to tab 1.
TEST_F(SettingsTest, TabStyleComesBackAndOtherTabsKeepTheirKeys) {
  writeIni("[General]\nVertPos5=99\nFontNameL6=Kept\n");
  SettingsFile file;
  const TabStyleSetting style = unusualStyle();
  writeTabStyle(file, 1, style);
  expectSameStyle(readTabStyle(file, 1), style);
  EXPECT_EQ(readTabStyle(file, 5).vertPos, 99);
  EXPECT_EQ(readListFont(file, 6).name, "Kept");
  // Tab 0 has no keys of its own, and those of tabs 1, 5 and 6 must not leak into it.
  expectSameStyle(readTabStyle(file, 0), TabStyleSetting{});
}

// Without a suffix the size keeps its fraction and a set flag is stored as -1. With tab 0 the same
// font is stored with size 8 and flags of 1, so reading it back gives 8 rather than 8.25.
TEST_F(SettingsTest, ListFontWithoutSuffixKeepsItsFractionAndMinusOneFlags) {
  SettingsFile file;
  const FontSetting font{"Liberation Sans", 8.25, true, true, 0};
  writeListFont(file, font);
  writeListFont(file, font, 0);
  EXPECT_EQ(iniBytes(),
            "[General]\n"
            "FontNameL=Liberation Sans\nFontSizeL=8.25\nFontBoldL=-1\nFontItalicL=-1\nFontCharsetL=0\n"
            "FontNameL0=Liberation Sans\nFontSizeL0=8\nFontBoldL0=1\nFontItalicL0=1\nFontCharsetL0=0\n");
  expectSameFont(readListFont(file), font);
  expectSameFont(readListFont(file, 0), FontSetting{"Liberation Sans", 8, true, true, 0});
}

TEST_F(SettingsTest, FontFlagsReadOneAndMinusOneAlike) {
  writeIni("[General]\nFontBold0=1\nFontItalic0=-1\nFontBoldL=-1\nFontItalicL=1\nFontBoldL2=True\n");
  SettingsFile file;
  const TabStyleSetting style = readTabStyle(file, 0);
  EXPECT_TRUE(style.font.bold);
  EXPECT_TRUE(style.font.italic);
  const FontSetting list = readListFont(file);
  EXPECT_TRUE(list.bold);
  EXPECT_TRUE(list.italic);
  // The word True does not count as a set flag; only the numeric forms are accepted here.
  EXPECT_FALSE(readListFont(file, 2).bold);
}

// A channel that does not fit is replaced by itself, not the whole colour. For the first colour,
// 300 and -1 both give the default 255, while 12.5 is read as 12. Clamping would have turned -1
// into 0, and the 256 of the second colour into 255 instead of its default 0.
TEST_F(SettingsTest, StoredValuesThatDoNotFitTakeTheKeysDefault) {
  writeIni("[General]\n"
           "Color1R0=300\nColor1G0=-1\nColor1B0=12.5\n"
           "Color2R0=256\nColor3G0=2,5\n"
           "FontCharset0=70000\nFontCharsetL0=-2\n"
           "VertPos0=1E10\nSubType0=-1E10\nHorPos0=-40000\n");
  SettingsFile file;
  const TabStyleSetting style = readTabStyle(file, 0);
  EXPECT_EQ(style.fore, rgbColor(255, 255, 12));
  EXPECT_EQ(style.outline, rgbColor(0, 0, 0));
  // Only the green key is stored, and 2,5 reads as 2 with the comma taken as a decimal point; red
  // and blue keep their default of 70.
  EXPECT_EQ(style.shadow, rgbColor(70, 2, 70));
  EXPECT_EQ(style.font.charset, 1);
  EXPECT_EQ(style.listFont.charset, 1);
  // 1E10 and -1E10 lie outside 32 bits, so these two keys fall back to their defaults.
  EXPECT_EQ(style.vertPos, 40);
  EXPECT_EQ(style.subType, 2);
  EXPECT_EQ(style.horPos, -40000);  // within 32 bits: the slider clamps it, not the file
}

// Reading keeps the fraction for tab keys as well, although writeTabStyle would round it: 9,5
// comes back as 9.5.
TEST_F(SettingsTest, FractionalListFontSizeWrittenWithACommaReadsWhole) {
  writeIni("[General]\nFontSizeL=8,25\nFontSizeL0=9,5\nFontSize0=10,5\n");
  SettingsFile file;
  EXPECT_DOUBLE_EQ(readListFont(file).size, 8.25);
  EXPECT_DOUBLE_EQ(readListFont(file, 0).size, 9.5);
  EXPECT_DOUBLE_EQ(readTabStyle(file, 0).font.size, 10.5);
}

// The font dialog offers 1 to 512 points; a stored size beyond them (a hand-edited file, or
// 1e308 read back as 9223372036854775807 after a save) takes the key's default.
TEST_F(SettingsTest, FontSizesTheFontDialogCannotGiveTakeTheDefault) {
  // Both ends of the range count as valid: 1 and 512 are kept, while 0.5 and 513 are not. The two
  // default columns differ because the list font has a default of its own.
  const struct {
    const char* stored;
    double subtitle;  // FontSize0
    double list;      // FontSizeL0 and FontSizeL
  } cases[] = {
      {"100000", 22, 8}, {"1e308", 22, 8}, {"9223372036854775807", 22, 8}, {"513", 22, 8},
      {"0", 22, 8},      {"-12", 22, 8},   {"0.5", 22, 8},                 {"1", 1, 1},
      {"512", 512, 512}, {"10.5", 10.5, 10.5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    writeIni(QByteArray("[General]\nFontSize0=") + c.stored + "\nFontSizeL0=" + c.stored +
             "\nFontSizeL=" + c.stored + "\n");
    // A new SettingsFile is made for each case, after the ini has been replaced.
    SettingsFile file;
    EXPECT_DOUBLE_EQ(readTabStyle(file, 0).font.size, c.subtitle);
    EXPECT_DOUBLE_EQ(readTabStyle(file, 0).listFont.size, c.list);
    EXPECT_DOUBLE_EQ(readListFont(file).size, c.list);
  }
}
