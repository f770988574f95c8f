#pragma once

#include <QByteArray>
#include <QString>
#include <memory>
#include <vector>

namespace kestrava::tools {

// Our ".xsub" file: the XSUB packets of one subtitle stream, each exactly as it is stored in
// an AVI chunk, in the order of their show times. All numbers little-endian:
//   0  4  "KXSB"
//   4  2  version, 1
//   6  2  width of the canvas the pictures were placed on
//   8  2  height of the canvas
//  10  2  0
//  12  4  number of records
//  16     records: a 4-byte length, then that many bytes of one complete packet
struct XsubStream {
  int frameWidth = 0;
  int frameHeight = 0;
  std::vector<QByteArray> packets;
  // A stream read from a file keeps the file mapped here and its packets point into it:
  // keep `storage`, or a copy of it, alive as long as the packets are used.
  std::shared_ptr<const void> storage;
};

inline constexpr char kXsubMagic[] = "KXSB";
inline constexpr int kXsubContainerHeader = 16;

// The file's bytes as pieces to be written one after another: the header and the records'
// lengths are held in `framing`, the packets are the stream's own, so a film's megabytes of
// packets are not copied into one array first.
std::vector<QByteArrayView> xsubStreamPieces(const XsubStream& stream, QByteArray& framing);
// Reads a ".xsub" file; a ToolError naming the file and the record when it is not one, or
// when a record is not an XSUB packet that fits on the file's canvas (xsubPacketFault).
// The packets point into the returned stream's `storage`.
XsubStream readXsubStream(const QString& path);

}  // namespace kestrava::tools
