#include "toolcore/Xsub.h"

#include <algorithm>
#include <cstring>

#include "toolcore/ToolError.h"

namespace kestrava::tools {
namespace {

std::optional<std::int64_t> headerTime(const char* p) {
  // "HH:MM:SS.mmm"
  if (p[2] != ':' || p[5] != ':' || p[8] != '.') return std::nullopt;
  static constexpr int digits[] = {0, 1, 3, 4, 6, 7, 9, 10, 11};
  for (int d : digits) {
    if (p[d] < '0' || p[d] > '9') return std::nullopt;
  }
  auto num = [p](int at, int n) {
    std::int64_t v = 0;
    for (int i = 0; i < n; ++i) v = v * 10 + (p[at + i] - '0');
    return v;
  };
  return ((num(0, 2) * 60 + num(3, 2)) * 60 + num(6, 2)) * 1000 + num(9, 3);
}

}  // namespace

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

  std::vector<std::uint8_t> out(std::size_t(keepWidth) * keepHeight, 0);
  for (int row = 0; row < keepHeight; ++row) {
    const int srcRow = row - padTop;
    if (srcRow < 0 || srcRow >= pic.height) continue;
    for (int col = 0; col < keepWidth; ++col) {
      const int srcCol = col - padLeft;
      if (srcCol < 0 || srcCol >= pic.width) continue;
      out[std::size_t(row) * keepWidth + col] = pic.pixels[std::size_t(srcRow) * pic.width + srcCol];
    }
  }
  pic.pixels = std::move(out);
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
  if (pic.endMs > 99LL * 3600000 + 59 * 60000 + 59999) {
    throw ToolError(where, "an XSUB subtitle must end before 100:00:00.000");
  }
  std::vector<std::uint8_t> pixels(pic.pixels);
  for (auto& p : pixels) p &= 3;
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
  rect.data[0] = pixels.data();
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
