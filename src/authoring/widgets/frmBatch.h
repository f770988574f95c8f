#pragma once

#include <QDialog>

#include "authoring/BatchList.h"

class QListWidget;
class QPushButton;

namespace kestrava {

// The list of films for batch conversion. Its texts are fixed English. "Add" takes the films
// chosen in the open dialog, "All .avi files in folder" every ".avi" film of a folder; the same
// film is listed once (BatchList). OK with an empty list says so and stays open; otherwise it
// sets DialogOK and hides the dialog, so its caller reads the list before it unloads it. Cancel,
// Esc and the close box clear DialogOK.
class frmBatch : public QDialog {
  Q_OBJECT
 public:
  // `openFolder`: where the open dialog starts (the main window's folder box).
  explicit frmBatch(const QString& openFolder, QWidget* parent = nullptr);

  const BatchList& list() const { return list_; }

  QListWidget* List1 = nullptr;
  QPushButton* Command1 = nullptr;  // "Add"
  QPushButton* Command4 = nullptr;  // "All .avi files in folder"
  QPushButton* Command2 = nullptr;  // "Delete"
  QPushButton* Command3 = nullptr;  // "Clear"
  QPushButton* OKButton = nullptr;
  QPushButton* CancelButton = nullptr;

  void Command1_Click();
  void Command4_Click();
  void Command2_Click();
  void Command3_Click();
  void OKButton_Click();
  void CancelButton_Click();

 protected:
  void reject() override;

 private:
  // The list control shows the record again; the dialog widens for a path that would not show
  // whole, as far as the screen allows.
  void showList();

  QString openFolder_;
  BatchList list_;
};

}  // namespace kestrava
