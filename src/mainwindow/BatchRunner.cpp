/*
 * Runs a batch script against a host: the file is read as a whole first, then its lines are parsed
 * and handed over one by one, in order. BatchRowsHost carries them out on its own rows, where a
 * PosAlignment line tags just the rows that the latest Select line left selected.
 */
#include "mainwindow/BatchRunner.h"

#include "lang/Messages.h"
#include "mainwindow/BatchScript.h"
#include "mainwindow/LineTag.h"

namespace kestrava {

QString batchLineErrorMessage(int lineNumber) {
  return GetModuleString(MessageOwner::Form1, 9) + QString::number(lineNumber);
}

void runBatchLines(const QStringList& lines, BatchRunHost& host) {
  for (qsizetype i = 0; i < lines.size(); ++i) {
    const BatchLine line = readBatchLine(lines[i]);
    if (const auto* select = std::get_if<SelectCriteria>(&line)) {
      host.runSelect(*select);
    } else if (const auto* posAlignment = std::get_if<PosAlignmentCommand>(&line)) {
      host.runPosAlignment(*posAlignment);
    } else if (std::holds_alternative<MalformedLine>(line)) {
      // Counting for the user starts at 1, so a malformed third line (i = 2) is reported as 3; the
      // loop then goes on with the next line.
      host.showBatchMessage(batchLineErrorMessage(static_cast<int>(i + 1)));
    }
  }
}

bool runBatchScript(const QString& path, BatchRunHost& host) {
  const BatchScriptRead read = readBatchScript(path);
  if (!read.lines) {
    host.showBatchMessage(read.error);
    return false;
  }
  runBatchLines(*read.lines, host);
  return true;
}

void applySelect(std::vector<BatchRow>& rows, const SelectCriteria& criteria, SelectRules rules) {
  // Every flag is overwritten, so a second Select replaces the earlier selection instead of adding
  // to it.
  for (BatchRow& row : rows) row.selected = rowMatches(row.text, criteria, rules);
}

void applyPosAlignment(std::vector<BatchRow>& rows, const PosAlignmentCommand& command) {
  for (BatchRow& row : rows) {
    if (row.selected) row.tag = tagWithPositionAndAlignment(row.tag, command.position, command.letter);
  }
}

void BatchRowsHost::runSelect(const SelectCriteria& criteria) { applySelect(rows_, criteria, activeRules(criteria)); }

void BatchRowsHost::runPosAlignment(const PosAlignmentCommand& command) { applyPosAlignment(rows_, command); }

}  // namespace kestrava
