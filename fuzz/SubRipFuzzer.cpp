// The SubRip reader: any bytes give rows or a fault, never both; a file refused for one of its
// lines names that line as the file holds it, and any other read names none; rows are numbered
// from 1, their times are times the program can read back and never negative, and no text is
// blank.

#include <QRegularExpression>
#include <algorithm>

#include "FuzzSupport.h"
#include "documents/SubRipReader.h"
#include "platform/TextFile.h"

using namespace kestrava;

namespace {

// What the reader says of the line it names: its number and text are those of the file's
// lines, a bad time line holds an arrow, and a cut cue's number is digits alone after a blank
// line, followed by nothing but the start of its time line (no arrow) and blank lines.
void checkNamedLine(const QByteArray& bytes, const SubRipRead& read) {
  const QStringList lines = splitLines(decodeDetectedText(bytes));
  const QString where = QStringLiteral("line %1 \"%2\"").arg(read.badLine).arg(fuzz::visible(read.badLineText));
  FUZZ_CHECK(read.badLine >= 1 && read.badLine <= lines.size(), where);
  const qsizetype at = read.badLine - 1;
  FUZZ_CHECK(read.badLineText == lines[at], where);
  if (read.fault == SubRipFault::BadTimeLine) {
    FUZZ_CHECK(read.badLineText.contains(QStringLiteral("-->")), where);
    return;
  }
  const QStringView number = trimSpaces(read.badLineText);
  const auto digit = [](QChar c) { return c >= u'0' && c <= u'9'; };
  FUZZ_CHECK(!number.isEmpty() && std::all_of(number.begin(), number.end(), digit), where);
  FUZZ_CHECK(at >= 1 && trimSpaces(lines[at - 1]).isEmpty(), where);
  for (qsizetype i = at + 1; i < lines.size(); ++i) {
    const bool timeLineStart = i == at + 1 && !lines[i].contains(QStringLiteral("-->"));
    FUZZ_CHECK(timeLineStart || trimSpaces(lines[i]).isEmpty(),
               where + QStringLiteral(", then \"%1\"").arg(fuzz::visible(lines[i])));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QByteArray bytes = fuzz::bytesOf(data, size);
  const SubRipRead read = readSubRip(bytes);
  if (read.fault != SubRipFault::None) {
    FUZZ_CHECK(read.rows.empty(), QStringLiteral("a file not taken still gave %1 rows").arg(read.rows.size()));
  }
  if (read.fault == SubRipFault::BadTimeLine || read.fault == SubRipFault::CutCue) {
    checkNamedLine(bytes, read);
  } else {
    FUZZ_CHECK(read.badLine == 0 && read.badLineText.isEmpty(),
               QStringLiteral("line %1 \"%2\"").arg(read.badLine).arg(fuzz::visible(read.badLineText)));
  }
  for (std::size_t i = 0; i < read.rows.size(); ++i) {
    const SubtitleRow& row = read.rows[i];
    FUZZ_CHECK(row.number == static_cast<std::int32_t>(i + 1), QString::number(row.number));
    FUZZ_CHECK(row.tag.isEmpty(), row.tag);
    FUZZ_CHECK(!trimSpaces(row.text).isEmpty(), QStringLiteral("row %1 has a blank text").arg(row.number));
    FUZZ_CHECK(!row.text.contains(QChar(0)), QStringLiteral("row %1 holds a NUL").arg(row.number));
    for (const QString& time : {row.show, row.hide}) {
      // The time texts go into the lists and the linker files: "HH:MM:SS,mmm", minutes and
      // seconds below 60, and no later than the end of the day (23:59:59,9999 rounds to 24:00).
      static const QRegularExpression form(QStringLiteral("^(\\d{2}):([0-5]\\d):([0-5]\\d),(\\d{3})$"));
      const QRegularExpressionMatch m = form.match(time);
      FUZZ_CHECK(m.hasMatch(), time);
      const int ms = ((m.captured(1).toInt() * 60 + m.captured(2).toInt()) * 60 + m.captured(3).toInt()) * 1000 +
                     m.captured(4).toInt();
      FUZZ_CHECK(ms >= 0 && ms <= 24 * 3600 * 1000, time);
    }
  }
  return 0;
}
