// Our XSUB packer against libavcodec's XSUB encoder, a packer we did not write: every picture
// gives the same packet, byte for byte.

#include <gtest/gtest.h>

#include <random>

extern "C" {
#include <libavcodec/avcodec.h>
}

#include "toolcore/ToolError.h"
#include "toolcore/Xsub.h"

namespace kestrava::tools {
namespace {

// libavcodec's packet for a picture, as bmptoxsub.exe made them before it packed its own.
QByteArray libavcodecPacket(const SubPicture& pic) {
  const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_XSUB);
  if (!codec) return {};
  AVCodecContext* ctx = avcodec_alloc_context3(codec);
  ctx->time_base = AVRational{1, 1000};
  ctx->width = 720;
  ctx->height = 576;
  QByteArray out;
  if (avcodec_open2(ctx, codec, nullptr) == 0) {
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
    rect.data[0] = const_cast<std::uint8_t*>(pic.pixels.data());
    rect.linesize[0] = pic.width;
    rect.data[1] = reinterpret_cast<std::uint8_t*>(palette);
    AVSubtitleRect* rects[] = {&rect};
    AVSubtitle sub{};
    sub.num_rects = 1;
    sub.rects = rects;
    sub.pts = pic.startMs * 1000;
    sub.end_display_time = std::uint32_t(pic.endMs - pic.startMs);
    std::vector<std::uint8_t> buffer(std::size_t(pic.width + 16) * (pic.height + 16) + 4096);
    const int size = avcodec_encode_subtitle(ctx, buffer.data(), int(buffer.size()), &sub);
    if (size > 0) out = QByteArray(reinterpret_cast<const char*>(buffer.data()), size);
  }
  avcodec_free_context(&ctx);
  return out;
}

// A picture of text-like rows: runs of every length up to past 255, of every colour, rows
// ending in ink and in transparency, and values above 3 (only their two low bits count).
SubPicture randomPicture(std::mt19937& random, int width, int height) {
  SubPicture pic;
  pic.width = width;
  pic.height = height;
  pic.x = int(random() % 300);
  pic.y = int(random() % 400);
  pic.startMs = std::int64_t(random() % 360000000);
  pic.endMs = pic.startMs + std::int64_t(random() % 20000);
  for (Rgb& c : pic.palette) c = {std::uint8_t(random()), std::uint8_t(random()), std::uint8_t(random())};
  pic.pixels.resize(std::size_t(width) * height);
  const int longest = std::array{1, 4, 20, 80, 300, 1000}[random() % 6];
  for (std::size_t i = 0; i < pic.pixels.size();) {
    const std::size_t run = 1 + random() % longest;
    const std::uint8_t value = random() % 8 == 0 ? std::uint8_t(random()) : std::uint8_t(random() % 4);
    for (std::size_t k = 0; k < run && i < pic.pixels.size(); ++k) pic.pixels[i++] = value;
  }
  return pic;
}

TEST(XsubPacking, GivesLibavcodecsPacketsByteForByte) {
  std::mt19937 random(20261219);
  // Even sizes as fitted pictures have, odd ones too, one pixel wide and wider than 255.
  const std::vector<std::pair<int, int>> sizes{{2, 2}, {1, 1}, {3, 5}, {516, 90}, {720, 576}, {256, 2},
                                               {257, 3}, {510, 61}, {8, 8}, {9, 17}, {64, 64}, {100, 1}};
  int compared = 0;
  for (const auto& [w, h] : sizes) {
    for (int n = 0; n < 40; ++n) {
      const SubPicture pic = randomPicture(random, w, h);
      const QByteArray expected = libavcodecPacket(pic);
      ASSERT_FALSE(expected.isEmpty()) << "libavcodec packed no " << w << " x " << h << " picture";
      ASSERT_EQ(packXsubPicture(pic, "picture"), expected) << w << " x " << h << ", picture " << n;
      ++compared;
    }
  }
  // Blank, all ink, and at the last time a header can carry.
  for (const std::uint8_t v : {0, 1, 2, 3, 7}) {
    SubPicture pic = randomPicture(random, 300, 40);
    std::fill(pic.pixels.begin(), pic.pixels.end(), v);
    pic.startMs = kXsubLastMs - 1000;
    pic.endMs = kXsubLastMs;
    ASSERT_EQ(packXsubPicture(pic, "picture"), libavcodecPacket(pic)) << int(v);
  }
  EXPECT_EQ(compared, int(sizes.size()) * 40);
}

// What libavcodec refused, ours refuses too, with the input named.
TEST(XsubPacking, RefusesTimesPastTheHeaderAndEmptyPictures) {
  av_log_set_level(AV_LOG_QUIET);  // its refusals, expected here
  std::mt19937 random(7);
  SubPicture late = randomPicture(random, 10, 10);
  late.startMs = kXsubLastMs;
  late.endMs = kXsubLastMs + 1;
  EXPECT_TRUE(libavcodecPacket(late).isEmpty());
  EXPECT_THROW(packXsubPicture(late, "bmp00001.bmp"), ToolError);
  SubPicture backwards = randomPicture(random, 10, 10);
  backwards.endMs = backwards.startMs - 1;
  EXPECT_TRUE(libavcodecPacket(backwards).isEmpty());
  EXPECT_THROW(packXsubPicture(backwards, "bmp00001.bmp"), ToolError);
  SubPicture empty;
  EXPECT_THROW(packXsubPicture(empty, "bmp00001.bmp"), ToolError);
}

}  // namespace
}  // namespace kestrava::tools
