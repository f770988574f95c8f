#include "toolcore/Xsub.h"

#include <algorithm>
#include <array>
#include <cstring>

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

XsubEncoder::XsubEncoder(int frameWidth, int frameHeight) {
  const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_XSUB);
  if (!codec) throw ToolError({}, "this FFmpeg has no XSUB encoder");
  ctx_.reset(avcodec_alloc_context3(codec));
  // The encoder takes a picture's times from pts (microseconds) and the display times;
  // libavcodec refuses to open any encoder without a time base.
  ctx_->time_base = AVRational{1, 1000};
  ctx_->width = frameWidth;
  ctx_->height = frameHeight;
  if (const int err = avcodec_open2(ctx_.get(), codec, nullptr); err < 0) {
    throw ToolError({}, "cannot open the XSUB encoder (" + avError(err) + ")");
  }
}

XsubEncoder::~XsubEncoder() = default;

QByteArray XsubEncoder::encode(const SubPicture& pic, const QString& where) {
  // The encoder reads two bits of each value; only a picture with other values is copied.
  const std::uint8_t* pixels = pic.pixels.data();
  // Eight pixels a step: a picture is tens of thousands of them, and most are already 0 to 3.
  std::uint64_t high = 0;
  const std::size_t count = pic.pixels.size();
  std::size_t i = 0;
  for (; i + 8 <= count; i += 8) {
    std::uint64_t eight;
    std::memcpy(&eight, pixels + i, 8);
    high |= eight;
  }
  for (; i < count; ++i) high |= pixels[i];
  if (high & ~std::uint64_t{0x0303030303030303}) {
    masked_.assign(pic.pixels.begin(), pic.pixels.end());
    for (auto& p : masked_) p &= 3;
    pixels = masked_.data();
  }
  std::uint32_t palette[256] = {};
  for (int i = 0; i < 4; ++i) {
    const Rgb& c = pic.palette[i];
    palette[i] = (i == 0 ? 0u : 0xFF000000u) | (std::uint32_t(c.r) << 16) | (std::uint32_t(c.g) << 8) | c.b;
  }
  AVSubtitleRect rect{};
  rect.x = pic.x;
  rect.y = pic.y;
  rect.w = pic.width;
  rect.h = pic.height;
  rect.nb_colors = 4;
  rect.type = SUBTITLE_BITMAP;
  rect.data[0] = const_cast<std::uint8_t*>(pixels);  // read only
  rect.linesize[0] = pic.width;
  rect.data[1] = reinterpret_cast<std::uint8_t*>(palette);
  AVSubtitleRect* rects[] = {&rect};
  AVSubtitle sub{};
  sub.num_rects = 1;
  sub.rects = rects;
  sub.pts = pic.startMs * 1000;
  sub.start_display_time = 0;
  sub.end_display_time = std::uint32_t(pic.endMs - pic.startMs);

  // Worst case: a run per pixel (4 bits), a byte of alignment and an end-of-row run per row.
  const std::size_t need = kXsubHeaderSize + std::size_t(pic.height + 1) * (pic.width / 2 + 8) + 1024;
  if (buffer_.size() < need) buffer_.resize(need);
  const int size = avcodec_encode_subtitle(ctx_.get(), buffer_.data(), int(buffer_.size()), &sub);
  if (size < 0) throw ToolError(where, "the XSUB encoder refused the picture (" + avError(size) + ")");
  return QByteArray(reinterpret_cast<const char*>(buffer_.data()), size);
}

}  // namespace kestrava::tools
