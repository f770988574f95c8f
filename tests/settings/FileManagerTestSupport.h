#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <optional>

#include "TestSupport.h"

namespace kestrava::test {

// desktop-file-validate knows application entries only, and a KDE service menu is of the type
// "Service", whose MimeType and Actions keys it turns down by design. The same file with the
// type of an application (and the Exec value that type needs) is checked in full: its groups,
// its keys and the Exec value of its action, quoting and escapes included. Says what the
// validator said, or "" when it found nothing at all to say; nullopt without the validator.
inline std::optional<QByteArray> validateServiceMenu(const QByteArray& text) {
  const QString validator = QStandardPaths::findExecutable("desktop-file-validate");
  if (validator.isEmpty()) return std::nullopt;
  QTemporaryDir dir;
  const QString path = dir.filePath("service-menu-as-application.desktop");
  QByteArray asApplication = text;
  asApplication.replace("Type=Service\n", "Type=Application\nExec=true\n");
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(asApplication) != asApplication.size()) return "not written";
  file.close();
  const ProcessResult result = runProgram(validator, {path});
  if (!result.started) return "not started";
  if (result.exitCode != 0 && result.out.isEmpty() && result.err.isEmpty()) return "failed without a word";
  return result.out + result.err;
}

// The stand-in that takes the program's place in the tests: it appends its folder and its
// arguments to the file named by ARGDUMP_OUT, one line per start.
inline QString standInProgram() {
  return QDir(QCoreApplication::applicationDirPath()).filePath("kestrava_argdump");
}

}  // namespace kestrava::test
