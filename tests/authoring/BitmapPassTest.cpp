/*
 * Runs the bitmap pass on real temporary folders and judges it by the files it leaves. Hand-made
 * tabs and settings go into runBitmapPass, and the tests read back the linker files, which list
 * each bitmap with its times and position, and the headers of the bitmaps themselves. The expected
 * positions come partly from the placement functions and partly from arithmetic on the numbers
 * read back. Later tests cover what stays on disk when a bitmap can not be written, and that the
 * number of drawing threads changes neither the files nor the reported rows.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

#include <QDir>
#include <QFileInfo>
#include <map>

#include "TestSupport.h"
#include "authoring/BitmapPass.h"
#include "authoring/Placement.h"
#include "common/cDIB.h"

using namespace kestrava;
using test::TempProgramFolder;

namespace {

// The three rows are chosen for the placement checks: one line without a tag, two lines at the
// same height, and a row whose tag sets size 18 and position 55. Changing their order or texts
// breaks the expected numbers below.
PassTab srtTab(int index) {
  PassTab t;
  t.index = index;
  t.file = "/films/movie.srt";
  t.font.Name = "Arial";
  t.font.Size = 22;
  t.rows = {{"00:00:01,000", "00:00:03,500", "Hello", ""},
            {"00:00:04,000", "00:00:06,000", "Two\r\nlines", "|c"},
            {"00:00:07,000", "00:00:08,000", "<i>Fitted</i>", "18|55l"}};
  return t;
}

struct BmpInfo {
  int width = 0, height = 0, bits = 0;
};
// A file that is too short for the headers or does not start with "BM" gives all zeros. Zero
// passes the even width and height checks, so it is the check for 4 bits that catches a missing
// bitmap.
BmpInfo bmpInfo(const QString& path) {
  const QByteArray b = test::readBytes(path);
  if (b.size() < 54 || !b.startsWith("BM")) return {};
  // Joins four bytes, lowest first: 2C 01 00 00 gives 44 + 256 = 300. The quint8 casts matter
  // where char is signed, since a byte from 80 up would otherwise turn negative and set all the
  // higher bits.
  auto i32 = [&](int at) { return int(quint8(b[at]) | quint8(b[at + 1]) << 8 | quint8(b[at + 2]) << 16 | quint8(b[at + 3]) << 24); };
  return {i32(18), i32(22), int(quint8(b[28]) | quint8(b[29]) << 8)};
}

}  // namespace

TEST(BitmapPass, RendersEveryRowOfSrtTabsAndWritesTheirLinkerFiles) {
  TempProgramFolder dir;
  PassTab idx;
  idx.index = 1;
  idx.file = "/films/movie.idx";
  idx.rows = {{"00:00:01,000", "00:00:02,000", "ignored", ""}};
  const std::vector<PassTab> tabs{srtTab(0), idx, srtTab(2)};
  PassSettings settings;
  std::vector<int> counted;
  const PassResult r = runBitmapPass(tabs, settings, dir.path(), [&](int row) { counted.push_back(row); });
  ASSERT_TRUE(r.ok) << r.error.toStdString();
  EXPECT_EQ(r.bitmaps, 6);
  // Rows are reported from 1 and start again with each tab; the .idx tab's row is not reported.
  EXPECT_EQ(counted, (std::vector<int>{1, 2, 3, 1, 2, 3}));
  EXPECT_FALSE(QFileInfo::exists(dir.file("linkerfile1.txt")));
  EXPECT_FALSE(QFileInfo::exists(dir.file("bmp10001.bmp")));

  const QStringList lines = QString::fromLatin1(test::readBytes(dir.file("linkerfile0.txt"))).split("\r\n");
  ASSERT_EQ(lines.size(), 14 + 3 + 1);  // header, entries, the empty text after the last CR LF
  EXPECT_EQ(lines[2], "FRAMERATE PAL");
  EXPECT_EQ(lines[9], "1 (255, 255, 255)");
  for (int j = 1; j <= 3; ++j) {
    const QString name = QString("bmp0%1.bmp").arg(j, 4, 10, QChar('0'));
    const BmpInfo b = bmpInfo(dir.file(name));
    EXPECT_EQ(b.bits, 4) << name.toStdString();
    EXPECT_EQ(b.width % 2, 0);
    EXPECT_EQ(b.height % 2, 0);
    // An entry is name, show time, hide time, width, height, x and y. The 14 header lines fill
    // indexes 0 to 13, so the entry of row j is at 13 + j.
    const QStringList f = lines[13 + j].split(' ');
    ASSERT_EQ(f.size(), 7) << lines[13 + j].toStdString();
    EXPECT_EQ(f[0], name);
    EXPECT_EQ(f[3].toInt(), b.width);
    EXPECT_EQ(f[4].toInt(), writtenHeight(b.height));
    EXPECT_EQ(f[5].toInt(), placeX(0, 720, b.width));
  }
  const QStringList first = lines[14].split(' ');
  const QStringList second = lines[15].split(' ');
  const QStringList third = lines[16].split(' ');
  EXPECT_EQ(first[1], "00:00:01.000");
  EXPECT_EQ(first[2], "00:00:03.500");
  // Row 2 has two lines: it stands one line height higher than row 1 at the same position.
  const int L = first[6].toInt() - second[6].toInt();
  EXPECT_GT(L, 15);
  // L is measured from the files, not from the font. If it were 30, row 1 would stand at 576 - 45
  // - 40 = 491, row 2 at 461 and row 3, at position 55, at 476.
  EXPECT_EQ(first[6].toInt(), 576 - (L + 15) - 40);
  // Row 3: position 55, its own smaller size, but placed by the tab's line height.
  EXPECT_EQ(third[6].toInt(), 576 - (L + 15) - 55);
  EXPECT_LT(bmpInfo(dir.file("bmp00003.bmp")).height, bmpInfo(dir.file("bmp00001.bmp")).height);
  // The two tabs hold the same rows and their bitmap names differ in one digit only, so the files
  // must be equally long.
  EXPECT_EQ(test::readBytes(dir.file("linkerfile2.txt")).size(), test::readBytes(dir.file("linkerfile0.txt")).size());
}

TEST(BitmapPass, DivXMuxOnlyLayoutOnThe640Canvas) {
  TempProgramFolder dir;
  PassSettings settings;
  settings.layout = LinkerLayout::DivXMuxOnly;
  settings.bitmapWidth = 640;
  settings.videoLines = 480;
  settings.videoSystem = "NTSC";
  settings.forceVideoHeight = 470;
  const PassResult r = runBitmapPass({srtTab(0)}, settings, dir.path());
  ASSERT_TRUE(r.ok) << r.error.toStdString();
  const QStringList lines = QString::fromLatin1(test::readBytes(dir.file("linkerfile0.txt"))).split("\r\n");
  EXPECT_EQ(lines[5], "SUBPALETTE (0 1 2 3)");
  const BmpInfo b = bmpInfo(dir.file("bmp00001.bmp"));
  // This layout writes x with at least three digits, so 64 would appear as 064. Its first entry is
  // at index 6, right after the SUBPALETTE line.
  const QString x = QString::number(placeX(0, 640, b.width)).rightJustified(3, '0');
  EXPECT_TRUE(lines[6].startsWith("00:00:01.000 00:00:03.500 bmp00001.bmp (" + x + " ")) << lines[6].toStdString();
}

TEST(BitmapPass, EmptyTabGetsTheHeaderOnly) {
  TempProgramFolder dir;
  PassTab t = srtTab(0);
  t.rows.clear();
  ASSERT_TRUE(runBitmapPass({t}, PassSettings{}, dir.path()).ok);
  EXPECT_EQ(test::readBytes(dir.file("linkerfile0.txt")).count("\r\n"), 14);
  EXPECT_TRUE(QDir(dir.path()).entryList({"*.bmp"}).isEmpty());
}

// A bitmap that cannot be written stops the pass, and the pass removes what it wrote: the
// bitmaps and linker files of the tabs before, and of its own tab those before the row and
// those other threads drew after it. What was there before the pass stays.
TEST(BitmapPass, ABitmapThatCannotBeSavedStopsThePassAndLeavesNothingOfIt) {
  // The blocked rows lie at the start, in the middle and at the end of a tab of 100. With tab 1
  // blocked, the files of the finished tab 0 must go too.
  const struct {
    int threads, tab, row;
  } cases[] = {{1, 0, 2}, {4, 0, 51}, {4, 1, 51}, {6, 1, 100}, {4, 0, 1}};
  for (const auto& c : cases) {
    const std::string what = std::to_string(c.threads) + " threads, tab " + std::to_string(c.tab) + " row " +
                             std::to_string(c.row);
    TempProgramFolder dir;
    // These names have the pass's own pattern but belong to tab 2, which is not in this run.
    // Cleaning up by pattern instead of by what was written would delete them.
    dir.write("bmp20001.bmp", "an earlier run's");
    dir.write("linkerfile2.txt", "an earlier run's");
    dir.write("notes.txt", "the user's");
    // An older bitmap of that name must not be muxed: here a folder stands in its way.
    const QString blocked = bitmapFileName(c.tab, c.row);
    QDir().mkpath(dir.file(blocked));
    std::vector<PassTab> tabs{srtTab(0), srtTab(1)};
    for (PassTab& tab : tabs) {
      while (tab.rows.size() < 100) tab.rows.push_back(tab.rows[tab.rows.size() % 3]);
    }
    PassSettings settings;
    settings.drawingThreads = c.threads;
    const PassResult r = runBitmapPass(tabs, settings, dir.path());
    EXPECT_FALSE(r.ok) << what;
    EXPECT_EQ(r.error, dir.file(blocked) + " can not be written: " + QString::fromLocal8Bit(std::strerror(EISDIR)) + ".")
        << what;
    // The blocking folder was there before the pass, so it stays as well. The list is sorted
    // because entryList returns names in order, and hidden entries are included so that a leftover
    // temporary file would show.
    QStringList kept{blocked, "bmp20001.bmp", "linkerfile2.txt", "notes.txt"};
    kept.sort();
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), kept) << what;
    EXPECT_EQ(test::readBytes(dir.file("bmp20001.bmp")), "an earlier run's") << what;
  }
}

// A bitmap name an earlier run left holding a link: the link goes, and the file it led to is
// not written through it.
TEST(BitmapPass, ALinkAtABitmapsNameIsReplacedNotWrittenThrough) {
  for (const int threads : {1, 4}) {
    TempProgramFolder dir;
    const QString outside = dir.write("elsewhere.txt", "precious");
    ASSERT_TRUE(QFile::link(outside, dir.file("bmp00001.bmp")));
    PassSettings settings;
    settings.drawingThreads = threads;
    ASSERT_TRUE(runBitmapPass({srtTab(0)}, settings, dir.path()).ok);
    EXPECT_EQ(test::readBytes(outside), "precious") << threads;
    const QFileInfo bitmap(dir.file("bmp00001.bmp"));
    // The name must now hold a regular file with the bitmap in it; an untouched target alone would
    // also fit a pass that wrote nothing.
    EXPECT_FALSE(bitmap.isSymLink()) << threads;
    EXPECT_TRUE(test::readBytes(bitmap.filePath()).startsWith("BM")) << threads;
  }
}

// Drawing on several threads starts every run of rows afresh; the files must not show it.
TEST(BitmapPass, DrawingOnSeveralThreadsGivesTheFilesOfOneThread) {
  const QStringList texts{"Hello", "Two\r\nlines", "<i>Slanted</i> and <b>bold</b>", "A rather longer line of words",
                          "x", "Three\r\nshort\r\nlines"};
  const QStringList tags{"", "|c", "18|55l", "30|r", "", "14|"};
  std::vector<PassTab> tabs;
  for (int t = 0; t < 2; ++t) {
    PassTab tab = srtTab(t);
    tab.fitFont = t == 0;
    tab.rightToLeft = t == 1;
    tab.rows.clear();
    for (int i = 0; i < 37; ++i) {
      // The shift by t pairs each text with a different tag in the second tab: its first row is
      // the two-line text where the first tab has "Hello", both with an empty tag.
      tab.rows.push_back({"00:00:01,000", "00:00:02,000", texts[(i + t) % texts.size()], tags[i % tags.size()]});
    }
    tabs.push_back(tab);
  }
  auto filesOf = [](const TempProgramFolder& dir) {
    std::map<QString, QByteArray> files;
    for (const QString& name : QDir(dir.path()).entryList(QDir::Files)) files[name] = test::readBytes(dir.file(name));
    return files;
  };
  TempProgramFolder one, several;
  PassSettings settings;
  settings.drawingThreads = 1;
  std::vector<int> countedOne, countedSeveral;
  ASSERT_TRUE(runBitmapPass(tabs, settings, one.path(), [&](int row) { countedOne.push_back(row); }).ok);
  settings.drawingThreads = 4;
  // The callback appends without a lock, so the test relies on the pass not calling it from two
  // threads at once.
  ASSERT_TRUE(runBitmapPass(tabs, settings, several.path(), [&](int row) { countedSeveral.push_back(row); }).ok);
  const auto expected = filesOf(one);
  // Two linker files and 2 * 37 bitmaps make 76. Without this count, two empty folders would
  // compare as equal.
  EXPECT_EQ(expected.size(), 2u + 2 * 37);
  EXPECT_TRUE(expected == filesOf(several));
  EXPECT_EQ(countedOne, countedSeveral);
}
