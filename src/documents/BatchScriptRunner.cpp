/*
 * Parses script lines and passes each command to the host before the next line is parsed. A script
 * that cannot be read and a malformed line both end as host messages, but only the former stops
 * the run. BatchScriptRowsHost serves the calls by changing its own rows in place.
 */
#include "documents/BatchScriptRunner.h"

#include "lang/Messages.h"
#include "documents/BatchScript.h"
#include "documents/LineTag.h"

namespace kestrava {

QString batchLineErrorMessage(int lineNumber) {
  return GetModuleString(MessageOwner::Form1, 9) + QString::number(lineNumber);
}

void runBatchLines(const QStringList& lines, BatchScriptHost& host) {
  for (qsizetype i = 0; i < lines.size(); ++i) {
    // A line that is no command holds std::monostate and matches none of the three tests below.
    const BatchLine line = readBatchLine(lines[i]);
    if (const auto* select = std::get_if<SelectCriteria>(&line)) {
      host.runSelect(*select);
    } else if (const auto* posAlignment = std::get_if<PosAlignmentCommand>(&line)) {
      host.runPosAlignment(*posAlignment);
    } else if (std::holds_alternative<MalformedLine>(line)) {
      host.showBatchMessage(batchLineErrorMessage(static_cast<int>(i + 1)));
    }
  }
}

bool runBatchScript(const QString& path, BatchScriptHost& host) {
  const BatchScriptRead read = readBatchScript(path);
  if (!read.lines) {
    host.showBatchMessage(read.error);
    return false;
  }
  runBatchLines(*read.lines, host);
  // True tells that the script was read, even when lines in it were malformed.
  return true;
}

void applySelect(std::vector<BatchScriptRow>& rows, const SelectCriteria& criteria, SelectRules rules) {
  for (BatchScriptRow& row : rows) row.selected = rowMatches(row.text, criteria, rules);
}

void applyPosAlignment(std::vector<BatchScriptRow>& rows, const PosAlignmentCommand& command) {
  for (BatchScriptRow& row : rows) {
    // Works from the row's current tag, so a later command drops what an earlier one set: "20|05c"
    // with only "r" gives "20|r".
    if (row.selected) row.tag = tagWithPositionAndAlignment(row.tag, command.position, command.letter);
  }
}

void BatchScriptRowsHost::runSelect(const SelectCriteria& criteria) {
  applySelect(rows_, criteria, activeRules(criteria));
}

void BatchScriptRowsHost::runPosAlignment(const PosAlignmentCommand& command) { applyPosAlignment(rows_, command); }

}  // namespace kestrava
