// The AVI header reader: any file gives a header or an error naming where it broke, never an
// overrun; the file read from disk and the same bytes in memory give the same result; and
// what a header says stays within what its fields can say.

#include "FuzzSupport.h"
#include "platform/avi/AviHeader.h"

using namespace kestrava;

namespace {

bool sameStreams(const avi::FileHeader& a, const avi::FileHeader& b) {
  if (a.streams.size() != b.streams.size()) return false;
  for (std::size_t i = 0; i < a.streams.size(); ++i) {
    const avi::StreamHeader& s = a.streams[i];
    const avi::StreamHeader& t = b.streams[i];
    if (!(s.fccType == t.fccType && s.fccHandler == t.fccHandler && s.dwRate == t.dwRate && s.dwScale == t.dwScale &&
          s.dwLength == t.dwLength && s.format == t.format && s.name == t.name)) {
      return false;
    }
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QByteArray bytes = fuzz::bytesOf(data, size);
  const QString path = fuzz::writeScratch(QStringLiteral("film.avi"), bytes);
  const avi::HeaderResult fromFile = avi::readAviHeader(path);
  const avi::HeaderResult fromBytes = avi::parseAviHeader(bytes, path);
  FUZZ_CHECK(fromFile.header.has_value() == fromBytes.header.has_value() && fromFile.error == fromBytes.error,
             fromFile.error + QStringLiteral(" / ") + fromBytes.error);
  if (!fromFile.header) {
    FUZZ_CHECK(fromFile.error.startsWith(path), fromFile.error);
    return 0;
  }
  FUZZ_CHECK(fromFile.error.isEmpty(), fromFile.error);
  const avi::FileHeader& h = *fromFile.header;
  FUZZ_CHECK(sameStreams(h, *fromBytes.header), QStringLiteral("the file and its bytes read differently"));
  FUZZ_CHECK((h.dwRate == 0) == (h.dwScale == 0), QStringLiteral("%1 / %2").arg(h.dwRate).arg(h.dwScale));
  for (const avi::StreamHeader& s : h.streams) {
    FUZZ_CHECK(s.name.size() <= avi::kMaxNameBytes && !s.name.contains(QChar(0)), s.name);
    FUZZ_CHECK(s.format.size() < bytes.size(), QString::number(s.format.size()));
  }
  return 0;
}
