// The ".xsub" container and the XSUB packet check: any file gives a stream or a ToolError; a
// stream read writes back to the very same bytes, and every packet in it has sound times.
// The packet check also gets the input itself as one packet.

#include "FuzzSupport.h"
#include "toolcore/ToolError.h"
#include "toolcore/Xsub.h"
#include "toolcore/XsubContainer.h"

using namespace kestrava;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QByteArray bytes = fuzz::bytesOf(data, size);
  for (const auto& [w, h] : {std::pair{0, 0}, std::pair{720, 576}, std::pair{640, 480}}) {
    if (tools::xsubPacketFault(bytes, w, h).isEmpty()) {
      const std::optional<tools::XsubTimes> times = tools::readXsubTimes(bytes);
      FUZZ_CHECK(times && times->startMs >= 0 && times->startMs <= times->endMs && times->endMs <= tools::kXsubLastMs,
                 QString::fromLatin1(bytes.left(tools::kXsubTimeHeaderSize)));
    }
  }

  const QString path = fuzz::writeScratch(QStringLiteral("aXsub0.xsub"), bytes);
  tools::XsubStream stream;
  try {
    stream = tools::readXsubStream(path);
  } catch (const tools::ToolError&) {
    return 0;
  }
  FUZZ_CHECK(stream.frameWidth > 0 && stream.frameHeight > 0, QStringLiteral("an empty canvas"));
  for (const QByteArray& packet : stream.packets) {
    const std::optional<tools::XsubTimes> times = tools::readXsubTimes(packet);
    FUZZ_CHECK(times && times->startMs >= 0 && times->startMs <= times->endMs, QString::fromLatin1(packet.left(27)));
  }
  // Bytes 10 and 11 are reserved: written 0, read past.
  QByteArray expected = bytes;
  expected[10] = expected[11] = 0;
  QByteArray framing;
  QByteArray written;
  for (const QByteArrayView piece : tools::xsubStreamPieces(stream, framing)) written.append(piece);
  FUZZ_CHECK(written == expected, QStringLiteral("the stream does not write back as read"));
  return 0;
}
