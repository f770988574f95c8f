#pragma once

#include <QDialog>
#include <QProcess>

#include "authoring/BatchLaunch.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace kestrava {

// The wait for the batch: a modal dialog over the main window that keeps repainting, shows the
// batch file that runs and, when it runs hidden, what the runner echoes and the tools print.
// Cancel ends the runner, which ends the tool it runs; the tools leave nothing at their
// outputs then. The dialog closes by itself when the batch has ended.
class BatchWaitDialog : public QDialog {
  Q_OBJECT
 public:
  BatchWaitDialog(const BatchLaunch& launch, QWidget* parent);
  ~BatchWaitDialog() override;

  // Starts the batch and waits in the dialog's own loop. False when it could not be started.
  bool runBatch();
  bool cancelled() const { return cancelled_; }

  QLabel* lblCommand = nullptr;
  QPlainTextEdit* txtOutput = nullptr;
  QPushButton* cmdCancel = nullptr;

  void cmdCancel_Click();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void reject() override;

 private:
  BatchLaunch launch_;
  QProcess process_;
  bool cancelled_ = false;
};

}  // namespace kestrava
