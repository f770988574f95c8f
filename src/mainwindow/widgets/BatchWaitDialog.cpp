#include "mainwindow/widgets/BatchWaitDialog.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "common/widgets/WidgetLook.h"
#include "mainwindow/widgets/Icons.h"
#include "platform/BatchLog.h"
#include "platform/ProgramFolder.h"
#include "platform/TextFile.h"
#include "platform/widgets/ForeignWindow.h"
#include "platform/widgets/WidgetUi.h"

namespace kestrava {

BatchWaitDialog::BatchWaitDialog(const BatchLaunch& launch, QWidget* parent) : QDialog(parent), launch_(launch) {
  setObjectName(QStringLiteral("BatchWaitDialog"));
  setWindowTitle(QStringLiteral("Creating DivX - ") + QLatin1String(kAppTitle));
  setWindowIcon(programIcon());
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint);
  setModal(true);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(plainLabel("lblRunning", QStringLiteral("Creating the DivX file. Running:"), this));
  lblCommand = plainLabel("lblCommand", launch.description, this);
  lblCommand->setTextInteractionFlags(Qt::TextSelectableByMouse);
  lblCommand->setWordWrap(true);
  layout->addWidget(lblCommand);
  lblPause = plainLabel("lblPause", QStringLiteral("Press any key in the console window to finish"), this);
  QFont bold = lblPause->font();
  bold.setBold(true);
  lblPause->setFont(bold);
  lblPause->setVisible(false);
  layout->addWidget(lblPause);
  txtOutput = new QPlainTextEdit(this);
  txtOutput->setObjectName(QStringLiteral("txtOutput"));
  txtOutput->setReadOnly(true);
  txtOutput->setLineWrapMode(QPlainTextEdit::NoWrap);
  txtOutput->setMinimumSize(560, 160);
  txtOutput->setVisible(!launch.visible);
  layout->addWidget(txtOutput, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
  cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
  cmdCancel->setMinimumWidth(90);
  // Enter must not cancel a run by accident.
  cmdCancel->setAutoDefault(false);
  buttons->addWidget(cmdCancel);
  layout->addLayout(buttons);
  connect(cmdCancel, &QPushButton::clicked, this, &BatchWaitDialog::cmdCancel_Click);

  process_.setProgram(launch.program);
  process_.setArguments(launch.arguments);
  process_.setWorkingDirectory(launch.workingDirectory);
  process_.setProcessChannelMode(QProcess::MergedChannels);
  // Hidden, the runner has no terminal: a pause line goes on at once.
  if (!launch.visible) process_.setStandardInputFile(QProcess::nullDevice());
  connect(&process_, &QProcess::readyRead, this,
          [this] { txtOutput->appendPlainText(decodeText(process_.readAll()).trimmed()); });
  connect(&process_, &QProcess::finished, this, [this] { accept(); });
  // The runner leaves its pause mark only while it waits for a key; nothing else tells a run
  // that waits from one that works.
  pauseWatch_ = new QTimer(this);
  pauseWatch_->setInterval(200);
  connect(pauseWatch_, &QTimer::timeout, this, &BatchWaitDialog::watchPause);
}

BatchWaitDialog::~BatchWaitDialog() {
  if (process_.state() != QProcess::NotRunning) {
    process_.terminate();
    if (!process_.waitForFinished(5000)) process_.kill();
    process_.waitForFinished(1000);
  }
}

bool BatchWaitDialog::runBatch() {
  process_.start();
  if (!process_.waitForStarted(-1)) return false;
  if (!launch_.pauseMark.isEmpty()) pauseWatch_->start();
  widenToTitle(*this);
  exec();
  pauseWatch_->stop();
  if (process_.state() != QProcess::NotRunning) process_.waitForFinished(-1);
  return true;
}

void BatchWaitDialog::cmdCancel_Click() {
  if (process_.state() == QProcess::NotRunning) return;
  cancelled_ = true;
  cmdCancel->setEnabled(false);
  txtOutput->appendPlainText(QStringLiteral("Cancelling..."));
  // The runner passes the end on to the tool it runs; should it not end, it is killed, and
  // the kernel ends its tool.
  process_.terminate();
  QTimer::singleShot(5000, this, [this] {
    if (process_.state() != QProcess::NotRunning) process_.kill();
  });
}

void BatchWaitDialog::closeEvent(QCloseEvent* event) {
  // Closing the window is the same as Cancel; the dialog stays until the batch has ended.
  event->ignore();
  cmdCancel_Click();
}

void BatchWaitDialog::reject() { cmdCancel_Click(); }

void BatchWaitDialog::watchPause() {
  const bool waiting = QFileInfo::exists(launch_.pauseMark);
  if (waiting != waitingForKey_) {
    waitingForKey_ = waiting;
    lblPause->setVisible(waiting);
    if (!waiting) return;
    consoleWindow_ = readPauseMark(launch_.pauseMark);
    bringForward(consoleWindow_);
    return;
  }
  // A click on the main window, which the wait blocks, makes the wait the active window: the
  // console that waits for the key comes forward, over the window that covered it. Asked at
  // the next look rather than at once, so the window manager has done raising the wait first;
  // once the console has the keyboard, the wait is no longer active and it is not asked again.
  if (waiting && isActiveWindow()) bringForward(consoleWindow_);
}

}  // namespace kestrava
