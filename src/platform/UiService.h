#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariant>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

class QWidget;

namespace kestrava {

// Every modal interaction of the program (message boxes and the common dialogs) goes through
// this one interface: the real implementation shows Qt dialogs, the scripted one lets tests
// answer from a queue and read what was asked.
enum class MsgIcon { None, Information, Question, Exclamation, Critical };
enum class MsgButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class MsgResult { Ok, Cancel, Yes, No };

struct MessageRequest {
  QString text;
  QString title;  // empty: the application's title
  MsgButtons buttons = MsgButtons::Ok;
  MsgIcon icon = MsgIcon::None;
  QWidget* owner = nullptr;  // the window the box is modal to; none: the active window
};

// One entry of a file dialog's type list: what the user reads and the wildcard patterns
// ("*.srt", "*.idx") it lists.
struct FileFilter {
  QString description;
  QStringList patterns;
};

// The filter in the form Qt's file dialog reads: "description (pattern pattern)".
QString qtNameFilter(const FileFilter& filter);

enum class FileDialogKind { Open, Save };

struct FileDialogRequest {
  FileDialogKind kind = FileDialogKind::Open;
  QString title;       // empty: the dialog's own title
  QString folder;      // the folder it starts in
  QString fileName;    // preset into the name box (may be a full path)
  std::vector<FileFilter> filters;  // none: every file is listed
  int filterIndex = 0;              // 0-based entry of `filters` shown first
  QString defaultSuffix;            // appended to a typed name without one ("srt", no dot)
  bool mustExist = false;           // open: only existing files are accepted
  bool multiSelect = false;         // open: several files may be chosen
  bool confirmOverwrite = false;    // save: ask before an existing file is replaced
  QWidget* owner = nullptr;
};

struct FileDialogResult {
  bool accepted = false;
  QStringList files;    // full paths, in the order chosen; one unless multiSelect
  int filterIndex = 0;  // 0-based entry of the filters in force when the dialog closed
};

// Colours are 32-bit values with red in the lowest byte, as the program stores them.
struct ColorDialogRequest {
  std::uint32_t color = 0;  // preselected
  QString title;
  QWidget* owner = nullptr;
};

struct ColorDialogResult {
  bool accepted = false;
  std::uint32_t color = 0;
};

// The sizes the font dialog lets the user choose, in whole points.
inline constexpr int kFontDialogMinPoints = 1;
inline constexpr int kFontDialogMaxPoints = 512;

struct FontDialogRequest {
  QString family;
  int pointSize = 0;   // whole points, the size the dialog starts at
  int cellHeight = 0;  // the same size in pixels at the screen's vertical resolution
  bool bold = false;
  bool italic = false;
  bool underline = false;
  bool strikeOut = false;
  std::uint32_t color = 0;  // text colour; Qt's font dialog offers none and keeps it
  QWidget* owner = nullptr;
};

struct FontDialogResult {
  bool accepted = false;
  QString family;
  double pointSize = 0;  // as chosen, fractions included (10.5)
  bool bold = false;
  bool italic = false;
  bool underline = false;
  bool strikeOut = false;
  std::uint32_t color = 0;
};

struct FolderDialogRequest {
  QString title;        // the instruction shown to the user
  QString startFolder;  // selected when the dialog opens; empty: the dialog's own choice
  QWidget* owner = nullptr;
  QString status;             // a status line under the folders ("Bad Directory")
  bool statusFollows = false;  // the status line shows the path of the folder under the cursor
};

struct FolderDialogResult {
  bool accepted = false;
  QString folder;  // the chosen folder's path, without a trailing separator (but "/")
};

// An input box: a prompt, a title and the text it starts with.
struct InputBoxRequest {
  QString prompt;
  QString title;  // empty: the application's title
  QString defaultText;
  QWidget* owner = nullptr;
};

// The typed text, or nullopt when the box was cancelled: an empty answer is not a cancel.
using InputBoxResult = std::optional<QString>;

// A printer as the program keeps it: its name and what the print dialog sets on it.
enum class PrinterDuplex { None, LongSide, ShortSide };
enum class PrinterOrientation { Portrait, Landscape };

struct PrinterSettings {
  QString name;  // empty: no printer of the system (Qt's dialog then offers printing to a file)
  int copies = 1;
  PrinterDuplex duplex = PrinterDuplex::None;
  PrinterOrientation orientation = PrinterOrientation::Portrait;
  bool operator==(const PrinterSettings&) const = default;
};

// The printers the system has set up.
struct InstalledPrinters {
  QStringList names;
  QString defaultName;  // empty: none is the default (or none is installed)
};

// Flags of the print dialog that it honours, by the system's values.
inline constexpr std::int32_t kPdSelection = 0x1;       // starts at "selection"
inline constexpr std::int32_t kPdPageNums = 0x2;        // starts at a page range
inline constexpr std::int32_t kPdNoSelection = 0x4;     // no "selection" to choose
inline constexpr std::int32_t kPdNoPageNums = 0x8;      // no page range to choose
inline constexpr std::int32_t kPdCollate = 0x10;        // copies start collated
inline constexpr std::int32_t kPdDisablePrintToFile = 0x80000;
inline constexpr std::int32_t kPdHidePrintToFile = 0x100000;

struct PrintDialogRequest {
  PrinterSettings printer;  // shown first
  std::int32_t flags = 0;
  QWidget* owner = nullptr;
};

struct PrintDialogResult {
  bool accepted = false;
  PrinterSettings printer;  // as the user left it
};

// The icon picker: the icons of a file (an icon file's pictures, or the picture of an image
// file), and another file to look in.
struct IconPickerRequest {
  QString file;
  int index = 0;  // selected when the picker opens
  QWidget* owner = nullptr;
};

struct IconPickerResult {
  bool accepted = false;
  QString file;   // the file the chosen icon is in
  int index = 0;  // the chosen icon, counted from 0 in the file
};

// The Run dialog. Running what is typed belongs to the caller: `run` gets the text when the
// user confirms and answers whether it ran; the dialog stays open for another try when not.
struct RunDialogRequest {
  QVariant icon;        // a QIcon; none: the dialog's own
  QString title;        // empty: the dialog's own title
  QString description;  // empty: the dialog's own description
  QString text;         // in the line where the user types, selected
  bool browse = true;   // a Browse button to pick a program
  bool label = true;    // the label before the line
  QWidget* owner = nullptr;
  std::function<bool(const QString&)> run;
};

class UiService {
 public:
  virtual ~UiService() = default;
  // Text from outside is shown as plain text, never interpreted as rich text.
  virtual MsgResult messageBox(const MessageRequest& request) = 0;
  // The dialogs answer "cancelled" unless an implementation shows them.
  virtual FileDialogResult fileDialog(const FileDialogRequest& request);
  virtual ColorDialogResult colorDialog(const ColorDialogRequest& request);
  virtual FontDialogResult fontDialog(const FontDialogRequest& request);
  virtual FolderDialogResult folderDialog(const FolderDialogRequest& request);
  virtual InputBoxResult inputBox(const InputBoxRequest& request);
  virtual PrintDialogResult printDialog(const PrintDialogRequest& request);
  virtual InstalledPrinters installedPrinters();
  virtual IconPickerResult iconPicker(const IconPickerRequest& request);
  // Shows the dialog until the user cancels it or its `run` answers true.
  virtual void runDialog(const RunDialogRequest& request);
  // Opens a file, folder or address with the program the desktop sets up for it; whether
  // one took it. Nothing opens unless an implementation does it.
  virtual bool openWithDesktop(const QUrl& url);
  // The system beep that goes with a notice in the status line. Silent unless shown.
  virtual void beep();
};

// The service in force. Until a window installs the real one, a headless service answers:
// it writes the message to standard error and takes the default button (OK, or No / Cancel);
// every dialog is cancelled.
UiService& ui();
// Installs a service (not owned); nullptr goes back to the headless one.
void setUi(UiService* service);

// Convenience for the common case of the system's message boxes.
MsgResult msgBox(const QString& text, const QString& title, MsgButtons buttons = MsgButtons::Ok,
                 MsgIcon icon = MsgIcon::None);

// Answers from queues and records every request; an empty message queue answers with the
// first button (OK or Yes), an empty dialog queue cancels, an empty queue of desktop answers
// opens. Installed by tests for the lifetime of the object.
class ScriptedUi : public UiService {
 public:
  ScriptedUi();
  ~ScriptedUi() override;
  ScriptedUi(const ScriptedUi&) = delete;
  ScriptedUi& operator=(const ScriptedUi&) = delete;

  MsgResult messageBox(const MessageRequest& request) override;
  FileDialogResult fileDialog(const FileDialogRequest& request) override;
  ColorDialogResult colorDialog(const ColorDialogRequest& request) override;
  FontDialogResult fontDialog(const FontDialogRequest& request) override;
  FolderDialogResult folderDialog(const FolderDialogRequest& request) override;
  InputBoxResult inputBox(const InputBoxRequest& request) override;
  PrintDialogResult printDialog(const PrintDialogRequest& request) override;
  InstalledPrinters installedPrinters() override { return printers; }
  IconPickerResult iconPicker(const IconPickerRequest& request) override;
  // Confirms the texts of `runAnswers` one by one until `run` takes one; nullopt cancels.
  void runDialog(const RunDialogRequest& request) override;
  bool openWithDesktop(const QUrl& url) override;
  void beep() override { ++beeps; }

  std::deque<MsgResult> answers;
  std::vector<MessageRequest> messages;
  // The texts of the messages shown, in their order.
  QStringList messageTexts() const;

  std::deque<FileDialogResult> fileAnswers;
  std::vector<FileDialogRequest> fileRequests;
  std::deque<ColorDialogResult> colorAnswers;
  std::vector<ColorDialogRequest> colorRequests;
  std::deque<FontDialogResult> fontAnswers;
  std::vector<FontDialogRequest> fontRequests;
  std::deque<FolderDialogResult> folderAnswers;
  std::vector<FolderDialogRequest> folderRequests;
  std::deque<InputBoxResult> inputAnswers;
  std::vector<InputBoxRequest> inputRequests;
  std::deque<PrintDialogResult> printAnswers;
  std::vector<PrintDialogRequest> printRequests;
  InstalledPrinters printers;  // none at first, as on a machine without printers
  std::deque<IconPickerResult> iconAnswers;
  std::vector<IconPickerRequest> iconRequests;
  std::deque<std::optional<QString>> runAnswers;
  std::vector<RunDialogRequest> runRequests;
  std::deque<bool> openAnswers;
  std::vector<QUrl> openedUrls;  // every address asked for, opened or not
  int beeps = 0;

 private:
  UiService* previous_;
};

}  // namespace kestrava
