// The SubRip reader: any bytes give rows or a fault, never both; rows are numbered from 1,
// their times are times the program can read back and never negative, and no text is blank.

#include <QRegularExpression>

#include "FuzzSupport.h"
#include "documents/SubRipReader.h"

using namespace kestrava;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const SubRipRead read = readSubRip(fuzz::bytesOf(data, size));
  if (read.fault != SubRipFault::None) {
    FUZZ_CHECK(read.rows.empty(), QStringLiteral("a file not taken still gave %1 rows").arg(read.rows.size()));
  }
  if (read.fault == SubRipFault::BadTimeLine) {
    FUZZ_CHECK(read.badLine >= 1, QString::number(read.badLine));
    FUZZ_CHECK(read.badLineText.contains(QStringLiteral("-->")), read.badLineText);
  } else {
    FUZZ_CHECK(read.badLine == 0 && read.badLineText.isEmpty(), read.badLineText);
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
