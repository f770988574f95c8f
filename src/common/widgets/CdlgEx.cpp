#include "common/widgets/CdlgEx.h"

#include "common/NumberText.h"
#include "common/PathHelpers.h"
#include "platform/ProgramFolder.h"
#include "platform/widgets/IconPicker.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QWidget>
#include <algorithm>

namespace kestrava {
namespace {

// The hook and template bits of the file dialogs' flags have no meaning here and are
// never passed on.
constexpr std::int32_t kOfnHookAndTemplates = 0xE0;

// The system's "*.*" matches every name, with or without a dot; Qt's needs a dot.
QString qtPattern(const QString& pattern) {
  return pattern == QStringLiteral("*.*") ? QStringLiteral("*") : pattern;
}

double verticalDpi(QWidget* owner) {
  QScreen* screen = owner ? owner->screen() : nullptr;
  // primaryScreen() needs a QGuiApplication; with a plain QCoreApplication, or no application at
  // all, the cast gives null and 96 dpi is used.
  if (!screen && qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
    screen = QGuiApplication::primaryScreen();
  return screen ? screen->logicalDotsPerInchY() : 96.0;
}

// The multiple-selection form of FileName: a single file as its full path; several as the
// folder followed by the names, each part ended by a NUL, and one more NUL at the end.
QString multiSelectionText(const QStringList& files) {
  // The list must not be empty. The folder comes from the first file alone, so all files have to
  // lie in it: /a/x.txt and /a/y.txt give "/a", "x.txt", "y.txt", each ended by a NUL, then the
  // last NUL.
  const QChar nul(u'\0');
  if (files.size() == 1) return files.first() + nul + nul;
  QString folder = QFileInfo(files.first()).path();
  QString text = folder + nul;
  for (const QString& file : files) text += GetFileNameOnly(file) + nul;
  return text + nul;
}

// What cannot run is told over the Run dialog, which stays open for another try.
bool cannotRun(const QString& text) {
  ui().messageBox({text, QString(), MsgButtons::Ok, MsgIcon::Critical, nullptr});
  return false;
}

bool openTyped(const QUrl& url, const QString& typed) {
  if (ui().openWithDesktop(url)) return true;
  return cannotRun(QStringLiteral("\"%1\" cannot be opened: the desktop has no program set up for it.").arg(typed));
}

// An address for the desktop: a scheme of two letters or more before its colon (one letter
// is a drive) and no blank.
std::optional<QUrl> typedAddress(const QString& typed) {
  if (std::any_of(typed.begin(), typed.end(), [](QChar c) { return c.isSpace(); })) return std::nullopt;
  const QUrl url(typed, QUrl::StrictMode);
  if (!url.isValid() || url.scheme().size() < 2) return std::nullopt;
  return url;
}

bool startTyped(const QString& program, const QStringList& arguments, bool ownFolder, const QString& typed) {
  QProcess process;
  process.setProgram(program);
  process.setArguments(arguments);
  if (ownFolder) process.setWorkingDirectory(QFileInfo(program).absolutePath());
  if (process.startDetached()) return true;
  return cannotRun(QStringLiteral("\"%1\" cannot be started: %2").arg(typed, process.errorString()));
}

// Runs what the user typed into a Run dialog, never through a shell: a file, folder or address
// opens with the desktop's program for it, a program file starts; anything else is split into
// words as a shell would split them and the program the first names starts with the others as
// its arguments. A program starts in its own folder when `ownFolder` is set, else in the
// current folder. What cannot run is told in a message box; false then.
bool runTypedCommand(const QString& typed, bool ownFolder) {
  const QString text = typed.trimmed();
  if (text.isEmpty()) return false;
  // A path is taken whole first, so a name with blanks needs no quotes.
  const auto cannotFind = [](const QString& name) {
    return cannotRun(
        QStringLiteral("Cannot find \"%1\". Make sure the name is typed correctly, then try again.").arg(name));
  };
  QString name = text;
  QStringList arguments;
  if (!QFileInfo::exists(text)) {
    if (const std::optional<QUrl> url = typedAddress(text)) return openTyped(*url, text);
    arguments = QProcess::splitCommand(text);
    if (arguments.isEmpty() || arguments.first().isEmpty()) return cannotFind(text);
    name = arguments.takeFirst();
  }
  // A bare name is a program on the PATH, as a shell finds it, unless it names a file here.
  QFileInfo file(name);
  if (!file.exists()) {
    if (name.contains(u'/')) return cannotFind(name);
    const QString found = QStandardPaths::findExecutable(name);
    if (found.isEmpty()) return cannotFind(name);
    file.setFile(found);
  }
  if (file.isFile() && file.isExecutable()) return startTyped(file.absoluteFilePath(), arguments, ownFolder, name);
  if (!arguments.isEmpty())
    return cannotRun(QStringLiteral("\"%1\" cannot be started: it is not a program.").arg(name));
  return openTyped(QUrl::fromLocalFile(file.absoluteFilePath()), name);
}

}  // namespace

DialogCancelled::DialogCancelled() : std::runtime_error("Cancel was selected.") {}

std::vector<FileFilter> filtersFromText(const QString& filter) {
  std::vector<FileFilter> filters;
  const QStringList parts = filter.split(u'|');
  // Steps by pairs, so a description left over at the end is dropped: "Text|*.txt;*.*|Rest" gives
  // one entry with the patterns "*.txt" and "*".
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    if (parts[i].isEmpty() || parts[i + 1].isEmpty()) break;
    FileFilter entry{parts[i], {}};
    for (const QString& pattern : parts[i + 1].split(u';')) {
      const QString trimmed = pattern.trimmed();
      if (!trimmed.isEmpty()) entry.patterns << qtPattern(trimmed);
    }
    // A part holding only blanks and semicolons leaves no pattern and ends the list too.
    if (entry.patterns.isEmpty()) break;
    filters.push_back(entry);
  }
  return filters;
}

int fontCellHeight(int pointSize, double dotsPerInch) {
  return clampToInt32(roundHalfEven(pointSize / 72.0 * dotsPerInch));
}

std::optional<PrinterSettings>& CurrentPrinter() {
  static std::optional<PrinterSettings> printer;
  return printer;
}

void CdlgEx::Action(std::int32_t n) {
  switch (n) {
    case 1: ShowOpen(); break;
    case 2: ShowSave(); break;
    case 3: ShowColor(); break;
    case 4: ShowFont(); break;
    case 5: ShowPrinter(); break;
    case 6: ShowHelp(); break;
    case 7: ShowAbout(); break;
    case 8: ShowFolder(QString()); break;
    case 10: ShowIcon(); break;
    case 13: ShowRun(); break;
    default: break;
  }
}

// Returns false so that a Show method can end with "return cancelled()" in both modes.
bool CdlgEx::cancelled() {
  if (cancelError_) throw DialogCancelled();
  return false;
}

bool CdlgEx::showFile(FileDialogKind kind) {
  const std::int32_t flags = flags_ & ~kOfnHookAndTemplates;
  FileDialogRequest request;
  request.kind = kind;
  request.title = dialogTitle_;
  request.folder = initDir_.isEmpty() ? programFolder() : initDir_;
  request.fileName = fileName_;
  request.filters = filtersFromText(filter_);
  // FilterIndex counts from 1 and the request from 0: 2 goes out as 1 and comes back as 2 below.
  // Zero or less picks the first filter.
  request.filterIndex = filterIndex_ > 0 ? filterIndex_ - 1 : 0;
  request.defaultSuffix = defaultExt_.startsWith(u'.') ? defaultExt_.mid(1) : defaultExt_;
  request.owner = owner_;
  // The system ignores "must exist" in a save dialog, which exists to name new files.
  request.mustExist = kind == FileDialogKind::Open && (flags & kOfnFileMustExist);
  request.multiSelect = kind == FileDialogKind::Open && (flags & kOfnAllowMultiSelect);
  request.confirmOverwrite = kind == FileDialogKind::Save && (flags & kOfnOverwritePrompt);

  const FileDialogResult result = ui().fileDialog(request);
  if (!result.accepted || result.files.isEmpty()) {
    // Cleared before cancelled(), which may throw; the names, title and filter index of the
    // previous choice stay.
    fileName_.clear();
    return cancelled();
  }
  fileNames_ = result.files;
  fileTitle_ = GetFileNameOnly(result.files.first());
  filterIndex_ = request.filters.empty() ? filterIndex_ : result.filterIndex + 1;
  // Tests the request, not the flag, so a save with kOfnAllowMultiSelect still yields a plain path
  // without NULs.
  fileName_ = request.multiSelect ? multiSelectionText(result.files) : result.files.first();
  return true;
}

bool CdlgEx::ShowOpen() { return showFile(FileDialogKind::Open); }

bool CdlgEx::ShowSave() { return showFile(FileDialogKind::Save); }

bool CdlgEx::ShowColor() {
  const ColorDialogResult result = ui().colorDialog({rgbResult_, QString(), owner_});
  if (!result.accepted) return cancelled();
  rgbResult_ = result.color;
  return true;
}

bool CdlgEx::ShowFont() {
  FontDialogRequest request;
  request.family = fontName_;
  request.pointSize = fontSize_;
  request.cellHeight = fontCellHeight(fontSize_, verticalDpi(owner_));
  request.bold = fontBold_;
  request.italic = fontItalic_;
  request.underline = fontUnderline_;
  request.strikeOut = fontStrikeOut_;
  request.color = rgbResult_;
  request.owner = owner_;
  const FontDialogResult result = ui().fontDialog(request);
  if (!result.accepted) return cancelled();
  fontItalic_ = result.italic;
  fontUnderline_ = result.underline;
  fontStrikeOut_ = result.strikeOut;
  // The size comes back in tenths of a point and is kept in whole points, the fraction
  // dropped: 10.5 points give 10.
  fontSize_ = clampToInt32(roundHalfEven(result.pointSize * 10.0) / 10);
  rgbResult_ = result.color;
  fontBold_ = result.bold;
  // An empty family in the answer keeps the previous font name.
  if (!result.family.isEmpty()) fontName_ = result.family;
  return true;
}

QString CdlgEx::ShowFolder(const QString& StartFolder) {
  FolderDialogRequest request;
  request.title = dialogPrompt_;
  request.startFolder = StartFolder.isEmpty() ? initDir_ : StartFolder;
  request.owner = owner_;
  const FolderDialogResult result = ui().folderDialog(request);
  if (result.accepted && !result.folder.isEmpty()) initDir_ = result.folder;
  return QString();
}

void CdlgEx::ShowAbout() {
  ui().messageBox({dialogPrompt_, appName_, MsgButtons::Ok, MsgIcon::Information, owner_});
}

bool CdlgEx::ShowPrinter() {
  std::optional<PrinterSettings>& current = CurrentPrinter();
  const InstalledPrinters installed = ui().installedPrinters();
  // A printer removed from the system since it was chosen cannot be read any more. It is
  // forgotten, so that the next print dialog starts at the default printer.
  if (current && !current->name.isEmpty() && !installed.names.contains(current->name, Qt::CaseInsensitive)) {
    const QString text = QStringLiteral("The printer \"%1\" is no longer installed.").arg(current->name);
    current.reset();
    ui().messageBox({text, QStringLiteral("Printer Error"), MsgButtons::Ok, MsgIcon::Exclamation, owner_});
    return false;
  }
  PrinterSettings printer = current.value_or(PrinterSettings{installed.defaultName});
  const PrintDialogResult result = ui().printDialog({printer, flags_ & kPrintDialogFlags, owner_});
  if (!result.accepted) return cancelled();
  if (result.printer.name.compare(printer.name, Qt::CaseInsensitive) != 0) {
    // Only an installed printer can become the current one; printing to a file names none.
    const auto chosen = std::find_if(installed.names.begin(), installed.names.end(), [&](const QString& name) {
      return name.compare(result.printer.name, Qt::CaseInsensitive) == 0;
    });
    if (chosen != installed.names.end()) printer = PrinterSettings{*chosen};
  }
  if (result.printer.copies >= 1) printer.copies = result.printer.copies;
  printer.duplex = result.printer.duplex;
  printer.orientation = result.printer.orientation;
  current = printer;
  return true;
}

void CdlgEx::ShowHelp() {
  // The desktop's viewer takes the document alone; there are no help commands to pass.
  const QFileInfo file(helpFile_);
  const bool opened =
      file.isFile() && ui().openWithDesktop(QUrl::fromLocalFile(file.absoluteFilePath()));
  lastResult_ = opened ? 1 : 0;
}

void CdlgEx::ShowIcon() {
  if (fileName_.endsWith(u'/') || fileName_.endsWith(u'\\')) return;
  // The picker starts at FileName; its choice gives hIcon alone, FileName keeps its value.
  const IconPickerResult result = ui().iconPicker({fileName_, 0, nullptr});
  if (!result.accepted) return;
  const std::vector<QImage> images = iconImages(result.file);
  if (result.index < 0 || result.index >= int(images.size())) return;
  // A new object's IconSize field holds 0 and gets the small icon.
  icon_ = iconOfSize(images[size_t(result.index)], iconSize_ == 32 ? 32 : 16);
}

void CdlgEx::ShowRun() {
  const std::int32_t runFlags = (flags_ & 0xF0) / 16;
  RunDialogRequest request;
  request.icon = QVariant::fromValue(icon_);
  request.title = dialogTitle_;
  request.description = dialogPrompt_;
  request.text = runFlags & kRffNoDefault ? QString() : lastRun_;
  request.browse = !(runFlags & kRffNoBrowse);
  request.label = !(runFlags & kRffNoLabel);
  request.owner = owner_;
  const bool ownFolder = runFlags & kRffCalcDirectory;
  request.run = [this, ownFolder](const QString& typed) {
    if (!runTypedCommand(typed, ownFolder)) return false;
    lastRun_ = typed.trimmed();
    return true;
  };
  ui().runDialog(request);
}

std::optional<QString> showOpenExisting(QWidget* owner, const QString& fileName, const QString& filter,
                                        const QString& initDir) {
  CdlgEx dialog;
  dialog.setFileName(fileName);
  // Makes a cancel arrive as an exception. Multiple selection stays off, so FileName() is one
  // plain path.
  dialog.setCancelError(true);
  dialog.setFilter(filter);
  dialog.setInitDir(initDir);
  dialog.setFlags(kOfnFileMustExist);
  dialog.sethOwner(owner);
  try {
    dialog.ShowOpen();
  } catch (const DialogCancelled&) {
    return std::nullopt;
  }
  return dialog.FileName();
}

std::optional<std::uint32_t> showColorFrom(QWidget* owner, std::uint32_t start) {
  CdlgEx dialog;
  dialog.setRGBResult(start);
  // Without this a cancel would leave `start` in RGBResult() and look like a choice of that
  // colour.
  dialog.setCancelError(true);
  dialog.sethOwner(owner);
  try {
    dialog.ShowColor();
  } catch (const DialogCancelled&) {
    return std::nullopt;
  }
  return dialog.RGBResult();
}

}  // namespace kestrava
