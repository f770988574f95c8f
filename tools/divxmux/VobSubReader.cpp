#include "VobSubReader.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <climits>

#include "toolcore/Av.h"
#include "toolcore/LinkerFile.h"
#include "toolcore/MappedFile.h"
#include "toolcore/ToolError.h"

namespace kestrava::tools {
namespace {

constexpr std::int64_t kLastSubtitleMs = 5000;
// DVD colours with less than half opacity are shown as background.
constexpr std::uint32_t kOpaqueAlpha = 128;

Rgb rgbOf(std::uint32_t argb) {
  return {std::uint8_t(argb >> 16), std::uint8_t(argb >> 8), std::uint8_t(argb)};
}

// Entries of the DVD rectangle's palette to our four: transparent to 0, the opaque colours
// in order to 1, 2 and 3 (a fourth opaque colour, which DVD pictures rarely have, takes the
// nearest of those).
SubPicture toPicture(const AVSubtitleRect& r) {
  SubPicture pic;
  pic.x = r.x;
  pic.y = r.y;
  pic.width = r.w;
  pic.height = r.h;
  const auto* pal = reinterpret_cast<const std::uint32_t*>(r.data[1]);
  const int colours = std::clamp(r.nb_colors, 0, 256);
  std::vector<std::uint8_t> map(256, 0);
  int used = 0;
  for (int c = 0; c < colours; ++c) {
    if ((pal[c] >> 24) < kOpaqueAlpha) continue;
    const Rgb rgb = rgbOf(pal[c]);
    int slot = 0;
    for (int s = 1; s <= used; ++s) {
      if (pic.palette[s] == rgb) slot = s;
    }
    if (!slot && used < 3) {
      slot = ++used;
      pic.palette[slot] = rgb;
    }
    if (!slot) {
      slot = 1;
      for (int s = 2; s <= used; ++s) {
        if (colourDistance(pic.palette[s], rgb) < colourDistance(pic.palette[slot], rgb)) slot = s;
      }
    }
    map[c] = std::uint8_t(slot);
  }
  pic.pixels.resize(std::size_t(r.w) * r.h);
  for (int y = 0; y < r.h; ++y) {
    const std::uint8_t* row = r.data[0] + std::ptrdiff_t(y) * r.linesize[0];
    for (int x = 0; x < r.w; ++x) pic.pixels[std::size_t(y) * r.w + x] = map[row[x]];
  }
  return pic;
}

QString subFileFor(const QString& idxPath) {
  const QFileInfo info(idxPath);
  const QString base = info.completeBaseName();
  const bool upper = info.suffix() == "IDX";
  return info.dir().filePath(base + (upper ? ".SUB" : ".sub"));
}

}  // namespace

std::vector<SubPicture> readVobSub(const QString& idxPath, const QString& tool) {
  // Both files must be readable, said in our words before libavformat says it in its own. A
  // mapping tells without reading the subpictures, which libavformat reads next anyway.
  MappedFile::open(idxPath, "the VobSub index");
  const QString subPath = subFileFor(idxPath);
  MappedFile::open(subPath, QString("the subpictures of %1").arg(QFileInfo(idxPath).fileName()), subPath);

  AVFormatContext* raw = nullptr;
  const AVInputFormat* vobsub = av_find_input_format("vobsub");
  if (const int err = avformat_open_input(&raw, avFileUrl(idxPath).constData(), vobsub, nullptr); err < 0) {
    throw ToolError(idxPath, "not a VobSub index file (" + avError(err) + ")");
  }
  InputPtr in(raw);
  int index = -1;
  for (unsigned i = 0; i < in->nb_streams; ++i) {
    if (in->streams[i]->codecpar->codec_id == AV_CODEC_ID_DVD_SUBTITLE) {
      index = int(i);
      break;
    }
  }
  if (index < 0) throw ToolError(idxPath, "the VobSub index names no subtitle stream");
  for (unsigned i = 0; i < in->nb_streams; ++i) {
    if (int(i) != index) in->streams[i]->discard = AVDISCARD_ALL;
  }
  AVStream* st = in->streams[index];
  const AVCodec* codec = avcodec_find_decoder(AV_CODEC_ID_DVD_SUBTITLE);
  if (!codec) throw ToolError({}, "this FFmpeg has no DVD subtitle decoder");
  CodecContextPtr dec(avcodec_alloc_context3(codec));
  avcodec_parameters_to_context(dec.get(), st->codecpar);
  dec->pkt_timebase = st->time_base;
  if (const int err = avcodec_open2(dec.get(), codec, nullptr); err < 0) {
    throw ToolError(idxPath, "cannot open the DVD subtitle decoder (" + avError(err) + ")");
  }

  std::vector<SubPicture> pictures;
  std::vector<bool> openEnded;
  PacketPtr pkt = makePacket();
  int err = 0;
  int packetNo = 0;
  while ((err = av_read_frame(in.get(), pkt.get())) >= 0) {
    if (pkt->stream_index != index) {
      av_packet_unref(pkt.get());
      continue;
    }
    ++packetNo;
    AVSubtitle sub{};
    int got = 0;
    const int used = avcodec_decode_subtitle2(dec.get(), &sub, &got, pkt.get());
    const std::int64_t pktMs =
        pkt->pts == AV_NOPTS_VALUE ? 0 : av_rescale_q(pkt->pts, st->time_base, AVRational{1, 1000});
    av_packet_unref(pkt.get());
    if (used < 0) {
      warn(tool, QString("%1 (subpicture %2)").arg(idxPath).arg(packetNo),
           "cannot be decoded (" + avError(used) + ") and is left out");
      continue;
    }
    if (!got) continue;
    const std::int64_t baseMs = sub.pts == AV_NOPTS_VALUE ? pktMs : sub.pts / 1000;
    if (sub.num_rects > 0 && sub.rects[0]->type == SUBTITLE_BITMAP && sub.rects[0]->w > 0 &&
        sub.rects[0]->h > 0) {
      if (sub.num_rects > 1) {
        warn(tool, QString("%1 (subpicture %2)").arg(idxPath).arg(packetNo),
             "has more than one picture; only the first is kept");
      }
      SubPicture pic = toPicture(*sub.rects[0]);
      pic.startMs = baseMs + sub.start_display_time;
      const bool noEnd = sub.end_display_time == 0 || sub.end_display_time == UINT32_MAX ||
                         sub.end_display_time <= sub.start_display_time;
      pic.endMs = noEnd ? pic.startMs : baseMs + sub.end_display_time;
      pictures.push_back(std::move(pic));
      openEnded.push_back(noEnd);
    }
    avsubtitle_free(&sub);
  }
  if (err != AVERROR_EOF) throw ToolError(idxPath, "cannot read the subpictures (" + avError(err) + ")");

  std::vector<std::size_t> order(pictures.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return pictures[a].startMs < pictures[b].startMs; });
  std::vector<SubPicture> sorted;
  sorted.reserve(pictures.size());
  for (std::size_t k = 0; k < order.size(); ++k) {
    SubPicture& p = pictures[order[k]];
    if (openEnded[order[k]]) {
      p.endMs = k + 1 < order.size() ? std::max(p.startMs, pictures[order[k + 1]].startMs)
                                     : p.startMs + kLastSubtitleMs;
    }
    sorted.push_back(std::move(p));
  }
  return sorted;
}

}  // namespace kestrava::tools
