#pragma once

#include "platform/UiService.h"

#include <QIcon>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <vector>

class QWidget;

namespace kestrava {

// Raised by a Show call that the user cancelled (or that failed) while CancelError is set.
// Callers take it as a cancel and leave their handler.
class DialogCancelled : public std::runtime_error {
 public:
  DialogCancelled();
};

// Of the print dialog's flags, those the system's print dialog takes from a caller: its hook,
// template and network-button bits are dropped.
inline constexpr std::int32_t kPrintDialogFlags = 0x1C0FFF;

// Flags of the Run dialog, by the system's values: bits 4 to 7 of Flags.
inline constexpr std::int32_t kRffNoBrowse = 0x1;       // no Browse button
inline constexpr std::int32_t kRffNoDefault = 0x2;      // the line starts empty, not at the last text run
inline constexpr std::int32_t kRffCalcDirectory = 0x4;  // a program starts in its own folder
inline constexpr std::int32_t kRffNoLabel = 0x8;        // no label before the line

// Flags of the open and save dialogs, by the system's values.
inline constexpr std::int32_t kOfnOverwritePrompt = 0x2;
inline constexpr std::int32_t kOfnAllowMultiSelect = 0x200;
inline constexpr std::int32_t kOfnFileMustExist = 0x1000;
inline constexpr std::int32_t kOfnExplorer = 0x80000;

// "description|pattern|description|pattern...": one entry per pair; a pattern may list
// several wildcards joined by ";". The list ends at an empty part (the system's filter text
// ends at a double NUL) and at a description without a pattern.
std::vector<FileFilter> filtersFromText(const QString& filter);

// The font dialog's cell height for a size in points at a vertical resolution:
// size / 72 * dpi, rounded half to even (22 points at 96 dpi give 29 pixels).
int fontCellHeight(int pointSize, double dotsPerInch);

// The program's current printer: nullopt until a print dialog is confirmed, which leaves its
// choice here; until then the print dialog starts at the system's default printer.
std::optional<PrinterSettings>& CurrentPrinter();

// The common dialogs behind one object with properties: set what a dialog reads, call one
// Show operation, read the results back. Every dialog goes through the UI service, so the
// same object serves the program and its tests. A new object has every text empty, every
// number 0 and every flag false.
class CdlgEx {
 public:
  CdlgEx() = default;

  // Runs a dialog by number: 1 open, 2 save, 3 colour, 4 font, 5 print, 6 help, 7 about,
  // 8 folder, 10 icon, 13 Run; the other numbers do nothing (9, 12 and 14 name the format,
  // restart and shut-down dialogs, which this program does not have).
  void Action(std::int32_t n);

  bool CancelError() const { return cancelError_; }
  void setCancelError(bool value) { cancelError_ = value; }
  QWidget* hOwner() const { return owner_; }
  void sethOwner(QWidget* owner) { owner_ = owner; }
  std::int32_t Flags() const { return flags_; }
  void setFlags(std::int32_t value) { flags_ = value; }
  QString DialogTitle() const { return dialogTitle_; }
  void setDialogTitle(const QString& value) { dialogTitle_ = value; }
  QString DialogPrompt() const { return dialogPrompt_; }
  void setDialogPrompt(const QString& value) { dialogPrompt_ = value; }
  QString AppName() const { return appName_; }
  void setAppName(const QString& value) { appName_ = value; }
  QIcon hIcon() const { return icon_; }
  void sethIcon(const QIcon& value) { icon_ = value; }
  QString DefaultExt() const { return defaultExt_; }
  void setDefaultExt(const QString& value) { defaultExt_ = value; }
  // Preset before ShowOpen and ShowSave; afterwards the chosen path, or "" after a cancel.
  // With kOfnAllowMultiSelect: the folder, a NUL, each name followed by a NUL, and one more
  // NUL; a single chosen file comes as its full path followed by two NULs. No length limit.
  QString FileName() const { return fileName_; }
  void setFileName(const QString& value) { fileName_ = value; }
  // Every file chosen by the last successful open or save, as full paths.
  QStringList FileNames() const { return fileNames_; }
  QString FileTitle() const { return fileTitle_; }
  void setFileTitle(const QString& value) { fileTitle_ = value; }
  QString Filter() const { return filter_; }
  void setFilter(const QString& value) { filter_ = value; }
  std::int32_t FilterIndex() const { return filterIndex_; }
  void setFilterIndex(std::int32_t value) { filterIndex_ = value; }
  QString InitDir() const { return initDir_; }
  void setInitDir(const QString& value) { initDir_ = value; }
  // Only 16 or 32: any other value is taken as 32.
  std::int32_t IconSize() const { return iconSize_ == 16 || iconSize_ == 32 ? iconSize_ : 32; }
  void setIconSize(std::int32_t value) { iconSize_ = value == 16 ? 16 : 32; }
  std::uint32_t RGBResult() const { return rgbResult_; }
  void setRGBResult(std::uint32_t value) { rgbResult_ = value; }
  QString FontName() const { return fontName_; }
  void setFontName(const QString& value) { fontName_ = value; }
  std::int32_t FontSize() const { return fontSize_; }
  void setFontSize(std::int32_t value) { fontSize_ = value; }
  bool FontBold() const { return fontBold_; }
  void setFontBold(bool value) { fontBold_ = value; }
  bool FontItalic() const { return fontItalic_; }
  void setFontItalic(bool value) { fontItalic_ = value; }
  std::uint8_t FontCharset() const { return fontCharset_; }
  void setFontCharset(std::uint8_t value) { fontCharset_ = value; }

  // Each returns true when the user confirmed; a cancel returns false, or raises
  // DialogCancelled when CancelError is set.
  bool ShowOpen();
  bool ShowSave();
  bool ShowColor();
  bool ShowFont();
  // The folder picker starting at StartFolder (else InitDir); the chosen folder goes to
  // InitDir, which a cancel leaves as it was. The returned text is always empty; it never
  // raises.
  QString ShowFolder(const QString& StartFolder = QString());
  // An about box: AppName as the title, DialogPrompt as the text.
  void ShowAbout();
  // The print dialog for the current printer, with Flags' print-dialog bits; on OK the chosen
  // printer becomes the current one and takes the dialog's copies, duplex and orientation.
  // A current printer that is no longer installed is told in a "Printer Error" box and
  // forgotten; the call ends there (false, never raising).
  bool ShowPrinter();
  // Opens the help file with the desktop's viewer; the last result is 1 when it opened, else 0.
  void ShowHelp();
  // The icon picker over the file FileName names (nothing when FileName names a folder, ending
  // with a separator): the chosen icon becomes hIcon, 32 pixels when the stored IconSize is
  // 32, else 16. FileName keeps its value whatever the user does.
  void ShowIcon();
  // The Run dialog with hIcon, DialogTitle and DialogPrompt, and Flags' bits 4 to 7 as its
  // flags (kRff...). It stays open until what is typed runs or the user cancels.
  void ShowRun();

  void setHelpFile(const QString& value) { helpFile_ = value; }
  // The result of the last help call.
  std::int32_t LastResult() const { return lastResult_; }

 private:
  bool showFile(FileDialogKind kind);
  bool cancelled();

  bool cancelError_ = false;
  QWidget* owner_ = nullptr;
  std::int32_t flags_ = 0;
  QString dialogTitle_;
  QString dialogPrompt_;
  QString appName_;
  QIcon icon_;
  QString defaultExt_;
  QString fileName_;
  QStringList fileNames_;
  QString fileTitle_;
  QString filter_;
  std::int32_t filterIndex_ = 0;
  QString initDir_;
  std::int32_t iconSize_ = 0;
  std::uint32_t rgbResult_ = 0;
  QString fontName_;
  std::int32_t fontSize_ = 0;
  bool fontBold_ = false;
  bool fontItalic_ = false;
  std::uint8_t fontCharset_ = 0;
  // Kept between font dialogs of one object, as the dialog left them.
  bool fontUnderline_ = false;
  bool fontStrikeOut_ = false;
  QString helpFile_;
  std::int32_t lastResult_ = 0;
  // What the last Run dialog of this object ran: the next one starts with it.
  QString lastRun_;
};

// The open dialog as the program's commands show it: `fileName` preset into the name box,
// starting in `initDir`, listing `filter` ("desc|pattern|..."), the chosen file must exist.
// The chosen path, or nullopt when the user cancelled.
std::optional<QString> showOpenExisting(QWidget* owner, const QString& fileName, const QString& filter,
                                        const QString& initDir);

// The colour dialog as the program's commands show it, owned by `owner` and starting at
// `start` (red in the lowest byte): the chosen colour, or nullopt when the user cancelled.
std::optional<std::uint32_t> showColorFrom(QWidget* owner, std::uint32_t start);

}  // namespace kestrava
