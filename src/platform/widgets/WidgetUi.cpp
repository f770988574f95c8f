#include "platform/widgets/WidgetUi.h"

#include "platform/ProgramFolder.h"
#include "platform/widgets/IconPicker.h"
#include "platform/widgets/RunDialog.h"

#include <QApplication>
#include <QColorDialog>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFontDialog>
#include <QFontMetrics>
#include <QGridLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLayout>
#include <QMessageBox>
#include <QScreen>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QSpacerItem>
#include <algorithm>

namespace kestrava {
namespace {

QWidget* ownerOrActive(QWidget* owner) { return owner ? owner : QApplication::activeWindow(); }

QColor toQColor(std::uint32_t color) {
  return QColor(color & 0xFFu, (color >> 8) & 0xFFu, (color >> 16) & 0xFFu);
}

std::uint32_t fromQColor(const QColor& c) {
  return static_cast<std::uint32_t>(c.red()) | (static_cast<std::uint32_t>(c.green()) << 8) |
         (static_cast<std::uint32_t>(c.blue()) << 16);
}

QMessageBox::Icon toQtIcon(MsgIcon icon) {
  switch (icon) {
    case MsgIcon::None: return QMessageBox::NoIcon;
    case MsgIcon::Information: return QMessageBox::Information;
    case MsgIcon::Question: return QMessageBox::Question;
    case MsgIcon::Exclamation: return QMessageBox::Warning;
    case MsgIcon::Critical: return QMessageBox::Critical;
  }
  return QMessageBox::NoIcon;
}

QMessageBox::StandardButtons toQtButtons(MsgButtons buttons) {
  switch (buttons) {
    case MsgButtons::Ok: return QMessageBox::Ok;
    case MsgButtons::OkCancel: return QMessageBox::Ok | QMessageBox::Cancel;
    case MsgButtons::YesNo: return QMessageBox::Yes | QMessageBox::No;
    case MsgButtons::YesNoCancel: return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
  }
  return QMessageBox::Ok;
}

// A box closed without a button (the window's close button, Escape) counts as its
// cancelling answer, as the system's boxes do.
MsgResult fromQtButton(int button, MsgButtons buttons) {
  switch (button) {
    case QMessageBox::Ok: return MsgResult::Ok;
    case QMessageBox::Yes: return MsgResult::Yes;
    case QMessageBox::No: return MsgResult::No;
    case QMessageBox::Cancel: return MsgResult::Cancel;
    default: break;
  }
  switch (buttons) {
    case MsgButtons::Ok: return MsgResult::Ok;
    case MsgButtons::YesNo: return MsgResult::No;
    default: return MsgResult::Cancel;
  }
}

QPrinter::DuplexMode toQtDuplex(PrinterDuplex duplex) {
  switch (duplex) {
    case PrinterDuplex::None: return QPrinter::DuplexNone;
    case PrinterDuplex::LongSide: return QPrinter::DuplexLongSide;
    case PrinterDuplex::ShortSide: return QPrinter::DuplexShortSide;
  }
  return QPrinter::DuplexNone;
}

// "As the printer is set up" prints on both sides along the long edge, the usual setting.
PrinterDuplex fromQtDuplex(QPrinter::DuplexMode duplex) {
  switch (duplex) {
    case QPrinter::DuplexNone: return PrinterDuplex::None;
    case QPrinter::DuplexAuto:
    case QPrinter::DuplexLongSide: return PrinterDuplex::LongSide;
    case QPrinter::DuplexShortSide: return PrinterDuplex::ShortSide;
  }
  return PrinterDuplex::None;
}

QString stripTrailingSeparator(QString path) {
  while (path.size() > 1 && (path.endsWith(u'/') || path.endsWith(u'\\'))) path.chop(1);
  return path;
}

}  // namespace

int windowTitleWidth(const QString& title) {
  QFont font = QApplication::font();
  font.setBold(true);
  // A quarter more for a larger title face; room for the icon and three buttons.
  constexpr int kTitleBarControls = 160;
  return QFontMetrics(font).horizontalAdvance(title) * 5 / 4 + kTitleBarControls;
}

void widenToTitle(QWidget& window) {
  int needed = windowTitleWidth(window.windowTitle());
  if (const QScreen* screen = window.screen()) needed = std::min(needed, screen->availableGeometry().width() * 9 / 10);
  // A dialog that builds its layout only when asked for its size (the input box) builds it now.
  window.minimumSizeHint();
  QLayout* layout = window.layout();
  const QLayout::SizeConstraint constraint = layout ? layout->sizeConstraint() : QLayout::SetDefaultConstraint;
  if (layout && (qobject_cast<QMessageBox*>(&window) || (constraint != QLayout::SetDefaultConstraint &&
                                                         constraint != QLayout::SetNoConstraint))) {
    // The window takes its size from its layout whenever that is laid out (the message box
    // when it is shown, the colour dialog and the input box at every change), which undoes a
    // minimum set on the window: a row of that width under its contents holds instead.
    auto* row = new QSpacerItem(needed, 0, QSizePolicy::Fixed, QSizePolicy::Minimum);
    if (auto* grid = qobject_cast<QGridLayout*>(layout)) {
      grid->addItem(row, grid->rowCount(), 0, 1, std::max(1, grid->columnCount()));
    } else {
      layout->addItem(row);
    }
    return;
  }
  // Our own dialogs fix their size once their texts are set, or place their controls by hand:
  // the window itself takes the width. The maximum first, so the window manager is never told
  // of a minimum above it.
  if (window.maximumWidth() < needed) window.setMaximumWidth(needed);
  if (window.minimumWidth() < needed) window.setMinimumWidth(needed);
  if (window.width() < needed) window.resize(needed, window.height());
}

MsgResult WidgetUi::messageBox(const MessageRequest& request) {
  const QString title = request.title.isEmpty() ? QString::fromUtf8(kAppTitle) : request.title;
  QMessageBox box(toQtIcon(request.icon), title, request.text, toQtButtons(request.buttons),
                  ownerOrActive(request.owner));
  box.setTextFormat(Qt::PlainText);
  // A short message makes a box narrower than its title.
  widenToTitle(box);
  return fromQtButton(box.exec(), request.buttons);
}

FileDialogResult WidgetUi::fileDialog(const FileDialogRequest& request) {
  QFileDialog dialog(ownerOrActive(request.owner), request.title, request.folder);
  // Qt's own dialog on every desktop: it matches the patterns without regard to case, as the
  // program compares file names, and it shows names as plain text.
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  // The list shows the descriptions only, as the system's dialog does.
  dialog.setOption(QFileDialog::HideNameFilterDetails);
  QStringList nameFilters;
  for (const FileFilter& filter : request.filters) nameFilters << qtNameFilter(filter);
  // An entry beyond the list shows its nearest end.
  const int shownFilter =
      std::clamp<int>(request.filterIndex, 0, std::max<int>(0, int(nameFilters.size()) - 1));
  if (!nameFilters.isEmpty()) {
    dialog.setNameFilters(nameFilters);
    dialog.selectNameFilter(nameFilters[shownFilter]);
  }
  if (!request.defaultSuffix.isEmpty()) dialog.setDefaultSuffix(request.defaultSuffix);
  if (request.kind == FileDialogKind::Save) {
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.confirmOverwrite);
  } else {
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(request.multiSelect ? QFileDialog::ExistingFiles
                       : request.mustExist ? QFileDialog::ExistingFile
                                           : QFileDialog::AnyFile);
  }
  if (!request.fileName.isEmpty()) dialog.selectFile(request.fileName);

  FileDialogResult result;
  result.filterIndex = shownFilter;
  widenToTitle(dialog);
  if (dialog.exec() != QDialog::Accepted) return result;
  result.files = dialog.selectedFiles();
  result.accepted = !result.files.isEmpty();
  // The dialog names the chosen entry by its description alone.
  const QString selected = dialog.selectedNameFilter();
  for (int i = 0; i < int(request.filters.size()); ++i) {
    if (nameFilters[i] == selected || request.filters[i].description == selected) {
      result.filterIndex = i;
      break;
    }
  }
  return result;
}

ColorDialogResult WidgetUi::colorDialog(const ColorDialogRequest& request) {
  // The custom colours start white on every call; nothing is kept between dialogs.
  for (int i = 0; i < QColorDialog::customCount(); ++i)
    QColorDialog::setCustomColor(i, QColor(255, 255, 255));
  QColorDialog dialog(toQColor(request.color), ownerOrActive(request.owner));
  if (!request.title.isEmpty()) dialog.setWindowTitle(request.title);
  dialog.setOption(QColorDialog::DontUseNativeDialog);
  widenToTitle(dialog);
  if (dialog.exec() != QDialog::Accepted) return {false, request.color};
  return {true, fromQColor(dialog.selectedColor())};
}

FontDialogResult WidgetUi::fontDialog(const FontDialogRequest& request) {
  QFont start(request.family);
  if (request.pointSize > 0) start.setPointSize(request.pointSize);
  start.setBold(request.bold);
  start.setItalic(request.italic);
  start.setUnderline(request.underline);
  start.setStrikeOut(request.strikeOut);
  QFontDialog dialog(start, ownerOrActive(request.owner));
  dialog.setOption(QFontDialog::DontUseNativeDialog);
  // A family the fonts here lack ("MS Sans Serif") is shown as the one Qt matched for it;
  // a confirmed dialog whose family was left there keeps the name asked for, which the
  // settings and the other platforms still know.
  const QString shownFamily = dialog.currentFont().family();
  FontDialogResult result;
  result.color = request.color;
  widenToTitle(dialog);
  if (dialog.exec() != QDialog::Accepted) return result;
  const QFont chosen = dialog.selectedFont();
  result.accepted = true;
  result.family = chosen.family() == shownFamily && !request.family.isEmpty() ? request.family : chosen.family();
  result.pointSize = chosen.pointSizeF();
  result.bold = chosen.bold();
  result.italic = chosen.italic();
  result.underline = chosen.underline();
  result.strikeOut = chosen.strikeOut();
  return result;
}

FolderDialogResult WidgetUi::folderDialog(const FolderDialogRequest& request) {
  QFileDialog dialog(ownerOrActive(request.owner), request.title, request.startFolder);
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setFileMode(QFileDialog::Directory);
  dialog.setOption(QFileDialog::ShowDirsOnly);
  if (!request.status.isEmpty() || request.statusFollows) {
    // The status line sits under the dialog's own rows, across its whole width.
    auto* status = new QLabel(request.status, &dialog);
    status->setObjectName(QStringLiteral("folderStatus"));
    status->setTextFormat(Qt::PlainText);
    if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout()))
      grid->addWidget(status, grid->rowCount(), 0, 1, grid->columnCount());
    if (request.statusFollows)
      QObject::connect(&dialog, &QFileDialog::currentChanged, status,
                       [status](const QString& path) { status->setText(path); });
  }
  widenToTitle(dialog);
  if (dialog.exec() != QDialog::Accepted) return {};
  const QStringList chosen = dialog.selectedFiles();
  if (chosen.isEmpty() || chosen.first().isEmpty()) return {};
  return {true, stripTrailingSeparator(chosen.first())};
}

InputBoxResult WidgetUi::inputBox(const InputBoxRequest& request) {
  QInputDialog dialog(ownerOrActive(request.owner));
  dialog.setWindowTitle(request.title.isEmpty() ? QString::fromUtf8(kAppTitle) : request.title);
  dialog.setInputMode(QInputDialog::TextInput);
  dialog.setLabelText(request.prompt);
  dialog.setTextValue(request.defaultText);
  for (QLabel* label : dialog.findChildren<QLabel*>()) label->setTextFormat(Qt::PlainText);
  widenToTitle(dialog);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.textValue();
}

PrintDialogResult WidgetUi::printDialog(const PrintDialogRequest& request) {
  const PrinterSettings& start = request.printer;
  const std::int32_t flags = request.flags;
  QPrinter printer;
  if (!start.name.isEmpty()) printer.setPrinterName(start.name);
  printer.setCopyCount(std::max(1, start.copies));
  printer.setDuplex(toQtDuplex(start.duplex));
  printer.setPageOrientation(start.orientation == PrinterOrientation::Landscape ? QPageLayout::Landscape
                                                                               : QPageLayout::Portrait);
  printer.setCollateCopies(flags & kPdCollate);
  QPrintDialog dialog(&printer, ownerOrActive(request.owner));
  QAbstractPrintDialog::PrintDialogOptions options =
      QAbstractPrintDialog::PrintShowPageSize | QAbstractPrintDialog::PrintCollateCopies;
  if (!(flags & kPdNoSelection)) options |= QAbstractPrintDialog::PrintSelection;
  if (!(flags & kPdNoPageNums)) options |= QAbstractPrintDialog::PrintPageRange;
  if (!(flags & (kPdDisablePrintToFile | kPdHidePrintToFile))) options |= QAbstractPrintDialog::PrintToFile;
  dialog.setOptions(options);
  if ((flags & kPdSelection) && !(flags & kPdNoSelection)) {
    dialog.setPrintRange(QAbstractPrintDialog::Selection);
  } else if ((flags & kPdPageNums) && !(flags & kPdNoPageNums)) {
    dialog.setPrintRange(QAbstractPrintDialog::PageRange);
  }
  widenToTitle(dialog);
  if (dialog.exec() != QDialog::Accepted) return {false, start};
  PrintDialogResult result;
  result.accepted = true;
  // Printing to a file has no printer name.
  result.printer.name = printer.outputFormat() == QPrinter::NativeFormat ? printer.printerName() : QString();
  result.printer.copies = printer.copyCount();
  result.printer.duplex = fromQtDuplex(printer.duplex());
  result.printer.orientation = printer.pageLayout().orientation() == QPageLayout::Landscape
                                   ? PrinterOrientation::Landscape
                                   : PrinterOrientation::Portrait;
  return result;
}

InstalledPrinters WidgetUi::installedPrinters() {
  return {QPrinterInfo::availablePrinterNames(), QPrinterInfo::defaultPrinterName()};
}

IconPickerResult WidgetUi::iconPicker(const IconPickerRequest& request) {
  IconPicker picker(request.file, request.index, ownerOrActive(request.owner));
  widenToTitle(picker);
  if (picker.exec() != QDialog::Accepted || picker.index() < 0) return {};
  return {true, picker.file(), picker.index()};
}

void WidgetUi::runDialog(const RunDialogRequest& request) {
  RunDialog dialog(request, ownerOrActive(request.owner));
  widenToTitle(dialog);
  dialog.exec();
}

bool WidgetUi::openWithDesktop(const QUrl& url) { return QDesktopServices::openUrl(url); }

void WidgetUi::beep() { QApplication::beep(); }

}  // namespace kestrava
