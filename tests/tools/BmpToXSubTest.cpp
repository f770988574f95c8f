// bmptoxsub.exe, run in the folder of its linker file as the batch file runs it; every
// packet it writes is decoded back by libavcodec's XSUB decoder.

#include <QDir>
#include <algorithm>
#include <QFile>
#include <gtest/gtest.h>
#include <unistd.h>

#include "BadInput.h"
#include "TestSupport.h"
#include "ToolFixtures.h"

namespace kestrava::test {
namespace {

// Tests that run the packer on a small made-up folder and compare what comes out, pixel by pixel,
// with what went in. The pack() helper writes the bitmaps and the linker text, runs the tool
// there, reads the container and decodes its packets. The tests then draw each decoded picture on
// a full frame and compare it with a canvas built from the same TestSubtitle. The failure cases go
// through a table for runBadCases instead, with the expected exit code and message fragments in
// each row. The colours below are shared by the linker text, the bitmaps and the expected
// canvases, so they have to change together.
const std::array<std::uint32_t, 3> kColours{0xFFFFFF, 0x000000, 0x464646};
// Entries 1 to 3 repeat kColours in order. The tests compare those three by colour, while entry 0
// is checked for its transparency.
const std::array<std::uint32_t, 4> kLinkerPalette{0x0000FF, 0xFFFFFF, 0x000000, 0x464646};
const Colours16 kBmpColours = subtitlePalette(0xFF0000, 0xFFFFFF, 0x000000, 0x464646);

// The result of one run at three depths: the process, the container, the decoded pictures. A
// packet that fails to decode is missing from subs, which shifts the later ones down, so tests
// compare the size of subs before they index it.
struct Packed {
  ProcessResult run;
  XsubFile file;
  std::vector<DecodedXsub> subs;
};

// Runs the tool on a fresh set of inputs and collects what it left, whatever the exit code was;
// the caller has to check run.exitCode before it relies on file or subs. The checks in here are
// EXPECT and not ASSERT, because a fatal GoogleTest assertion can stand only in a function that
// returns void.
Packed pack(const QString& folder, const QByteArray& linker, const std::vector<TestSubtitle>& subs,
            const QStringList& extra = {}) {
  QDir().mkpath(folder);
  writeBitmaps(folder, subs, kBmpColours);
  QFile f(QDir(folder).filePath("linkerfile0.txt"));
  EXPECT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(linker);
  // QFile buffers its writes, so the file has to be closed before another process reads it.
  f.close();
  Packed p;
  // Both names are relative and the folder is the working directory, so the messages of the tool
  // carry the bare names.
  p.run = runProgram(toolPath("bmptoxsub.exe"), QStringList{"linkerfile0.txt", "aXsub0.xsub"} + extra, folder);
  p.file = readXsubFile(QDir(folder).filePath("aXsub0.xsub"));
  for (const QByteArray& packet : p.file.packets) {
    // The result is optional: a failure is recorded here and the packet skipped, and the remaining
    // packets are still decoded.
    auto d = decodeXsub(packet);
    EXPECT_TRUE(d.has_value()) << "a packet libavcodec cannot decode";
    if (d) p.subs.push_back(*d);
  }
  return p;
}

// Five entries, each with its own difficulty, go through one run. The expectations are built from
// the same TestSubtitle values that wrote the inputs, so an edit to subs has to come before the
// call of pack().
TEST(BmpToXSub, PacksEveryEntryAsItsBitmapAtItsPlaceAndTimes) {
  TempProgramFolder dir;
  const QString folder = dir.file("tmp");
  std::vector<TestSubtitle> subs{
      makeSubtitle(0, 1, 40, 26, "00:00:01.000", "00:00:02.500", 341, 535, 1),   // odd place
      makeSubtitle(0, 2, 100, 100, "00:00:03.000", "00:00:04.000", 310, 400, 2),  // written 98 high
      makeSubtitle(0, 3, 708, 52, "00:00:05.000", "00:00:06.040", 6, 535, 3),     // reaches below the frame
      makeSubtitle(0, 4, 61, 31, "00:00:07.250", "00:00:08.000", 0, 0, 4),         // odd size, dark greys
      makeSubtitle(0, 5, 30, 26, "00:00:00.500", "00:00:00.900", 200, 100, 5),    // listed out of time order
  };
  // Changing the height alone leaves the pixels as they were made for 100 rows; it is the entry's
  // height that has to decide how many rows are shown.
  subs[1].height = 98;
  // Two neighbouring pixels in the first row, at an odd and an even column. 15 is the highest
  // value a four-bit pixel can hold.
  subs[3].pixels[5] = 7;
  subs[3].pixels[6] = 15;
  // Dark greys among wide rows of 0 to 3, which are read 32 pixels at a time: inside a step,
  // at its first pixel, and at the last pixel of a row.
  subs[2].pixels[10 * 708 + 100] = 9;
  // The index is row * 708 + column. Column 64 is 2 * 32, the first pixel of the third step, and 4
  // is the lowest value that the expectation below treats as a dark grey.
  subs[2].pixels[20 * 708 + 64] = 4;
  // 708 is 22 * 32 + 4, so column 707 lies in the four pixels left over after 22 full steps.
  subs[2].pixels[40 * 708 + 707] = 12;
  const Packed p = pack(folder, bmpToXSubLinker("PAL", kColours, subs), subs);
  ASSERT_EQ(p.run.exitCode, 0) << p.run.err.toStdString();
  // Exit code 0 alone would not show this: a run that leaves an entry out with a warning ends with
  // 0 too.
  EXPECT_TRUE(p.run.err.isEmpty()) << p.run.err.toStdString();

  ASSERT_TRUE(p.file.wellFormed);
  EXPECT_EQ(p.file.version, 1);
  EXPECT_EQ(p.file.frameWidth, 720);
  EXPECT_EQ(p.file.frameHeight, 576);
  // The loop below indexes p.subs by position, so a missing or undecodable packet has to stop the
  // test here.
  ASSERT_EQ(p.subs.size(), subs.size());

  // The stream is in show-time order: entry 5 comes first.
  const std::vector<int> order{4, 0, 1, 2, 3};
  // Packet i is compared with subs[order[i]]. Packet 0 belongs to entry 5, shown at 0.5 s, and
  // packet 1 to entry 1, shown at 1 s.
  for (std::size_t i = 0; i < order.size(); ++i) {
    // A copy, because the dark greys are replaced in it and subs has to stay as it was written to
    // the bitmaps.
    TestSubtitle want = subs[order[i]];
    SCOPED_TRACE(want.bitmap.toStdString());
    for (auto& v : want.pixels) {
      if (v >= 4) v = 2;  // dark greys take the nearest drawn colour, black outline here
    }
    const DecodedXsub& got = p.subs[i];
    EXPECT_EQ(got.startMs, toMs(want.show));
    EXPECT_EQ(got.endMs, toMs(want.hide));
    EXPECT_EQ(got.x % 2, 0);
    EXPECT_EQ(got.y % 2, 0);
    EXPECT_EQ(got.width % 2, 0);
    EXPECT_EQ(got.height % 2, 0);
    // The start may lie left of or above the wanted place because of that padding. The canvas
    // comparison below proves that the picture itself has not moved.
    EXPECT_LE(got.x, want.x);
    EXPECT_LE(got.y, want.y);
    // The top byte of a decoded colour is its alpha; 0 means that the background lets the film
    // through.
    EXPECT_EQ(got.palette[0] >> 24, 0u) << "entry 0 must be transparent";
    // The mask drops the alpha byte, so just the colour is compared with the linker palette.
    for (int e = 1; e < 4; ++e) EXPECT_EQ(got.palette[e] & 0xFFFFFF, kLinkerPalette[e]);
    const Canvas canvas = canvasOf(got, 720, 576);
    EXPECT_EQ(canvas.outside, 0);
    const QString diff = canvasDifference(canvas, expectedCanvas(want, kLinkerPalette, 720, 576));
    EXPECT_TRUE(diff.isEmpty()) << diff.toStdString();
  }
  // The 98-line entry of a 100-line bitmap shows 98 lines; the picture at y 535 ends at the frame.
  EXPECT_EQ(p.subs[2].height, 98);
  EXPECT_EQ(p.subs[3].y + p.subs[3].height, 576);
}

// A film's hundreds of pictures are read and packed on several threads; the stream still
// holds each picture as its own, in show-time order, whatever order they were listed in.
TEST(BmpToXSub, HundredsOfPicturesKeepTheirOwnPixelsAndTheShowOrder) {
  TempProgramFolder dir;
  std::vector<TestSubtitle> subs;
  constexpr int kCount = 300;
  // The slots are not all different. Entry i = 0 takes slot 299 and so does i = 299, because 299 -
  // i leaves remainder 2 for a multiple of 3. Slots with remainder 2 are thus used twice and those
  // with remainder 0 not at all, which gives many pairs with the same show time.
  for (int i = 0; i < kCount; ++i) {
    // Every third listed from the end of the film, so the listing is far from the show order.
    const int slot = i % 3 == 0 ? kCount - 1 - i : i;
    // Places and sizes are even and stay inside the frame: the right edge is at most 198 + 164 =
    // 362 and the bottom at most 456 + 34 = 490. Nothing is padded or cut, so a difference means
    // wrong pixels or a wrong order. The periods 37, 5, 50 and 40 make neighbours differ in shape
    // and place.
    subs.push_back(makeSubtitle(0, i + 1, 20 + i % 37 * 4, 26 + i % 5 * 2, fromMs(slot * 2000), fromMs(slot * 2000 + 1500),
                                100 + i % 50 * 2, 300 + i % 40 * 4, i + 1));
  }
  const Packed p = pack(dir.file("tmp"), bmpToXSubLinker("PAL", kColours, subs), subs);
  ASSERT_EQ(p.run.exitCode, 0) << p.run.err.toStdString();
  ASSERT_EQ(p.subs.size(), subs.size());
  // These pointers refer to elements of subs, so the vector must not grow from here on.
  std::vector<const TestSubtitle*> byShow;
  for (const TestSubtitle& s : subs) byShow.push_back(&s);
  // The stable sort keeps entries with equal show times as they were listed, and so the test asks
  // the same of the tool: the picture listed first, i = 0, has to come before i = 299 although
  // both start at 598 s.
  std::stable_sort(byShow.begin(), byShow.end(),
                   [](const TestSubtitle* a, const TestSubtitle* b) { return toMs(a->show) < toMs(b->show); });
  for (std::size_t i = 0; i < byShow.size(); ++i) {
    TestSubtitle want = *byShow[i];
    SCOPED_TRACE(want.bitmap.toStdString());
    for (auto& v : want.pixels) {
      if (v >= 4) v = 2;
    }
    // A fatal check, since one packet out of place would make the following ones fail as well and
    // bury the first fault.
    ASSERT_EQ(p.subs[i].startMs, toMs(want.show));
    const QString diff = canvasDifference(canvasOf(p.subs[i], 720, 576), expectedCanvas(want, kLinkerPalette, 720, 576));
    ASSERT_TRUE(diff.isEmpty()) << diff.toStdString();
  }
}

// Compares the raw bytes of the container, so a mistake that the tool and readXsubFile had in
// common would still show.
TEST(BmpToXSub, ContainerHeaderIsAsDocumented) {
  TempProgramFolder dir;
  const QString folder = dir.file("tmp");
  std::vector<TestSubtitle> subs{makeSubtitle(0, 1, 40, 26, "00:00:01.000", "00:00:02.000", 100, 100, 1),
                                 makeSubtitle(0, 2, 40, 26, "00:00:02.000", "00:00:03.000", 100, 100, 2)};
  const Packed p = pack(folder, bmpToXSubLinker("NTSC", kColours, subs), subs);
  ASSERT_EQ(p.run.exitCode, 0) << p.run.err.toStdString();
  // The file is opened a second time because p.file holds it already taken apart.
  QFile f(QDir(folder).filePath("aXsub0.xsub"));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray bytes = f.readAll();
  EXPECT_EQ(bytes.left(16), QByteArray::fromHex("4b585342" "0100" "d002" "e001" "0000" "02000000"));
  // Both packets are indexed below, so the count has to be right first.
  ASSERT_EQ(p.file.packets.size(), 2u);
  // Each record: a 4-byte length, then a packet that starts with its 27-byte time header.
  EXPECT_EQ(p.file.packets[0].left(27), QByteArray("[00:00:01.000-00:00:02.000]"));
  EXPECT_EQ(p.file.packets[1].left(27), QByteArray("[00:00:02.000-00:00:03.000]"));
}

// A linker file without entries is a success and leaves a container that counts 0 packets. It
// differs from a file whose entries were all rejected, which ends with exit code 1 in the table of
// bad cases.
TEST(BmpToXSub, HeaderOnlyLinkerFileGivesAnEmptyStream) {
  TempProgramFolder dir;
  const Packed p = pack(dir.file("tmp"), bmpToXSubLinker("PAL", kColours, {}), {});
  ASSERT_EQ(p.run.exitCode, 0) << p.run.err.toStdString();
  EXPECT_TRUE(p.file.wellFormed);
  EXPECT_EQ(p.file.count, 0u);
}

TEST(BmpToXSub, FrameAndPalMode1DecideThePlace) {
  struct Row {
    const char* name;
    const char* frameRate;
    bool palMode1;
    int y, height;
    int wantY, wantHeight, frameHeight;
  };
  // The wanted numbers, worked out: 535 becomes 534 and 576 - 534 leaves 42 rows; 528 - 52 = 476;
  // 528 - 60 = 468; and in NTSC 480 - 450 leaves 30 rows.
  const Row rows[] = {
      {"PAL, odd place below the frame: padded, then cut", "PAL", false, 535, 52, 534, 42, 576},
      {"PAL, PALMODE1, bottom: moved up into the NTSC band", "PAL", true, 535, 52, 476, 52, 576},
      {"PAL, PALMODE1, top: moved down to line 48", "PAL", true, 10, 52, 48, 52, 576},
      {"PAL, PALMODE1, already inside the band: kept", "PAL", true, 300, 52, 300, 52, 576},
      {"PAL, PALMODE1, top inside the band, bottom below it: moved up", "PAL", true, 500, 60, 468, 60, 576},
      {"NTSC: cut at line 480", "NTSC", false, 450, 52, 450, 30, 480},
      {"NTSC, PALMODE1: nothing to move", "NTSC", true, 450, 52, 450, 30, 480},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    TempProgramFolder dir;
    std::vector<TestSubtitle> subs{makeSubtitle(0, 1, 200, r.height, "00:00:01.000", "00:00:02.000", 260, r.y, 9)};
    // The switch is the third argument and is left off entirely in the rows that do not want it.
    const Packed p = pack(dir.file("tmp"), bmpToXSubLinker(r.frameRate, kColours, subs), subs,
                          r.palMode1 ? QStringList{"PALMODE1"} : QStringList{});
    ASSERT_EQ(p.run.exitCode, 0) << p.run.err.toStdString();
    ASSERT_EQ(p.subs.size(), 1u);
    EXPECT_EQ(p.file.frameHeight, r.frameHeight);
    EXPECT_EQ(p.subs[0].y, r.wantY);
    EXPECT_EQ(p.subs[0].height, r.wantHeight);
    TestSubtitle moved = subs[0];
    if (r.palMode1 && r.frameHeight == 576) moved.y = r.wantY;
    const QString diff = canvasDifference(canvasOf(p.subs[0], 720, r.frameHeight),
                                          expectedCanvas(moved, kLinkerPalette, 720, r.frameHeight));
    EXPECT_TRUE(diff.isEmpty()) << diff.toStdString();
  }
}

// Each case names the tool, a step that spoils the folder, the arguments, the exit code and pieces
// of the expected message; some add a check of the result. Exit code 2 stands for a wrong command
// line, including an output that would replace an input. 1 stands for inputs that cannot be used
// and for an output name that is not a regular file. 0 covers entries that are left out while
// others remain.
TEST(BmpToXSub, BadInputIsReportedAndLeavesNoOutput) {
  const QStringList args{"linkerfile0.txt", "aXsub0.xsub"};
  runBadCases({
      {"missing linker file", "bmptoxsub.exe", nullptr, {"linkerfile9.txt", "aXsub0.xsub"}, 1,
       {"linkerfile9.txt: cannot read the linker file", "No such file"}, "aXsub0.xsub", true},
      {"unreadable linker file", "bmptoxsub.exe", [](const CaseFolder& f) { QDir().mkpath(f.file("linkerfileD.txt")); },
       {"linkerfileD.txt", "aXsub0.xsub"}, 1, {"linkerfileD.txt: cannot read the linker file"}, "aXsub0.xsub", true},
      {"missing bitmap", "bmptoxsub.exe", [](const CaseFolder& f) { QFile::remove(f.file("bmp00002.bmp")); }, args, 1,
       {"bmp00002.bmp (linkerfile0.txt:16): cannot read the bitmap"}, "aXsub0.xsub", true},
      {"list line with a field missing", "bmptoxsub.exe",
       [](const CaseFolder& f) { f.replaceLine("linkerfile0.txt", 15, "bmp00001.bmp 00:00:01.000 00:00:02.000 040 026 100"); },
       args, 1, {"linkerfile0.txt:15: expected \"bitmap show hide width height x y\""}, "aXsub0.xsub", true},
      {"palette line cut short", "bmptoxsub.exe", [](const CaseFolder& f) { f.replaceLine("linkerfile0.txt", 11, "2 (0, 0)"); },
       args, 1, {"linkerfile0.txt:11: expected a palette line"}, "aXsub0.xsub", true},
      {"palette entry number too big to be a number", "bmptoxsub.exe",
       [](const CaseFolder& f) { f.replaceLine("linkerfile0.txt", 11, "4294967296 (0, 0, 255)"); }, args, 1,
       {"linkerfile0.txt:11: palette entry 4294967296 does not exist"}, "aXsub0.xsub", true},
      {"colour component too big to be a number", "bmptoxsub.exe",
       [](const CaseFolder& f) { f.replaceLine("linkerfile0.txt", 11, "2 (4294967296, 0, 0)"); }, args, 1,
       {"linkerfile0.txt:11: colour component 4294967296 is above 255"}, "aXsub0.xsub", true},
      {"unknown video standard", "bmptoxsub.exe",
       [](const CaseFolder& f) { f.replaceLine("linkerfile0.txt", 3, "FRAMERATE SECAM"); }, args, 1,
       {"linkerfile0.txt:3: FRAMERATE must be PAL or NTSC"}, "aXsub0.xsub", true},
      {"eight-bit bitmap", "bmptoxsub.exe", [](const CaseFolder& f) { f.write("bmp00001.bmp", makeBmpWithBits(40, 26, 8)); },
       args, 1, {"bmp00001.bmp (linkerfile0.txt:15): not a four-bit BMP (8 bits per pixel)"}, "aXsub0.xsub", true},
      {"not a bitmap at all", "bmptoxsub.exe", [](const CaseFolder& f) { f.write("bmp00001.bmp", "hello"); }, args, 1,
       {"bmp00001.bmp (linkerfile0.txt:15): not a BMP file"}, "aXsub0.xsub", true},
      {"bitmap cut short", "bmptoxsub.exe",
       [](const CaseFolder& f) { f.write("bmp00001.bmp", makeBmp4(40, 26, textLikePixels(40, 26, 1), kBmpColours).left(300)); },
       args, 1, {"bmp00001.bmp (linkerfile0.txt:15): the BMP file is cut short"}, "aXsub0.xsub", true},
      {"time that does not parse", "bmptoxsub.exe",
       [](const CaseFolder& f) { f.replaceLine("linkerfile0.txt", 16, "bmp00002.bmp 00:00:2.000 00:00:03.000 040 026 100 500"); },
       args, 1, {"linkerfile0.txt:16: the show time \"00:00:2.000\" is not a time"}, "aXsub0.xsub", true},
      {"hide before show: that entry is left out, the rest is packed", "bmptoxsub.exe",
       [](const CaseFolder& f) { f.replaceLine("linkerfile0.txt", 15, "bmp00001.bmp 00:00:02.000 00:00:01.000 040 026 100 500"); },
       args, 0,
       {"warning: linkerfile0.txt:15: the hide time 00:00:01.000 is before the show time 00:00:02.000; the entry "
        "\"bmp00001.bmp\" is left out"},
       "aXsub0.xsub", true, {},
       [](const CaseFolder& f) {
         const XsubFile x = readXsubFile(f.file("aXsub0.xsub"));
         // Two entries were listed and the first was reversed, so one packet has to remain.
         ASSERT_EQ(x.packets.size(), 1u);
         // The times are those of the second entry, which shows that the right one was dropped.
         EXPECT_EQ(x.packets[0].left(27), QByteArray("[00:00:02.000-00:00:03.000]"));
       }},
      {"an entry hidden as it is shown is kept", "bmptoxsub.exe",
       [](const CaseFolder& f) { f.replaceLine("linkerfile0.txt", 15, "bmp00001.bmp 00:00:01.000 00:00:01.000 040 026 100 500"); },
       args, 0, {}, "aXsub0.xsub", true, {},
       [](const CaseFolder& f) {
         const XsubFile x = readXsubFile(f.file("aXsub0.xsub"));
         // Equal times are not reversed times: an entry is left out when it hides before its show
         // time, not when both are the same.
         ASSERT_EQ(x.packets.size(), 2u);
         EXPECT_EQ(x.packets[0].left(27), QByteArray("[00:00:01.000-00:00:01.000]"));
       }},
      {"every entry reversed gives no subtitle", "bmptoxsub.exe",
       [](const CaseFolder& f) {
         // Both entries have to be spoilt. One reversed entry is just a warning with exit code 0,
         // while a run that has lost all its pictures fails.
         f.replaceLine("linkerfile0.txt", 15, "bmp00001.bmp 00:00:02.000 00:00:01.000 040 026 100 500");
         f.replaceLine("linkerfile0.txt", 16, "bmp00002.bmp 00:00:03.000 00:00:02.000 040 026 100 500");
       },
       args, 1, {"linkerfile0.txt: all of its 2 pictures were left out"}, "aXsub0.xsub", true},
      {"output is a bitmap the linker file names", "bmptoxsub.exe", nullptr, {"linkerfile0.txt", "bmp00001.bmp"}, 2,
       {"bmp00001.bmp: the output would replace an input of this run"}, "aXsub0.xsub", false, {"bmp00001.bmp"}},
      {"output is a bitmap named below a broken line", "bmptoxsub.exe",
       [](const CaseFolder& f) { f.replaceLine("linkerfile0.txt", 3, "FRAMERATE SECAM"); },
       {"linkerfile0.txt", "bmp00002.bmp"}, 2, {"bmp00002.bmp: the output would replace an input of this run"},
       "aXsub0.xsub", false, {"bmp00002.bmp"}},
      {"output is another name of a bitmap", "bmptoxsub.exe",
       [](const CaseFolder& f) { ASSERT_EQ(::link(QFile::encodeName(f.file("bmp00001.bmp")), QFile::encodeName(f.file("other.xsub"))), 0); },
       {"linkerfile0.txt", "other.xsub"}, 2, {"other.xsub: the output would replace an input of this run"}, "aXsub0.xsub",
       false, {"bmp00001.bmp", "other.xsub"}},
      {"linker file that is a FIFO", "bmptoxsub.exe", [](const CaseFolder& f) { makeFifo(f.file("linkerfileF.txt")); },
       {"linkerfileF.txt", "aXsub0.xsub"}, 1, {"linkerfileF.txt: cannot read the linker file: it is a FIFO"}, "aXsub0.xsub",
       true, {"linkerfileF.txt"}},
      {"bitmap that is a FIFO", "bmptoxsub.exe",
       [](const CaseFolder& f) {
         // The regular bitmap has to go first, since a FIFO cannot be made under a name in use.
         // Opening a FIFO for reading normally waits for a writer, so a tool that did not look at
         // the file type would hang here.
         QFile::remove(f.file("bmp00002.bmp"));
         makeFifo(f.file("bmp00002.bmp"));
       },
       args, 1, {"bmp00002.bmp (linkerfile0.txt:16): cannot read the bitmap: it is a FIFO"}, "aXsub0.xsub", true},
      {"bitmap that is an endless device", "bmptoxsub.exe",
       [](const CaseFolder& f) {
         // QFile::link does not replace an existing file, so the name is freed first. The device
         // never reports an end, so reading it to the end would not finish.
         QFile::remove(f.file("bmp00001.bmp"));
         ASSERT_TRUE(QFile::link("/dev/zero", f.file("bmp00001.bmp")));
       },
       args, 1, {"bmp00001.bmp (linkerfile0.txt:15): cannot read the bitmap: it is a device"}, "aXsub0.xsub", true},
      {"linker file far too big", "bmptoxsub.exe", [](const CaseFolder& f) { makeSparseFile(f.file("linkerfileB.txt"), 65LL << 20); },
       {"linkerfileB.txt", "aXsub0.xsub"}, 1, {"linkerfileB.txt: cannot read the linker file: it is larger than 64 MB"},
       "aXsub0.xsub", true},
      {"output name that is a FIFO", "bmptoxsub.exe", [](const CaseFolder& f) { makeFifo(f.file("out.fifo")); },
       {"linkerfile0.txt", "out.fifo"}, 1, {"out.fifo: the output name is not a regular file"}, "aXsub0.xsub", false,
       {"out.fifo"}},
      {"output name that is a link to a device", "bmptoxsub.exe",
       [](const CaseFolder& f) { ASSERT_TRUE(QFile::link("/dev/null", f.file("null.xsub"))); }, {"linkerfile0.txt", "null.xsub"},
       1, {"null.xsub: the output name is not a regular file"}, "aXsub0.xsub", false, {"null.xsub"}},
      {"empty output name", "bmptoxsub.exe", nullptr, {"linkerfile0.txt", ""}, 2, {"argument 2: the file name is empty"},
       "aXsub0.xsub", false},
      {"a long bad line with control bytes is quoted short and visible", "bmptoxsub.exe",
       [](const CaseFolder& f) { f.replaceLine("linkerfile0.txt", 15, "\x1b[2J" + QString(100000, 'x')); }, args, 1,
       {"linkerfile0.txt:15: expected \"bitmap show hide width height x y\", found \"\\x1b[2Jxxx", "xxx...\""},
       "aXsub0.xsub", true},
      {"NUL in a bitmap name", "bmptoxsub.exe",
       [](const CaseFolder& f) {
         // The name is put together from pieces because a QString made from a plain literal would
         // end at an embedded NUL.
         f.replaceLine("linkerfile0.txt", 15, QString("bmp00001.bmp") + QChar(0) + "x 00:00:01.000 00:00:02.000 040 026 100 500");
       },
       args, 1, {"linkerfile0.txt:15: the line holds a NUL character"}, "aXsub0.xsub", true},
      {"bitmap outside the linker file's folder", "bmptoxsub.exe",
       [](const CaseFolder& f) {
         // The bitmap exists and is well formed, so the refusal can come just from its place and
         // not from a file that is missing or broken.
         writeFile(f.file("../outside/secret.bmp"), makeBmp4(40, 26, textLikePixels(40, 26, 1), kBmpColours));
         f.replaceLine("linkerfile0.txt", 15, "../outside/secret.bmp 00:00:01.000 00:00:02.000 040 026 100 500");
       },
       args, 1, {"linkerfile0.txt:15: the bitmap name \"../outside/secret.bmp\" is not a file of the linker file's folder"},
       "aXsub0.xsub", true},
      {"unknown switch", "bmptoxsub.exe", nullptr, {"linkerfile0.txt", "aXsub0.xsub", "PALMODE3"}, 2,
       {"argument 3: unknown switch \"PALMODE3\""}, "aXsub0.xsub", false},
      {"output would overwrite the linker file", "bmptoxsub.exe", nullptr, {"linkerfile0.txt", "linkerfile0.txt"}, 2,
       {"argument 2: the output would replace the linker file"}, "aXsub0.xsub", false},
      {"too few arguments", "bmptoxsub.exe", nullptr, {"linkerfile0.txt"}, 2, {"usage: bmptoxsub.exe"}, "aXsub0.xsub", false},
  });
}

}  // namespace
}  // namespace kestrava::test
