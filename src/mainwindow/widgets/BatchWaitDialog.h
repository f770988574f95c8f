#pragma once

#include <QDialog>
#include <QProcess>
#include <QTimer>

#include "authoring/BatchLaunch.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace kestrava {

// The wait for the batch: a modal dialog over the main window that keeps repainting, shows the
// batch file that runs and, when it runs hidden, what the runner echoes and the tools print.
// While the batch waits at its pause for a key in its console, the dialog says so and brings
// that console forward, then and whenever the dialog itself is activated (a click on the main
// window activates it), since a console hidden behind the main window makes the run look hung.
// The runner's pause mark tells the dialog of the pause and names the console's X window.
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
  // The batch waits at its pause; the console's X window id, 0 when unknown.
  bool waitingForKey() const { return waitingForKey_; }
  quint64 consoleWindow() const { return consoleWindow_; }

  QLabel* lblCommand = nullptr;
  QLabel* lblPause = nullptr;
  QPlainTextEdit* txtOutput = nullptr;
  QPushButton* cmdCancel = nullptr;

  void cmdCancel_Click();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void reject() override;

 private:
  void watchPause();

  BatchLaunch launch_;
  QProcess process_;
  QTimer* pauseWatch_ = nullptr;
  quint64 consoleWindow_ = 0;
  bool waitingForKey_ = false;
  bool cancelled_ = false;
};

}  // namespace kestrava
