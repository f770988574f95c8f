#include "VobSubReader.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <climits>

#include "toolcore/Av.h"
#include "toolcore/InputFile.h"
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

// Gives up on a ".sub" whose every subpicture fails after this many in a row: the demuxer
// moves on at each one, but nothing else would end a loop over a file it cannot read.
constexpr int kMaxFailuresInARow = 100000;

}  // namespace

QString subFileFor(const QString& idxPath) {
  const QFileInfo info(idxPath);
  const QString base = info.completeBaseName();
  const bool upper = info.suffix() == "IDX";
  return info.dir().filePath(base + (upper ? ".SUB" : ".sub"));
}

VobSub readVobSub(const QString& idxPath, const QString& tool) {
  // Both files must be readable regular files, said in our words before libavformat says it
  // in its own (or waits on a FIFO for ever).
  // The index's timestamp lines are the subpictures: the demuxer reads each from the ".sub"
  // when asked and answers "end of file" for one it cannot find, so only their count tells
  // a subpicture that is missing from the end of the list.
  const QByteArray indexText = readInputFile(idxPath, "the VobSub index", {}, kMaxTextFile);
  int timestamps = 0;
  for (const QByteArray& line : indexText.split('\n')) timestamps += line.startsWith("timestamp:") ? 1 : 0;
  const QString subPath = subFileFor(idxPath);
  checkInput(subPath, QString("the subpictures of %1").arg(QFileInfo(idxPath).fileName()), subPath, kMaxSubtitleStream);

  AVFormatContext* raw = nullptr;
  const AVInputFormat* vobsub = av_find_input_format("vobsub");
  AVDictionary* options = nullptr;
  av_dict_set(&options, "sub_name", avFileUrl(subPath).constData(), 0);
  const int openErr = avformat_open_input(&raw, avFileUrl(idxPath).constData(), vobsub, &options);
  av_dict_free(&options);
  if (openErr < 0) throw ToolError(idxPath, "not a VobSub index file (" + avError(openErr) + ")");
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

  VobSub result;
  result.canvasWidth = std::max(dec->width, 0);
  result.canvasHeight = std::max(dec->height, 0);
  std::vector<LinkerPicture> pictures;
  std::vector<bool> openEnded;
  PacketPtr pkt = makePacket();
  int err = 0;
  int failuresInARow = 0;
  for (int attempt = 0;; ++attempt) {
    err = av_read_frame(in.get(), pkt.get());
    if (err == AVERROR_EOF && attempt >= timestamps) break;
    const QString where = QString("%1 (subpicture %2)").arg(idxPath).arg(++result.listed);
    if (err < 0) {
      // The demuxer has moved on to the next subpicture of the index.
      warn(tool, where, "cannot be read from " + QFileInfo(subPath).fileName() + " (" + avError(err) + ") and is left out");
      if (++failuresInARow >= kMaxFailuresInARow) {
        throw ToolError(subPath, "cannot read the subpictures (" + avError(err) + ")");
      }
      continue;
    }
    failuresInARow = 0;
    if (pkt->stream_index != index) {
      --result.listed;
      av_packet_unref(pkt.get());
      continue;
    }
    AVSubtitle sub{};
    int got = 0;
    const int used = avcodec_decode_subtitle2(dec.get(), &sub, &got, pkt.get());
    const std::int64_t pktMs =
        pkt->pts == AV_NOPTS_VALUE ? 0 : av_rescale_q(pkt->pts, st->time_base, AVRational{1, 1000});
    av_packet_unref(pkt.get());
    if (used < 0) {
      warn(tool, where, "cannot be decoded (" + avError(used) + ") and is left out");
      continue;
    }
    const bool picture = got && sub.num_rects > 0 && sub.rects[0]->type == SUBTITLE_BITMAP && sub.rects[0]->w > 0 &&
                         sub.rects[0]->h > 0;
    if (!picture) {
      if (got) avsubtitle_free(&sub);
      warn(tool, where, "holds no picture and is left out");
      continue;
    }
    const std::int64_t baseMs = sub.pts == AV_NOPTS_VALUE ? pktMs : sub.pts / 1000;
    if (sub.num_rects > 1) warn(tool, where, "has more than one picture; only the first is kept");
    SubPicture pic = toPicture(*sub.rects[0]);
    pic.startMs = baseMs + sub.start_display_time;
    const bool noEnd = sub.end_display_time == 0 || sub.end_display_time == UINT32_MAX ||
                       sub.end_display_time <= sub.start_display_time;
    pic.endMs = noEnd ? pic.startMs : baseMs + sub.end_display_time;
    pictures.push_back({std::move(pic), where});
    openEnded.push_back(noEnd);
    avsubtitle_free(&sub);
  }

  std::vector<std::size_t> order(pictures.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    return pictures[a].picture.startMs < pictures[b].picture.startMs;
  });
  result.pictures.reserve(pictures.size());
  for (std::size_t k = 0; k < order.size(); ++k) {
    SubPicture& p = pictures[order[k]].picture;
    if (openEnded[order[k]]) {
      p.endMs = k + 1 < order.size() ? std::max(p.startMs, pictures[order[k + 1]].picture.startMs)
                                     : p.startMs + kLastSubtitleMs;
    }
    result.pictures.push_back(std::move(pictures[order[k]]));
  }
  return result;
}

}  // namespace kestrava::tools
