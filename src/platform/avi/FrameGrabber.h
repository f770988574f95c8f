#pragma once

#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

namespace kestrava::avi {

// How a grab ended; each failure stands for one thing the user is told.
enum class GrabStatus {
  Ok,
  FileError,      // the file cannot be opened or read, or holds no video stream
  NoFrameCount,   // the stream's start or length is not known
  NoDecoder,      // no decoder for the video stream's format
  FrameNotFound,  // the frame number lies outside the stream
  NotDelivered,   // the decoder gave no picture for the frame
};

// What the grab knows of the file's first video stream, from its stream header.
struct VideoStreamFacts {
  std::int32_t start = 0;   // dwStart: number of the first frame
  std::int32_t length = 0;  // dwLength: number of frames, empty chunks included
  std::uint32_t scale = 0;  // a frame lasts dwScale / dwRate seconds
  std::uint32_t rate = 0;
  std::int32_t width = 0;   // the delivered picture: rcFrame's width and height (the coded
  std::int32_t height = 0;  // size when the rectangle is empty)
};

// Single frames of an AVI's first video stream as packed device-independent bitmaps: the
// 40-byte BITMAPINFOHEADER (24 bits per pixel, uncompressed, positive height) directly
// followed by the rows, bottom-up, each padded to four bytes.
//
// Clicking through subtitle lines grabs the same frame again and again, and the options let
// the user step the frame number, so the opened file and its decoder are kept between grabs
// (until another file is asked for, or the file changes on disk) and the last frame is kept.
// A frame is found by its time: the demuxer counts empty chunks (dropped frames) in the
// timestamps, so counting decoded pictures would drift; the picture shown for an empty chunk
// is the one before it, as a player shows it.
class FrameGrabber {
 public:
  FrameGrabber();
  ~FrameGrabber();
  FrameGrabber(const FrameGrabber&) = delete;
  FrameGrabber& operator=(const FrameGrabber&) = delete;

  // Opens `path` and its first video stream's decoder, or keeps them when that file is open
  // already and unchanged. Ok, FileError, NoFrameCount or NoDecoder.
  GrabStatus open(const QString& path);
  // The open file's first video stream (valid after open returned anything but FileError).
  const VideoStreamFacts& facts() const;

  // Frame `frame` of `path` (opened as `open` does). -1 takes the stream's first frame and
  // writes its number back. A number before the first frame or at or past the end (every
  // negative number but -1 among them) is FrameNotFound. On Ok the bitmap is `packedDib()`.
  GrabStatus grab(const QString& path, std::int32_t& frame);
  // The bitmap of the last good grab; empty before one.
  const std::vector<std::uint8_t>& packedDib() const;

  // Closes the file and forgets the kept frame.
  void close();

 private:
  struct Impl;
  std::unique_ptr<Impl> d_;
};

}  // namespace kestrava::avi
