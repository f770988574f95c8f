#include "AviMux.h"

#include <QFileInfo>
#include <algorithm>
#include <map>

#include "AviHeaderPatch.h"
#include "VobSubReader.h"
#include "toolcore/Av.h"
#include "toolcore/InputFile.h"
#include "toolcore/LinkerFile.h"
#include "toolcore/LinkerPictures.h"
#include "toolcore/PendingOutput.h"
#include "toolcore/ToolError.h"
#include "toolcore/XsubContainer.h"

namespace kestrava::tools {
namespace {

constexpr AVRational kMillis{1, 1000};
// The time base an XSUB stream's header gets (see AviHeaderPatch.h); its packets are stamped in
// it, so that what the muxer counts in is what the file says.
constexpr AVRational kXsubTimeBase{int(kXsubScale), int(kXsubRate)};
// libavformat's limit of streams in one input (its "max_streams" default).
constexpr int kMaxInputStreams = 1000;

// One XSUB packet waiting for its place in the output.
struct SubChunk {
  std::int64_t startMs = 0;
  std::int64_t durationMs = 0;
  QByteArray data;
  int outIndex = 0;
};

// The XSUB packets of a new subtitle stream and the canvas they were placed on.
struct NewSubtitle {
  std::vector<QByteArray> packets;
  int canvasWidth = 0, canvasHeight = 0;
};

struct Input {
  QString path;
  InputPtr fmt;
  std::vector<std::vector<int>> targets;  // per input stream: the output streams it feeds
  PacketPtr next = makePacket();
  bool hasNext = false;
  bool eof = false;
};

QString sourceWhere(const MuxSource& s) { return QString("%1 (argument %2)").arg(s.path).arg(s.argument); }

InputPtr openAvi(const QString& path, const QString& where, bool probe) {
  // libavformat reads the file a piece at a time: it only has to be a regular file.
  checkInput(path, "the AVI file", where, kNoSizeBound);
  AVFormatContext* raw = nullptr;
  const int err = avformat_open_input(&raw, avFileUrl(path).constData(), av_find_input_format("avi"), nullptr);
  if (err == AVERROR(EACCES) || err == AVERROR(ENOENT)) {
    throw ToolError(where, "cannot read the AVI file (" + avError(err) + ")");
  }
  if (err == AVERROR(ENOMEM)) {
    // libavformat refuses a file with more streams than it reads and says only "no memory".
    const int streams = countStreamHeaders(path);
    if (streams > kMaxInputStreams) {
      throw ToolError(where, QString("the AVI file has %1 streams; at most %2 can be read").arg(streams).arg(kMaxInputStreams));
    }
  }
  if (err < 0) throw ToolError(where, "not an AVI file (" + avError(err) + ")");
  InputPtr in(raw);
  if (probe) {
    if (const int e = avformat_find_stream_info(in.get(), nullptr); e < 0) {
      throw ToolError(where, "cannot read the AVI's streams (" + avError(e) + ")");
    }
  }
  return in;
}

// The n-th stream (from 1) of a kind; the video stream is the first one that is not a cover picture.
int findStream(AVFormatContext* fmt, AVMediaType type, int n, const MuxSource& s) {
  int seen = 0;
  for (unsigned i = 0; i < fmt->nb_streams; ++i) {
    const AVStream* st = fmt->streams[i];
    if (st->codecpar->codec_type != type || (st->disposition & AV_DISPOSITION_ATTACHED_PIC)) continue;
    if (++seen == n) return int(i);
  }
  const char* kind = type == AVMEDIA_TYPE_VIDEO ? "video" : type == AVMEDIA_TYPE_AUDIO ? "audio" : "subtitle";
  if (type == AVMEDIA_TYPE_VIDEO) throw ToolError(sourceWhere(s), "the file has no video stream");
  throw ToolError(sourceWhere(s), QString("there is no %1 stream #%2; the file has %3")
                                      .arg(kind).arg(n).arg(seen));
}

std::vector<SubChunk> chunksOf(const std::vector<QByteArray>& packets, int outIndex) {
  std::vector<SubChunk> chunks;
  chunks.reserve(packets.size());
  for (const QByteArray& p : packets) {
    const XsubTimes t = *readXsubTimes(p);
    chunks.push_back({t.startMs, std::max<std::int64_t>(0, t.endMs - t.startMs), p, outIndex});
  }
  return chunks;
}

class Muxer {
 public:
  Muxer(const MuxCommand& cmd, const QString& tool) : cmd_(cmd), tool_(tool) {}
  void run();

 private:
  Input& inputFor(const MuxSource& s);
  AVStream* newCopyStream(Input& in, int index, const MuxSource& s);
  AVStream* newXsubStream(const MuxSource& s, const AVCodecParameters* from, int canvasWidth, int canvasHeight);
  std::vector<SubChunk> existingSubtitles(const MuxSource& s, int streamIndex, int outIndex);
  NewSubtitle newSubtitlePackets(const MuxSource& s);
  bool readNext(Input& in);
  void checkVideoLength(const AVStream* video, const QString& where) const;
  void writeCopy(Input& in, AVPacket* pkt);
  void writeSub(const SubChunk& c);
  void write(AVPacket* pkt);

  const MuxCommand& cmd_;
  const QString tool_;
  std::vector<std::unique_ptr<Input>> inputs_;
  std::map<QString, Input*> byPath_;
  AVFormatContext* out_ = nullptr;
  std::vector<AVRational> inTimeBase_;  // per output stream, for copied streams
  std::vector<QString> streamWhere_;    // per output stream: the input it comes from, for messages
  std::vector<std::int64_t> lastDts_;   // per output stream: the last time stamp written
  std::vector<int> subtitleStreams_;
  std::vector<std::shared_ptr<const void>> storages_;  // files the chunks point into
  std::vector<SubChunk> chunks_;
  int frameWidth_ = 0, frameHeight_ = 0;
  AVRational frameRate_{25, 1};
  std::int64_t videoFrames_ = 0;
  std::int64_t lastVideoDts_ = AV_NOPTS_VALUE;
  PacketPtr scratch_ = makePacket();
};

Input& Muxer::inputFor(const MuxSource& s) {
  QString key = QFileInfo(s.path).canonicalFilePath();
  if (key.isEmpty()) key = QFileInfo(s.path).absoluteFilePath();
  if (auto it = byPath_.find(key); it != byPath_.end()) return *it->second;
  auto in = std::make_unique<Input>();
  in->path = s.path;
  in->fmt = openAvi(s.path, sourceWhere(s), true);
  in->targets.resize(in->fmt->nb_streams);
  Input* raw = in.get();
  inputs_.push_back(std::move(in));
  byPath_[key] = raw;
  return *raw;
}

AVStream* Muxer::newCopyStream(Input& in, int index, const MuxSource& s) {
  const AVStream* ist = in.fmt->streams[index];
  AVStream* ost = avformat_new_stream(out_, nullptr);
  if (!ost) throw ToolError({}, "out of memory");
  avcodec_parameters_copy(ost->codecpar, ist->codecpar);
  // Keep the input's tag unless the AVI muxer knows it for another codec (as ffmpeg -c copy).
  unsigned tag = ist->codecpar->codec_tag, known = 0;
  if (tag && out_->oformat->codec_tag && av_codec_get_id(out_->oformat->codec_tag, tag) != ist->codecpar->codec_id &&
      av_codec_get_tag2(out_->oformat->codec_tag, ist->codecpar->codec_id, &known)) {
    tag = 0;
  }
  ost->codecpar->codec_tag = tag;
  // The AVI reader reports an MP3 or AC-3 frame size as block_align; written back, the muxer
  // would take it for a sample size and count the stream's length in those units, so players
  // see a few seconds of audio. ffmpeg -c copy clears it the same way.
  AVCodecParameters* par = ost->codecpar;
  if ((par->codec_id == AV_CODEC_ID_MP3 && (par->block_align == 1 || par->block_align == 576 || par->block_align == 1152)) ||
      par->codec_id == AV_CODEC_ID_AC3) {
    par->block_align = 0;
  }
  ost->time_base = ist->time_base;
  ost->avg_frame_rate = ist->avg_frame_rate;
  ost->r_frame_rate = ist->r_frame_rate;
  ost->sample_aspect_ratio = ist->sample_aspect_ratio;
  if (!s.name.isEmpty()) av_dict_set(&ost->metadata, "title", s.name.toUtf8().constData(), 0);
  in.targets[index].push_back(ost->index);
  inTimeBase_.push_back(ist->time_base);
  streamWhere_.push_back(sourceWhere(s));
  lastDts_.push_back(AV_NOPTS_VALUE);
  return ost;
}

AVStream* Muxer::newXsubStream(const MuxSource& s, const AVCodecParameters* from, int canvasWidth,
                               int canvasHeight) {
  AVStream* ost = avformat_new_stream(out_, nullptr);
  if (!ost) throw ToolError({}, "out of memory");
  AVCodecParameters* par = ost->codecpar;
  if (from) avcodec_parameters_copy(par, from);
  par->codec_type = AVMEDIA_TYPE_SUBTITLE;
  par->codec_id = AV_CODEC_ID_XSUB;
  // An XSUB stream read back from an AVI carries the handler as its tag; the stream format
  // must say DXSB (or DXSA with alpha), which is what tells readers it is XSUB at all.
  const unsigned dxsa = MKTAG('D', 'X', 'S', 'A');
  par->codec_tag = from && from->codec_tag == dxsa ? dxsa : MKTAG('D', 'X', 'S', 'B');
  // The stream's picture size (its BITMAPINFOHEADER and frame rectangle) is the canvas the
  // pictures were placed on; players scale that canvas onto the video.
  if (!from || par->width <= 0 || par->height <= 0) {
    par->width = canvasWidth;
    par->height = canvasHeight;
  }
  par->bits_per_coded_sample = 4;
  ost->time_base = kXsubTimeBase;
  if (!s.name.isEmpty()) av_dict_set(&ost->metadata, "title", s.name.toUtf8().constData(), 0);
  inTimeBase_.push_back(kXsubTimeBase);
  streamWhere_.push_back(sourceWhere(s));
  lastDts_.push_back(AV_NOPTS_VALUE);
  subtitleStreams_.push_back(ost->index);
  return ost;
}

std::vector<SubChunk> Muxer::existingSubtitles(const MuxSource& s, int streamIndex, int outIndex) {
  // A second reader of the same file: XSUB chunks must be placed by the times in their
  // headers, which may lie ahead of where the chunks stand in the input.
  InputPtr in = openAvi(s.path, sourceWhere(s), false);
  if (streamIndex >= int(in->nb_streams)) throw ToolError(sourceWhere(s), "the file's streams changed while reading");
  for (unsigned i = 0; i < in->nb_streams; ++i) {
    if (int(i) != streamIndex) in->streams[i]->discard = AVDISCARD_ALL;
  }
  std::vector<SubChunk> chunks;
  PacketPtr pkt = makePacket();
  int err = 0;
  int count = 0;
  while ((err = av_read_frame(in.get(), pkt.get())) >= 0) {
    if (pkt->stream_index == streamIndex && pkt->size > 0) {
      ++count;
      QByteArray data(reinterpret_cast<const char*>(pkt->data), pkt->size);
      // A copied stream keeps the canvas it has; what a player could not read is left out.
      if (const QString fault = xsubPacketFault(data, 0, 0); fault.isEmpty()) {
        const XsubTimes t = *readXsubTimes(data);
        chunks.push_back({t.startMs, t.endMs - t.startMs, std::move(data), outIndex});
      } else {
        warn(tool_, QString("%1 (subtitle #%2, packet %3)").arg(s.path).arg(s.number).arg(count),
             "is not a sound XSUB packet (" + fault + ") and is left out");
      }
    }
    av_packet_unref(pkt.get());
  }
  if (err != AVERROR_EOF) throw ToolError(sourceWhere(s), "cannot read the subtitle stream (" + avError(err) + ")");
  return chunks;
}

NewSubtitle Muxer::newSubtitlePackets(const MuxSource& s) {
  const QString suffix = QFileInfo(s.path).suffix().toLower();
  NewSubtitle out;
  if (suffix == "xsub") {
    // Made by bmptoxsub.exe on the canvas its header names; its packets are taken as they are.
    XsubStream stream = readXsubStream(s.path);
    storages_.push_back(stream.storage);  // the packets point into it
    out.canvasWidth = stream.frameWidth;
    out.canvasHeight = stream.frameHeight;
    out.packets = std::move(stream.packets);
    return out;
  }
  if (suffix == "idx") {
    // A DVD's pictures lie on the frame the ".idx" names; the video's when it names none.
    VobSub vob = readVobSub(s.path, tool_);
    out.canvasWidth = vob.canvasWidth > 0 ? vob.canvasWidth : frameWidth_;
    out.canvasHeight = vob.canvasHeight > 0 ? vob.canvasHeight : frameHeight_;
    out.packets = packPictures(std::move(vob.pictures), s.path, std::max(vob.listed, 1), out.canvasWidth,
                               out.canvasHeight, tool_);
    return out;
  }
  // The program placed these bitmaps on its own canvas, whatever the video's size.
  const LinkerFile linker = readDivXMuxLinker(s.path, tool_);
  out.canvasWidth = kDivXMuxCanvasWidth;
  out.canvasHeight = divxMuxCanvasHeight(av_q2d(frameRate_));
  out.packets = packLinkerPictures(linker, out.canvasWidth, out.canvasHeight, tool_);
  return out;
}

void Muxer::write(AVPacket* pkt) {
  if (const int err = av_write_frame(out_, pkt); err < 0) {
    throw ToolError(cmd_.output, "cannot write the output (" + avError(err) + ")");
  }
}

void Muxer::writeSub(const SubChunk& c) {
  AVPacket* pkt = scratch_.get();
  if (av_new_packet(pkt, int(c.data.size())) < 0) throw ToolError({}, "out of memory");
  std::copy(c.data.begin(), c.data.end(), reinterpret_cast<char*>(pkt->data));
  pkt->stream_index = c.outIndex;
  pkt->pts = pkt->dts = av_rescale_q(c.startMs, kMillis, out_->streams[c.outIndex]->time_base);
  pkt->duration = av_rescale_q(c.durationMs, kMillis, out_->streams[c.outIndex]->time_base);
  pkt->flags |= AV_PKT_FLAG_KEY;
  write(pkt);
  av_packet_unref(pkt);
}

void Muxer::writeCopy(Input& in, AVPacket* pkt) {
  for (int target : in.targets[pkt->stream_index]) {
    AVPacket* copy = scratch_.get();
    if (av_packet_ref(copy, pkt) < 0) throw ToolError({}, "out of memory");
    copy->stream_index = target;
    av_packet_rescale_ts(copy, inTimeBase_[target], out_->streams[target]->time_base);
    copy->pos = -1;
    // The AVI muxer takes only rising time stamps; a file whose stamps repeat is the input's
    // fault, not the output's.
    if (copy->dts != AV_NOPTS_VALUE) {
      if (lastDts_[target] != AV_NOPTS_VALUE && copy->dts <= lastDts_[target]) {
        const AVStream* ost = out_->streams[target];
        const char* kind = ost->codecpar->codec_type == AVMEDIA_TYPE_VIDEO ? "video" : "audio";
        av_packet_unref(copy);
        throw ToolError(streamWhere_[target],
                        QString("the %1 stream's time stamps repeat or go back at %2 s; it cannot be copied as it is")
                            .arg(kind)
                            .arg(double(pkt->dts) * av_q2d(inTimeBase_[target]), 0, 'f', 3));
      }
      lastDts_[target] = copy->dts;
    }
    write(copy);
    av_packet_unref(copy);
  }
}

bool Muxer::readNext(Input& in) {
  while (!in.hasNext && !in.eof) {
    const int err = av_read_frame(in.fmt.get(), in.next.get());
    if (err == AVERROR_EOF) {
      in.eof = true;
    } else if (err < 0) {
      throw ToolError(in.path, "cannot read the AVI file (" + avError(err) + ")");
    } else if (in.targets[in.next->stream_index].empty()) {
      av_packet_unref(in.next.get());
    } else {
      in.hasNext = true;
    }
  }
  return in.hasNext;
}

// A reader that loses its way in a damaged file gives a part of the film and then an end, as
// if the film were over: an AVI cut inside its index gave 1 of its 75 frames. The stream
// header's length (dwLength, which in an OpenDML film counts the frames of every part) says
// how many frames there are. The reader skips empty chunks (frames a capture dropped),
// so what was read is counted up to the last frame's time stamp, which counts those too; a
// sound film then reaches its length exactly, save for dropped frames at its very end. A film
// that falls short by a tenth or more has lost a part of itself, not a frame or two that a
// header counted besides; a few frames short is left alone, since refusing the whole film
// for them would leave the user no DivX at all.
void Muxer::checkVideoLength(const AVStream* video, const QString& where) const {
  const std::int64_t listed = video->nb_frames;
  if (listed <= 0) return;  // a header that does not say
  const std::int64_t read = std::max(videoFrames_, lastVideoDts_ == AV_NOPTS_VALUE ? 0 : lastVideoDts_ + 1);
  if (read * 10 < listed * 9) {
    throw ToolError(where, QString("the video stream's header counts %1 frames, but only %2 of them could be read "
                                   "(is the file cut short or its index damaged?)")
                               .arg(listed)
                               .arg(read));
  }
}

void Muxer::run() {
  // Every file this run will read is an input, known before the output is touched.
  for (const MuxSource& s : cmd_.sources) {
    noteInput(s.path);
    if (s.kind != MuxSource::Kind::NewSubtitle) continue;
    const QString suffix = QFileInfo(s.path).suffix().toLower();
    if (suffix == "idx") noteInput(subFileFor(s.path));
    else if (suffix != "xsub") noteLinkerBitmaps(s.path, LinkerLayout::DivXMux);
  }
  PendingOutput output(cmd_.output);

  const MuxSource* video = nullptr;
  for (const MuxSource& s : cmd_.sources) {
    if (s.kind == MuxSource::Kind::Video) video = &s;
  }
  Input& vin = inputFor(*video);  // the video's file is input 0: it sets the pace
  const int videoIndex = findStream(vin.fmt.get(), AVMEDIA_TYPE_VIDEO, 1, *video);
  const AVStream* vst = vin.fmt->streams[videoIndex];
  frameWidth_ = vst->codecpar->width;
  frameHeight_ = vst->codecpar->height;
  const AVRational videoTb = vst->time_base;
  // An AVI stream's time base is its dwScale / dwRate.
  if (videoTb.num > 0 && videoTb.den > 0) frameRate_ = av_inv_q(videoTb);

  const QByteArray tempUrl = avFileUrl(output.tempPath());
  if (avformat_alloc_output_context2(&out_, av_guess_format("avi", nullptr, nullptr), nullptr, tempUrl.constData()) < 0) {
    throw ToolError({}, "this FFmpeg has no AVI muxer");
  }
  struct OutClose {
    AVFormatContext*& c;
    ~OutClose() {
      if (c && c->pb) avio_closep(&c->pb);
      avformat_free_context(c);
      c = nullptr;
    }
  } closeOut{out_};

  newCopyStream(vin, videoIndex, *video);
  for (const MuxSource& s : cmd_.sources) {
    switch (s.kind) {
      case MuxSource::Kind::Video:
        break;
      case MuxSource::Kind::Audio: {
        Input& in = inputFor(s);
        newCopyStream(in, findStream(in.fmt.get(), AVMEDIA_TYPE_AUDIO, s.number, s), s);
        break;
      }
      case MuxSource::Kind::Subtitle: {
        Input& in = inputFor(s);
        const int index = findStream(in.fmt.get(), AVMEDIA_TYPE_SUBTITLE, s.number, s);
        const AVCodecParameters* par = in.fmt->streams[index]->codecpar;
        if (par->codec_id != AV_CODEC_ID_XSUB) {
          throw ToolError(sourceWhere(s), QString("subtitle stream #%1 is not an XSUB stream").arg(s.number));
        }
        in.fmt->streams[index]->discard = AVDISCARD_ALL;
        const AVStream* ost = newXsubStream(s, par, frameWidth_, frameHeight_);
        auto old = existingSubtitles(s, index, ost->index);
        chunks_.insert(chunks_.end(), std::make_move_iterator(old.begin()), std::make_move_iterator(old.end()));
        break;
      }
      case MuxSource::Kind::NewSubtitle: {
        const NewSubtitle sub = newSubtitlePackets(s);
        const AVStream* ost = newXsubStream(s, nullptr, sub.canvasWidth, sub.canvasHeight);
        auto fresh = chunksOf(sub.packets, ost->index);
        chunks_.insert(chunks_.end(), std::make_move_iterator(fresh.begin()), std::make_move_iterator(fresh.end()));
        break;
      }
    }
  }
  std::stable_sort(chunks_.begin(), chunks_.end(),
                   [](const SubChunk& a, const SubChunk& b) { return a.startMs < b.startMs; });
  for (auto& in : inputs_) {
    bool feedsOutput = false;
    for (unsigned i = 0; i < in->fmt->nb_streams; ++i) {
      if (in->targets[i].empty()) in->fmt->streams[i]->discard = AVDISCARD_ALL;
      else feedsOutput = true;
    }
    in->eof = !feedsOutput;  // a file named only for its XSUB streams was read already
  }
  // The film is about the size of the files it is copied from, with the subtitles and an
  // index entry for every packet.
  std::int64_t expected = 1 << 20;
  for (const auto& in : inputs_) {
    if (!in->eof) expected += QFileInfo(in->path).size();
  }
  for (const SubChunk& c : chunks_) expected += c.data.size() + 64;
  output.reserve(expected);

  // The temporary file was made empty a moment ago. Truncating it again would make ext4 take it
  // for a file rewritten in place and start writing all of it to disk when it is closed, which
  // costs more than the copy itself; nothing waited for that write, so nothing is lost without it.
  AVDictionary* fileOptions = nullptr;
  av_dict_set(&fileOptions, "truncate", "0", 0);
  const int opened = avio_open2(&out_->pb, tempUrl.constData(), AVIO_FLAG_WRITE, nullptr, &fileOptions);
  av_dict_free(&fileOptions);
  if (opened < 0) throw ToolError(cmd_.output, "cannot write the output (" + avError(opened) + ")");
  if (const int err = avformat_write_header(out_, nullptr); err < 0) {
    throw ToolError(cmd_.output, "cannot start the AVI (" + avError(err) + ")");
  }

  // Subtitles go in front of the video frame that is on screen at their show time.
  std::size_t nextSub = 0;
  auto subtitlesUpTo = [&](std::int64_t frame) {
    while (nextSub < chunks_.size() &&
           av_rescale_q_rnd(chunks_[nextSub].startMs, kMillis, videoTb, AV_ROUND_DOWN) <= frame) {
      writeSub(chunks_[nextSub++]);
    }
  };
  Input* videoInput = &vin;
  for (;;) {
    Input* pick = nullptr;
    for (auto& in : inputs_) {
      if (!readNext(*in)) continue;
      if (!pick) {
        pick = in.get();
        continue;
      }
      const AVPacket* a = in->next.get();
      const AVPacket* b = pick->next.get();
      if (a->dts != AV_NOPTS_VALUE && b->dts != AV_NOPTS_VALUE &&
          av_compare_ts(a->dts, in->fmt->streams[a->stream_index]->time_base, b->dts,
                        pick->fmt->streams[b->stream_index]->time_base) < 0) {
        pick = in.get();
      }
    }
    if (!pick) break;
    AVPacket* pkt = pick->next.get();
    if (pick == videoInput && pkt->stream_index == videoIndex) {
      if (pkt->dts != AV_NOPTS_VALUE) {
        subtitlesUpTo(pkt->dts);
        lastVideoDts_ = std::max(lastVideoDts_, pkt->dts);
      }
      if (pkt->size > 0) ++videoFrames_;
    }
    writeCopy(*pick, pkt);
    av_packet_unref(pkt);
    pick->hasNext = false;
  }
  while (nextSub < chunks_.size()) writeSub(chunks_[nextSub++]);
  // A file cut right after its headers reads as a film without a picture.
  if (videoFrames_ == 0) throw ToolError(sourceWhere(*video), "the video stream has no frame (is the file cut short?)");
  checkVideoLength(vst, sourceWhere(*video));

  if (const int err = av_write_trailer(out_); err < 0) {
    throw ToolError(cmd_.output, "cannot finish the AVI (" + avError(err) + ")");
  }
  if (const int err = avio_closep(&out_->pb); err < 0) {
    throw ToolError(cmd_.output, "cannot write the output (" + avError(err) + ")");
  }
  setSubtitleStreamHeaders(output.tempPath(), subtitleStreams_, cmd_.output);
  output.commit();
}

}  // namespace

void muxAvi(const MuxCommand& command, const QString& tool) { Muxer(command, tool).run(); }

}  // namespace kestrava::tools
