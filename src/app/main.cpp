// The program: the main window is its only entry.
#include <QApplication>
#include <QDir>

#include "mainwindow/widgets/Form1.h"
#include "platform/ProgramFolder.h"
#include "platform/UiService.h"
#include "platform/widgets/WidgetUi.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QLatin1String(kestrava::kAppTitle));
  // Declared before the form, and so destroyed after it: setUi is given its address, which must
  // stay valid while the form lives.
  kestrava::WidgetUi dialogs;
  kestrava::setUi(&dialogs);

  const QString currentDir = QDir::currentPath();
  QStringList arguments = QApplication::arguments();
  // The first argument is the program's own name, not one for Form_Load.
  arguments.removeFirst();

  kestrava::Form1 form;
  // On false the event loop never starts, and the form supplies the exit code.
  if (!form.Form_Load(arguments, currentDir)) return form.autoExitCode();
  return app.exec();
}
