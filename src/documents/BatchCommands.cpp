#include "documents/BatchCommands.h"

#include <limits>

#include "common/NumberText.h"
#include "documents/SubRipReader.h"

namespace kestrava {
namespace {

const QString kSelectKeyword = QStringLiteral("select ");
const QString kPosAlignmentKeyword = QStringLiteral("posalignment ");

bool startsWithKeyword(QStringView line, const QString& keyword) {
  return line.size() >= keyword.size() && selectLowerCase(line.left(keyword.size())) == keyword;
}

// A command's number: the leading number of the text, halves to even; beyond the signed
// 32-bit range the line cannot be run as written.
std::optional<std::int32_t> commandNumber(QStringView text) {
  const std::int64_t value = roundHalfEven(readNumber(text));
  if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max()) {
    return std::nullopt;
  }
  return static_cast<std::int32_t>(value);
}

struct Field {
  QString text;
  bool allLines = false;
  qsizetype next = 0;  // where the next field starts (after its comma)
};

qsizetype skipBlanks(QStringView line, qsizetype at) {
  while (at < line.size() && line[at] == u' ') ++at;
  return at;
}

// A field as the writer writes it: a quoted text (a doubled quote inside is one quote), an
// optional "A" (either case), blanks, then the comma before the next field or, for the last
// field, the end of the line. nullopt when the field is not written that way.
std::optional<Field> quotedField(QStringView line, qsizetype from, bool last) {
  qsizetype at = skipBlanks(line, from);
  if (at >= line.size() || line[at] != u'"') return std::nullopt;
  Field field;
  for (++at;; ++at) {
    if (at >= line.size()) return std::nullopt;
    if (line[at] == u'"') {
      if (at + 1 < line.size() && line[at + 1] == u'"') {
        field.text += u'"';
        ++at;
        continue;
      }
      ++at;
      break;
    }
    field.text += line[at];
  }
  if (at < line.size() && (line[at] == u'a' || line[at] == u'A')) {
    field.allLines = true;
    ++at;
  }
  at = skipBlanks(line, at);
  if (last) {
    if (at != line.size()) return std::nullopt;
    field.next = at;
  } else {
    if (at >= line.size() || line[at] != u',') return std::nullopt;
    field.next = at + 1;
  }
  return field;
}

// A field as older scripts may hold it, cut at commas alone: trimmed, then a last "a" or "A"
// sets the all-lines flag and the first and the last two characters go; otherwise a non-empty
// field loses its first and last character. The removed characters are not checked. A field
// too short to lose them is malformed.
std::optional<Field> unwrappedField(QStringView text, qsizetype next) {
  const QStringView field = trimSpaces(text);
  Field read;
  read.next = next;
  if (field.isEmpty()) return read;
  if (field.back() == u'a' || field.back() == u'A') {
    if (field.size() < 3) return std::nullopt;
    read.allLines = true;
    read.text = field.mid(1, field.size() - 3).toString();
    return read;
  }
  if (field.size() < 2) return std::nullopt;
  read.text = field.mid(1, field.size() - 2).toString();
  return read;
}

// The start field from `from`: quoted when it is written so, else up to the next comma.
std::optional<Field> startField(QStringView line, qsizetype from) {
  if (std::optional<Field> quoted = quotedField(line, from, false)) return quoted;
  const qsizetype comma = line.indexOf(u',', from);
  if (comma < 0) return std::nullopt;
  return unwrappedField(line.mid(from, comma - from), comma + 1);
}

// The end field: the rest of the line, quoted when it is written so.
std::optional<Field> endField(QStringView line, qsizetype from) {
  if (std::optional<Field> quoted = quotedField(line, from, true)) return quoted;
  return unwrappedField(line.mid(from), line.size());
}

BatchLine readSelectLine(QStringView line) {
  const qsizetype countEnd = line.indexOf(u',', kSelectKeyword.size());
  if (countEnd < 0) return MalformedLine{};
  const std::optional<std::int32_t> count =
      commandNumber(trimSpaces(line.mid(kSelectKeyword.size(), countEnd - kSelectKeyword.size())));
  const std::optional<Field> start = startField(line, countEnd + 1);
  if (!count || !start) return MalformedLine{};
  const std::optional<Field> end = endField(line, start->next);
  if (!end) return MalformedLine{};
  return SelectCriteria{*count, start->text, start->allLines, end->text, end->allLines};
}

BatchLine readPosAlignmentLine(QStringView line) {
  // The keyword's blank belongs to the position text, which is trimmed anyway.
  const qsizetype from = kPosAlignmentKeyword.size() - 1;
  const qsizetype comma = line.indexOf(u',', from);
  if (comma < 0) return MalformedLine{};
  const QStringView positionText = trimSpaces(line.mid(from, comma - from));
  const QStringView letterText = trimSpaces(line.mid(comma + 1));
  PosAlignmentCommand command;
  if (!positionText.isEmpty()) {
    command.position = commandNumber(positionText);
    if (!command.position) return MalformedLine{};
  }
  if (!letterText.isEmpty()) {
    // Only the three letters are alignments: any other text would end up in the tag, where
    // its last character might pass for a letter and the rest for a position.
    const QString letter = selectLowerCase(letterText);
    if (letter != u"l" && letter != u"c" && letter != u"r") return MalformedLine{};
    command.letter = letter.front();
  }
  return command;
}

QString quoted(const QString& text, bool allLines) {
  QString field = text;
  field.replace(u'"', QStringLiteral("\"\""));
  return u'"' + field + u'"' + (allLines ? QStringLiteral("A") : QString());
}

}  // namespace

BatchLine readBatchLine(QStringView line) {
  if (startsWithKeyword(line, kSelectKeyword)) return readSelectLine(line);
  if (startsWithKeyword(line, kPosAlignmentKeyword)) return readPosAlignmentLine(line);
  return std::monostate{};
}

QString selectCommandLine(const SelectCriteria& criteria) {
  QString line = QStringLiteral("Select ");
  if (criteria.lineCount >= 1) line += QString::number(criteria.lineCount);
  line += QStringLiteral(", ") + quoted(criteria.startText, criteria.startOnAllLines);
  line += QStringLiteral(", ") + quoted(criteria.endTextReversed, criteria.endOnAllLines);
  return line;
}

QString posAlignmentCommandLine(const PosAlignmentCommand& command) {
  QString line = QStringLiteral("PosAlignment ");
  if (command.position) line += QString::number(*command.position);
  line += QStringLiteral(", ");
  if (command.letter) line += *command.letter;
  return line;
}

}  // namespace kestrava
