#pragma once

// Running a batch command script: every line in order, each command on the state the lines
// before it left. The runner knows no window; the window's side is BatchScriptHost.

#include <QString>
#include <QStringList>
#include <vector>

#include "documents/BatchCommands.h"
#include "documents/SelectCriteria.h"

namespace kestrava {

// What a running script asks of the window: the active tab's all-lines list and a message box.
class BatchScriptHost {
 public:
  virtual ~BatchScriptHost() = default;
  // Select and deselect every row of the active tab's all-lines list by the criteria, with
  // the rules a script's criteria carry (activeRules): RunSelectCommand.
  virtual void runSelect(const SelectCriteria& criteria) = 0;
  // Rewrite the tag of every selected row of that list, in list order: RunPosAlCommand.
  virtual void runPosAlignment(const PosAlignmentCommand& command) = 0;
  // Show a message with an OK button: a malformed line, a script that cannot be read.
  virtual void showBatchMessage(const QString& text) = 0;
};

// "Error in batch at line " (message 9 of the main window, in the current language) followed
// by the line number, counted from 1 with the comment line.
QString batchLineErrorMessage(int lineNumber);

// Runs a script's lines in order (line 1 is the comment line); lines that are no command are
// passed over, a malformed one is reported with its number and the next line runs.
void runBatchLines(const QStringList& lines, BatchScriptHost& host);

// Reads the script at `path` (readBatchScript) and runs it. A script that cannot be read is
// reported by its name and runs no line; false then.
bool runBatchScript(const QString& path, BatchScriptHost& host);

// A row as a script sees it.
struct BatchScriptRow {
  QString text;  // the subtitle's lines joined by CR LF
  QString tag;   // the line override tag
  bool selected = false;
  friend bool operator==(const BatchScriptRow&, const BatchScriptRow&) = default;
};

// A Select on rows: every row's selected state becomes whether it matches.
void applySelect(std::vector<BatchScriptRow>& rows, const SelectCriteria& criteria, SelectRules rules);

// A PosAlignment on rows: every selected row's tag is rewritten with the command's position and
// letter (tagWithPositionAndAlignment); the others keep theirs.
void applyPosAlignment(std::vector<BatchScriptRow>& rows, const PosAlignmentCommand& command);

// A host over rows held in memory, so a script runs without a window: Select with the
// script's rules, PosAlignment on the selected rows, messages collected.
class BatchScriptRowsHost : public BatchScriptHost {
 public:
  explicit BatchScriptRowsHost(std::vector<BatchScriptRow> rows) : rows_(std::move(rows)) {}
  void runSelect(const SelectCriteria& criteria) override;
  void runPosAlignment(const PosAlignmentCommand& command) override;
  void showBatchMessage(const QString& text) override { messages_.append(text); }

  const std::vector<BatchScriptRow>& rows() const { return rows_; }
  const QStringList& messages() const { return messages_; }

 private:
  std::vector<BatchScriptRow> rows_;
  QStringList messages_;
};

}  // namespace kestrava
