#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "TestSupport.h"
#include "common/cDIB.h"
#include "platform/UiService.h"

using namespace kestrava;

namespace {

std::uint32_t le32(const QByteArray& b, int at) {
  return static_cast<std::uint8_t>(b[at]) | (static_cast<std::uint8_t>(b[at + 1]) << 8) |
         (static_cast<std::uint8_t>(b[at + 2]) << 16) |
         (static_cast<std::uint32_t>(static_cast<std::uint8_t>(b[at + 3])) << 24);
}

std::uint16_t le16(const QByteArray& b, int at) {
  return static_cast<std::uint16_t>(static_cast<std::uint8_t>(b[at]) |
                                    (static_cast<std::uint8_t>(b[at + 1]) << 8));
}

// The colour a pixel shows (through the colour table on palette bitmaps).
QRgb shown(const cDIB& dib, int x, int y) { return dib.image().pixel(x, y); }

class cDIBFiles : public ::testing::Test {
 protected:
  QString path(const QString& name) const { return dir.filePath(name); }
  QStringList entries() const { return QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries); }
  QTemporaryDir dir;
};

}  // namespace

TEST(cDIB, StrideAndSizeFollowWidthAndBitCount) {
  const struct {
    int width, height, bpp;
    int stride, size, colours;
  } cases[] = {
      {640, 480, 4, 320, 153600, 16}, {641, 1, 4, 324, 324, 16}, {1, 1, 4, 4, 4, 16},
      {33, 2, 1, 8, 16, 2},           {3, 2, 8, 4, 8, 256},       {3, 1, 24, 12, 12, 0},
      {5, 2, 32, 20, 40, 0},          {3, 3, 16, 8, 24, 0},       {720, 576, 24, 2160, 1244160, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << "x" << c.bpp);
    cDIB dib;
    ASSERT_TRUE(dib.Create(c.width, c.height, c.bpp));
    EXPECT_EQ(dib.BytesPerScanLine(), c.stride);
    EXPECT_EQ(dib.Size(), c.size);
    EXPECT_EQ(dib.Width(), c.width);
    EXPECT_EQ(dib.Height(), c.height);
    EXPECT_EQ(dib.BPP(), c.bpp);
    EXPECT_NE(dib.lpBits(), nullptr);
    EXPECT_NE(dib.hdc(), nullptr);
    EXPECT_EQ(dib.header().biSize, 40u);
    EXPECT_EQ(dib.header().biPlanes, 1);
    EXPECT_EQ(dib.header().biCompression, 0u);
    // All colour entries exist and are black; all pixels are index 0.
    std::vector<RgbQuad> table(static_cast<std::size_t>(c.colours) + 1, RgbQuad{9, 9, 9, 9});
    dib.GetPalette(table);
    for (int i = 0; i < c.colours; ++i) EXPECT_EQ(table[i], (RgbQuad{0, 0, 0, 0}));
    EXPECT_EQ(table[c.colours], (RgbQuad{9, 9, 9, 9}));
    const std::uint8_t* bits = dib.lpBits();
    EXPECT_TRUE(std::all_of(bits, bits + dib.Size(), [](std::uint8_t b) { return b == 0; }));
  }
}

TEST(cDIB, CreateRefusesWhatNoBitmapCanBe) {
  const struct {
    int width, height, bpp;
  } cases[] = {{0, 10, 4}, {10, 0, 4}, {-5, 10, 24}, {10, 10, 2}, {10, 10, 0}, {10, 10, 7}, {70000, 70000, 32},
               // Rows longer than 32 bits can count, though the whole would "fit" once cut.
               {1073741825, 1, 32}, {536870912, 1, 32}, {2147483647, 2147483647, 32}, {8, 1 << 29, 32}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << "x" << c.bpp);
    cDIB dib;
    ASSERT_TRUE(dib.Create(4, 4, 4));
    EXPECT_FALSE(dib.Create(c.width, c.height, c.bpp));
    EXPECT_EQ(dib.hdc(), nullptr);
    EXPECT_EQ(dib.lpBits(), nullptr);
    EXPECT_EQ(dib.Width(), 0);
    EXPECT_EQ(dib.Size(), 0);
  }
}

TEST(cDIB, DestroyReleasesEverythingAndMayRunTwice) {
  cDIB dib;
  ASSERT_TRUE(dib.Create(8, 8, 4));
  dib.SetFont(FontDescription{});
  dib.Destroy();
  EXPECT_EQ(dib.hdc(), nullptr);
  EXPECT_EQ(dib.hDib(), 0u);
  EXPECT_EQ(dib.BPP(), 0);
  dib.Destroy();
  EXPECT_EQ(dib.hdc(), nullptr);
  // Without a bitmap, drawing and copying do nothing and copies give 0.
  dib.Cls(0xFF);
  dib.DrawLine(0, 0, 5, 5, 1, 0xFF);
  dib.SetColorInPalette16(0xFF, 3);
  EXPECT_EQ(dib.Paint(nullptr), 0);
  cDIB other;
  ASSERT_TRUE(other.Create(4, 4, 24));
  EXPECT_EQ(dib.Paint(other.hdc()), 0);
  EXPECT_TRUE(dib.image().isNull());
}

TEST_F(cDIBFiles, FourBitSaveMatchesTheBmpLayoutByteForByte) {
  cDIB dib;
  ASSERT_TRUE(dib.Create(5, 2, 4));
  std::vector<RgbQuad> palette(16);
  for (int i = 0; i < 16; ++i) {
    palette[i] = RgbQuad{static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(i + 16),
                         static_cast<std::uint8_t>(i + 32), 0};
  }
  dib.SetPalette(palette);
  // Top-left pixel index 1, second pixel of the bottom row index 2, the last column index 15.
  dib.DrawLine(0, 0, 1, 0, 1, rgbColor(33, 17, 1));   // entry 1 (red 33, green 17, blue 1)
  dib.DrawLine(1, 1, 2, 1, 1, rgbColor(34, 18, 2));   // entry 2
  dib.DrawLine(4, 0, 4, 2, 1, rgbColor(47, 31, 15));  // entry 15, both rows
  ASSERT_TRUE(dib.Save(path("four.bmp")));

  QByteArray expected;
  auto add16 = [&](std::uint16_t v) { expected.append(char(v & 0xFF)).append(char(v >> 8)); };
  auto add32 = [&](std::uint32_t v) { for (int i = 0; i < 4; ++i) expected.append(char((v >> (8 * i)) & 0xFF)); };
  expected.append("BM");
  add32(118 + 8);  // bfSize: headers, 16 colours, 2 rows of 4 bytes
  add16(0);
  add16(0);
  add32(118);  // bfOffBits
  add32(40);   // biSize
  add32(5);    // biWidth
  add32(2);    // biHeight, positive: bottom-up
  add16(1);    // biPlanes
  add16(4);    // biBitCount
  add32(0);    // biCompression
  add32(8);    // biSizeImage
  add32(0);
  add32(0);
  add32(0);
  add32(0);
  for (int i = 0; i < 16; ++i) {  // blue, green, red, 0
    expected.append(char(i)).append(char(i + 16)).append(char(i + 32)).append(char(0));
  }
  // Bottom row first; two pixels a byte, the left one in the high nibble; padding as held.
  expected.append(QByteArray::fromHex("0200f000"));  // row y = 1: 0,2 | 0,0 | 15,pad
  expected.append(QByteArray::fromHex("1000f000"));  // row y = 0: 1,0 | 0,0 | 15,pad
  EXPECT_EQ(test::readBytes(path("four.bmp")).toHex(' '), expected.toHex(' '));
}

TEST_F(cDIBFiles, FreshFourBitBitmapSavesBlackTableAndZeroPixels) {
  cDIB dib;
  ASSERT_TRUE(dib.Create(640, 480, 4));
  ASSERT_TRUE(dib.Save(path("fresh.bmp")));
  const QByteArray file = test::readBytes(path("fresh.bmp"));
  ASSERT_EQ(file.size(), 118 + 153600);
  EXPECT_EQ(le32(file, 2), 118u + 153600u);
  EXPECT_EQ(le32(file, 10), 118u);
  EXPECT_EQ(le32(file, 34), 153600u);
  EXPECT_EQ(file.mid(54).count('\0'), file.size() - 54);
}

TEST_F(cDIBFiles, TwentyFourBitSaveHasNoColourTable) {
  cDIB dib;
  ASSERT_TRUE(dib.Create(3, 2, 24));
  dib.Cls(rgbColor(1, 2, 3));
  ASSERT_TRUE(dib.Save(path("rgb.bmp")));
  const QByteArray file = test::readBytes(path("rgb.bmp"));
  ASSERT_EQ(file.size(), 54 + 24);
  EXPECT_EQ(le32(file, 2), 54u + 24u);
  EXPECT_EQ(le32(file, 10), 54u);
  EXPECT_EQ(le16(file, 28), 24);
  EXPECT_EQ(le32(file, 34), 24u);
  // Blue, green, red per pixel; three pad bytes end each 9-byte row.
  EXPECT_EQ(file.mid(54, 12).toHex(), QByteArray("030201030201030201000000"));
}

TEST_F(cDIBFiles, SaveWithoutBitmapCreatesNoFile) {
  cDIB dib;
  EXPECT_FALSE(dib.Save(path("none.bmp")));
  EXPECT_TRUE(entries().isEmpty());
}

TEST_F(cDIBFiles, SaveReplacesAnExistingFile) {
  QFile old(path("line.bmp"));
  ASSERT_TRUE(old.open(QIODevice::WriteOnly));
  old.write(QByteArray(5000, 'x'));
  old.close();
  cDIB dib;
  ASSERT_TRUE(dib.Create(2, 2, 4));
  ASSERT_TRUE(dib.Save(path("line.bmp")));
  EXPECT_EQ(QFileInfo(path("line.bmp")).size(), 118 + 8);
}

// A save that cannot finish must not leave a partial bitmap (nor a stray temporary file) for
// the external tools to pick up, and must say so.
TEST_F(cDIBFiles, FailedSaveLeavesNoFileAndReturnsFalse) {
  cDIB dib;
  ASSERT_TRUE(dib.Create(16, 16, 4));
  EXPECT_FALSE(dib.Save(path("missing/folder/x.bmp")));
  EXPECT_TRUE(entries().isEmpty());

  // The target name is taken by a folder: the finished file cannot be moved into place.
  ASSERT_TRUE(QDir(dir.path()).mkpath("taken.bmp/inner"));
  EXPECT_FALSE(dib.Save(path("taken.bmp")));
  EXPECT_EQ(entries(), QStringList{"taken.bmp"});
  EXPECT_TRUE(QFileInfo(path("taken.bmp")).isDir());
}

TEST_F(cDIBFiles, BitmapFileLoadsBackWithItsBitCountAndTable) {
  cDIB dib;
  ASSERT_TRUE(dib.Create(7, 3, 4));
  dib.SetColorInPalette16(rgbColor(200, 100, 50), 5);
  dib.DrawLine(0, 2, 7, 2, 1, rgbColor(200, 100, 50));
  ASSERT_TRUE(dib.Save(path("a.bmp")));

  cDIB loaded;
  EXPECT_EQ(loaded.CreateFromBitmapFile(path("a.bmp")), 4);
  EXPECT_EQ(loaded.Width(), 7);
  EXPECT_EQ(loaded.Height(), 3);
  ASSERT_TRUE(loaded.Save(path("b.bmp")));
  EXPECT_EQ(test::readBytes(path("a.bmp")), test::readBytes(path("b.bmp")));

  // A file whose pixel rows end before the rows its header promises is not copied as the
  // four-bit bitmap it claims to be (that would read past its data); what Qt's reader makes
  // of it is a picture of another bit count.
  const QByteArray whole = test::readBytes(path("a.bmp"));
  for (int missing : {1, 4, int(whole.size()) - int(le32(whole, 10))}) {
    SCOPED_TRACE(missing);
    QFile cut(path("cut.bmp"));
    ASSERT_TRUE(cut.open(QIODevice::WriteOnly));
    cut.write(whole.left(whole.size() - missing));
    cut.close();
    cDIB shortened;
    EXPECT_NE(shortened.CreateFromBitmapFile(path("cut.bmp")), 4);
  }

  // A missing or empty file leaves the object as it was.
  QFile(path("empty.bmp")).open(QIODevice::WriteOnly);
  EXPECT_EQ(loaded.CreateFromBitmapFile(path("nothing.bmp")), 0);
  EXPECT_EQ(loaded.CreateFromBitmapFile(path("empty.bmp")), 0);
  EXPECT_EQ(loaded.Width(), 7);
  // Something that is no picture at all leaves no bitmap.
  QFile junk(path("junk.bmp"));
  ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
  junk.write("BM not really");
  junk.close();
  EXPECT_EQ(loaded.CreateFromBitmapFile(path("junk.bmp")), 0);
  EXPECT_EQ(loaded.hdc(), nullptr);
}

// A header whose width makes a row longer than 32 bits can count: the packed form (the header
// and 4 bytes) and the BMP file (file header, header and 4 bytes) must be refused, not taken
// as a bitmap of 4 bytes that drawing and stretching then read past.
TEST_F(cDIBFiles, HeadersWhoseRowsOverflowAreRefused) {
  const auto header = [](std::int32_t w, std::int32_t h, std::uint16_t bpp) {
    QByteArray b;
    auto add32 = [&](std::uint32_t v) { for (int i = 0; i < 4; ++i) b.append(char((v >> (8 * i)) & 0xFF)); };
    add32(40); add32(static_cast<std::uint32_t>(w)); add32(static_cast<std::uint32_t>(h));
    b.append(char(1)).append(char(0)).append(char(bpp)).append(char(0));
    for (int i = 0; i < 6; ++i) add32(0);
    b.append(4, char(0x55));
    return b;
  };
  const struct {
    std::int32_t width, height;
    std::uint16_t bpp;
  } cases[] = {{1073741825, 1, 32}, {1431655766, 1, 24}, {2147483647, 1, 16}, {1073741825, -1, 32},
               {1, 1073741825, 32}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << "x" << c.bpp);
    const QByteArray packed = header(c.width, c.height, c.bpp);
    ASSERT_EQ(packed.size(), 44);
    cDIB dib;
    ASSERT_TRUE(dib.Create(3, 3, 4));
    EXPECT_FALSE(dib.CreateFromPackedDIBPointer(packed.constData(), static_cast<std::size_t>(packed.size())));
    EXPECT_EQ(dib.BPP(), 4);

    // File header: "BM", the file's size, two reserved words, the pixels' offset.
    QByteArray file("BM");
    for (std::uint32_t v : {58u, 0u, 54u}) {
      for (int i = 0; i < 4; ++i) file.append(char((v >> (8 * i)) & 0xFF));
    }
    file += packed;
    ASSERT_EQ(file.size(), 58);
    QFile out(path("wide.bmp"));
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(file);
    out.close();
    EXPECT_EQ(dib.CreateFromBitmapFile(path("wide.bmp")), 0);
    EXPECT_EQ(dib.lpBits(), nullptr);
  }
}

TEST(cDIB, GetBestFitInfoCentresAndScalesToFit) {
  const struct {
    int sw, sh, dw, dh;
    bool force;
    int left, top, width, height;
  } cases[] = {
      {100, 50, 200, 200, false, 50, 75, 100, 50},   // fits: kept as it is
      {400, 100, 200, 200, false, 0, 75, 200, 50},   // too wide: width fills
      {100, 400, 200, 200, false, 75, 0, 50, 200},   // too high: height fills
      {100, 50, 200, 200, true, 0, 50, 200, 100},    // forced: scaled up
      {4, 5, 2, 10, false, 0, 4, 2, 2},              // 2.5 rounds to the even 2
      {4, 7, 2, 10, false, 0, 3, 2, 4},              // 3.5 rounds to the even 4
      {200, 200, 200, 200, false, 0, 0, 200, 200},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.sw << "x" << c.sh << " in " << c.dw << "x" << c.dh);
    std::int32_t left = -1, top = -1, width = -1, height = -1;
    cDIB::GetBestFitInfo(c.sw, c.sh, c.dw, c.dh, left, top, width, height, c.force);
    EXPECT_EQ(left, c.left);
    EXPECT_EQ(top, c.top);
    EXPECT_EQ(width, c.width);
    EXPECT_EQ(height, c.height);
  }
}

TEST(cDIB, SetColorInPalette16ChangesOneEntryAndRecoloursItsPixels) {
  cDIB dib;
  ASSERT_TRUE(dib.Create(4, 1, 4));
  std::vector<RgbQuad> palette(16);
  for (int i = 0; i < 16; ++i) palette[i] = RgbQuad{static_cast<std::uint8_t>(i), 0, 0, static_cast<std::uint8_t>(i)};
  dib.SetPalette(palette);
  dib.DrawLine(1, 0, 2, 0, 1, rgbColor(0, 0, 3));  // pixel 1 gets entry 3
  dib.SetColorInPalette16(rgbColor(10, 20, 30), 3);
  std::vector<RgbQuad> after(16);
  dib.GetPalette(after);
  for (int i = 0; i < 16; ++i) {
    SCOPED_TRACE(i);
    // Entry 3 takes red, green and blue and keeps its fourth byte.
    EXPECT_EQ(after[i], i == 3 ? (RgbQuad{30, 20, 10, 3}) : palette[i]);
  }
  EXPECT_EQ(shown(dib, 1, 0), qRgb(10, 20, 30));
  EXPECT_EQ(shown(dib, 0, 0), qRgb(0, 0, 0));
  dib.SetColorInPalette16(rgbColor(1, 1, 1), 16);  // outside the table: nothing changes
  dib.GetPalette(after);
  EXPECT_EQ(after[15], palette[15]);
}

TEST(cDIB, ClsFillsWithTheNearestEntry) {
  cDIB dib;
  ASSERT_TRUE(dib.Create(3, 3, 4));
  std::vector<RgbQuad> palette(16);
  palette[0] = {255, 0, 0, 0};    // blue
  palette[1] = {255, 255, 255, 0};
  palette[2] = {0, 0, 200, 0};    // a red
  dib.SetPalette(palette);
  dib.Cls(rgbColor(250, 10, 10));
  EXPECT_EQ(dib.lpBits()[0], 0x22);
  dib.Cls(rgbColor(0, 0, 255));
  EXPECT_EQ(dib.lpBits()[0], 0x00);
}

TEST(cDIB, StretchCopiesNearestPixelsAndRestoresTheStretchMode) {
  cDIB source;
  ASSERT_TRUE(source.Create(2, 2, 24));
  source.DrawLine(0, 0, 1, 0, 1, rgbColor(255, 0, 0));
  source.DrawLine(1, 0, 2, 0, 1, rgbColor(0, 255, 0));
  source.DrawLine(0, 1, 1, 1, 1, rgbColor(0, 0, 255));
  source.DrawLine(1, 1, 2, 1, 1, rgbColor(255, 255, 255));
  cDIB dest;
  ASSERT_TRUE(dest.Create(6, 6, 32));
  dest.hdc()->SetStretchBltMode(gdi::HALFTONE);

  // Source size 0 means the whole bitmap; 2x2 blown up to 4x4 at (1, 1).
  EXPECT_NE(source.Stretch(dest.hdc(), 1, 1, 4, 4, 0, 0, 0, 0, gdi::SRCCOPY, gdi::COLORONCOLOR), 0);
  EXPECT_EQ(dest.hdc()->GetStretchBltMode(), gdi::HALFTONE);
  const QImage out = dest.image();
  const struct { int x, y; QRgb colour; } pixels[] = {
      {0, 0, qRgb(0, 0, 0)},     {1, 1, qRgb(255, 0, 0)},     {2, 2, qRgb(255, 0, 0)},
      {3, 1, qRgb(0, 255, 0)},   {4, 2, qRgb(0, 255, 0)},     {1, 3, qRgb(0, 0, 255)},
      {4, 4, qRgb(255, 255, 255)}, {5, 5, qRgb(0, 0, 0)},
  };
  for (const auto& p : pixels) {
    SCOPED_TRACE(testing::Message() << p.x << "," << p.y);
    EXPECT_EQ(out.pixel(p.x, p.y), p.colour);
  }

  // Paint: own size; a palette bitmap shows its colours on a 24-bit one.
  cDIB palette;
  ASSERT_TRUE(palette.Create(2, 1, 4));
  palette.SetColorInPalette16(rgbColor(9, 8, 7), 0);
  palette.SetColorInPalette16(rgbColor(1, 2, 3), 1);
  palette.DrawLine(1, 0, 2, 0, 1, rgbColor(1, 2, 3));
  EXPECT_NE(palette.Paint(dest.hdc(), 4, 5), 0);
  EXPECT_EQ(dest.image().pixel(4, 5), qRgb(9, 8, 7));
  EXPECT_EQ(dest.image().pixel(5, 5), qRgb(1, 2, 3));
  EXPECT_EQ(palette.Paint(dest.hdc(), 0, 0, 0x00EE0086 /* SRCPAINT */), 0);
}

TEST(cDIB, CreateFromPackedDibTakesOnlyDirectColourAndWholeData) {
  cDIB dib;
  ASSERT_TRUE(dib.Create(3, 3, 4));
  const auto packed = [](std::int32_t w, std::int32_t h, std::uint16_t bpp, std::size_t pixelBytes) {
    QByteArray b;
    auto add32 = [&](std::uint32_t v) { for (int i = 0; i < 4; ++i) b.append(char((v >> (8 * i)) & 0xFF)); };
    add32(40); add32(static_cast<std::uint32_t>(w)); add32(static_cast<std::uint32_t>(h));
    b.append(char(1)).append(char(0)).append(char(bpp)).append(char(0));
    for (int i = 0; i < 6; ++i) add32(0);  // biSizeImage 0: not used
    for (std::size_t i = 0; i < pixelBytes; ++i) b.append(char(i + 1));
    return b;
  };
  const QByteArray eight = packed(4, 1, 8, 4);
  EXPECT_FALSE(dib.CreateFromPackedDIBPointer(eight.constData(), eight.size()));
  EXPECT_EQ(dib.BPP(), 4);  // the previous bitmap stays
  // Fewer bytes than the rows need: refused, nothing read past the data.
  const QByteArray shortFrame = packed(2, 2, 24, 10);
  EXPECT_FALSE(dib.CreateFromPackedDIBPointer(shortFrame.constData(), shortFrame.size()));
  EXPECT_EQ(dib.BPP(), 4);
  // A bit count above 16 that no bitmap has is refused before the old bitmap goes.
  for (std::uint16_t bpp : {17, 22, 40, 96}) {
    const QByteArray odd = packed(2, 2, bpp, 64);
    EXPECT_FALSE(dib.CreateFromPackedDIBPointer(odd.constData(), odd.size())) << bpp;
    EXPECT_EQ(dib.BPP(), 4) << bpp;
  }

  const QByteArray frame = packed(2, 2, 24, 16);
  ASSERT_TRUE(dib.CreateFromPackedDIBPointer(frame.constData(), frame.size()));
  EXPECT_EQ(dib.BPP(), 24);
  EXPECT_EQ(dib.Size(), 16);
  EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(dib.lpBits()), 16), frame.mid(40));
}

TEST(cDIB, LineRectangleAndEllipseStayInTheirBoxes) {
  cDIB dib;
  ASSERT_TRUE(dib.Create(12, 12, 4));
  dib.SetColorInPalette16(rgbColor(255, 255, 255), 1);
  const auto indexAt = [&](int x, int y) { return dib.hdc()->surface().pixel(x, y); };

  dib.DrawLine(2, 3, 8, 3, 1, rgbColor(255, 255, 255));
  EXPECT_EQ(indexAt(2, 3), 1u);
  EXPECT_EQ(indexAt(7, 3), 1u);
  EXPECT_EQ(indexAt(8, 3), 0u);  // the end point is left out

  dib.Cls(0);
  dib.DrawRect(1, 1, 6, 5, 1, rgbColor(255, 255, 255));
  for (int y = 0; y < 12; ++y) {
    for (int x = 0; x < 12; ++x) {
      const bool edge = ((x == 1 || x == 5) && y >= 1 && y <= 4) || ((y == 1 || y == 4) && x >= 1 && x <= 5);
      SCOPED_TRACE(testing::Message() << x << "," << y);
      EXPECT_EQ(indexAt(x, y), edge ? 1u : 0u);
    }
  }

  dib.Cls(0);
  dib.DrawEllipse(2, 2, 10, 10, 1, rgbColor(255, 255, 255));
  EXPECT_EQ(indexAt(6, 6), 0u);  // hollow
  int covered = 0;
  for (int y = 0; y < 12; ++y) {
    for (int x = 0; x < 12; ++x) {
      if (indexAt(x, y) == 1u) {
        ++covered;
        EXPECT_TRUE(x >= 2 && x < 10 && y >= 2 && y < 10) << x << "," << y;
      }
    }
  }
  EXPECT_GT(covered, 12);
}

TEST(cDIB, TextColorTranslatesSystemColours) {
  cDIB dib;
  ASSERT_TRUE(dib.Create(2, 2, 24));
  dib.setTextColor(rgbColor(1, 2, 3));
  EXPECT_EQ(dib.TextColor(), rgbColor(1, 2, 3));
  dib.setTextColor(kSystemColorFlag | 8);  // window text
  EXPECT_EQ(dib.TextColor(), TranslateColor(kSystemColorFlag | 8));
}

TEST(cDIB, CloneToSaysNotReadyAndCopiesPixelsButNotTheTable) {
  ScriptedUi ui;
  cDIB source;
  ASSERT_TRUE(source.Create(3, 2, 4));
  source.SetColorInPalette16(rgbColor(255, 0, 0), 1);
  source.Cls(rgbColor(255, 0, 0));
  cDIB target;
  EXPECT_EQ(source.CloneTo(target), 4);
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].text, "not ready");
  EXPECT_EQ(target.Width(), 3);
  EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(target.lpBits()), target.Size()),
            QByteArray(reinterpret_cast<const char*>(source.lpBits()), source.Size()));
  std::vector<RgbQuad> table(16);
  target.GetPalette(table);
  EXPECT_EQ(table[1], (RgbQuad{0, 0, 0, 0}));
}

TEST(cDIB, PicturesAndTheClipboardGoThroughQImage) {
  QImage picture(3, 2, QImage::Format_RGB32);
  picture.fill(qRgb(10, 20, 30));
  picture.setPixel(2, 1, qRgb(200, 100, 0));
  cDIB dib;
  EXPECT_EQ(dib.CreateFromStdPicture(picture), 32);
  EXPECT_EQ(dib.image().pixel(2, 1), qRgb(200, 100, 0));
  EXPECT_EQ(dib.CreateFromStdPicture(picture.convertToFormat(QImage::Format_RGB888)), 24);
  EXPECT_EQ(dib.CreateFromStdPicture(picture.convertToFormat(QImage::Format_Indexed8)), 8);
  EXPECT_EQ(dib.image().pixel(0, 0), qRgb(10, 20, 30));
  EXPECT_EQ(dib.CreateFromStdPicture(picture.convertToFormat(QImage::Format_Indexed8), true), 32);
  EXPECT_EQ(dib.CreateFromStdPicture(QImage()), 0);

  ASSERT_TRUE(dib.CopyToClipboard());
  cDIB pasted;
  EXPECT_GT(pasted.CreateFromClipboard(), 0);
  EXPECT_EQ(pasted.Width(), 3);
  EXPECT_EQ(pasted.image().pixel(2, 1), qRgb(200, 100, 0));
}

TEST(cDIB, FontToLogFontGivesTheGdiFieldsAt96Dpi) {
  const struct {
    const char* name;
    double size;
    bool bold, italic, underline, strike;
    std::int16_t charset;
    std::int32_t height;
    std::int32_t weight;
    QByteArray face;
  } cases[] = {
      {"Arial", 22, false, false, false, false, 1, -29, 400, "Arial"},
      {"Arial", 20.5, true, false, false, false, 0, -27, 700, "Arial"},  // 20.5 rounds to 20
      {"Arial", 21.5, false, true, true, true, 177, -29, 400, "Arial"},  // 21.5 rounds to 22
      {"MS Sans Serif", 8, false, false, false, false, 1, -11, 400, "MS Sans Serif"},
      {"\xC3\x84rial", 10, false, false, false, false, 1, -13, 400, "\xC4rial"},  // code page bytes
      {"A face name far longer than the thirty-one bytes it may hold", 12, false, false, false, false, 1, -16, 400,
       "A face name far longer than the"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FontDescription font;
    font.Name = QString::fromUtf8(c.name);
    font.Size = c.size;
    font.Bold = c.bold;
    font.Italic = c.italic;
    font.Underline = c.underline;
    font.Strikethrough = c.strike;
    font.Charset = c.charset;
    gdi::LogFont lf;
    lf.lfWidth = 77;  // the caller hands a zeroed LOGFONT; fields not named stay as they are
    cDIB::FontToLogFont(font, nullptr, lf);
    EXPECT_EQ(lf.lfHeight, c.height);
    EXPECT_EQ(lf.lfWeight, c.weight);
    EXPECT_EQ(lf.lfItalic, c.italic ? 1 : 0);
    EXPECT_EQ(lf.lfUnderline, c.underline ? 1 : 0);
    EXPECT_EQ(lf.lfStrikeOut, c.strike ? 1 : 0);
    EXPECT_EQ(lf.lfCharSet, static_cast<std::uint8_t>(c.charset));
    EXPECT_EQ(QByteArray(lf.lfFaceName.data()), c.face);
    EXPECT_EQ(lf.lfFaceName.back(), '\0');
  }
}

TEST(cDIB, SetFontSelectsTheFontAndCreateReleasesIt) {
  cDIB dib;
  ASSERT_TRUE(dib.Create(8, 8, 4));
  const gdi::Font stock = dib.hdc()->font();
  FontDescription font;
  font.Size = 22;
  dib.SetFont(font);
  EXPECT_NE(dib.hdc()->font(), stock);
  EXPECT_EQ(dib.hdc()->font()->logFont.lfHeight, -29);
  font.Size = 30;
  dib.SetFont(font);  // replaces the own font
  EXPECT_EQ(dib.hdc()->font()->logFont.lfHeight, -40);
  ASSERT_TRUE(dib.Create(8, 8, 4));  // a new bitmap starts with the stock font again
  EXPECT_EQ(dib.hdc()->font(), stock);
}
