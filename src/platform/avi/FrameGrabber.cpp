#include "platform/avi/FrameGrabber.h"

#include "platform/avi/AviHeader.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cstring>
#include <optional>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

namespace kestrava::avi {

namespace {

constexpr std::size_t kHeaderSize = 40;

// Without an index that names the key frames, a forward decode from where the decoder stands
// is taken to be cheaper than a seek when the wanted frame lies only this many frames ahead.
constexpr std::int64_t kForwardWindow = 30;

void putU16(std::uint8_t* p, std::uint16_t v) {
  p[0] = static_cast<std::uint8_t>(v);
  p[1] = static_cast<std::uint8_t>(v >> 8);
}
void putU32(std::uint8_t* p, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

struct FormatCloser {
  void operator()(AVFormatContext* c) const { avformat_close_input(&c); }
};
struct CodecCloser {
  void operator()(AVCodecContext* c) const { avcodec_free_context(&c); }
};
struct FrameFreer {
  void operator()(AVFrame* f) const { av_frame_free(&f); }
};
struct PacketFreer {
  void operator()(AVPacket* p) const { av_packet_free(&p); }
};
struct ScalerFreer {
  void operator()(SwsContext* s) const { sws_freeContext(s); }
};

}  // namespace

struct FrameGrabber::Impl {
  // Which file is open, as it was when it was opened.
  QString path;
  qint64 size = -1;
  QDateTime modified;

  std::unique_ptr<AVFormatContext, FormatCloser> format;
  std::unique_ptr<AVCodecContext, CodecCloser> codec;
  std::unique_ptr<AVFrame, FrameFreer> decoded;
  std::unique_ptr<AVFrame, FrameFreer> chosen;
  std::unique_ptr<AVPacket, PacketFreer> packet;
  std::unique_ptr<SwsContext, ScalerFreer> scaler;
  int stream = -1;
  GrabStatus openStatus = GrabStatus::FileError;
  VideoStreamFacts facts;
  AVRational frameDuration{0, 1};  // one frame in the stream's time base units
  std::int64_t firstTimestamp = 0;

  // Where the decoder stands: the timestamp of the last picture it gave since the last seek,
  // or none when the next grab must seek.
  bool positioned = false;
  std::int64_t lastTimestamp = AV_NOPTS_VALUE;

  std::int32_t keptFrame = -2;  // the number of the frame in `dib`; -2 for none
  std::vector<std::uint8_t> dib;

  void reset() {
    scaler.reset();
    packet.reset();
    chosen.reset();
    decoded.reset();
    codec.reset();
    format.reset();
    stream = -1;
    openStatus = GrabStatus::FileError;
    facts = {};
    positioned = false;
    lastTimestamp = AV_NOPTS_VALUE;
    keptFrame = -2;
    dib.clear();
    path.clear();
    size = -1;
    modified = {};
  }

  bool isOpenAs(const QFileInfo& info) const {
    return format && info.absoluteFilePath() == path && info.size() == size && info.lastModified() == modified;
  }

  GrabStatus openFile(const QString& fileName);
  std::int64_t timestampOf(std::int32_t frame) const;
  std::optional<std::int64_t> keyFrameAtOrBefore(std::int64_t timestamp) const;
  bool goOnTo(std::int64_t target) const;
  bool seekTo(std::int64_t timestamp);
  bool decodeUpTo(std::int64_t target, bool& gotFrame);
  bool toPackedDib(const AVFrame& frame);
};

GrabStatus FrameGrabber::Impl::openFile(const QString& fileName) {
  reset();
  const QFileInfo info(fileName);
  // Only a regular file is read: a FIFO or a device would block or never end.
  if (!info.isFile()) return GrabStatus::FileError;
  path = info.absoluteFilePath();
  size = info.size();
  modified = info.lastModified();

  // The stream's start, length, rate and picture size are the header's, as the program reads
  // them everywhere else.
  const HeaderResult header = readAviHeader(path);
  if (!header.header) {
    path.clear();
    return GrabStatus::FileError;
  }

  AVFormatContext* raw = nullptr;
  const QByteArray encoded = QFile::encodeName(path);
  const AVInputFormat* aviFormat = av_find_input_format("avi");
  if (avformat_open_input(&raw, encoded.constData(), aviFormat, nullptr) < 0) {
    path.clear();
    return GrabStatus::FileError;
  }
  format.reset(raw);

  // The demuxer makes one stream of every stream header, in file order. The first video
  // stream is the first "vids" that holds pictures (an XSUB subtitle stream is "vids" too).
  const std::vector<StreamHeader>& streams = header.header->streams;
  const StreamHeader* video = nullptr;
  const bool sameStreams = streams.size() == format->nb_streams;
  for (unsigned i = 0; i < format->nb_streams; ++i) {
    AVStream* st = format->streams[i];
    const bool pictures = st->codecpar->codec_type == AVMEDIA_TYPE_VIDEO &&
                          !(st->disposition & AV_DISPOSITION_ATTACHED_PIC) &&
                          (!sameStreams || streams[i].fccType.is("vids"));
    if (stream < 0 && pictures) {
      stream = static_cast<int>(i);
      if (sameStreams) video = &streams[i];
    } else {
      st->discard = AVDISCARD_ALL;  // the other streams' chunks are skipped unread
    }
  }
  if (stream < 0 || !video) return openStatus = GrabStatus::FileError;
  AVStream* st = format->streams[stream];

  facts.start = static_cast<std::int32_t>(video->dwStart);
  facts.length = static_cast<std::int32_t>(video->dwLength);
  facts.scale = video->dwScale;
  facts.rate = video->dwRate;
  facts.width = video->rcFrame.right - video->rcFrame.left;
  facts.height = video->rcFrame.bottom - video->rcFrame.top;
  firstTimestamp = st->start_time != AV_NOPTS_VALUE ? st->start_time : 0;
  if (facts.scale > 0 && facts.rate > 0 && facts.scale <= INT32_MAX && facts.rate <= INT32_MAX) {
    frameDuration = AVRational{static_cast<int>(facts.scale), static_cast<int>(facts.rate)};
  } else if (st->avg_frame_rate.num > 0 && st->avg_frame_rate.den > 0) {
    // A header without a rate: the demuxer's guess, else one tick of the stream a frame.
    frameDuration = av_inv_q(st->avg_frame_rate);
  } else {
    frameDuration = st->time_base;
  }
  // A start or length past the 32-bit range reads as -1 and the like, as the system reads it.
  if (facts.start < 0 || facts.length < 0) return openStatus = GrabStatus::NoFrameCount;

  const AVCodec* decoder = avcodec_find_decoder(st->codecpar->codec_id);
  if (!decoder) return openStatus = GrabStatus::NoDecoder;
  codec.reset(avcodec_alloc_context3(decoder));
  if (!codec || avcodec_parameters_to_context(codec.get(), st->codecpar) < 0) {
    return openStatus = GrabStatus::NoDecoder;
  }
  codec->pkt_timebase = st->time_base;
  // A frame deep in its group of pictures needs every picture back to the key frame before it;
  // a few decoding threads shorten that wait (measured on 15 cores for a 25-frame run: 31 ms on
  // one thread, 23 ms on three, 20 ms on four, no less on six or eight).
  codec->thread_count = 4;
  codec->thread_type = FF_THREAD_FRAME;
  if (avcodec_open2(codec.get(), decoder, nullptr) < 0) return openStatus = GrabStatus::NoDecoder;

  decoded.reset(av_frame_alloc());
  chosen.reset(av_frame_alloc());
  packet.reset(av_packet_alloc());
  if (!decoded || !chosen || !packet) return openStatus = GrabStatus::NoDecoder;
  if (facts.width <= 0 || facts.height <= 0) {
    // Some writers leave the frame rectangle empty: the picture keeps the coded size.
    facts.width = codec->width;
    facts.height = codec->height;
  }
  return openStatus = GrabStatus::Ok;
}

std::int64_t FrameGrabber::Impl::timestampOf(std::int32_t frame) const {
  const AVRational base = format->streams[stream]->time_base;
  return firstTimestamp + av_rescale_q(static_cast<std::int64_t>(frame) - facts.start, frameDuration, base);
}

std::optional<std::int64_t> FrameGrabber::Impl::keyFrameAtOrBefore(std::int64_t timestamp) const {
  AVStream* st = format->streams[stream];
  const int i = av_index_search_timestamp(st, timestamp, AVSEEK_FLAG_BACKWARD);
  const AVIndexEntry* entry = i >= 0 ? avformat_index_get_entry(st, i) : nullptr;
  if (!entry) return std::nullopt;
  return entry->timestamp;
}

// Whether decoding on from where the decoder stands reaches `target` with no more pictures
// than a seek to the key frame before it: always when the decoder stands in the target's
// group of pictures (stepping through a scene), never when it stands on a later picture.
bool FrameGrabber::Impl::goOnTo(std::int64_t target) const {
  if (!positioned || lastTimestamp == AV_NOPTS_VALUE || target <= lastTimestamp) return false;
  if (const auto key = keyFrameAtOrBefore(target)) return lastTimestamp + 1 >= *key;
  const std::int64_t window = av_rescale_q(kForwardWindow, frameDuration, format->streams[stream]->time_base);
  return target - lastTimestamp <= window;
}

bool FrameGrabber::Impl::seekTo(std::int64_t timestamp) {
  positioned = false;
  lastTimestamp = AV_NOPTS_VALUE;
  if (av_seek_frame(format.get(), stream, timestamp, AVSEEK_FLAG_BACKWARD) < 0 &&
      av_seek_frame(format.get(), stream, firstTimestamp, AVSEEK_FLAG_BACKWARD | AVSEEK_FLAG_ANY) < 0) {
    return false;
  }
  avcodec_flush_buffers(codec.get());
  positioned = true;
  return true;
}

// Decodes forward until a picture at or past `target` comes out (or the stream ends). The
// last picture at or before the target is left in `chosen`. False on a read or decode error
// that leaves nothing usable.
bool FrameGrabber::Impl::decodeUpTo(std::int64_t target, bool& gotFrame) {
  gotFrame = false;
  bool draining = false;
  for (;;) {
    int r = avcodec_receive_frame(codec.get(), decoded.get());
    if (r == 0) {
      std::int64_t ts = decoded->best_effort_timestamp;
      if (ts == AV_NOPTS_VALUE) ts = lastTimestamp == AV_NOPTS_VALUE ? firstTimestamp : lastTimestamp + 1;
      if (ts > target) {
        // Past the wanted time: the decoder now stands beyond it, the picture is dropped.
        lastTimestamp = ts;
        av_frame_unref(decoded.get());
        if (!gotFrame) positioned = false;  // nothing at or before the target after the seek
        return true;
      }
      lastTimestamp = ts;
      av_frame_unref(chosen.get());
      av_frame_move_ref(chosen.get(), decoded.get());
      gotFrame = true;
      if (ts == target) return true;
      continue;
    }
    if (r == AVERROR_EOF) {
      positioned = false;  // a drained decoder needs a seek before it decodes again
      return true;
    }
    if (r != AVERROR(EAGAIN)) {
      positioned = false;
      return gotFrame;
    }
    if (draining) {
      positioned = false;
      return true;
    }
    // The decoder wants more input.
    for (;;) {
      r = av_read_frame(format.get(), packet.get());
      if (r < 0) {
        avcodec_send_packet(codec.get(), nullptr);  // the end: let the decoder give what it holds
        draining = true;
        break;
      }
      if (packet->stream_index != stream) {
        av_packet_unref(packet.get());
        continue;
      }
      r = avcodec_send_packet(codec.get(), packet.get());
      av_packet_unref(packet.get());
      // A damaged packet is skipped; the next ones may still decode.
      break;
    }
  }
}

bool FrameGrabber::Impl::toPackedDib(const AVFrame& frame) {
  const int width = facts.width;
  const int height = facts.height;
  if (width <= 0 || height <= 0 || frame.width <= 0 || frame.height <= 0) return false;
  const std::int64_t stride = (static_cast<std::int64_t>(width) * 3 + 3) & ~std::int64_t{3};
  const std::int64_t imageSize = stride * height;
  if (imageSize > INT32_MAX) return false;

  scaler.reset(sws_getCachedContext(scaler.release(), frame.width, frame.height,
                                    static_cast<AVPixelFormat>(frame.format), width, height, AV_PIX_FMT_BGR24,
                                    SWS_BICUBIC, nullptr, nullptr, nullptr));
  if (!scaler) return false;

  dib.assign(kHeaderSize + static_cast<std::size_t>(imageSize), 0);
  std::uint8_t* h = dib.data();
  putU32(h + 0, 40);
  putU32(h + 4, static_cast<std::uint32_t>(width));
  putU32(h + 8, static_cast<std::uint32_t>(height));  // positive: bottom-up rows
  putU16(h + 12, 1);
  putU16(h + 14, 24);
  putU32(h + 16, 0);  // BI_RGB
  putU32(h + 20, static_cast<std::uint32_t>(imageSize));

  // The scaler writes top-down; its last row lands first in the bitmap by a negative stride.
  std::uint8_t* bits = h + kHeaderSize;
  std::uint8_t* dst[4] = {bits + (height - 1) * stride, nullptr, nullptr, nullptr};
  int dstStride[4] = {static_cast<int>(-stride), 0, 0, 0};
  const int rows = sws_scale(scaler.get(), frame.data, frame.linesize, 0, frame.height, dst, dstStride);
  if (rows <= 0) {
    dib.clear();
    return false;
  }
  return true;
}

FrameGrabber::FrameGrabber() : d_(std::make_unique<Impl>()) {}
FrameGrabber::~FrameGrabber() = default;

GrabStatus FrameGrabber::open(const QString& path) {
  if (d_->isOpenAs(QFileInfo(path))) return d_->openStatus;
  return d_->openFile(path);
}

const VideoStreamFacts& FrameGrabber::facts() const { return d_->facts; }

GrabStatus FrameGrabber::grab(const QString& path, std::int32_t& frame) {
  const GrabStatus status = open(path);
  if (status != GrabStatus::Ok) return status;
  Impl& d = *d_;

  const std::int32_t start = d.facts.start;
  const std::int64_t end = static_cast<std::int64_t>(start) + d.facts.length;
  const std::int32_t wanted = frame == -1 ? start : frame;
  if (wanted < start || wanted >= end) return GrabStatus::FrameNotFound;
  frame = wanted;
  if (wanted == d.keptFrame && !d.dib.empty()) return GrabStatus::Ok;

  const std::int64_t target = d.timestampOf(wanted);
  bool got = false;
  if (d.goOnTo(target)) {
    // Ahead in reach: keep decoding. A picture already decoded past the target would be lost,
    // so this only runs when the decoder last stopped on a picture at or before it.
    if (!d.decodeUpTo(target, got)) got = false;
  }
  if (!got) {
    if (!d.seekTo(target) || !d.decodeUpTo(target, got)) got = false;
    if (!got && d.seekTo(d.firstTimestamp)) {
      // The index led past the frame (or there is none): decode from the stream's start.
      if (!d.decodeUpTo(target, got)) got = false;
    }
  }
  if (!got || !d.toPackedDib(*d.chosen)) {
    d.keptFrame = -2;
    d.dib.clear();
    return GrabStatus::NotDelivered;
  }
  d.keptFrame = wanted;
  return GrabStatus::Ok;
}

const std::vector<std::uint8_t>& FrameGrabber::packedDib() const { return d_->dib; }

void FrameGrabber::close() { d_->reset(); }

}  // namespace kestrava::avi
