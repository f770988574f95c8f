/*
 * Rewrites the handler, scale and rate of chosen streams in a finished AVI, in place and without
 * changing its size. One walk over the header list at the start of the file finds where each
 * stream's header data lies; the patching uses those offsets, and the counting only their number.
 * A malformed header list throws in the first case and gives -1 in the second.
 */
#include "AviHeaderPatch.h"

#include <QFile>
#include <QtEndian>

#include "toolcore/ToolError.h"

namespace kestrava::tools {
namespace {

// The size comes from the file and could claim nearly 4 GB; this bounds what is read into memory.
constexpr qint64 kMaxHeaderList = 64 * 1024 * 1024;
// Fields of a stream header: fccType, fccHandler, dwFlags, wPriority, wLanguage,
// dwInitialFrames, then dwScale and dwRate.
constexpr qint64 kHandlerAt = 4;
// The fields before it take 4 + 4 + 4 + 2 + 2 + 4 = 20 bytes.
constexpr qint64 kScaleAt = 20;
constexpr qint64 kRateAt = 24;

std::uint32_t le32(const QByteArray& b, qsizetype at) { return qFromLittleEndian<std::uint32_t>(b.constData() + at); }
bool tagAt(const QByteArray& b, qsizetype at, const char* tag) { return b.mid(at, 4) == QByteArray(tag, 4); }

// Reads the header list ("hdrl") of an AVI; the offset in the file of each stream's header
// ("strh") data, in stream order (-1 for a stream list without a header).
std::vector<qint64> streamHeaderOffsets(QFile& file, const QString& where) {
  const QByteArray head = file.read(24);
  if (head.size() < 24 || !tagAt(head, 0, "RIFF") || !tagAt(head, 8, "AVI ") || !tagAt(head, 12, "LIST") ||
      !tagAt(head, 20, "hdrl")) {
    throw ToolError(where, "the file does not start with an AVI header list");
  }
  const qint64 listSize = le32(head, 16);
  // The size counts the four bytes of "hdrl", already read with the head.
  if (listSize < 4 || listSize > kMaxHeaderList) throw ToolError(where, "the AVI header list has a bad size");
  const QByteArray list = file.read(listSize - 4);  // after "hdrl"
  const qint64 listAt = 24;
  if (list.size() != listSize - 4) throw ToolError(where, "the AVI header list is cut short");

  std::vector<qint64> headerAt;
  for (qsizetype at = 0; at + 8 <= list.size();) {
    const qint64 size = le32(list, at + 4);
    if (tagAt(list, at, "LIST") && size >= 4 && tagAt(list, at + 8, "strl")) {
      qint64 found = -1;
      for (qsizetype in = at + 12; in + 8 <= at + 8 + size && in + 8 <= list.size();) {
        const qint64 sub = le32(list, in + 4);
        if (tagAt(list, in, "strh") && sub >= kRateAt + 4) {
          // Position in the file, not in the list: with a 56-byte first chunk the stream list is
          // at 64, its header chunk at 76, and the data at 24 + 76 + 8 = 108.
          found = listAt + in + 8;
          break;
        }
        in += 8 + sub + (sub & 1);
      }
      // Pushed even when -1, so that the index stays the stream number.
      headerAt.push_back(found);
    }
    // Chunks are padded to an even length: a size of 5 moves on by 8 + 5 + 1 = 14.
    at += 8 + size + (size & 1);
  }
  return headerAt;
}

}  // namespace

void setSubtitleStreamHeaders(const QString& path, const std::vector<int>& streams, const QString& where) {
  if (streams.empty()) return;
  QFile file(path);
  if (!file.open(QIODevice::ReadWrite)) throw ToolError(where, "cannot reopen the output (" + file.errorString() + ")");
  const std::vector<qint64> headerAt = streamHeaderOffsets(file, where);
  auto put = [&](qint64 at, const char* bytes) {
    if (!file.seek(at) || file.write(bytes, 4) != 4) {
      throw ToolError(where, "cannot write the subtitle stream header (" + file.errorString() + ")");
    }
  };
  char scale[4], rate[4];
  qToLittleEndian(kXsubScale, scale);
  qToLittleEndian(kXsubRate, rate);
  for (int index : streams) {
    if (index < 0 || index >= int(headerAt.size()) || headerAt[index] < 0) {
      throw ToolError(where, QString("the output has no header for stream %1").arg(index));
    }
    put(headerAt[index] + kHandlerAt, "divx");
    put(headerAt[index] + kScaleAt, scale);
    put(headerAt[index] + kRateAt, rate);
  }
  // Writes are buffered, so a full disk may show only here.
  if (!file.flush()) throw ToolError(where, "cannot write the subtitle stream header (" + file.errorString() + ")");
}

// Streams without a usable header count too; 0 means a valid list without streams.
int countStreamHeaders(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return -1;
  try {
    return int(streamHeaderOffsets(file, path).size());
  } catch (const ToolError&) {
    return -1;
  }
}

}  // namespace kestrava::tools
