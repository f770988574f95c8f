// The packed-DIB reader (a 40-byte header, then the pixels): any bytes give a bitmap of the
// header's size and bit count holding exactly the bytes after the header, or false with the
// bitmap left as it was.

#include <cstring>

#include "FuzzSupport.h"
#include "common/cDIB.h"

using namespace kestrava;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  cDIB dib;
  FUZZ_CHECK(dib.Create(3, 2, 24), QStringLiteral("no bitmap to start from"));
  std::memset(dib.lpBits(), 0x5A, std::size_t(dib.Size()));
  if (!dib.CreateFromPackedDIBPointer(data, size)) {
    FUZZ_CHECK(dib.Width() == 3 && dib.Height() == 2 && dib.BPP() == 24 && dib.lpBits() && dib.lpBits()[0] == 0x5A,
               QStringLiteral("a refused DIB changed the bitmap to %1 x %2, %3 bits").arg(dib.Width()).arg(dib.Height()).arg(dib.BPP()));
    return 0;
  }
  FUZZ_CHECK(size >= 40, QString::number(size));
  std::int32_t width, height;
  std::uint16_t bits;
  std::memcpy(&width, data + 4, 4);
  std::memcpy(&height, data + 8, 4);
  std::memcpy(&bits, data + 14, 2);
  FUZZ_CHECK(dib.Width() == width && dib.Height() == height && dib.BPP() == bits && bits >= 16,
             QStringLiteral("%1 x %2, %3 bits").arg(dib.Width()).arg(dib.Height()).arg(dib.BPP()));
  FUZZ_CHECK(std::size_t(dib.Size()) <= size - 40 && std::memcmp(dib.lpBits(), data + 40, std::size_t(dib.Size())) == 0,
             QString::number(dib.Size()));
  return 0;
}
