// Both linker layouts: any file gives entries or a ToolError, never a crash. Entries keep
// their times in order and their boxes inside what the fields can say; and what the program's
// own linker writer writes for the entries read reads back as the same entries.

#include "FuzzSupport.h"
#include "authoring/LinkerFile.h"
#include "toolcore/LinkerFile.h"
#include "toolcore/ToolError.h"
#include "toolcore/Xsub.h"

using namespace kestrava;

namespace {

const QString kTool = QStringLiteral("fuzz");

// Red goes in the lowest byte and blue in the third: r 255, g 128, b 0 gives 0x0080FF.
OleColor oleColor(const tools::Rgb& c) { return OleColor(c.r) | OleColor(c.g) << 8 | OleColor(c.b) << 16; }

tools::LinkerFile readAs(tools::LinkerLayout layout, const QString& path) {
  return layout == tools::LinkerLayout::BmpToXSub ? tools::readBmpToXSubLinker(path, kTool)
                                                  : tools::readDivXMuxLinker(path, kTool);
}

void checkEntries(const tools::LinkerFile& file) {
  // A listed line may give no entry, so the count of listed lines can exceed the entries but never
  // fall below them.
  FUZZ_CHECK(file.listed >= static_cast<int>(file.entries.size()), QString::number(file.listed));
  int line = 0;
  for (const tools::LinkerEntry& e : file.entries) {
    const QString where = QStringLiteral("line %1").arg(e.line);
    // Strictly rising from 0: line numbers start at 1 at the least, and no two entries may come
    // from one line.
    FUZZ_CHECK(e.line > line, where);
    line = e.line;
    // A subtitle may start and end at the same millisecond, but may not end before it starts.
    FUZZ_CHECK(e.startMs >= 0 && e.startMs <= e.endMs && e.endMs <= tools::kXsubLastMs, where);
    FUZZ_CHECK(e.width >= 1 && e.height >= 1 && e.x >= 0 && e.y >= 0, where);
    FUZZ_CHECK(e.width <= 100000 && e.height <= 100000 && e.x <= 99999 && e.y <= 99999, where);
    // The bitmap must be a bare file name. A separator of either kind would let an entry point
    // into another folder.
    FUZZ_CHECK(!e.bitmap.isEmpty() && !e.bitmap.contains(u'/') && !e.bitmap.contains(u'\\'), e.bitmap);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  // The lowest bit of the first byte picks the layout, and the bytes after it are the file's text.
  // The empty input has returned by now, so data[0] exists.
  const bool bmpToXSub = data[0] & 1;
  const tools::LinkerLayout layout = bmpToXSub ? tools::LinkerLayout::BmpToXSub : tools::LinkerLayout::DivXMux;
  const QString path = fuzz::writeScratch(QStringLiteral("linkerfile0.txt"), fuzz::bytesOf(data + 1, size - 1));
  tools::LinkerFile file;
  try {
    // Inside the try with the reader: a ToolError from either call is an accepted answer to
    // arbitrary bytes.
    tools::noteLinkerBitmaps(path, layout);
    file = readAs(layout, path);
  } catch (const tools::ToolError&) {
    return 0;
  }
  checkEntries(file);

  // The file again, as the program writes it.
  const LinkerLayout written = bmpToXSub ? LinkerLayout::BmpToXSub : LinkerLayout::DivXMuxOnly;
  // Only palette entries 1 to 3 go into the header, which is why the comparison below starts at 1
  // as well.
  QByteArray text = linkerHeader(written, oleColor(file.palette[1]), oleColor(file.palette[2]),
                                 oleColor(file.palette[3]),
                                 file.standard == tools::VideoStandard::Pal ? QStringLiteral("PAL") : QStringLiteral("NTSC"));
  for (const tools::LinkerEntry& e : file.entries) {
    // The times go out as text, so formatting and parsing must agree to the millisecond for the
    // entries to match below.
    LinkerEntry entry{e.bitmap, tools::formatSubtitleTime(e.startMs), tools::formatSubtitleTime(e.endMs),
                      e.width, e.height, e.x, e.y};
    text += linkerLine(written, entry);
  }
  const QString again = fuzz::writeScratch(QStringLiteral("linkerfile1.txt"), text);
  tools::LinkerFile reread;
  try {
    reread = readAs(layout, again);
  } catch (const tools::ToolError& e) {
    // Unlike the first read, a ToolError here is a failure, because the text came from the
    // program's own writer.
    FUZZ_CHECK(false, QStringLiteral("the written file is refused: %1\n%2").arg(e.message(kTool), QString::fromUtf8(text)));
  }
  FUZZ_CHECK(reread.standard == file.standard, QString::fromUtf8(text));
  for (int i = 1; i < 4; ++i) FUZZ_CHECK(reread.palette[i] == file.palette[i], QString::fromUtf8(text));
  // The counts are compared before the loop, which indexes the reread entries by the first file's
  // count.
  FUZZ_CHECK(reread.entries.size() == file.entries.size(), QString::fromUtf8(text));
  for (std::size_t i = 0; i < file.entries.size(); ++i) {
    const tools::LinkerEntry& a = file.entries[i];
    const tools::LinkerEntry& b = reread.entries[i];
    // The entries' line numbers are not compared: the rewritten file has its own header and holds
    // only the entries that were kept, so they may differ.
    FUZZ_CHECK(a.bitmap == b.bitmap && a.startMs == b.startMs && a.endMs == b.endMs && a.x == b.x && a.y == b.y &&
                   a.width == b.width && a.height == b.height,
               QString::fromUtf8(linkerLine(written, {a.bitmap, {}, {}, a.width, a.height, a.x, a.y})));
  }
  return 0;
}
