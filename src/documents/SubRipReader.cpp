#include "documents/SubRipReader.h"

#include <algorithm>
#include <cmath>

#include "common/NumberText.h"
#include "platform/TextFile.h"

namespace kestrava {
namespace {

const QString kTimeArrow = QStringLiteral("-->");
const QString kLineBreak = QStringLiteral("\r\n");

// Only "0" to "9": other scripts' digits are no time.
bool isAsciiDigit(QChar c) { return c >= u'0' && c <= u'9'; }

std::optional<int> clockField(QStringView field, int highest) {
  if (field.isEmpty() || field.size() > 9) return std::nullopt;
  int value = 0;
  for (QChar c : field) {
    if (!isAsciiDigit(c)) return std::nullopt;
    value = value * 10 + (c.unicode() - u'0');
  }
  if (value > highest) return std::nullopt;
  return value;
}

// "hh:mm:ss" or "hh:mm" as seconds since midnight.
std::optional<int> timeOfDay(QStringView text) {
  const QList<QStringView> fields = text.split(u':');
  if (fields.size() < 2 || fields.size() > 3) return std::nullopt;
  const std::optional<int> hours = clockField(fields[0], 23);
  const std::optional<int> minutes = clockField(fields[1], 59);
  const std::optional<int> seconds = fields.size() == 3 ? clockField(fields[2], 59) : std::optional<int>(0);
  if (!hours || !minutes || !seconds) return std::nullopt;
  return *hours * 3600 + *minutes * 60 + *seconds;
}

// Digits alone, blanks around them aside: the number line before a cue's time line.
bool isNumberLine(QStringView line) {
  const QStringView digits = trimSpaces(line);
  return !digits.isEmpty() && std::all_of(digits.begin(), digits.end(), isAsciiDigit);
}

// Whether line i must be a time line: the first line of a cue, or the one after its number.
bool timeLineDue(const QStringList& lines, qsizetype i) {
  return i == 0 || trimSpaces(lines[i - 1]).isEmpty() || isNumberLine(lines[i - 1]);
}

// The first characters of a time line, cut off before its arrow ("00:00:05,00", "00:00:05,000 -").
bool startsLikeTimeLine(QStringView line) {
  const QStringView text = trimSpaces(line);
  if (text.isEmpty() || !isAsciiDigit(text.front()) || text.contains(kTimeArrow)) return false;
  return std::all_of(text.begin(), text.end(), [](QChar c) {
    return isAsciiDigit(c) || c == u':' || c == u',' || c == u'.' || c == u' ' || c == u'-' || c == u'>';
  });
}

// The index of the last cue's number when the file was cut short in that cue's number or time
// line: the number stands after a blank line, and at most the start of its time line follows.
std::optional<qsizetype> cutCueNumber(const QStringList& lines) {
  qsizetype last = lines.size() - 1;
  while (last >= 0 && trimSpaces(lines[last]).isEmpty()) --last;
  auto numberAfterBlank = [&lines](qsizetype i) {
    return i >= 1 && isNumberLine(lines[i]) && trimSpaces(lines[i - 1]).isEmpty();
  };
  if (numberAfterBlank(last)) return last;
  if (last >= 1 && startsLikeTimeLine(lines[last]) && numberAfterBlank(last - 1)) return last - 1;
  return std::nullopt;
}

}  // namespace

QStringView trimSpaces(QStringView text) {
  qsizetype begin = 0, end = text.size();
  while (begin < end && text[begin] == u' ') ++begin;
  while (end > begin && text[end - 1] == u' ') --end;
  return text.mid(begin, end - begin);
}

std::optional<double> timeValue(QStringView part) {
  const qsizetype comma = part.indexOf(u',');
  if (comma < 0) return std::nullopt;
  const std::optional<int> whole = timeOfDay(trimSpaces(part.left(comma)));
  if (!whole) return std::nullopt;
  // The fraction is digits alone, so no exponent or sign can make a time of any size. Text may
  // follow it (the position a hide part carries), but only apart from it: "500X1" is no time.
  const QStringView after = trimSpaces(part.mid(comma + 1));
  qsizetype digits = 0;
  while (digits < after.size() && isAsciiDigit(after[digits])) ++digits;
  if (digits < after.size() && !after[digits].isSpace()) return std::nullopt;
  return *whole + readNumber(QStringLiteral(".") + after.left(digits).toString());
}

QString timeText(double seconds) {
  // Rounded once, as a whole: rounding the milliseconds alone could give ",1000".
  const long long total = std::llround(seconds * 1000.0);
  const long long ms = total % 1000;
  const long long w = total / 1000;
  const long long hh = w / 3600;
  const long long mm = (w - hh * 3600) / 60;
  const long long ss = w - hh * 3600 - mm * 60;
  return QStringLiteral("%1:%2:%3,%4")
      .arg(hh, 2, 10, QLatin1Char('0'))
      .arg(mm, 2, 10, QLatin1Char('0'))
      .arg(ss, 2, 10, QLatin1Char('0'))
      .arg(ms, 3, 10, QLatin1Char('0'));
}

SubRipRead readSubRip(const QByteArray& bytes) {
  SubRipRead read;
  const QString decoded = decodeDetectedText(bytes);
  if (decoded.contains(QChar(0))) {
    read.fault = SubRipFault::NulCharacter;
    return read;
  }
  const QStringList lines = splitLines(decoded);
  QString text;      // T: the text gathered for the pending row
  QString previous;  // P
  QString current;   // C
  double show = 0, hide = 0;
  bool timeLineSeen = false;
  auto addRow = [&] {
    read.rows.push_back({static_cast<std::int32_t>(read.rows.size() + 1), timeText(show), timeText(hide), text, {}});
  };
  for (qsizetype i = 0; i < lines.size(); ++i) {
    previous = current;
    current = lines[i];
    const qsizetype arrow = current.indexOf(kTimeArrow);
    std::optional<double> start, end;
    if (arrow >= 0) {
      start = timeValue(trimSpaces(QStringView(current).left(arrow)));
      end = timeValue(trimSpaces(QStringView(current).mid(arrow + kTimeArrow.size())));
    }
    if (!start || !end) {
      if (arrow >= 0 && timeLineDue(lines, i)) {
        read.rows.clear();
        read.fault = SubRipFault::BadTimeLine;
        read.badLine = static_cast<int>(i + 1);
        read.badLineText = current;
        return read;
      }
      if (!trimSpaces(previous).isEmpty()) text += previous + kLineBreak;
      continue;
    }
    timeLineSeen = true;
    if (text.size() > 1) text.chop(2);
    if (!text.isEmpty()) addRow();
    current.clear();
    text.clear();
    show = *start;
    hide = *end;
  }
  if (!trimSpaces(current).isEmpty()) text += current + kLineBreak;
  if (text.size() >= 2) {
    text.chop(2);
    addRow();
  }
  if (!timeLineSeen && !read.rows.empty()) {
    read.rows.clear();
    read.fault = SubRipFault::NoTimeLine;
  } else if (const std::optional<qsizetype> number = timeLineSeen ? cutCueNumber(lines) : std::nullopt) {
    read.rows.clear();
    read.fault = SubRipFault::CutCue;
    read.badLine = static_cast<int>(*number + 1);
    read.badLineText = lines[*number];
  }
  return read;
}

}  // namespace kestrava
