#include "settings/FileManagerVerb.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <algorithm>
#include <filesystem>
#include <system_error>

#include "platform/TextFile.h"

namespace kestrava {
namespace {

// Every name under which the shared MIME database knows AVI video: "video/x-msvideo" with its
// aliases, and "video/vnd.avi", its name from shared-mime-info 2.3 on. Some file managers
// compare a file's type with these names as they stand, so each is listed.
const QStringList kAviMimeTypes = {
    QStringLiteral("video/x-msvideo"), QStringLiteral("video/avi"),      QStringLiteral("video/divx"),
    QStringLiteral("video/msvideo"),   QStringLiteral("video/vnd.divx"), QStringLiteral("video/x-avi"),
    QStringLiteral("video/vnd.avi")};

const QString kEntryFileName = QStringLiteral("kestrava.CreateDivxWithSubs.desktop");

// update-desktop-database reads a folder of a few files; far longer means it hangs.
constexpr int kIndexWaitMs = 30000;

// The program path as an Exec argument of a desktop entry: in double quotes, where '"', '`',
// '$' and '\' take a backslash, and '%' is doubled so that it is no field code. The Exec value
// is a string value too, whose own escapes are undone before the quoting: so every backslash
// is doubled once more ("\" becomes four backslashes, "$" becomes two backslashes and "$").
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

// An argument as a POSIX shell and GLib's shell parser read it: in single quotes, where
// nothing but the quote itself means anything, and a quote ends the quoting, is given as \'
// and starts it again.
QString shellQuoted(const QString& argument) {
  return u'\'' + QString(argument).replace(u'\'', QStringLiteral("'\\''")) + u'\'';
}

// The program path as GLib's shell parser reads it (g_shell_parse_argv, which FileManager-
// Actions implementations run on the Exec value once they have put the film in): shell-quoted.
// '%' is doubled before that parser sees it, which makes it a single '%' again; and the key
// file's escapes are made last, as for every string value.
QString singleQuotedExecArgument(const QString& argument) {
  return shellQuoted(argument).replace(u'%', QStringLiteral("%%")).replace(u'\\', QStringLiteral("\\\\"));
}

bool fitsExecProgram(const QString& path) {
  if (path.isEmpty()) return false;
  for (const QChar c : path) {
    if (c.unicode() < 0x20 || c.unicode() == 0x7F || c == u'=') return false;
  }
  return true;
}

QByteArray serviceMenuText(const QString& exec) {
  return QStringLiteral(
             "[Desktop Entry]\n"
             "Type=Service\n"
             "Name=%1\n"
             "MimeType=%2;\n"
             "Actions=CreateDivxWithSubs;\n"
             "X-KDE-ServiceTypes=KonqPopupMenu/Plugin\n"
             "X-KDE-Priority=TopLevel\n"
             "\n"
             "[Desktop Action CreateDivxWithSubs]\n"
             "Name=%1\n"
             "Exec=%3\n")
      .arg(QLatin1String(kVerbName), kAviMimeTypes.join(u';'), exec)
      .toUtf8();
}

QByteArray fileManagerActionText(const QString& exec) {
  return QStringLiteral(
             "[Desktop Entry]\n"
             "Type=Action\n"
             "Name=%1\n"
             "Profiles=main;\n"
             "\n"
             "[X-Action-Profile main]\n"
             "Name=%1\n"
             "MimeTypes=%2;\n"
             "Exec=%3\n")
      .arg(QLatin1String(kVerbName), kAviMimeTypes.join(u';'), exec)
      .toUtf8();
}

// The script a file manager runs with the chosen files as its arguments, in their folder (so
// a name may come without its folder). An AVI film is a file that starts as RIFF AVI files do,
// which is what ".avi" and ".divx" files hold; anything else is named in a message, and then
// no film at all is made. Each film is made in turn, the next once the program has ended.
// The message goes to zenity or xmessage, whichever is there, else to the error output.
constexpr const char* kScript = R"sh(#!/bin/sh
# "%VERB%" for the file manager's Scripts menu. Kestrava writes this file when its
# options (page "Extra") ask for the entry and removes it when they no longer do.
program=%PROGRAM%

say() {
  if command -v zenity >/dev/null 2>&1; then
    zenity --error --no-markup --title='%VERB%' --text="$1"
  elif command -v xmessage >/dev/null 2>&1; then
    printf '%s\n' "$1" | xmessage -title '%VERB%' -file -
  else
    printf '%s\n' "$1" >&2
  fi
}

is_avi() {
  [ -f "$1" ] || return 1
  start=$(dd bs=12 count=1 2>/dev/null <"$1" | LC_ALL=C tr -c 'A-Z ' '.')
  case $start in
    RIFF????'AVI '|AVF0????'AVI ') return 0 ;;
  esac
  return 1
}

if [ "$#" -eq 0 ]; then
  say '%VERB%: choose one or more AVI films.'
  exit 1
fi
for film do
  shift
  case $film in
    /*) ;;
    *) film=$PWD/$film ;;
  esac
  if ! is_avi "$film"; then
    say "%VERB%: \"$film\" is not an AVI film, so nothing was made."
    exit 1
  fi
  set -- "$@" "$film"
done
if [ ! -x "$program" ]; then
  say "%VERB%: Kestrava is no longer at \"$program\". Open its options and press OK to bring this entry up to date."
  exit 1
fi
for film do
  "$program" /auto "$film"
done
)sh";

// Makes `folder` and the folders above it that are missing; "" when it is there, else what
// went wrong.
QString makeFolder(const QString& folder) {
  std::error_code error;
  std::filesystem::create_directories(std::filesystem::path(QFile::encodeName(folder).toStdString()), error);
  if (!error && QFileInfo(folder).isDir()) return QString();
  const QString reason = error ? QString::fromLocal8Bit(error.message().c_str()) : QStringLiteral("it is not a folder");
  return QStringLiteral("Could not make the folder \"%1\": %2").arg(folder, reason);
}

bool holds(const QString& path, const QByteArray& text) {
  QFile file(path);
  return QFileInfo(path).isFile() && file.open(QIODevice::ReadOnly) && file.readAll() == text;
}

// Whoever may read the file may run it.
QFileDevice::Permissions runnable(QFileDevice::Permissions permissions) {
  permissions |= QFileDevice::ExeOwner | QFileDevice::ExeUser;
  if (permissions & QFileDevice::ReadGroup) permissions |= QFileDevice::ExeGroup;
  if (permissions & QFileDevice::ReadOther) permissions |= QFileDevice::ExeOther;
  return permissions;
}

// Puts one file in place; "" when it is as wanted, else what went wrong.
QString putFile(const FileManagerVerb::MenuFile& menuFile) {
  const QString folder = QFileInfo(menuFile.path).path();
  if (QString problem = makeFolder(folder); !problem.isEmpty()) return problem;
  // A file written by a copy of the program in another folder starts that copy, or nothing
  // once it is gone: it is written again. One that is already right is left alone.
  if (!holds(menuFile.path, menuFile.text)) {
    QString error;
    if (!writeFileAtomically(menuFile.path, menuFile.text, &error)) {
      return QStringLiteral("Could not write \"%1\": %2").arg(menuFile.path, error);
    }
  }
  if (!menuFile.executable) return QString();
  QFile file(menuFile.path);
  const QFileDevice::Permissions wanted = runnable(file.permissions());
  if (file.permissions() != wanted && !file.setPermissions(wanted)) {
    return QStringLiteral("Could not make \"%1\" executable: %2").arg(menuFile.path, file.errorString());
  }
  return QString();
}

// Removes one file when it is there; a folder of that name is no file of ours and stays.
QString removeFile(const QString& path) {
  if (!QFileInfo(path).isFile()) return QString();
  QFile file(path);
  if (!file.remove()) return QStringLiteral("Could not remove \"%1\": %2").arg(path, file.errorString());
  return QString();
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

void note(QStringList& failures, const QString& problem) {
  if (!problem.isEmpty()) failures << problem;
}

}  // namespace

FileManagerVerb::FileManagerVerb(QString dataFolder, QString programPath)
    : folder_(std::move(dataFolder)), programPath_(std::move(programPath)) {}

QString FileManagerVerb::userDataFolder() {
  const QString dataHome = qEnvironmentVariable("XDG_DATA_HOME");
  const QString base = !dataHome.isEmpty() && QDir::isAbsolutePath(dataHome)
                           ? dataHome
                           : QDir::homePath() + QStringLiteral("/.local/share");
  return QDir::cleanPath(base);
}

std::optional<QString> FileManagerVerb::serviceMenuExec(const QString& programPath) {
  if (!fitsExecProgram(programPath)) return std::nullopt;
  return quotedExecArgument(programPath) + QStringLiteral(" /auto %f");
}

std::optional<QString> FileManagerVerb::fileManagerActionExec(const QString& programPath) {
  if (!fitsExecProgram(programPath)) return std::nullopt;
  return singleQuotedExecArgument(programPath) + QStringLiteral(" /auto %f");
}

QByteArray FileManagerVerb::scriptText(const QString& programPath) {
  return QString::fromUtf8(kScript)
      .replace(QStringLiteral("%VERB%"), QLatin1String(kVerbName))
      .replace(QStringLiteral("%PROGRAM%"), shellQuoted(programPath))
      .toUtf8();
}

std::optional<std::vector<FileManagerVerb::MenuFile>> FileManagerVerb::menuFiles(const QString& dataFolder,
                                                                                 const QString& programPath) {
  const std::optional<QString> serviceExec = serviceMenuExec(programPath);
  const std::optional<QString> actionExec = fileManagerActionExec(programPath);
  if (!serviceExec || !actionExec) return std::nullopt;
  const QStringList paths = FileManagerVerb(dataFolder, programPath).entryPaths();
  const QByteArray script = scriptText(programPath);
  return std::vector<MenuFile>{{paths[0], serviceMenuText(*serviceExec), true},
                               {paths[1], fileManagerActionText(*actionExec), false},
                               {paths[2], script, true},
                               {paths[3], script, true}};
}

QStringList FileManagerVerb::entryPaths() const {
  const QDir data(folder_);
  const QString script = QStringLiteral("/scripts/") + QLatin1String(kVerbName);
  return {data.filePath(QStringLiteral("kio/servicemenus/") + kEntryFileName),
          data.filePath(QStringLiteral("file-manager/actions/") + kEntryFileName),
          data.filePath(QStringLiteral("nautilus") + script), data.filePath(QStringLiteral("nemo") + script)};
}

QString FileManagerVerb::oldEntryPath() const {
  return QDir(folder_).filePath(QStringLiteral("applications/") + kEntryFileName);
}

bool FileManagerVerb::IsAtRightClick() {
  if (QFileInfo(oldEntryPath()).isFile()) return true;
  const QStringList paths = entryPaths();
  return std::all_of(paths.begin(), paths.end(), [](const QString& path) { return QFileInfo(path).isFile(); });
}

QString FileManagerVerb::PutAtRightClick(bool Wanted) {
  QStringList failures;
  if (Wanted) {
    if (const auto files = menuFiles(folder_, programPath_)) {
      for (const MenuFile& file : *files) note(failures, putFile(file));
    } else {
      failures << QStringLiteral("Could not add \"%1\": a file manager's entry cannot start a program whose path "
                                 "holds a control character or \"=\" (\"%2\").")
                      .arg(QLatin1String(kVerbName), programPath_);
    }
  } else {
    for (const QString& path : entryPaths()) note(failures, removeFile(path));
  }
  // The entry of earlier versions was a desktop entry for AVI video in the applications
  // folder, which GLib takes for the program that opens such films: it goes in every case.
  const QString oldEntry = oldEntryPath();
  if (QFileInfo(oldEntry).isFile()) {
    const QString problem = removeFile(oldEntry);
    note(failures, problem.isEmpty() ? updateDesktopDatabase(QFileInfo(oldEntry).path()) : problem);
  }
  return failures.join(u'\n');
}

}  // namespace kestrava
