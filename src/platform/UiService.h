#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <deque>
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
// first button (OK or Yes), an empty dialog queue cancels. Installed by tests for the
// lifetime of the object.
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
  int beeps = 0;

 private:
  UiService* previous_;
};

}  // namespace kestrava
