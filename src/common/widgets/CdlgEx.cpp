/*
 * Turns the properties of a CdlgEx into requests for the UI service and writes the answers back
 * into the same fields. Open and save share one path, showFile, while colour, font and folder each
 * build their own request. Fields carry over from one call to the next: the colour and font
 * dialogs share one colour, and a chosen folder becomes the start of later file dialogs. A refused
 * file, colour or font dialog ends in cancelled(), which returns false or throws. The free
 * functions at the end wrap a short-lived object and turn that exception into nullopt.
 */
#include "common/widgets/CdlgEx.h"

#include "common/NumberText.h"
#include "common/PathHelpers.h"
#include "platform/ProgramFolder.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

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

// The results of the Show calls are dropped, but a DialogCancelled still passes through to the
// caller.
void CdlgEx::Action(std::int32_t n) {
  switch (n) {
    case 1: ShowOpen(); break;
    case 2: ShowSave(); break;
    case 3: ShowColor(); break;
    case 4: ShowFont(); break;
    case 7: ShowAbout(); break;
    case 8: ShowFolder(QString()); break;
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
