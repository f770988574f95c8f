#include "settings/DesktopEntryVerb.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

#include "platform/TextFile.h"

namespace kestrava {
namespace {

// Every name under which the shared MIME database knows AVI video ("video/x-msvideo" with its
// aliases): a file manager may ask for any of them.
const QStringList kAviMimeTypes = {
    QStringLiteral("video/x-msvideo"), QStringLiteral("video/avi"),   QStringLiteral("video/divx"),
    QStringLiteral("video/msvideo"),   QStringLiteral("video/vnd.divx"), QStringLiteral("video/x-avi")};

// update-desktop-database reads a folder of a few files; far longer means it hangs.
constexpr int kIndexWaitMs = 30000;

// The program path as an Exec argument: in double quotes, where '"', '`', '$' and '\' take a
// backslash, and '%' is doubled so that it is no field code. The Exec value is a string value
// too, whose own escapes are undone before the quoting: so every backslash is doubled once
// more ("\" becomes four backslashes, "$" becomes two backslashes and "$").
QString quotedExecArgument(const QString& argument) {
  QString quoted(u'"');
  for (const QChar c : argument) {
    if (c == u'"' || c == u'`' || c == u'$' || c == u'\\') quoted += u'\\';
    if (c == u'%') quoted += u'%';
    quoted += c;
  }
  quoted += u'"';
  return quoted.replace(u'\\', QStringLiteral("\\\\"));
}

bool fitsExecProgram(const QString& path) {
  if (path.isEmpty()) return false;
  for (const QChar c : path) {
    if (c.unicode() < 0x20 || c.unicode() == 0x7F || c == u'=') return false;
  }
  return true;
}

// Lets the file managers' index of the folder ("mimeinfo.cache") follow the change. Not every
// system has the tool, and without it they read the entries themselves.
QString updateDesktopDatabase(const QString& folder) {
  const QString program = QStandardPaths::findExecutable(QStringLiteral("update-desktop-database"));
  if (program.isEmpty()) return QString();
  // One arg() call: a "%1" in the folder's name is not taken for a place to fill.
  const auto failed = [&folder](const QString& reason) {
    return QStringLiteral("The entry \"%1\" is as chosen, but update-desktop-database failed on \"%2\": %3")
        .arg(QLatin1String(kVerbName), folder, reason);
  };
  QProcess process;
  process.setProcessChannelMode(QProcess::MergedChannels);
  process.setStandardInputFile(QProcess::nullDevice());
  process.start(program, {folder});
  if (!process.waitForStarted()) return failed(process.errorString());
  if (!process.waitForFinished(kIndexWaitMs)) {
    process.kill();
    process.waitForFinished();
    return failed(QStringLiteral("it did not finish"));
  }
  if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
    const QString said = QString::fromUtf8(process.readAll()).trimmed();
    return failed(said.isEmpty() ? QStringLiteral("exit code %1").arg(process.exitCode()) : said);
  }
  return QString();
}

}  // namespace

DesktopEntryVerb::DesktopEntryVerb(QString applicationsFolder, QString programPath)
    : folder_(std::move(applicationsFolder)), programPath_(std::move(programPath)) {}

QString DesktopEntryVerb::desktopApplicationsFolder() {
  const QString dataHome = qEnvironmentVariable("XDG_DATA_HOME");
  const QString base = !dataHome.isEmpty() && QDir::isAbsolutePath(dataHome)
                           ? dataHome
                           : QDir::homePath() + QStringLiteral("/.local/share");
  return QDir::cleanPath(base + QStringLiteral("/applications"));
}

QString DesktopEntryVerb::entryFileName() { return QStringLiteral("kestrava.CreateDivxWithSubs.desktop"); }

QString DesktopEntryVerb::entryPath() const { return QDir(folder_).filePath(entryFileName()); }

std::optional<QString> DesktopEntryVerb::execValue(const QString& programPath) {
  if (!fitsExecProgram(programPath)) return std::nullopt;
  return quotedExecArgument(programPath) + QStringLiteral(" /auto %f");
}

std::optional<QByteArray> DesktopEntryVerb::entryText(const QString& programPath) {
  const std::optional<QString> exec = execValue(programPath);
  if (!exec) return std::nullopt;
  const QString text = QStringLiteral(
                           "[Desktop Entry]\n"
                           "Type=Application\n"
                           "Name=%1\n"
                           "Exec=%2\n"
                           "MimeType=%3;\n"
                           "NoDisplay=true\n"
                           "Terminal=false\n")
                           .arg(QLatin1String(kVerbName), *exec, kAviMimeTypes.join(u';'));
  return text.toUtf8();
}

bool DesktopEntryVerb::IsAtRightClick() { return QFileInfo(entryPath()).isFile(); }

QString DesktopEntryVerb::PutAtRightClick(bool Wanted) {
  const QString path = entryPath();
  if (!Wanted) {
    if (!QFileInfo(path).isFile()) return QString();
    QFile file(path);
    if (!file.remove()) {
      return QStringLiteral("Could not remove \"%1\": %2").arg(path, file.errorString());
    }
    return updateDesktopDatabase(folder_);
  }

  const std::optional<QByteArray> text = entryText(programPath_);
  if (!text) {
    return QStringLiteral("Could not add \"%1\": a desktop entry cannot start a program whose path "
                          "holds a control character or \"=\" (\"%2\").")
        .arg(QLatin1String(kVerbName), programPath_);
  }
  // An entry written by a copy of the program in another folder starts that copy, or nothing
  // once it is gone: it is written again. One that is already right is left alone.
  QFile existing(path);
  if (QFileInfo(path).isFile() && existing.open(QIODevice::ReadOnly) && existing.readAll() == *text) {
    return QString();
  }
  existing.close();
  if (!QDir().mkpath(folder_)) return QStringLiteral("Could not make the folder \"%1\".").arg(folder_);
  QString error;
  if (!writeFileAtomically(path, *text, &error)) {
    return QStringLiteral("Could not write \"%1\": %2").arg(path, error);
  }
  return updateDesktopDatabase(folder_);
}

}  // namespace kestrava
