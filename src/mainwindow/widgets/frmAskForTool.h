#pragma once

#include <QDialog>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;

namespace kestrava {

// The dialog that asks where a tool is when it is found neither beside the program nor at its
// saved path. One design serves both tools: `frmAskForDivXMux` and `frmAskForbmptoxsub`. OK
// takes only the path of an existing file, remembers it (for this run and in the settings
// file) and sets DialogOK; Cancel and the close box leave DialogOK cleared.
class frmAskForTool : public QDialog {
  Q_OBJECT
 public:
  // The tool's path after a confirmed OK (the variable the stager copies from).
  const QString& path() const { return path_; }

  QLabel* Label1 = nullptr;
  QLineEdit* Text1 = nullptr;
  QPushButton* Command1 = nullptr;
  QLabel* Label2 = nullptr;
  QLabel* Label3 = nullptr;
  QLabel* Label4 = nullptr;
  QLabel* Label5 = nullptr;
  QLabel* Label6 = nullptr;  // DivXMux.exe only
  QLabel* Label7 = nullptr;  // DivXMux.exe only
  QPushButton* OKButton = nullptr;
  QPushButton* CancelButton = nullptr;

  void Command1_Click();
  void OKButton_Click();
  void CancelButton_Click();
  // A click on a link label: its caption is opened when it is one of the program's own
  // addresses (a language file may change the caption; it cannot make it open anything else).
  void Label_Click(QLabel* label);

  // What tells the two dialogs apart (tool, texts, links, size, where the path goes).
  struct Design;

 protected:
  frmAskForTool(const Design& design, QWidget* parent);
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  const Design& design_;
  QString path_;
  std::vector<QLabel*> links_;
};

class frmAskForDivXMux : public frmAskForTool {
  Q_OBJECT
 public:
  explicit frmAskForDivXMux(QWidget* parent = nullptr);
};

class frmAskForbmptoxsub : public frmAskForTool {
  Q_OBJECT
 public:
  explicit frmAskForbmptoxsub(QWidget* parent = nullptr);
};

}  // namespace kestrava
