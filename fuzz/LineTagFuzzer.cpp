// The line override tag: whatever a tag holds, each writer changes only its own part, and what
// it writes reads back as written.

#include "FuzzSupport.h"
#include "documents/LineTag.h"

using namespace kestrava;

namespace {

// The part before the first bar. A tag with no bar is size throughout, and a tag that opens with
// the bar has an empty one: "24|x" gives "24", "|x" gives "".
QString sizePart(const QString& tag) {
  const qsizetype bar = tag.indexOf(u'|');
  return bar < 0 ? tag : tag.left(bar);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QByteArray bytes = fuzz::bytesOf(data, size);
  // The first byte chooses the position and letter the writers are given.
  const std::uint8_t choice = size ? data[0] : 0;
  // The choice byte is left out, so the tag doesn't depend on the choice except through the input
  // that pairs them. An empty input still runs, with an empty tag and choice 0.
  const QString tag = QString::fromUtf8(bytes.mid(1));
  // The result is dropped: this call only asks that any text can be read.
  readLineTag(tag);

  const QString withoutSize = tagWithoutSize(tag);
  FUZZ_CHECK(withoutSize.isEmpty() || withoutSize.startsWith(u'|'), withoutSize);
  // Cutting the tag in two and joining the parts must lose nothing, the bar included.
  FUZZ_CHECK(tagWithSize(sizePart(tag), withoutSize) == tag, tag);

  const std::int32_t alignment = choice % 3;
  const QString aligned = tagWithAlignment(tag, alignment);
  const LineTag alignedRead = readLineTag(aligned);
  FUZZ_CHECK(alignedRead.ownAlignment == alignment, aligned);
  FUZZ_CHECK(sizePart(aligned) == sizePart(tag), aligned);
  FUZZ_CHECK(aligned.back() == alignmentLetter(alignment), aligned);

  // Bit 2 decides whether a position is given. The byte is taken as signed so that negative
  // positions are tried too: 0x84 is -124, which gives -4588.
  const std::optional<std::int32_t> position =
      (choice & 4) ? std::optional<std::int32_t>(static_cast<std::int8_t>(choice) * 37) : std::nullopt;
  // Bit 3 decides whether a letter is given, and the upper four bits choose which: 0x58 has bit 3
  // set, and 5 % 3 gives alignment 2.
  const std::optional<QChar> letter = (choice & 8) ? std::optional<QChar>(alignmentLetter((choice >> 4) % 3)) : std::nullopt;
  const QString placed = tagWithPositionAndAlignment(tag, position, letter);
  const LineTag placedRead = readLineTag(placed);
  FUZZ_CHECK(sizePart(placed) == sizePart(tag), placed);
  if (position) {
    FUZZ_CHECK(placedRead.ownPosition == static_cast<double>(*position), placed);
  } else if (letter) {
    // A letter given without a position must leave no position of the line's own.
    FUZZ_CHECK(!placedRead.ownPosition, placed);
  }
  if (letter) {
    FUZZ_CHECK(placedRead.ownAlignment.has_value() && alignmentLetter(*placedRead.ownAlignment) == *letter, placed);
  } else {
    FUZZ_CHECK(!placedRead.ownAlignment, placed);
  }
  return 0;
}
