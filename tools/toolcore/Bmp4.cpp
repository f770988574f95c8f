#include "toolcore/Bmp4.h"

#include <QtEndian>

#include "toolcore/InputFile.h"
#include "toolcore/ToolError.h"

namespace kestrava::tools {
namespace {

std::uint32_t u32(const QByteArray& b, int at) { return qFromLittleEndian<std::uint32_t>(b.constData() + at); }
std::int32_t s32(const QByteArray& b, int at) { return qFromLittleEndian<std::int32_t>(b.constData() + at); }
std::uint16_t u16(const QByteArray& b, int at) { return qFromLittleEndian<std::uint16_t>(b.constData() + at); }

// Subtitle bitmaps are at most a frame wide; this only keeps arithmetic on bad files sane.
constexpr int kMaxSide = 16384;

}  // namespace

IndexedBitmap readBmp4(const QString& path, const QString& where) {
  const QByteArray b = readInputFile(path, "the bitmap", where, kMaxBitmapFile);
  if (b.size() < 54 || b[0] != 'B' || b[1] != 'M') throw ToolError(where, "not a BMP file");
  const std::uint32_t offBits = u32(b, 10);
  const std::uint32_t headerSize = u32(b, 14);
  if (headerSize < 40 || 14 + std::int64_t(headerSize) > b.size()) {
    throw ToolError(where, "not a BMP file with a Windows bitmap header");
  }
  const std::int32_t width = s32(b, 18);
  const std::int32_t rawHeight = s32(b, 22);
  const int bitCount = u16(b, 28);
  const std::uint32_t compression = u32(b, 30);
  const std::uint32_t clrUsed = u32(b, 46);
  if (bitCount != 4) throw ToolError(where, QString("not a four-bit BMP (%1 bits per pixel)").arg(bitCount));
  if (compression != 0) throw ToolError(where, "a compressed BMP; only uncompressed four-bit BMPs are read");
  if (width <= 0 || rawHeight == 0 || width > kMaxSide || rawHeight > kMaxSide || rawHeight < -kMaxSide) {
    throw ToolError(where, QString("the bitmap size %1 x %2 is not usable").arg(width).arg(rawHeight));
  }
  const bool bottomUp = rawHeight > 0;
  const int height = bottomUp ? rawHeight : -rawHeight;
  const std::uint32_t colours = clrUsed == 0 ? 16 : clrUsed;
  if (colours > 16) throw ToolError(where, QString("a four-bit BMP with %1 colours").arg(colours));
  const std::int64_t tableAt = 14 + std::int64_t(headerSize);
  const std::int64_t stride = (std::int64_t(width) * 4 + 31) / 32 * 4;
  if (tableAt + 4 * std::int64_t(colours) > offBits || std::int64_t(offBits) + stride * height > std::int64_t(b.size())) {
    throw ToolError(where, "the BMP file is cut short");
  }

  IndexedBitmap bmp;
  bmp.width = width;
  bmp.height = height;
  bmp.colourCount = int(colours);
  for (std::uint32_t i = 0; i < colours; ++i) {
    const char* q = b.constData() + tableAt + 4 * i;
    bmp.colours[i] = {std::uint8_t(q[2]), std::uint8_t(q[1]), std::uint8_t(q[0])};
  }
  bmp.pixels.resize(std::size_t(width) * height);
  for (int y = 0; y < height; ++y) {
    const int fileRow = bottomUp ? height - 1 - y : y;
    const auto* row = reinterpret_cast<const std::uint8_t*>(b.constData() + offBits + stride * fileRow);
    std::uint8_t* out = bmp.pixels.data() + std::size_t(y) * width;
    for (int x = 0; x + 1 < width; x += 2) {
      const std::uint8_t byte = row[x / 2];
      out[x] = byte >> 4;
      out[x + 1] = byte & 0x0F;
    }
    if (width % 2) out[width - 1] = row[width / 2] >> 4;
  }
  return bmp;
}

}  // namespace kestrava::tools
