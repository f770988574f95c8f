#include "platform/avi/AviHeader.h"

#include <QFile>
#include <QFileInfo>
#include <cstring>
#include <functional>

#include "platform/TextFile.h"

namespace kestrava::avi {

bool FourCC::is(const char (&code)[5]) const { return std::memcmp(c, code, 4) == 0; }

namespace {

// Reads `count` bytes at `offset` of the file or the buffer; fewer when the end comes first.
using ByteSource = std::function<QByteArray(std::int64_t offset, std::int64_t count)>;

struct Fault {
  std::int64_t offset;
  QString what;
};

std::uint32_t u32(const char* p) {
  const auto* b = reinterpret_cast<const unsigned char*>(p);
  return std::uint32_t(b[0]) | std::uint32_t(b[1]) << 8 | std::uint32_t(b[2]) << 16 | std::uint32_t(b[3]) << 24;
}
std::uint16_t u16(const char* p) {
  const auto* b = reinterpret_cast<const unsigned char*>(p);
  return std::uint16_t(b[0] | b[1] << 8);
}
FourCC fourcc(const char* p) {
  FourCC f;
  std::memcpy(f.c, p, 4);
  return f;
}

// A chunk inside a list held in memory: its id, where its data starts and how long it is.
struct Chunk {
  FourCC id;
  std::int64_t data;  // offset of the data in the list's bytes
  std::int64_t size;
};

// Walks the chunks of `bytes` from `start` to its end. A chunk whose size runs past the end
// of what encloses it is a fault; the pad byte after an odd size may be missing at the end.
std::optional<Fault> forEachChunk(const QByteArray& bytes, std::int64_t start, std::int64_t base,
                                  const std::function<std::optional<Fault>(const Chunk&)>& visit) {
  std::int64_t at = start;
  const std::int64_t end = bytes.size();
  while (at < end) {
    if (end - at < 8) return Fault{base + at, QStringLiteral("a chunk header is cut off")};
    const Chunk chunk{fourcc(bytes.constData() + at), at + 8, u32(bytes.constData() + at + 4)};
    if (chunk.size > end - chunk.data) {
      return Fault{base + at, QStringLiteral("chunk \"%1\" claims %2 bytes, but only %3 follow")
                                  .arg(QString::fromLatin1(chunk.id.bytes()))
                                  .arg(chunk.size)
                                  .arg(end - chunk.data)};
    }
    if (auto fault = visit(chunk)) return fault;
    at = chunk.data + chunk.size + (chunk.size & 1);
  }
  return std::nullopt;
}

QString streamName(const QByteArray& strn) {
  QByteArray name = strn.left(kMaxNameBytes);
  const int nul = name.indexOf('\0');
  if (nul >= 0) name.truncate(nul);
  return decodeText(name);
}

std::optional<Fault> parseStreamList(const QByteArray& list, std::int64_t base, FileHeader& file) {
  StreamHeader stream;
  bool haveHeader = false;
  auto fault = forEachChunk(list, 4, base, [&](const Chunk& c) -> std::optional<Fault> {
    const char* d = list.constData() + c.data;
    if (c.id.is("strh")) {
      // The oldest writers end the header before rcFrame.
      if (c.size < 48) return Fault{base + c.data - 8, QStringLiteral("stream header is %1 bytes, too short").arg(c.size)};
      stream.fccType = fourcc(d);
      stream.fccHandler = fourcc(d + 4);
      stream.dwFlags = u32(d + 8);
      stream.wPriority = u16(d + 12);
      stream.wLanguage = u16(d + 14);
      stream.dwInitialFrames = u32(d + 16);
      stream.dwScale = u32(d + 20);
      stream.dwRate = u32(d + 24);
      stream.dwStart = u32(d + 28);
      stream.dwLength = u32(d + 32);
      stream.dwSuggestedBufferSize = u32(d + 36);
      stream.dwQuality = u32(d + 40);
      stream.dwSampleSize = u32(d + 44);
      if (c.size >= 56) {
        stream.rcFrame = {std::int16_t(u16(d + 48)), std::int16_t(u16(d + 50)), std::int16_t(u16(d + 52)),
                          std::int16_t(u16(d + 54))};
      }
      haveHeader = true;
    } else if (c.id.is("strf")) {
      stream.format = list.mid(c.data, c.size);
    } else if (c.id.is("strn")) {
      stream.name = streamName(list.mid(c.data, c.size));
    }
    return std::nullopt;
  });
  if (fault) return fault;
  if (!haveHeader) return Fault{base, QStringLiteral("stream %1 has no stream header").arg(file.streams.size())};
  file.streams.push_back(std::move(stream));
  return std::nullopt;
}

// `list` is the "hdrl" list from its type on; `base` is its offset in the file.
std::optional<Fault> parseHeaderList(const QByteArray& list, std::int64_t base, FileHeader& file) {
  bool haveMain = false;
  auto fault = forEachChunk(list, 4, base, [&](const Chunk& c) -> std::optional<Fault> {
    const char* d = list.constData() + c.data;
    if (c.id.is("avih")) {
      if (c.size < 40) return Fault{base + c.data - 8, QStringLiteral("main header is %1 bytes, too short").arg(c.size)};
      file.dwMicroSecPerFrame = u32(d);
      file.dwMaxBytesPerSec = u32(d + 4);
      file.dwFlags = u32(d + 12);
      file.dwTotalFrames = u32(d + 16);
      file.dwInitialFrames = u32(d + 20);
      file.dwStreams = u32(d + 24);
      file.dwSuggestedBufferSize = u32(d + 28);
      file.dwWidth = u32(d + 32);
      file.dwHeight = u32(d + 36);
      haveMain = true;
    } else if (c.id.is("LIST") && c.size >= 4 && fourcc(d).is("strl")) {
      return parseStreamList(list.mid(c.data, c.size), base + c.data, file);
    }
    return std::nullopt;
  });
  if (fault) return fault;
  if (!haveMain) return Fault{base, QStringLiteral("the header list has no main header")};
  // The main header's frame time is whole microseconds, cut short by some writers (33366 for
  // 29.97 fps), so the first video stream's exact rate comes first.
  for (const StreamHeader& s : file.streams) {
    if (s.fccType.is("vids") && s.dwRate != 0 && s.dwScale != 0) {
      file.dwRate = s.dwRate;
      file.dwScale = s.dwScale;
      break;
    }
  }
  if (file.dwRate == 0 && file.dwMicroSecPerFrame != 0) {
    file.dwRate = 1000000;
    file.dwScale = file.dwMicroSecPerFrame;
  }
  return std::nullopt;
}

HeaderResult readFrom(const ByteSource& read, std::int64_t size, const QString& name) {
  auto failed = [&](std::int64_t offset, const QString& what) {
    return HeaderResult{std::nullopt, QStringLiteral("%1 (byte %2): %3").arg(name).arg(offset).arg(what)};
  };
  const QByteArray riff = read(0, 12);
  if (riff.size() < 12 || !fourcc(riff.constData()).is("RIFF") || !fourcc(riff.constData() + 8).is("AVI ")) {
    return failed(0, QStringLiteral("not an AVI file"));
  }
  // A file cut off after its header still has a readable header: the RIFF size may claim
  // more than there is, and only the bytes that are there count.
  const std::int64_t end = std::min<std::int64_t>(size, 8 + std::int64_t(u32(riff.constData() + 4)));
  std::int64_t at = 12;
  while (end - at >= 12) {
    const QByteArray head = read(at, 12);
    if (head.size() < 12) break;
    const std::int64_t chunkSize = u32(head.constData() + 4);
    if (fourcc(head.constData()).is("LIST") && fourcc(head.constData() + 8).is("hdrl")) {
      if (chunkSize > end - at - 8) return failed(at, QStringLiteral("the header list runs past the end of the file"));
      if (chunkSize > kMaxHeaderListBytes) return failed(at, QStringLiteral("the header list is too large"));
      const QByteArray list = read(at + 8, chunkSize);
      if (list.size() != chunkSize) return failed(at, QStringLiteral("the header list cannot be read"));
      FileHeader file;
      if (auto fault = parseHeaderList(list, at + 8, file)) return failed(fault->offset, fault->what);
      return HeaderResult{std::move(file), QString()};
    }
    if (fourcc(head.constData()).is("LIST") && fourcc(head.constData() + 8).is("movi")) break;
    at += 8 + chunkSize + (chunkSize & 1);
  }
  return failed(at, QStringLiteral("the file has no header list"));
}

}  // namespace

HeaderResult readAviHeader(const QString& path) {
  // Opening a FIFO would wait for a writer; only a regular file is read.
  if (!QFileInfo(path).isFile()) return HeaderResult{std::nullopt, QStringLiteral("%1: not a regular file").arg(path)};
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    return HeaderResult{std::nullopt, QStringLiteral("%1: %2").arg(path, file.errorString())};
  }
  if (file.isSequential()) return HeaderResult{std::nullopt, QStringLiteral("%1: not a regular file").arg(path)};
  const ByteSource read = [&file](std::int64_t offset, std::int64_t count) {
    if (!file.seek(offset)) return QByteArray();
    return file.read(count);
  };
  return readFrom(read, file.size(), path);
}

HeaderResult parseAviHeader(const QByteArray& bytes, const QString& name) {
  const ByteSource read = [&bytes](std::int64_t offset, std::int64_t count) {
    if (offset >= bytes.size()) return QByteArray();
    return bytes.mid(offset, count);
  };
  return readFrom(read, bytes.size(), name);
}

}  // namespace kestrava::avi
