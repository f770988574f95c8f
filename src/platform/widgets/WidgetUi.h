#pragma once

#include "platform/UiService.h"

class QWidget;

namespace kestrava {

// The dialog service of the running program: QMessageBox, QFileDialog, QColorDialog,
// QFontDialog, QFileDialog's folder mode, QInputDialog, QPrintDialog and our icon picker and
// Run dialog, each modal to its owner (or the active window); the printers Qt knows; the
// desktop's programs through QDesktopServices. Texts are shown as plain text. The main window
// installs one with setUi() for its lifetime.
class WidgetUi : public UiService {
 public:
  MsgResult messageBox(const MessageRequest& request) override;
  FileDialogResult fileDialog(const FileDialogRequest& request) override;
  ColorDialogResult colorDialog(const ColorDialogRequest& request) override;
  FontDialogResult fontDialog(const FontDialogRequest& request) override;
  FolderDialogResult folderDialog(const FolderDialogRequest& request) override;
  InputBoxResult inputBox(const InputBoxRequest& request) override;
  PrintDialogResult printDialog(const PrintDialogRequest& request) override;
  InstalledPrinters installedPrinters() override;
  IconPickerResult iconPicker(const IconPickerRequest& request) override;
  void runDialog(const RunDialogRequest& request) override;
  bool openWithDesktop(const QUrl& url) override;
  void beep() override;
};

// The width a window needs for the window manager to show `title` whole in its title bar,
// beside the bar's icon and buttons. Window managers draw the title in a bold face of their
// own, often larger than the program's, and shorten it ("Ke...ava") when it does not fit.
int windowTitleWidth(const QString& title);

// Makes a window at least windowTitleWidth of its title wide (never wider than most of its
// screen), keeping a fixed width fixed. Every dialog goes through it once it is loaded and
// translated, just before it is shown (runModal, the wait for the batch, and the message boxes
// and dialogs here): a dialog fitted to its controls is often narrower than its title, and the
// window manager then cuts the title ("Pos and align... cted subtitles").
void widenToTitle(QWidget& window);

}  // namespace kestrava
