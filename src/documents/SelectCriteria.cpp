#include "documents/SelectCriteria.h"

#include <QList>

#include "common/NumberText.h"

namespace kestrava {
namespace {

const QString kRowLineBreak = QStringLiteral("\r\n");

// The whole row, or each of its lines, passes `passes`. Without "all lines" the text is the
// whole row, so a start or end text is compared with the row's first or last characters.
template <typename Test>
bool rowPasses(const QString& lowerRow, bool allLines, Test passes) {
  if (!allLines) return passes(QStringView(lowerRow));
  for (QStringView line : QStringView(lowerRow).split(kRowLineBreak)) {
    if (!passes(line)) return false;
  }
  return true;
}

}  // namespace

SelectRules activeRules(const SelectCriteria& criteria) {
  return {!criteria.startText.isEmpty(), !criteria.endTextReversed.isEmpty()};
}

bool hasAnyRule(const SelectCriteria& criteria) {
  const SelectRules rules = activeRules(criteria);
  return criteria.lineCount >= 1 || rules.start || rules.end;
}

bool rowMatches(QStringView rowText, const SelectCriteria& criteria, SelectRules rules) {
  const bool countRule = criteria.lineCount >= 1;
  if (!countRule && !rules.start && !rules.end) return false;
  if (countRule && rowText.count(kRowLineBreak) + 1 != criteria.lineCount) return false;
  const QString row = selectLowerCase(rowText);
  if (rules.start) {
    const QString start = selectLowerCase(criteria.startText);
    if (!rowPasses(row, criteria.startOnAllLines, [&](QStringView line) { return line.startsWith(start); })) {
      return false;
    }
  }
  if (rules.end) {
    const QString end = selectLowerCase(reversedByCodePoint(criteria.endTextReversed));
    if (!rowPasses(row, criteria.endOnAllLines, [&](QStringView line) { return line.endsWith(end); })) {
      return false;
    }
  }
  return true;
}

QString reversedByCodePoint(QStringView text) {
  QString reversed;
  reversed.reserve(text.size());
  qsizetype end = text.size();
  while (end > 0) {
    // A pair stays in its order; a lone surrogate is moved like any other unit.
    const bool pair = end >= 2 && text[end - 1].isLowSurrogate() && text[end - 2].isHighSurrogate();
    const qsizetype width = pair ? 2 : 1;
    reversed += text.mid(end - width, width);
    end -= width;
  }
  return reversed;
}

QString selectLowerCase(QStringView text) { return text.toString().toLower(); }

SelectCriteria selectDialogCriteria(QStringView lineCountText, int startItem, QStringView startText, int endItem,
                                    QStringView endText) {
  SelectCriteria criteria;
  criteria.lineCount = readInt32(lineCountText);
  if (startItem != 0) criteria.startText = selectLowerCase(startText);
  criteria.startOnAllLines = startItem == 2;
  if (endItem != 0) criteria.endTextReversed = reversedByCodePoint(selectLowerCase(endText));
  criteria.endOnAllLines = endItem == 2;
  return criteria;
}

}  // namespace kestrava
