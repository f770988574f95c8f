// The BMP readers: the tools' four-bit reader (packed and unpacked) and the program's own
// bitmap reader. Any file gives a bitmap or a refusal; the tools' two readers agree; a
// four-bit file both readers take gives the same pixels and colours in each; and a bitmap the
// program read saves as a file that reads back as the same bitmap.

#include <QFile>
#include <cstring>

#include "FuzzSupport.h"
#include "common/cDIB.h"
#include "toolcore/Bmp4.h"
#include "toolcore/ToolError.h"

using namespace kestrava;

namespace {

// A pixel's value as the program's bitmap holds it: rows bottom-up, the leftmost pixel of a
// byte in its high bits.
std::uint32_t pixelOf(const cDIB& dib, int x, int topRow) {
  const int row = dib.Height() - 1 - topRow;
  const std::uint8_t* line = dib.lpBits() + std::size_t(row) * dib.BytesPerScanLine();
  const int bpp = dib.BPP();
  if (bpp >= 8) {
    std::uint32_t v = 0;
    std::memcpy(&v, line + std::size_t(x) * (bpp / 8), std::size_t(bpp / 8));
    return v;
  }
  const int bit = x * bpp;
  return (line[bit / 8] >> (8 - bpp - bit % 8)) & ((1u << bpp) - 1);
}

bool sameBitmap(const cDIB& a, const cDIB& b) {
  if (a.Width() != b.Width() || a.Height() != b.Height() || a.BPP() != b.BPP()) return false;
  for (int y = 0; y < a.Height(); ++y) {
    for (int x = 0; x < a.Width(); ++x) {
      if (pixelOf(a, x, y) != pixelOf(b, x, y)) return false;
    }
  }
  const std::size_t entries = a.BPP() <= 8 ? std::size_t(1) << a.BPP() : 0;
  std::vector<RgbQuad> pa(entries), pb(entries);
  a.GetPalette(pa);
  b.GetPalette(pb);
  for (std::size_t i = 0; i < entries; ++i) {
    if (pa[i].rgbRed != pb[i].rgbRed || pa[i].rgbGreen != pb[i].rgbGreen || pa[i].rgbBlue != pb[i].rgbBlue) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QByteArray bytes = fuzz::bytesOf(data, size);
  const QString path = fuzz::writeScratch(QStringLiteral("bmp00001.bmp"), bytes);

  std::optional<tools::IndexedBitmap> four;
  try {
    four = tools::readBmp4(path, QStringLiteral("bmp00001.bmp"));
  } catch (const tools::ToolError&) {
  }
  bool packedRead = true;
  try {
    tools::readPackedBmp4(path, QStringLiteral("bmp00001.bmp"));
  } catch (const tools::ToolError&) {
    packedRead = false;
  }
  FUZZ_CHECK(packedRead == four.has_value(), QStringLiteral("the packed and the unpacked reader disagree"));
  if (four) {
    FUZZ_CHECK(four->width >= 1 && four->height >= 1 && four->pixels.size() == std::size_t(four->width) * four->height,
               QStringLiteral("%1 x %2").arg(four->width).arg(four->height));
    for (std::uint8_t p : four->pixels) FUZZ_CHECK(p < 16, QString::number(p));
    FUZZ_CHECK(four->colourCount >= 1 && four->colourCount <= 16, QString::number(four->colourCount));
  }

  cDIB dib;
  const std::int32_t bpp = dib.CreateFromBitmapFile(path);
  FUZZ_CHECK((bpp == 0) == (dib.hDib() == 0), QString::number(bpp));
  if (bpp == 0) return 0;
  FUZZ_CHECK(bpp == dib.BPP() && dib.Width() >= 1 && dib.Height() >= 1, QString::number(bpp));

  // A four-bit file with one plane is a bitmap both readers take whole.
  const bool onePlane = bytes.size() >= 28 && bytes[26] == 1 && bytes[27] == 0;
  if (four && onePlane) {
    FUZZ_CHECK(bpp == 4 && dib.Width() == four->width && dib.Height() == four->height,
               QStringLiteral("%1 bits, %2 x %3").arg(bpp).arg(dib.Width()).arg(dib.Height()));
    for (int y = 0; y < four->height; ++y) {
      for (int x = 0; x < four->width; ++x) {
        FUZZ_CHECK(pixelOf(dib, x, y) == four->at(x, y), QStringLiteral("pixel %1, %2").arg(x).arg(y));
      }
    }
    RgbQuad table[16];
    dib.GetPalette(table);
    for (int i = 0; i < four->colourCount; ++i) {
      FUZZ_CHECK(table[i].rgbRed == four->colours[i].r && table[i].rgbGreen == four->colours[i].g &&
                     table[i].rgbBlue == four->colours[i].b,
                 QStringLiteral("colour %1").arg(i));
    }
  }

  const QString saved = fuzz::scratchPath(QStringLiteral("saved.bmp"));
  FUZZ_CHECK(dib.Save(saved), QStringLiteral("the bitmap read cannot be saved"));
  cDIB again;
  FUZZ_CHECK(again.CreateFromBitmapFile(saved) == bpp && sameBitmap(dib, again),
             QStringLiteral("the saved bitmap reads back differently"));
  return 0;
}
