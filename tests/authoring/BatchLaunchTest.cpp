/*
 * Checks the two steps that decide how the batch runner is started: the options give a window
 * style, and the style with the xterm path gives the program and its arguments.
 */
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "authoring/BatchLaunch.h"

using namespace kestrava;

TEST(BatchLaunch, WindowStyleByTheOptions) {
  struct Case {
    bool showDos;
    int combo, style;
  };
  // Choices 0 to 3 map to the next number up, but 4 gives 6. A choice of -1 hides the window, and
  // other values out of range fall back to 1.
  const Case cases[] = {{false, 0, 0}, {false, 3, 0}, {true, 0, 1}, {true, 1, 2}, {true, 2, 3},
                        {true, 3, 4},  {true, 4, 6},  {true, -1, 0}, {true, 9, 1}, {true, -7, 1}};
  for (const Case& c : cases) EXPECT_EQ(consoleWindowStyle(c.showDos, c.combo), c.style) << c.showDos << " " << c.combo;
}

TEST(BatchLaunch, HiddenRunsTheRunnerVisibleRunsItInXterm) {
  const QString runner = "/opt/k/kestrava-batch", bat = "/opt/k/tmp/divxmux.bat", xterm = "/usr/bin/xterm";
  struct Case {
    int style;
    QString xterm;
    QStringList args;
  };
  // xterm takes everything after -e as the command to run, so its own options must come before
  // this tail.
  const QStringList tail{"-e", runner, bat};
  const Case cases[] = {
      {0, xterm, {bat}},
      {1, xterm, QStringList{"-T", "divxmux.bat"} + tail},
      {2, xterm, QStringList{"-T", "divxmux.bat", "-iconic"} + tail},
      {3, xterm, QStringList{"-T", "divxmux.bat", "-maximized"} + tail},
      {4, xterm, QStringList{"-T", "divxmux.bat"} + tail},
      {6, xterm, QStringList{"-T", "divxmux.bat", "-iconic"} + tail},
      {1, QString(), {bat}},  // no terminal: hidden
  };
  for (const Case& c : cases) {
    const BatchLaunch l = batchLaunchFor(c.style, runner, bat, c.xterm);
    const bool visible = c.args.size() > 1;
    EXPECT_EQ(l.visible, visible) << c.style;
    EXPECT_EQ(l.program, visible ? xterm : runner) << c.style;
    EXPECT_EQ(l.arguments, c.args) << c.style;
    EXPECT_EQ(l.workingDirectory, "/opt/k/tmp");
  }
}
