#include "toolcore/Xsub.h"

#include <algorithm>
#include <array>
#include <cstring>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "toolcore/ToolError.h"
#include "toolcore/VisibleText.h"

namespace kestrava::tools {
namespace {

std::optional<std::int64_t> headerTime(const char* p) {
  // "HH:MM:SS.mmm", minutes and seconds below 60
  if (p[2] != ':' || p[5] != ':' || p[8] != '.') return std::nullopt;
  static constexpr int digits[] = {0, 1, 3, 4, 6, 7, 9, 10, 11};
  for (int d : digits) {
    if (p[d] < '0' || p[d] > '9') return std::nullopt;
  }
  if (p[3] > '5' || p[6] > '5') return std::nullopt;
  auto num = [p](int at, int n) {
    std::int64_t v = 0;
    for (int i = 0; i < n; ++i) v = v * 10 + (p[at + i] - '0');
    return v;
  };
  return ((num(0, 2) * 60 + num(3, 2)) * 60 + num(6, 2)) * 1000 + num(9, 3);
}

std::uint16_t le16(const char* p) {
  return std::uint16_t(std::uint8_t(p[0]) | std::uint8_t(p[1]) << 8);
}

// Walks the run-length rows as the reader does: each run is 4, 8, 12 or 16 bits (its length
// told by the leading zero bits), a run of 0 fills the rest of the row, and every row ends on
// a byte. False when the data ends before the last row does.
// The length in bits of the run code whose first bits are `leadingZeros` zeros: a run of 1
// to 3 takes 4 bits, 4 to 15 takes 8, 16 to 63 takes 12, and 64 to 255 or 0 takes 16.
constexpr int codeBits(int leadingZeros) { return leadingZeros >= 6 ? 16 : 4 + 4 * (leadingZeros / 2); }

// Several run codes read at once: for each 12-bit pattern, the bits of the whole codes it
// begins with, the pixels they cover and whether the last is a run of 0 (the rest of the row).
struct RunGroup {
  std::uint8_t bits = 0;
  bool endsRow = false;
  std::uint16_t pixels = 0;
};
constexpr int kGroupBits = 12;

const std::array<RunGroup, 1 << kGroupBits>& runGroups() {
  static const auto table = [] {
    std::array<RunGroup, 1 << kGroupBits> t{};
    for (unsigned v = 0; v < t.size(); ++v) {
      RunGroup& g = t[v];
      while (g.bits < kGroupBits && !g.endsRow) {
        const int known = kGroupBits - g.bits;
        const unsigned rest = (v << g.bits) & ((1u << kGroupBits) - 1);
        int zeros = 0;
        while (zeros < known && !(rest & (1u << (kGroupBits - 1 - zeros)))) ++zeros;
        if (zeros == known && zeros < 6) break;  // the code's length lies past these bits
        const int len = codeBits(zeros);
        if (g.bits + len > kGroupBits) break;
        const unsigned run = rest >> (kGroupBits - len + 2);
        g.bits = std::uint8_t(g.bits + len);
        if (run == 0) g.endsRow = true;
        else g.pixels = std::uint16_t(g.pixels + run);
      }
    }
    return t;
  }();
  return table;
}

// Walks the run-length rows as the reader does: each run is 4, 8, 12 or 16 bits (its length
// told by the leading zero bits), a run of 0 fills the rest of the row, and every row ends on
// a byte. False when the data ends before the last row does. This check runs over every
// packet a film gets, so it reads whole groups of codes where a row does not end among them.
bool rowsComplete(const std::uint8_t* data, std::size_t size, int width, int height) {
  const std::uint64_t total = std::uint64_t(size) * 8;
  // A copy with zeros after the end, so that every read is one 8-byte load.
  static thread_local std::vector<std::uint8_t> padded;
  padded.assign(data, data + size);
  padded.resize(size + 8, 0);
  const std::uint8_t* bytes = padded.data();
  const auto& groups = runGroups();
  std::uint64_t pos = 0;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width;) {
      std::uint64_t v;
      std::memcpy(&v, bytes + (pos >> 3), 8);
      const std::uint32_t w = std::uint32_t((__builtin_bswap64(v) << (pos & 7)) >> 32);
      const RunGroup& g = groups[w >> (32 - kGroupBits)];
      if (g.bits && x + g.pixels < width) {
        pos += g.bits;
        x = g.endsRow ? width : x + g.pixels;
      } else {
        const int len = codeBits(w ? __builtin_clz(w) : 32);
        const std::uint32_t run = w >> (32 - len + 2);
        pos += len;
        x = run == 0 ? width : x + int(std::min<std::uint32_t>(run, std::uint32_t(width - x)));
      }
      if (pos > total) return false;
    }
    pos = (pos + 7) & ~std::uint64_t(7);
    if (pos > total) return false;
  }
  return true;
}

}  // namespace

QString xsubPacketFault(const QByteArray& packet, int canvasWidth, int canvasHeight) {
  if (packet.size() < kXsubHeaderSize) return "it is too short for an XSUB packet";
  const char* p = packet.constData();
  if (p[0] != '[' || p[13] != '-' || p[26] != ']') return "its time header is missing";
  const auto times = readXsubTimes(packet);
  if (!times) {
    return QString("its times %1 are not times of the form HH:MM:SS.mmm")
        .arg(quoteShort(QString::fromLatin1(p, kXsubTimeHeaderSize)));
  }
  if (times->endMs < times->startMs) {
    return QString("its hide time %1 is before its show time %2")
        .arg(formatSubtitleTime(times->endMs), formatSubtitleTime(times->startMs));
  }
  const int w = le16(p + 27), h = le16(p + 29), x = le16(p + 31), y = le16(p + 33);
  if (w == 0 || h == 0) return QString("its picture size %1 x %2 is empty").arg(w).arg(h);
  if (canvasWidth > 0 && (x + w > canvasWidth || y + h > canvasHeight)) {
    return QString("its picture of %1 x %2 at (%3, %4) does not fit on the %5 x %6 canvas")
        .arg(w).arg(h).arg(x).arg(y).arg(canvasWidth).arg(canvasHeight);
  }
  const auto* rows = reinterpret_cast<const std::uint8_t*>(p + kXsubHeaderSize);
  if (!rowsComplete(rows, std::size_t(packet.size() - kXsubHeaderSize), w, h)) {
    return "its picture rows are missing or cut short";
  }
  return {};
}

bool fitToFrame(SubPicture& pic, int frameWidth, int frameHeight) {
  const int padLeft = pic.x & 1;
  const int padTop = pic.y & 1;
  const int width = (pic.width + padLeft + 1) & ~1;
  const int height = (pic.height + padTop + 1) & ~1;
  const int x = pic.x - padLeft;
  const int y = pic.y - padTop;
  const int maxWidth = frameWidth & ~1;
  const int maxHeight = frameHeight & ~1;
  if (x >= maxWidth || y >= maxHeight || width <= 0 || height <= 0) return false;
  const int keepWidth = std::min(width, maxWidth - x);
  const int keepHeight = std::min(height, maxHeight - y);

  if (keepWidth != pic.width || keepHeight != pic.height || padLeft || padTop) {
    std::vector<std::uint8_t> out(std::size_t(keepWidth) * keepHeight, 0);
    // The picture's columns that stay: from the pad on, no further than the picture or the canvas.
    const int copyWidth = std::min(pic.width, keepWidth - padLeft);
    for (int row = padTop; row < keepHeight; ++row) {
      const int srcRow = row - padTop;
      if (srcRow >= pic.height) break;
      if (copyWidth > 0) {
        std::memcpy(out.data() + std::size_t(row) * keepWidth + padLeft,
                    pic.pixels.data() + std::size_t(srcRow) * pic.width, std::size_t(copyWidth));
      }
    }
    pic.pixels = std::move(out);
  }
  pic.x = x;
  pic.y = y;
  pic.width = keepWidth;
  pic.height = keepHeight;
  return true;
}

void moveIntoNtscBand(SubPicture& pic) {
  if (pic.y + pic.height > kNtscBandBottom) pic.y = std::max(0, kNtscBandBottom - pic.height);
  if (pic.y < kNtscBandTop) pic.y = kNtscBandTop;
}

std::optional<XsubTimes> readXsubTimes(const QByteArray& packet) {
  if (packet.size() < kXsubTimeHeaderSize) return std::nullopt;
  const char* p = packet.constData();
  if (p[0] != '[' || p[13] != '-' || p[26] != ']') return std::nullopt;
  const auto start = headerTime(p + 1);
  const auto end = headerTime(p + 14);
  if (!start || !end) return std::nullopt;
  return XsubTimes{*start, *end};
}

namespace {

// Writes codes most significant bit first, as the XSUB reader takes them, into a buffer
// large enough for the worst case, four bytes at a time.
class BitWriter {
 public:
  explicit BitWriter(std::uint8_t* at) : at_(at) {}
  void put(int bits, std::uint32_t value) {
    acc_ = (acc_ << bits) | value;
    count_ += bits;
    if (count_ >= 32) {
      count_ -= 32;
      const std::uint32_t word = __builtin_bswap32(std::uint32_t(acc_ >> count_));
      std::memcpy(at_, &word, 4);
      at_ += 4;
    }
  }
  // Zero bits up to the next byte, and every whole byte out.
  void align() {
    if (count_ == 0) return;
    const int pad = (8 - (count_ & 7)) & 7;
    acc_ <<= pad;
    count_ += pad;
    store(std::uint32_t(acc_) << (32 - count_), count_ / 8);
    count_ = 0;
  }
  const std::uint8_t* end() const { return at_; }

 private:
  void store(std::uint32_t word, int bytes) {
    for (int i = 0; i < bytes; ++i) *at_++ = std::uint8_t(word >> (24 - 8 * i));
  }
  std::uint8_t* at_;
  std::uint64_t acc_ = 0;
  int count_ = 0;
};

// One run: its length in 2, 6, 10 or 14 bits (the more pixels, the more leading zero bits),
// then its colour in 2. A length of 0 in 14 bits fills the rest of the row.
void putRun(BitWriter& w, int length, int colour) {
  if (length > 255) {
    w.put(16, std::uint32_t(colour));
    return;
  }
  // 4 bits for 1 to 3 pixels, 8 for 4 to 15, 12 for 16 to 63, 16 for 64 to 255.
  const int log2 = 31 - __builtin_clz(unsigned(length));
  w.put(4 + ((log2 >> 1) << 2), (std::uint32_t(length) << 2) | std::uint32_t(colour));
}

// How many pixels from `x` on have the colour of pixel `x`: sixteen compared at a time, as
// most of a picture is long runs of transparency around the text.
int runLength(const std::uint8_t* row, int x, int width) {
  const std::uint8_t colour = row[x];
  int end = x + 1;
#ifdef __SSE2__
  const __m128i same16 = _mm_set1_epi8(char(colour));
  while (end + 16 <= width) {
    const __m128i sixteen = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + end));
    const unsigned differ = ~unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(sixteen, same16))) & 0xFFFFu;
    if (differ != 0) return end + __builtin_ctz(differ) - x;
    end += 16;
  }
#endif
  const std::uint64_t same = 0x0101010101010101ULL * colour;
  while (end + 8 <= width) {
    std::uint64_t eight;
    std::memcpy(&eight, row + end, 8);
    if (const std::uint64_t differ = eight ^ same; differ != 0) return end + __builtin_ctzll(differ) / 8 - x;
    end += 8;
  }
  while (end < width && row[end] == colour) ++end;
  return end - x;
}

// Rows `first`, `first` + 2, ... of a field. A run is at most 255 pixels, but transparent
// pixels up to the row's end are one run of any length; an odd width ends with one more
// transparent pixel.
void putField(BitWriter& w, const std::uint8_t* pixels, int width, int first, int height) {
  for (int y = first; y < height; y += 2) {
    const std::uint8_t* row = pixels + std::size_t(y) * width;
    int colour = 0;
    for (int x = 0; x < width;) {
      colour = row[x];
      int length = runLength(row, x, width);
      if (x + length == width && colour == 0) {
        length += width & 1;
      } else {
        length = std::min(length, 255);
      }
      putRun(w, length, colour);
      x += length;
    }
    if (colour != 0 && (width & 1)) putRun(w, 1, 0);
    w.align();
  }
}

void putLe16(QByteArray& out, int v) {
  out.append(char(v & 0xFF));
  out.append(char((v >> 8) & 0xFF));
}


}  // namespace

QByteArray packXsubPicture(const SubPicture& pic, const QString& where) {
  if (pic.width <= 0 || pic.height <= 0 || pic.pixels.size() < std::size_t(pic.width) * pic.height) {
    throw ToolError(where, "the picture has no pixels to pack");
  }
  const std::int64_t shownFor = std::int64_t(std::uint32_t(pic.endMs - pic.startMs));
  const std::int64_t endMs = pic.startMs + shownFor;
  if (pic.startMs < 0 || endMs > kXsubLastMs) {
    throw ToolError(where, "the picture's times do not fit an XSUB header, which counts at most 99 hours");
  }
  // Only two bits of each value are a colour; a picture with other values is packed masked.
  const std::uint8_t* pixels = pic.pixels.data();
  const std::size_t count = std::size_t(pic.width) * pic.height;
  std::uint64_t high = 0;
  std::size_t i = 0;
  for (; i + 8 <= count; i += 8) {
    std::uint64_t eight;
    std::memcpy(&eight, pixels + i, 8);
    high |= eight;
  }
  for (; i < count; ++i) high |= pixels[i];
  std::vector<std::uint8_t> masked;
  if (high & ~std::uint64_t{0x0303030303030303}) {
    masked.assign(pixels, pixels + count);
    for (auto& p : masked) p &= 3;
    pixels = masked.data();
  }

  const int width = (pic.width + 1) & ~1;
  const int height = (pic.height + 1) & ~1;
  QByteArray out;
  out.append('[').append(formatSubtitleTime(pic.startMs).toLatin1()).append('-');
  out.append(formatSubtitleTime(endMs).toLatin1()).append(']');
  for (const int v : {width, height, pic.x, pic.y, pic.x + width - 1, pic.y + height - 1}) putLe16(out, v);
  const qsizetype fieldLengthAt = out.size();
  putLe16(out, 0);  // the even field's length, known once it is packed
  for (int c = 0; c < 4; ++c) {
    out.append(char(pic.palette[c].r)).append(char(pic.palette[c].g)).append(char(pic.palette[c].b));
  }
  // Packed into a scratch buffer of the worst case (a run per pixel of 4 bits, one more after
  // an odd width, a byte's alignment per row, and the transparent row after an odd height),
  // then copied out at its size: a film's packets are kept until they are written.
  static thread_local std::vector<std::uint8_t> scratch;
  scratch.resize(std::size_t(pic.height + 1) * (pic.width / 2 + 2));
  std::uint8_t* rows = scratch.data();
  BitWriter w(rows);
  putField(w, pixels, pic.width, 0, pic.height);
  const auto evenField = std::size_t(w.end() - rows);
  out[fieldLengthAt] = char(evenField & 0xFF);
  out[fieldLengthAt + 1] = char((evenField >> 8) & 0xFF);
  putField(w, pixels, pic.width, 1, pic.height);
  // An odd height gets one transparent row more.
  if (pic.height & 1) {
    putRun(w, pic.width, 0);
    w.align();
  }
  out.reserve(out.size() + qsizetype(w.end() - rows));
  out.append(reinterpret_cast<const char*>(rows), qsizetype(w.end() - rows));
  return out;
}

}  // namespace kestrava::tools
