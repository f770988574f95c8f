#include <gtest/gtest.h>
#include <csignal>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include "TestSupport.h"
#include "mainwindow/widgets/BatchWaitDialog.h"
#include "platform/widgets/WidgetUi.h"

using namespace kestrava;

namespace {

// A batch whose only line runs a "tool" that takes its time and leaves its process id.
BatchLaunch slowBatch(const test::TempProgramFolder& dir) {
  dir.write("tmp/slow.exe", "#!/bin/sh\necho $$ > pid.txt\nexec sleep 30\n");
  QFile::setPermissions(dir.file("tmp/slow.exe"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  const QString bat = dir.write("tmp/divxmux.bat", "\r\ncd \"" + dir.file("tmp").toUtf8() + "\"\r\nslow.exe\r\n");
  return batchLaunchFor(0, QDir(test::binDir()).filePath("kestrava-batch"), bat, QString());
}

}  // namespace

TEST(BatchWaitDialog, CancelEndsTheRunnerAndTheToolItRuns) {
  test::TempProgramFolder dir;
  BatchWaitDialog wait(slowBatch(dir), nullptr);
  qint64 tool = 0;
  QTimer poll;
  poll.setInterval(20);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    const QByteArray pid = test::readBytes(dir.file("tmp/pid.txt")).trimmed();
    if (pid.isEmpty() || tool != 0) return;
    tool = pid.toLongLong();
    // What runs is shown, and the dialog repaints while it waits.
    EXPECT_TRUE(wait.lblCommand->text().endsWith("divxmux.bat"));
    EXPECT_TRUE(wait.isVisible());
    wait.grab().save(test::testOutputDir() + "/BatchWaitDialog.png");
    wait.cmdCancel->click();
  });
  poll.start();
  QElapsedTimer timer;
  timer.start();
  ASSERT_TRUE(wait.runBatch());
  EXPECT_TRUE(wait.cancelled());
  EXPECT_LT(timer.elapsed(), 20000);
  ASSERT_GT(tool, 0);
  EXPECT_NE(::kill(pid_t(tool), 0), 0) << "the tool still runs";
  EXPECT_TRUE(wait.txtOutput->toPlainText().contains("slow.exe")) << wait.txtOutput->toPlainText().toStdString();
}

TEST(BatchWaitDialog, ClosesByItselfWhenTheBatchEnds) {
  test::TempProgramFolder dir;
  const QString bat = dir.write("tmp/divxmux.bat", "\r\ncd \"" + dir.file("tmp").toUtf8() + "\"\r\npause\r\n");
  BatchWaitDialog wait(batchLaunchFor(0, QDir(test::binDir()).filePath("kestrava-batch"), bat, QString()), nullptr);
  ASSERT_TRUE(wait.runBatch());
  EXPECT_FALSE(wait.cancelled());
  EXPECT_FALSE(wait.isVisible());
}

TEST(BatchWaitDialog, AProgramThatCannotStartIsSaid) {
  BatchLaunch launch;
  launch.program = "/nonexistent/kestrava-batch";
  BatchWaitDialog wait(launch, nullptr);
  EXPECT_FALSE(wait.runBatch());
}

// While the batch waits at its pause for a key in its console, the wait says so; when the
// pause has ended it says so no more. A stand-in plays the runner in its console: it leaves the
// pause mark until the test's "key" comes, then keeps running until the test lets it end.
TEST(BatchWaitDialog, SaysWhileTheBatchWaitsForAKeyInItsConsole) {
  test::TempProgramFolder dir;
  const QString tmp = dir.file("tmp");
  const QString bat = dir.write("tmp/divxmux.bat", "pause\r\n");
  const QString console = dir.write(
      "tmp/console.sh",
      "#!/bin/sh\n"
      "echo 4194317 > divxmux.pause\n"
      "while [ ! -e key ]; do sleep 0.02; done\n"
      "rm divxmux.pause\n"
      "while [ ! -e end ]; do sleep 0.02; done\n");
  QFile::setPermissions(console, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  BatchLaunch launch = batchLaunchFor(1, QDir(test::binDir()).filePath("kestrava-batch"), bat, "/usr/bin/xterm");
  ASSERT_EQ(launch.pauseMark, tmp + "/divxmux.pause");
  launch.program = console;
  launch.arguments.clear();
  BatchWaitDialog wait(launch, nullptr);
  EXPECT_FALSE(wait.lblPause->isVisible());
  bool sawPause = false, sawItEnd = false;
  int polls = 0;
  QTimer poll;
  poll.setInterval(20);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    if (++polls == 3000) {
      ADD_FAILURE() << "the wait never said so";
      wait.cmdCancel->click();
    }
    if (!sawPause && wait.waitingForKey()) {
      sawPause = true;
      EXPECT_TRUE(wait.lblPause->isVisible());
      EXPECT_EQ(wait.lblPause->text(), "Press any key in the console window to finish");
      EXPECT_GE(wait.lblPause->width(), wait.lblPause->sizeHint().width());
      EXPECT_EQ(wait.consoleWindow(), 4194317u);
      // The console shows the output, so the wait has no box for it.
      EXPECT_FALSE(wait.txtOutput->isVisible());
      EXPECT_TRUE(wait.grab().save(test::testOutputDir() + "/BatchWaitDialog-pause.png"));
      dir.write("tmp/key", "");
    } else if (sawPause && !sawItEnd && !wait.waitingForKey()) {
      sawItEnd = true;
      EXPECT_FALSE(wait.lblPause->isVisible());
      dir.write("tmp/end", "");
    }
  });
  poll.start();
  ASSERT_TRUE(wait.runBatch());
  EXPECT_TRUE(sawPause);
  EXPECT_TRUE(sawItEnd);
  EXPECT_FALSE(wait.cancelled());
}

// With the console shown the wait has no box for the output and was narrower than its title,
// which the window manager then cut.
TEST(BatchWaitDialog, IsAsWideAsItsTitleWithAndWithoutTheOutputBox) {
  for (const bool console : {false, true}) {
    SCOPED_TRACE(console ? "console shown" : "hidden");
    test::TempProgramFolder dir;
    const QString bat = dir.write("tmp/divxmux.bat", "\r\ncd \"" + dir.file("tmp").toUtf8() + "\"\r\n");
    BatchLaunch launch = batchLaunchFor(0, QDir(test::binDir()).filePath("kestrava-batch"), bat, QString());
    // The runner itself stands in for the console here; it asks for no key.
    launch.visible = console;
    BatchWaitDialog wait(launch, nullptr);
    ASSERT_TRUE(wait.runBatch());
    EXPECT_GE(wait.width(), windowTitleWidth(wait.windowTitle())) << wait.windowTitle().toStdString();
  }
}
