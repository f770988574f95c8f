#pragma once

#include <QString>
#include <QWidget>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>

#include "documents/BatchScript.h"

class QAction;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPlainTextEdit;
class QPushButton;

namespace kestrava {

// Asks the user for one command line of a script through a dialog in batch mode (the
// selection dialog or the position and alignment dialog); nullopt when the user cancelled.
using BatchCommandAsker = std::function<std::optional<QString>()>;

// The page "Batch" of the options dialog: it writes new batch command scripts and edits the
// script that runs after each SubRip load. Commands are never typed: "Add" pops up a menu
// whose two items ask for a command through the two askers, and the command line they give
// is appended to the list.
//
// Its control arrays (index 0 the section "Create new batch", index 1 the script to run):
// txtComment, List1, cmdAddComm and cmdDel. The script to run has its path in Text1, which the
// options dialog stores as BatchToRun on OK. The dialogs it shows are owned by the window it
// lies in.
class BatchScriptEditor : public QWidget {
  Q_OBJECT

 public:
  BatchScriptEditor(BatchCommandAsker askSelectCommand, BatchCommandAsker askPosAlignmentCommand,
                    QWidget* parent = nullptr);

  // The options dialog's settings load: the script to run shown when BatchToRun names a file
  // that reads as a script; else the section stays empty and disabled (a file that is there
  // but cannot be read keeps its path in Text1, so OK stores it as it was). "Save" ends up
  // disabled.
  void loadScriptToRun(const QString& BatchToRun);

  // A script file was written by "Create...": the batch menu must be rebuilt when the options
  // dialog closes. Once set it stays set.
  bool BatchesChanged = false;
  // The command list (0 or 1) the popup menu's commands go to; set by each Add.
  std::int16_t CommandListIndex = 0;

  // Event handlers.
  void cmdAddComm_Click(int Index);
  void mnuSelect_Click();
  void mnuPosAl_Click();
  void cmdDel_Click(int Index);
  void txtComment_Change(int Index);
  void Command8_Click();   // "Create..."
  void Command9_Click();   // "..."
  void Command10_Click();  // "Save"
  void Command6_Click();   // "Clear"

  // The comment and the commands of a section as they would be written.
  BatchScriptText scriptOf(int Index) const;

  // --- controls -----------------------------------------------------------------------------
  QLabel* Label4 = nullptr;  // "After opening an .srt file run this batch"
  QLineEdit* Text1 = nullptr;
  QPushButton* Command9 = nullptr;
  QLabel* Label6 = nullptr;  // "Commands in above batch file"
  QLabel* Label8 = nullptr;  // "Comment"
  QPushButton* Command10 = nullptr;
  QPushButton* Command6 = nullptr;
  QGroupBox* Frame4 = nullptr;  // "Create new batch"
  QLabel* Label5 = nullptr;     // "Comment"
  QLabel* Label7 = nullptr;     // "Commands"
  QPushButton* Command8 = nullptr;
  std::array<QPlainTextEdit*, 2> txtComment{};
  std::array<QListWidget*, 2> List1{};
  std::array<QPushButton*, 2> cmdAddComm{};
  std::array<QPushButton*, 2> cmdDel{};
  QMenu* mnuHidden = nullptr;
  QAction* mnuSelect = nullptr;
  QAction* mnuPosAl = nullptr;

 private:
  void appendCommand(const BatchCommandAsker& ask);
  // The second section's Add, Del, comment box and its two labels, together.
  void enableScriptToRun(bool enable);
  void showScriptToRun(const BatchScriptText& script);

  BatchCommandAsker askSelectCommand_;
  BatchCommandAsker askPosAlignmentCommand_;
};

}  // namespace kestrava
