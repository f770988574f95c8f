/*
 * Checks an uncompressed four-bit BMP once, up front, then turns its packed pixels into one byte
 * each through a colour map. The reader that checks also keeps the file's bytes and where the rows
 * lie in them; a table built from the map gives the two results for a whole byte. Unpacking a row
 * combines both and checks no bounds itself, so it relies on the sizes verified at reading. The
 * plain reader chains these steps with a map that changes nothing.
 */
#include "toolcore/Bmp4.h"

#include <QtEndian>
#include <bit>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

PackedBmp4 readPackedBmp4(const QString& path, const QString& where) {
  const QByteArray b = readInputFile(path, "the bitmap", where, kMaxBitmapFile);
  // 54 bytes are the 14-byte file header and the smallest Windows header of 40, so the fixed
  // offsets read below, the last ending at 50, lie inside the file.
  if (b.size() < 54 || b[0] != 'B' || b[1] != 'M') throw ToolError(where, "not a BMP file");
  const std::uint32_t offBits = u32(b, 10);
  const std::uint32_t headerSize = u32(b, 14);
  // The sum is made in 64 bits, as a header size near 2^32 would wrap and pass.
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
  // The lower bound on the height also keeps out the smallest int, whose negation below would
  // overflow.
  if (width <= 0 || rawHeight == 0 || width > kMaxSide || rawHeight > kMaxSide || rawHeight < -kMaxSide) {
    throw ToolError(where, QString("the bitmap size %1 x %2 is not usable").arg(width).arg(rawHeight));
  }
  const bool bottomUp = rawHeight > 0;
  const int height = bottomUp ? rawHeight : -rawHeight;
  // A count of 0 stands for the full table of a four-bit file.
  const std::uint32_t colours = clrUsed == 0 ? 16 : clrUsed;
  if (colours > 16) throw ToolError(where, QString("a four-bit BMP with %1 colours").arg(colours));
  const std::int64_t tableAt = 14 + std::int64_t(headerSize);
  // Rows are padded to four bytes: 10 pixels are 40 bits, which round up to two 32-bit words, so 8
  // bytes.
  const std::int64_t stride = (std::int64_t(width) * 4 + 31) / 32 * 4;
  if (tableAt + 4 * std::int64_t(colours) > offBits || std::int64_t(offBits) + stride * height > std::int64_t(b.size())) {
    throw ToolError(where, "the BMP file is cut short");
  }

  PackedBmp4 bmp;
  bmp.width = width;
  bmp.height = height;
  bmp.colourCount = int(colours);
  for (std::uint32_t i = 0; i < colours; ++i) {
    const char* q = b.constData() + tableAt + 4 * i;
    // The file stores blue, green, red and a fourth byte that is not used.
    bmp.colours[i] = {std::uint8_t(q[2]), std::uint8_t(q[1]), std::uint8_t(q[0])};
  }
  bmp.bytes = b;
  bmp.pixelsAt = offBits;
  bmp.stride = stride;
  bmp.bottomUp = bottomUp;
  return bmp;
}

PackedBmp4::PairTable PackedBmp4::pairTable(const std::array<std::uint8_t, 16>& map) {
  PairTable table;
  for (unsigned byte = 0; byte < 256; ++byte) {
    // The left pixel is the high nibble: with a map that changes nothing, byte 0x21 gives 0x0102,
    // 2 in the low byte and 1 in the high one.
    table.pairs[byte] = std::uint16_t(map[byte >> 4] | (map[byte & 0x0F] << 8));
  }
  table.keepsLowFour = map[0] == 0 && map[1] == 1 && map[2] == 2 && map[3] == 3;
  return table;
}

void PackedBmp4::unpackRow(int y, int count, const PairTable& table, std::uint8_t* out) const {
  const int fileRow = bottomUp ? height - 1 - y : y;
  const auto* row = reinterpret_cast<const std::uint8_t*>(bytes.constData() + pixelsAt + stride * fileRow);
  const int pairs = count / 2;
  const auto unpack = [&](int from, int to) {
    for (int i = from; i < to; ++i) {
      std::uint16_t two = table.pairs[row[i]];
      // memcpy writes the native byte order, so a big-endian machine swaps first to put the left
      // pixel first.
      if constexpr (std::endian::native == std::endian::big) two = std::uint16_t((two >> 8) | (two << 8));
      std::memcpy(out + 2 * i, &two, 2);
    }
  };
  int i = 0;
#if defined(__SSE2__)
  if (table.keepsLowFour) {
    // Thirty-two pixels a step where all of them are 0 to 3, which the map keeps: the nibbles
    // are split and interleaved, the high one first.
    const __m128i highBits = _mm_set1_epi8(char(0xCC)), nibble = _mm_set1_epi8(0x0F), zero = _mm_setzero_si128();
    for (; i + 16 <= pairs; i += 16) {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + i));
      // 0xCC covers the upper two bits of both nibbles; if one of the sixteen bytes has such a bit
      // set, the whole block goes through the table.
      if (_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_and_si128(v, highBits), zero)) != 0xFFFF) {
        unpack(i, i + 16);
        continue;
      }
      // The shift works on 16-bit lanes and pulls in bits of the neighbouring byte, which the mask
      // removes.
      const __m128i high = _mm_and_si128(_mm_srli_epi16(v, 4), nibble), low = _mm_and_si128(v, nibble);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 2 * i), _mm_unpacklo_epi8(high, low));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 2 * i + 16), _mm_unpackhi_epi8(high, low));
    }
  }
#endif
  unpack(i, pairs);
  // With 5 pixels, byte 2 holds the last one in its high nibble; the cast keeps that one and drops
  // the padding, so nothing is written past `count`.
  if (count % 2) out[count - 1] = std::uint8_t(table.pairs[row[pairs]]);
}

IndexedBitmap readBmp4(const QString& path, const QString& where) {
  const PackedBmp4 packed = readPackedBmp4(path, where);
  IndexedBitmap bmp;
  bmp.width = packed.width;
  bmp.height = packed.height;
  bmp.colours = packed.colours;
  bmp.colourCount = packed.colourCount;
  std::array<std::uint8_t, 16> same{};
  for (int i = 0; i < 16; ++i) same[std::size_t(i)] = std::uint8_t(i);
  const PackedBmp4::PairTable table = PackedBmp4::pairTable(same);
  bmp.pixels.resize(std::size_t(bmp.width) * bmp.height);
  for (int y = 0; y < bmp.height; ++y) packed.unpackRow(y, bmp.width, table, bmp.pixels.data() + std::size_t(y) * bmp.width);
  return bmp;
}

}  // namespace kestrava::tools
