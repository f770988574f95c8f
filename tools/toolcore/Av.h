#pragma once

// FFmpeg's C headers and the few helpers every tool needs around them.
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/avutil.h>
}

#include <QString>
#include <memory>

namespace kestrava::tools {

// FFmpeg's text for an error code.
QString avError(int code);

// libavformat reads "proto:rest" as a protocol; a file name with a colon in it must not.
QByteArray avFileUrl(const QString& path);

struct AvPacketFree {
  void operator()(AVPacket* p) const { av_packet_free(&p); }
};
using PacketPtr = std::unique_ptr<AVPacket, AvPacketFree>;
inline PacketPtr makePacket() { return PacketPtr(av_packet_alloc()); }

struct AvCodecContextFree {
  void operator()(AVCodecContext* c) const { avcodec_free_context(&c); }
};
using CodecContextPtr = std::unique_ptr<AVCodecContext, AvCodecContextFree>;

struct AvInputClose {
  void operator()(AVFormatContext* c) const { avformat_close_input(&c); }
};
using InputPtr = std::unique_ptr<AVFormatContext, AvInputClose>;

// Silences libav's own console lines: they name no file ("[avi @ 0x...]"), and every failure
// the tools meet ends in their own one-line message that does.
void quietLibav();

}  // namespace kestrava::tools
