/*
 * Checks how the program's options and the main window's keys travel between the global
 * ProgramOptions, the settings file and back. Most tests write the INI text or save the options,
 * read them again, and compare either single values or the exact bytes of the file. The helpers at
 * the top move the options away from their defaults and check for the defaults, so that a load
 * which skips an option is noticed. The later tests pin down how stored text becomes a flag, a
 * whole number, a colour or a fraction, and what is used when it does not fit.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QLocale>

#include "SettingsTestSupport.h"
#include "settings/Options.h"
#include "settings/SettingKeys.h"
#include "settings/SettingsFile.h"

using namespace kestrava;
using test::SettingsTest;

namespace {

// Every option away from its default, so a load that leaves a global alone shows.
void setEveryOptionOffDefault() {
  // Goes through a setter, unlike the fields below. BitmapWidth belongs to this flag: the tests
  // expect 720 when it is on, and 640 after a load that finds it off.
  ProgramOptions.setUseBmpToXSub(false);
  ProgramOptions.DivXMuxPath = "x";
  ProgramOptions.bmpToxSubPath = "x";
  ProgramOptions.BatchToRun = "x";
  ProgramOptions.deleteTemp = false;
  ProgramOptions.deleteBmp = true;
  ProgramOptions.deleteOther = true;
  ProgramOptions.ReplaceDivX = true;
  // 7 is the default of none of the numeric options, which are 50, 0, 1 and 0.
  ProgramOptions.FrameForPreview = 7;
  ProgramOptions.ForceVideoHeight = 7;
  ProgramOptions.UsePalMode1 = true;
  ProgramOptions.LoadSubManyTimes = 7;
  ProgramOptions.UnLoadSrt = false;
  ProgramOptions.LoadSrtAuto = false;
  ProgramOptions.LoadSrtAutoFolder = true;
  ProgramOptions.LoadSrtAutoFolderText = "x";
  ProgramOptions.LoadAviAuto = false;
  ProgramOptions.LoadAviAutoFolder = true;
  ProgramOptions.LoadAviAutoFolderText = "x";
  ProgramOptions.ShowDos = false;
  ProgramOptions.ShowDosPause = false;
  ProgramOptions.WaitToEndDos = false;
  ProgramOptions.ShowDosCombo = 7;
  ProgramOptions.RunDivX = true;
  ProgramOptions.AutoShowAviInfo = true;
}

// The defaults are spelled out here instead of being compared with Options{}, so a changed
// initialiser fails too. Program start, a load from an empty folder and a reset must all pass this
// same check.
void expectDefaultOptions() {
  EXPECT_TRUE(ProgramOptions.UseBmpToXSub);
  EXPECT_EQ(ProgramOptions.BitmapWidth, 720);
  EXPECT_EQ(ProgramOptions.DivXMuxPath, "");
  EXPECT_EQ(ProgramOptions.bmpToxSubPath, "");
  EXPECT_EQ(ProgramOptions.BatchToRun, "");
  EXPECT_TRUE(ProgramOptions.deleteTemp);
  EXPECT_FALSE(ProgramOptions.deleteBmp);
  EXPECT_FALSE(ProgramOptions.deleteOther);
  EXPECT_FALSE(ProgramOptions.ReplaceDivX);
  EXPECT_EQ(ProgramOptions.FrameForPreview, 50);
  EXPECT_EQ(ProgramOptions.ForceVideoHeight, 0);
  EXPECT_FALSE(ProgramOptions.UsePalMode1);
  EXPECT_EQ(ProgramOptions.LoadSubManyTimes, 1);
  EXPECT_TRUE(ProgramOptions.UnLoadSrt);
  EXPECT_TRUE(ProgramOptions.LoadSrtAuto);
  EXPECT_FALSE(ProgramOptions.LoadSrtAutoFolder);
  EXPECT_EQ(ProgramOptions.LoadSrtAutoFolderText, "");
  EXPECT_TRUE(ProgramOptions.LoadAviAuto);
  EXPECT_FALSE(ProgramOptions.LoadAviAutoFolder);
  EXPECT_EQ(ProgramOptions.LoadAviAutoFolderText, "");
  EXPECT_TRUE(ProgramOptions.ShowDos);
  EXPECT_TRUE(ProgramOptions.ShowDosPause);
  EXPECT_TRUE(ProgramOptions.WaitToEndDos);
  EXPECT_EQ(ProgramOptions.ShowDosCombo, 0);
  EXPECT_FALSE(ProgramOptions.RunDivX);
  EXPECT_FALSE(ProgramOptions.AutoShowAviInfo);
}

}  // namespace

// Each test runs in a process of its own: the globals start at their defaults.
TEST(Options, StartAtTheDefaults) { expectDefaultOptions(); }

TEST_F(SettingsTest, FreshFolderLoadsEveryDefaultAndWritesNothing) {
  setEveryOptionOffDefault();
  // With no file, each option has to be set to its default by the load itself, since the globals
  // hold other values at this point.
  ProgramOptions = readOptions();
  expectDefaultOptions();
  // Reading must not create the file.
  EXPECT_FALSE(QFile::exists(iniPath()));
}

// Needs no settings file: a fresh Options object alone has to carry the defaults.
TEST_F(SettingsTest, ResetGivesTheDefaults) {
  setEveryOptionOffDefault();
  ProgramOptions = Options{};
  expectDefaultOptions();
}

// These keys are not part of Options and are read straight from SettingsFile, which supplies the
// default for a key the file lacks.
TEST_F(SettingsTest, FreshFolderReadsTheMainWindowKeysDefaults) {
  SettingsFile file;
  EXPECT_EQ(SettingsFile::path(), folder.path() + "/Kestrava.ini");
  EXPECT_EQ(file.readText(keys::Lang), "English");
  EXPECT_TRUE(file.readBool(keys::Preview));
  EXPECT_EQ(file.readColor(keys::BackColor), rgbColor(0, 0, 255));
  EXPECT_DOUBLE_EQ(file.readNumber(keys::MiddlePos), 250);
  EXPECT_DOUBLE_EQ(file.readNumber(keys::MainX), 150);
  EXPECT_DOUBLE_EQ(file.readNumber(keys::MainY), 150);
  EXPECT_DOUBLE_EQ(file.readNumber(keys::MainWidth), 9000);
  EXPECT_DOUBLE_EQ(file.readNumber(keys::MainHeight), 9000);
  EXPECT_TRUE(file.readBool(keys::ShowWelcome));
  // An indexed key is one key per tab, with the tab number added to its name, as in
  // UseRightToLeftLang0.
  for (int i = 0; i < 8; ++i) EXPECT_FALSE(file.readBool(keys::UseRightToLeftLang, i)) << i;
  // The 9000 read above was a default. holds() answers whether the key is in the file, so callers
  // can tell the two apart.
  EXPECT_FALSE(file.holds(keys::MainWidth));
  EXPECT_FALSE(QFile::exists(iniPath()));
}

// Pins the order and the spelling of the 24 keys: true is -1, false is 0, and the colour red is
// 255. DivXMuxPath and bmpToxSubPath were changed as well but are not among the keys, and neither
// is BitmapWidth, which follows from UseBmpToXSub.
TEST_F(SettingsTest, SavedOptionsAreWrittenInTheDialogsOrder) {
  setEveryOptionOffDefault();
  ProgramOptions.BatchToRun = "/home/u/a b.kvx";
  saveOptions(ProgramOptions, rgbColor(255, 0, 0));
  EXPECT_EQ(iniBytes(),
            "[General]\n"
            "ReplaceDivX=-1\n"
            "UseBmpToXSub=0\n"
            "BatchToRun=/home/u/a b.kvx\n"
            "deleteTemp=0\n"
            "deleteBmp=-1\n"
            "deleteOther=-1\n"
            "UnLoadSrt=0\n"
            "LoadSrtAuto=0\n"
            "LoadSrtAutoFolder=-1\n"
            "LoadSrtAutoFolderText=x\n"
            "LoadAviAuto=0\n"
            "LoadAviAutoFolder=-1\n"
            "LoadAviAutoFolderText=x\n"
            "BackColor=255\n"
            "ShowDos=0\n"
            "ShowDosPause=0\n"
            "WaitToEndDos=0\n"
            "ShowDosCombo=7\n"
            "RunDivX=-1\n"
            "AutoShowAviInfo=-1\n"
            "FrameForPreview=7\n"
            "ForceVideoHeight=7\n"
            "UsePalMode1=-1\n"
            "LoadSubManyTimes=7\n");
}

// The 24 keys were 24 replacements of the file, none checked: a failure on the way left some
// of the options new and the rest old, and nobody heard of it.
TEST_F(SettingsTest, SavedOptionsReachTheFileAllTogetherOrNotAtAll) {
  // Lang is not one of the saved options. It is here to show that a save keeps keys it does not
  // own.
  const QByteArray before = "[General]\nReplaceDivX=0\nLang=German\n";
  writeIni(before);
  setEveryOptionOffDefault();
  // No INI line can hold this folder's name, so none of the options is written.
  ProgramOptions.LoadSrtAutoFolderText = "/srv/two\nlines";
  QString error;
  EXPECT_FALSE(saveOptions(ProgramOptions, rgbColor(255, 0, 0), &error));
  // The message names the key at fault. LoadSrtAutoFolderText comes tenth in the order of writing,
  // so a save that wrote key by key would already have changed ReplaceDivX.
  EXPECT_EQ(error, "Can not write the settings file " + iniPath() +
                       ": the value of LoadSrtAutoFolderText holds a line break.");
  EXPECT_EQ(iniBytes(), before);

  ProgramOptions.LoadSrtAutoFolderText = "/srv/subs";
  EXPECT_TRUE(saveOptions(ProgramOptions, rgbColor(255, 0, 0), &error));
  // A key already in the file is changed where it stands and the missing ones are added after the
  // last line, so Lang stays between ReplaceDivX and UseBmpToXSub.
  EXPECT_TRUE(iniBytes().startsWith("[General]\nReplaceDivX=-1\nLang=German\nUseBmpToXSub=0\n"));

  // A settings file that cannot be read is not written over.
  QFile::remove(iniPath());
  // A folder in the file's place cannot be read as a file, even by root, whom permission bits
  // would not stop.
  ASSERT_TRUE(QDir().mkpath(iniPath()));
  EXPECT_FALSE(saveOptions(ProgramOptions, rgbColor(255, 0, 0), &error));
  EXPECT_TRUE(error.startsWith("Can not write the settings file " + iniPath() + ": ")) << error.toStdString();
  EXPECT_TRUE(QFileInfo(iniPath()).isDir());
}

// Covers values that are easy to damage on the way: blanks, letters outside ASCII, a very long
// path and a negative number.
TEST_F(SettingsTest, SavedOptionsComeBack) {
  setEveryOptionOffDefault();
  ProgramOptions.BatchToRun = QString::fromUtf8("/home/jörg/Meine Skripte/Überschrift ß.kvx");
  ProgramOptions.LoadAviAutoFolderText = QString::fromUtf8("/media/Filme und Serien/日本語");
  ProgramOptions.LoadSrtAutoFolderText = "/srv/" + QString(300, u'x') + "/subs";  // longer than 254
  ProgramOptions.FrameForPreview = -1;
  ProgramOptions.ForceVideoHeight = 480;
  // Copies, because ProgramOptions is overwritten before the comparison.
  const QString batch = ProgramOptions.BatchToRun, avi = ProgramOptions.LoadAviAutoFolderText, srt = ProgramOptions.LoadSrtAutoFolderText;
  saveOptions(ProgramOptions, rgbColor(1, 2, 3));
  // The tool paths are written by their own dialogs.
  SettingsFile().writeText(keys::DivXMuxPath, "/opt/tools/DivXMux.exe");
  SettingsFile().writeText(keys::bmpToxSubPath, QString::fromUtf8("/opt/tööls/bmptoxsub.exe"));

  // Back to the defaults first, so that the values checked below must have come from the file.
  ProgramOptions = Options{};
  ProgramOptions = readOptions();
  EXPECT_FALSE(ProgramOptions.UseBmpToXSub);
  // The file has no key for the width; it is derived from UseBmpToXSub=0.
  EXPECT_EQ(ProgramOptions.BitmapWidth, 640);
  EXPECT_EQ(ProgramOptions.DivXMuxPath, "/opt/tools/DivXMux.exe");
  EXPECT_EQ(ProgramOptions.bmpToxSubPath, QString::fromUtf8("/opt/tööls/bmptoxsub.exe"));
  EXPECT_EQ(ProgramOptions.BatchToRun, batch);
  EXPECT_FALSE(ProgramOptions.deleteTemp);
  EXPECT_TRUE(ProgramOptions.deleteBmp);
  EXPECT_TRUE(ProgramOptions.deleteOther);
  EXPECT_TRUE(ProgramOptions.ReplaceDivX);
  // -1 comes back as it was saved: this option has no lower limit at 0, unlike LoadSubManyTimes,
  // which has a least value of 1.
  EXPECT_EQ(ProgramOptions.FrameForPreview, -1);
  EXPECT_EQ(ProgramOptions.ForceVideoHeight, 480);
  EXPECT_TRUE(ProgramOptions.UsePalMode1);
  EXPECT_EQ(ProgramOptions.LoadSubManyTimes, 7);
  EXPECT_FALSE(ProgramOptions.UnLoadSrt);
  EXPECT_FALSE(ProgramOptions.LoadSrtAuto);
  EXPECT_TRUE(ProgramOptions.LoadSrtAutoFolder);
  EXPECT_EQ(ProgramOptions.LoadSrtAutoFolderText, srt);
  EXPECT_FALSE(ProgramOptions.LoadAviAuto);
  EXPECT_TRUE(ProgramOptions.LoadAviAutoFolder);
  EXPECT_EQ(ProgramOptions.LoadAviAutoFolderText, avi);
  EXPECT_FALSE(ProgramOptions.ShowDos);
  EXPECT_FALSE(ProgramOptions.ShowDosPause);
  EXPECT_FALSE(ProgramOptions.WaitToEndDos);
  EXPECT_EQ(ProgramOptions.ShowDosCombo, 7);
  EXPECT_TRUE(ProgramOptions.RunDivX);
  EXPECT_TRUE(ProgramOptions.AutoShowAviInfo);
  EXPECT_EQ(SettingsFile().readColor(keys::BackColor), rgbColor(1, 2, 3));
}

TEST_F(SettingsTest, RightToLeftFlagsAreWrittenForAllEightTabs) {
  // The braces set every flag to false, so the three set below are the only true ones.
  RightToLeftFlags flags{};
  flags[2] = true;
  flags[7] = true;
  flags[8] = true;  // no key of its own
  saveRightToLeftFlags(flags);
  EXPECT_EQ(iniBytes(),
            "[General]\n"
            "UseRightToLeftLang0=0\nUseRightToLeftLang1=0\nUseRightToLeftLang2=-1\n"
            "UseRightToLeftLang3=0\nUseRightToLeftLang4=0\nUseRightToLeftLang5=0\n"
            "UseRightToLeftLang6=0\nUseRightToLeftLang7=-1\n");
  const RightToLeftFlags back = readRightToLeftFlags();
  EXPECT_TRUE(back[2]);
  EXPECT_TRUE(back[7]);
  EXPECT_FALSE(back[1]);
  // Saved as true but read as false: index 8 has no key, so its value does not outlive a save.
  EXPECT_FALSE(back[8]);
}

// A missing key gives its default, but a key with nothing after "=" is read as an empty text,
// which counts as 0 or false. FrameForPreview shows the difference: 0 here, 50 if the line were
// missing.
TEST_F(SettingsTest, KeyPresentWithAnEmptyValueIsNotTheDefault) {
  writeIni("[General]\n"
           "UseBmpToXSub=\n"
           "deleteTemp=\n"
           "ShowDos=\n"
           "FrameForPreview=\n"
           "LoadSubManyTimes=\n"
           "Lang=\n"
           "Preview=\n"
           "MiddlePos=\n"
           "Language0=\n"
           "FontName0=\n"
           "Color1R0=\n");
  ProgramOptions = readOptions();
  EXPECT_FALSE(ProgramOptions.UseBmpToXSub);
  // The empty flag reads as false, and the width follows it.
  EXPECT_EQ(ProgramOptions.BitmapWidth, 640);
  EXPECT_FALSE(ProgramOptions.deleteTemp);
  EXPECT_FALSE(ProgramOptions.ShowDos);
  EXPECT_EQ(ProgramOptions.FrameForPreview, 0);
  EXPECT_EQ(ProgramOptions.LoadSubManyTimes, 1);  // 0 is below the least
  EXPECT_TRUE(ProgramOptions.ShowDosPause);       // missing: its default
  SettingsFile file;
  EXPECT_EQ(file.readText(keys::Lang), "");
  EXPECT_FALSE(file.readBool(keys::Preview));
  EXPECT_DOUBLE_EQ(file.readNumber(keys::MiddlePos), 0);
  EXPECT_EQ(file.readText(keys::Language, 0), "");
  EXPECT_EQ(file.readText(keys::FontName, 0), "");
  EXPECT_EQ(file.readByte(keys::Color1R, 0), 0);
  // Color1G0 is not in the file, so it gets its default of 255, while the empty Color1R0 beside it
  // gives 0.
  EXPECT_EQ(file.readByte(keys::Color1G, 0), 255);
  // Present, however empty, is held; a key the file lacks is not.
  EXPECT_TRUE(file.holds(keys::MiddlePos));
  EXPECT_TRUE(file.holds(keys::Language, 0));
  // The index is part of the key: Language0 in the file says nothing about Language1.
  EXPECT_FALSE(file.holds(keys::Language, 1));
  EXPECT_FALSE(file.holds(keys::MainWidth));
}

// The text is read as a number from its start and then compared with 0. "1abc" gives 1 and is
// true, "0,5" gives 0.5 and is true, while "True" has no number in front, gives 0 and is false.
TEST_F(SettingsTest, BooleansAreTrueWhenTheirNumberIsNotZero) {
  const struct {
    const char* stored;
    bool value;
  } cases[] = {{"True", false}, {"yes", false}, {"on", false}, {"1", true}, {"-1", true},
               {"2", true},     {" 1", true},   {"0", false},  {"0.5", true}, {"0,5", true},
               {"", false},     {"1abc", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    writeIni(QByteArray("[General]\nRunDivX=") + c.stored + "\n");
    ProgramOptions = readOptions();
    EXPECT_EQ(ProgramOptions.RunDivX, c.value);
  }
}

// Both options get the same stored text, so one row shows the rounding and the lower limit
// together. "-5" stays -5 for FrameForPreview but becomes 1 for LoadSubManyTimes. Blanks inside a
// number are skipped, so " 1 2" is 12, and text without a number counts as 0.
TEST_F(SettingsTest, WholeNumbersAreRoundedHalfToEven) {
  const struct {
    const char* stored;
    std::int32_t loadSubManyTimes;
    std::int32_t frameForPreview;
  } cases[] = {
      {"0", 1, 0},          {"-5", 1, -5},        {"2.5", 2, 2},       {"3.5", 4, 4},
      {"2,5", 2, 2},        {"3,5", 4, 4},        {" 1 2", 12, 12},    {"abc", 1, 0},
      {"1E3", 1000, 1000},  {"9999999999", 1, 50},  // beyond 32 bits: the default
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    writeIni(QByteArray("[General]\nLoadSubManyTimes=") + c.stored + "\nFrameForPreview=" + c.stored + "\n");
    ProgramOptions = readOptions();
    EXPECT_EQ(ProgramOptions.LoadSubManyTimes, c.loadSubManyTimes);
    EXPECT_EQ(ProgramOptions.FrameForPreview, c.frameForPreview);
  }
}

// The number is red + 256 * green + 65536 * blue, so 16711680 = 255 * 65536 is pure blue. A number
// below 0 or above 16777215 is no colour and gives the default, which is blue as well.
TEST_F(SettingsTest, BackColorIsOneNumberWithRedLowest) {
  const struct {
    const char* stored;
    OleColor color;
  } cases[] = {{"255", rgbColor(255, 0, 0)},
               {"16711680", rgbColor(0, 0, 255)},
               {"65280", rgbColor(0, 255, 0)},
               {"0", 0},
               {"-1", rgbColor(0, 0, 255)},        // no colour: the default
               {"16777216", rgbColor(0, 0, 255)},
               {"2147483663", rgbColor(0, 0, 255)}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    writeIni(QByteArray("[General]\nBackColor=") + c.stored + "\n");
    EXPECT_EQ(SettingsFile().readColor(keys::BackColor), c.color);
  }
  // 0x12 + 0x34 * 256 + 0x56 * 65536 = 18 + 13312 + 5636096 = 5649426.
  SettingsFile().writeColor(keys::BackColor, rgbColor(0x12, 0x34, 0x56));
  EXPECT_EQ(iniBytes(), "[General]\nBackColor=5649426\n");
}

TEST_F(SettingsTest, FractionsAreWrittenWithAPointAndReadWithPointOrComma) {
  // A default-constructed QLocale is the current default, kept here to be put back after the
  // writes.
  QLocale previous;
  // German uses a decimal comma, so a writer that followed the locale would store 1234,5 here.
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  SettingsFile file;
  file.writeNumber(keys::MainX, 1234.5);
  file.writeNumber(keys::FontSizeL, 8.25);
  file.writeNumber(keys::MainY, 150);
  // Negative zero must come out as plain 0, without its sign.
  file.writeNumber(keys::MiddlePos, -0.0);
  QLocale::setDefault(previous);
  EXPECT_EQ(iniBytes(), "[General]\nMainX=1234.5\nFontSizeL=8.25\nMainY=150\nMiddlePos=0\n");

  // Files written by the Windows program under a comma locale.
  writeIni("[General]\nFontSizeL=8,25\nMainX=1234,5\nMainY=1.5,3\nMainWidth= 9 000,75\n");
  EXPECT_DOUBLE_EQ(file.readNumber(keys::FontSizeL), 8.25);
  EXPECT_DOUBLE_EQ(file.readNumber(keys::MainX), 1234.5);
  // Reading stops at the second separator: "1.5,3" is 1.5.
  EXPECT_DOUBLE_EQ(file.readNumber(keys::MainY), 1.5);
  // Blanks before and inside the number are dropped and the comma counts as the point.
  EXPECT_DOUBLE_EQ(file.readNumber(keys::MainWidth), 9000.75);
}

// The text has no exponent, even for 1e20, and no more digits than are needed to read the same
// number back.
TEST(SettingNumbers, TextOfANumber) {
  const struct {
    double value;
    const char* text;
  } cases[] = {{8.25, "8.25"}, {9000, "9000"}, {-1.5, "-1.5"}, {0.1, "0.1"}, {1e20, "100000000000000000000"},
               {1.0 / 3, "0.3333333333333333"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(settingNumberText(c.value), c.text);
    // The reader has to undo the writer, otherwise a value would drift with every save.
    EXPECT_DOUBLE_EQ(readSettingNumber(settingNumberText(c.value)), c.value);
  }
}
