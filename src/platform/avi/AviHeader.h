#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

namespace kestrava::avi {

// A four-character code as it stands in the file ("vids", "auds", "divx").
struct FourCC {
  char c[4] = {0, 0, 0, 0};
  QByteArray bytes() const { return QByteArray(c, 4); }
  bool is(const char (&code)[5]) const;
  friend bool operator==(const FourCC&, const FourCC&) = default;
};

// rcFrame of a stream header: where the stream's picture lies in the movie rectangle.
struct FrameRect {
  std::int16_t left = 0, top = 0, right = 0, bottom = 0;
};

// One stream of the header list: its "strh" fields, its "strf" bytes and its "strn" name.
struct StreamHeader {
  FourCC fccType;
  FourCC fccHandler;
  std::uint32_t dwFlags = 0;
  std::uint16_t wPriority = 0;
  std::uint16_t wLanguage = 0;
  std::uint32_t dwInitialFrames = 0;
  std::uint32_t dwScale = 0;
  std::uint32_t dwRate = 0;
  std::uint32_t dwStart = 0;
  std::uint32_t dwLength = 0;
  std::uint32_t dwSuggestedBufferSize = 0;
  std::uint32_t dwQuality = 0;
  std::uint32_t dwSampleSize = 0;
  FrameRect rcFrame;
  QByteArray format;  // the "strf" chunk as it stands (BITMAPINFOHEADER, WAVEFORMATEX, ...)
  // The stream's name: the "strn" text up to its first NUL, at most kMaxNameBytes bytes of it,
  // read as UTF-8 when valid, else as Windows-1252. Empty when the stream has none.
  QString name;
};

// The size of a stream name as the system's stream information holds it.
inline constexpr int kMaxNameBytes = 64;

// The main header ("avih") and the streams in file order.
struct FileHeader {
  std::uint32_t dwMicroSecPerFrame = 0;
  std::uint32_t dwMaxBytesPerSec = 0;
  std::uint32_t dwFlags = 0;
  std::uint32_t dwTotalFrames = 0;
  std::uint32_t dwInitialFrames = 0;
  std::uint32_t dwStreams = 0;  // as the file says; `streams` is what it holds
  std::uint32_t dwSuggestedBufferSize = 0;
  std::uint32_t dwWidth = 0;
  std::uint32_t dwHeight = 0;
  // The file's rate: dwRate / dwScale frames per second, the first video stream's rate, or
  // without one the frame time of the main header (1000000 / dwMicroSecPerFrame). Both are 0
  // when neither gives a rate.
  std::uint32_t dwRate = 0;
  std::uint32_t dwScale = 0;
  std::vector<StreamHeader> streams;
};

// Reads the header list of an AVI file. Nothing from the file is trusted: every length is
// checked against what encloses it and the header list is read only up to a fixed size, so a
// broken or hostile file gives an error, never an overrun. The error names the file and the
// byte offset of the fault.
struct HeaderResult {
  std::optional<FileHeader> header;
  QString error;
};
HeaderResult readAviHeader(const QString& path);
// The same for bytes already in memory (the start of a file; `name` is used in the error).
HeaderResult parseAviHeader(const QByteArray& bytes, const QString& name);

// The header list is never read past this size; real ones are a few kilobytes.
inline constexpr std::int64_t kMaxHeaderListBytes = 16 * 1024 * 1024;

}  // namespace kestrava::avi
