/*
 * Converts between a subtitle stream in memory and the bytes of its ".xsub" file. Writing yields
 * views instead of one joined array, so the stream and the framing buffer must both outlive the
 * pieces and stay unchanged. Reading maps the file, checks the header, cuts the records out as
 * views into the mapping, and then checks each packet against the canvas. A failed check ends in a
 * ToolError, so a caller gets a whole stream or none.
 */
#include "toolcore/XsubContainer.h"

#include <QtEndian>
#include <vector>

#include "platform/WorkerThreads.h"
#include "toolcore/InputFile.h"
#include "toolcore/MappedFile.h"
#include "toolcore/ToolError.h"
#include "toolcore/Xsub.h"

namespace kestrava::tools {
namespace {

void put16(QByteArray& out, std::uint16_t v) {
  char b[2];
  qToLittleEndian(v, b);
  out.append(b, 2);
}
void put32(QByteArray& out, std::uint32_t v) {
  char b[4];
  qToLittleEndian(v, b);
  out.append(b, 4);
}

// Records are counted from 1 in messages, so index 0 is reported as record 1.
QString recordWhere(const QString& path, std::size_t index) { return QString("%1 (record %2)").arg(path).arg(index + 1); }

}  // namespace

std::vector<QByteArrayView> xsubStreamPieces(const XsubStream& stream, QByteArray& framing) {
  framing.clear();
  framing.reserve(kXsubContainerHeader + 4 * qsizetype(stream.packets.size()));
  framing.append(kXsubMagic, 4);
  put16(framing, 1);
  put16(framing, std::uint16_t(stream.frameWidth));
  put16(framing, std::uint16_t(stream.frameHeight));
  put16(framing, 0);
  put32(framing, std::uint32_t(stream.packets.size()));
  for (const QByteArray& p : stream.packets) put32(framing, std::uint32_t(p.size()));
  // The framing is complete before any piece points into it.
  std::vector<QByteArrayView> pieces;
  pieces.reserve(1 + 2 * stream.packets.size());
  pieces.emplace_back(framing.constData(), kXsubContainerHeader);
  for (std::size_t i = 0; i < stream.packets.size(); ++i) {
    // The length of record i lies at 16 + 4 * i in the framing: for three packets the framing is
    // 28 bytes, the lengths start at 16, 20 and 24, and seven pieces result.
    pieces.emplace_back(framing.constData() + kXsubContainerHeader + 4 * i, 4);
    pieces.emplace_back(stream.packets[i]);
  }
  return pieces;
}

XsubStream readXsubStream(const QString& path) {
  XsubStream stream;
  const auto file = MappedFile::open(path, "the XSUB stream", {}, kMaxSubtitleStream);
  stream.storage = file;
  const QByteArray b = QByteArray::fromRawData(file->data() ? file->data() : "", file->size());
  if (b.size() < kXsubContainerHeader || !b.startsWith(kXsubMagic)) {
    throw ToolError(path, "not a \".xsub\" file (it does not start with \"KXSB\")");
  }
  const char* d = b.constData();
  const int version = qFromLittleEndian<std::uint16_t>(d + 4);
  if (version != 1) throw ToolError(path, QString("\".xsub\" version %1 is not known").arg(version));
  stream.frameWidth = qFromLittleEndian<std::uint16_t>(d + 6);
  stream.frameHeight = qFromLittleEndian<std::uint16_t>(d + 8);
  // A zero width must stop here, because xsubPacketFault takes it as "do not check the place".
  if (stream.frameWidth == 0 || stream.frameHeight == 0) {
    throw ToolError(path, QString("the canvas size %1 x %2 is empty").arg(stream.frameWidth).arg(stream.frameHeight));
  }
  const std::uint32_t count = qFromLittleEndian<std::uint32_t>(d + 12);
  qsizetype at = kXsubContainerHeader;
  // The count is not used to reserve memory: one that is too large ends at the first record the
  // file does not hold.
  for (std::uint32_t i = 0; i < count; ++i) {
    if (b.size() - at < 4) throw ToolError(recordWhere(path, i), "the file is cut short");
    const std::uint32_t size = qFromLittleEndian<std::uint32_t>(d + at);
    at += 4;
    // Compared with the bytes left, in 64 bits, so a length near 4 GiB cannot wrap; the check
    // above keeps the difference from being negative.
    if (std::uint64_t(b.size() - at) < size) throw ToolError(recordWhere(path, i), "the file is cut short");
    stream.packets.push_back(QByteArray::fromRawData(d + at, size));
    at += size;
  }
  // With a count of 0 the file must be exactly 16 bytes.
  if (at != b.size()) throw ToolError(path, "there are bytes after the last record");
  // Every record is checked as a player will read it, before it is copied into a film; a
  // film has thousands, so they are checked on several threads and the first fault is told.
  std::vector<QString> faults(stream.packets.size());
  // Each call writes only its own slot, so the threads need no lock, and the loop below names the
  // lowest faulty record whichever thread finishes first.
  forEachOnThreads(stream.packets.size(), threadsFor(stream.packets.size(), 256, 8), [&](std::size_t i) {
    faults[i] = xsubPacketFault(stream.packets[i], stream.frameWidth, stream.frameHeight);
  });
  for (std::size_t i = 0; i < faults.size(); ++i) {
    if (!faults[i].isEmpty()) throw ToolError(recordWhere(path, i), "the record is not a sound XSUB packet: " + faults[i]);
  }
  return stream;
}

}  // namespace kestrava::tools
