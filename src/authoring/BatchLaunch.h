#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>

namespace kestrava {

// The window style of the batch's console, by the options (SW_ values): 0 hidden, 1 normal
// with focus, 2 minimised with focus, 3 maximised with focus, 4 normal without focus, 6
// minimised without focus.
int consoleWindowStyle(bool showDos, std::int32_t showDosCombo);

// How the batch runner is started: hidden it runs on its own; a visible console is xterm
// running it (iconic for the minimised styles, maximised for style 3). Without xterm the run
// is hidden.
struct BatchLaunch {
  QString program;
  QStringList arguments;
  QString workingDirectory;
  bool visible = false;
  // What the user reads while it runs: the batch file's path.
  QString description;
  // There while the batch waits at its pause for a key in the console (see BatchLog.h).
  QString pauseMark;
};
BatchLaunch batchLaunchFor(int windowStyle, const QString& runner, const QString& batchFile,
                           const QString& xterm);

// The batch runner beside the program.
inline const QString kBatchRunnerName = QStringLiteral("kestrava-batch");

}  // namespace kestrava
