#include <gtest/gtest.h>

#include <limits>

#include "TestSupport.h"
#include "authoring/LinkerFile.h"
#include "authoring/Placement.h"

using namespace kestrava;

namespace {
constexpr OleColor kWhite = 0xFFFFFF, kBlack = 0, kGrey = 0x464646;
}

TEST(LinkerFile, BmpToXSubHeaderByteForByte) {
  EXPECT_EQ(linkerHeader(LinkerLayout::BmpToXSub, kWhite, kBlack, kGrey, "PAL"),
            QByteArray("[HEADER]\r\nTITLE\r\nFRAMERATE PAL\r\nDROPFRAME NO\r\nCONTRAST    (0 15 15 15)\r\n"
                       "COLOR       (0 2 1 3)\r\n\r\n[PALETTE]\r\n0 (0, 0, 255)\r\n1 (255, 255, 255)\r\n"
                       "2 (0, 0, 0)\r\n3 (70, 70, 70)\r\n\r\n[LIST]\r\n"));
  EXPECT_EQ(linkerHeader(LinkerLayout::BmpToXSub, kWhite, kBlack, kGrey, "PAL").count("\r\n"), 14);
}

TEST(LinkerFile, DivXMuxOnlyHeaderByteForByte) {
  // Red is the lowest byte: 0x0000FF is red.
  EXPECT_EQ(linkerHeader(LinkerLayout::DivXMuxOnly, 0x0000FF, 0x00FF00, kGrey, "NTSC"),
            QByteArray("0 = (0, 0, 0)\r\n1 = (255, 0, 0)\r\n2 = (0, 255, 0)\r\n3 = (70, 70, 70)\r\n\r\n"
                       "SUBPALETTE (0 1 2 3)\r\n"));
}

TEST(LinkerFile, EntriesInBothLayouts) {
  LinkerEntry e{"bmp00001.bmp", "00:00:01,000", "00:00:03,500", 708, 52, 6, 495};
  EXPECT_EQ(linkerLine(LinkerLayout::BmpToXSub, e), "bmp00001.bmp 00:00:01.000 00:00:03.500 708 052 006 495\r\n");
  EXPECT_EQ(linkerLine(LinkerLayout::DivXMuxOnly, e), "00:00:01.000 00:00:03.500 bmp00001.bmp (006 495 713 546)\r\n");
  LinkerEntry tall{"bmp10012.bmp", "00:01:02.345", "00:01:04,000", 1024, writtenHeight(100), 0, 0};
  EXPECT_EQ(linkerLine(LinkerLayout::BmpToXSub, tall), "bmp10012.bmp 00:01:02.345 00:01:04.000 1024 098 000 000\r\n");
  EXPECT_EQ(linkerLine(LinkerLayout::DivXMuxOnly, tall), "00:01:02.345 00:01:04.000 bmp10012.bmp (000 000 1023 097)\r\n");
}

TEST(LinkerFile, NamesAndFrameRate) {
  EXPECT_EQ(bitmapFileName(0, 1), "bmp00001.bmp");
  EXPECT_EQ(bitmapFileName(1, 12), "bmp10012.bmp");
  EXPECT_EQ(bitmapFileName(7, 12345), "bmp712345.bmp");
  EXPECT_EQ(linkerFileName(3), "linkerfile3.txt");
  EXPECT_EQ(frameRateWord(570, "NTSC"), "PAL");
  EXPECT_EQ(frameRateWord(0, "NTSC"), "NTSC");
  EXPECT_EQ(frameRateWord(0, "PAL"), "PAL");
}

TEST(Placement, OverrideTags) {
  struct Case {
    const char* tag;
    bool fit;
    int align, position;
    double size;  // 0: the tab's own
  };
  // The tab: centred (1), position 40.
  const Case cases[] = {
      {"", true, 1, 40, 0},      {"|c", true, 1, 40, 0},   {"|55l", true, 0, 55, 0},  {"|5", true, 1, 40, 0},
      {"18|40", false, 1, 40, 0}, {"18", true, 1, 40, 18},  {"18|", true, 1, 0, 18},   {"17,5|30r", true, 2, 30, 17.5},
      {"0|12", true, 1, 12, 0},  {"|12.5", true, 1, 12, 0}, {"|13.5", true, 1, 14, 0}, {"|x", true, 1, 40, 0},
      {"|C", true, 1, 40, 0},
  };
  for (const Case& c : cases) {
    const TagPlacement p = readOverrideTag(c.tag, 1, 40, c.fit);
    EXPECT_EQ(p.align, c.align) << c.tag;
    EXPECT_EQ(p.position, c.position) << c.tag;
    EXPECT_EQ(p.fontSize.value_or(0), c.size) << c.tag;
  }
}

TEST(Placement, WidthsRectanglesAndPlaces) {
  // Bevel -3, outline 2, W 100: surface 111, bitmap 112 (made even by the renderer), rect 3..107.
  EXPECT_EQ(surfaceWidthFor(-3, 100, 2, 720), 111);
  const gdi::Rect r = drawRectFor(-3, 2, 100, 52);
  EXPECT_EQ(r.left, 3);
  EXPECT_EQ(r.right, 107);
  EXPECT_EQ(r.top, 0);
  EXPECT_EQ(r.bottom, 47);
  EXPECT_EQ(drawRectFor(4, 1, 100, 52).left, 6);
  // Bevel 0, outline 1, W 701: 707 (708 made even); x = offset + 6.
  EXPECT_EQ(surfaceWidthFor(0, 701, 1, 720), 707);
  EXPECT_EQ(placeX(0, 720, 708), 6);
  EXPECT_EQ(placeX(4, 720, 708), 10);
  EXPECT_EQ(placeX(40, 720, 708), 12);  // kept on the canvas
  // Wider than the canvas: the canvas width, x = 0 whatever the offset.
  EXPECT_EQ(surfaceWidthFor(0, 900, 1, 720), 720);
  EXPECT_EQ(placeX(-30, 720, 720), 0);
  EXPECT_EQ(placeX(30, 720, 720), 0);
  // Offset -40 with a small bitmap.
  EXPECT_EQ(placeX(-40, 720, 100), 270);
  EXPECT_EQ(placeX(-400, 720, 100), 0);
  // Position 0, one line of 26 on 576 lines: 535; never limited at the bottom, never above 0.
  EXPECT_EQ(placeY(576, 1, 26, 0), 535);
  EXPECT_EQ(placeY(576, 1, 26, -100), 635);
  EXPECT_EQ(placeY(576, 3, 26, 600), 0);
  // At the ends of the 32-bit range a script may give: far below the frame stays below it,
  // far above stays at the top.
  EXPECT_EQ(placeY(576, 1, 26, std::numeric_limits<std::int32_t>::min()), kFarBelowAnyFrame);
  EXPECT_EQ(placeY(576, 1, 26, std::numeric_limits<std::int32_t>::max()), 0);
  EXPECT_EQ(writtenHeight(100), 98);
  EXPECT_EQ(writtenHeight(102), 102);
  EXPECT_EQ(textLineCount("a\r\nb\r\nc"), 3);
  EXPECT_EQ(textLineCount(""), 1);
}

TEST(Placement, VerticalBase) {
  struct Case {
    bool fit, divxMuxOnly;
    int force, lines, want;
  };
  const Case cases[] = {{true, true, 570, 576, 570}, {false, true, 570, 576, 576}, {true, false, 570, 576, 576},
                        {true, true, 0, 480, 480}};
  for (const Case& c : cases) EXPECT_EQ(verticalBase(c.fit, c.divxMuxOnly, c.force, c.lines), c.want);
}
