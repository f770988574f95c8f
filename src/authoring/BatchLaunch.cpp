/*
 * Turns the console options into a window style, and the style into the command that starts the
 * batch runner. The runner is started directly when the style is 0 or there is no xterm; otherwise
 * xterm starts it.
 */
#include "authoring/BatchLaunch.h"

#include <QFileInfo>

#include "authoring/BatchFile.h"
#include "platform/BatchLog.h"

namespace kestrava {

int consoleWindowStyle(bool showDos, std::int32_t showDosCombo) {
  if (!showDos) return 0;
  switch (showDosCombo) {
    case 0: return 1;
    case 1: return 2;
    case 2: return 3;
    case 3: return 4;
    case 4: return 6;
    // -1 hides the console even with showDos on, while other values outside the list give the
    // normal window.
    case -1: return 0;
    default: return 1;
  }
}

BatchLaunch batchLaunchFor(int windowStyle, const QString& runner, const QString& batchFile, const QString& xterm) {
  BatchLaunch l;
  l.workingDirectory = QFileInfo(batchFile).absolutePath();
  l.description = batchFile;
  l.pauseMark = batchPausePath(batchFile);
  // visible stays false here, even if the style asked for a window.
  if (windowStyle == 0 || xterm.isEmpty()) {
    l.program = runner;
    l.arguments = {batchFile};
    return l;
  }
  l.visible = true;
  l.program = xterm;
  l.arguments = {QStringLiteral("-T"), kBatchFileName};
  // Focus has no counterpart in these arguments: styles 2 and 6 give the same command, and so do 1
  // and 4.
  if (windowStyle == 2 || windowStyle == 6) l.arguments << QStringLiteral("-iconic");
  if (windowStyle == 3) l.arguments << QStringLiteral("-maximized");
  // xterm's -e takes the program and its arguments as they are; no shell reads them.
  l.arguments << QStringLiteral("-e") << runner << batchFile;
  return l;
}

}  // namespace kestrava
