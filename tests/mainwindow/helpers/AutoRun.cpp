// Test stand-in for the program started by a file manager: "Kestrava /auto <film>" on a
// program folder, offscreen, its message boxes answered with their first button and printed
// one line each as they come ("message: ...", line breaks as "|"); the wait for a "tmp" that
// another road holds is printed ("waiting: ...") and waited out. Arguments: the program folder
// and the film. Exits with the program's own exit code.
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <cstdio>

#include "mainwindow/widgets/Form1.h"
#include "mainwindow/widgets/ModalDialogs.h"
#include "platform/ProgramFolder.h"
#include "platform/UiService.h"

using namespace kestrava;

namespace {

void say(const char* kind, QString text) {
  text.replace(QLatin1String("\r\n"), QLatin1String("|")).replace(u'\n', u'|');
  std::printf("%s: %s\n", kind, qUtf8Printable(text));
  std::fflush(stdout);
}

class PrintingUi : public ScriptedUi {
 public:
  MsgResult messageBox(const MessageRequest& request) override {
    say("message", request.text);
    return ScriptedUi::messageBox(request);
  }
};

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const QStringList args = app.arguments();
  if (args.size() != 3) return 2;
  setProgramFolder(args[1]);
  PrintingUi ui;
  setModalRunner([](QDialog& dialog) {
    if (dialog.objectName() == QLatin1String("TempFolderWait")) {
      QString text;
      for (const QLabel* label : dialog.findChildren<QLabel*>()) text += label->text();
      say("waiting", text);
      return dialog.exec();
    }
    say("dialog", dialog.objectName());
    return int(QDialog::Rejected);
  });
  Form1 form;
  if (form.Form_Load({QStringLiteral("/auto"), args[2]}, QDir::currentPath())) {
    say("problem", QStringLiteral("the window did not unload"));
    return 3;
  }
  return form.autoExitCode();
}
