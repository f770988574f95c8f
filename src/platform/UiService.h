#pragma once

#include <QString>
#include <QStringList>
#include <deque>
#include <vector>

namespace kestrava {

// Every modal interaction of the program (message boxes now, the common dialogs with them)
// goes through this one interface: the real implementation shows Qt dialogs, the scripted one
// lets tests answer from a queue and read what was asked.
enum class MsgIcon { None, Information, Question, Exclamation, Critical };
enum class MsgButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class MsgResult { Ok, Cancel, Yes, No };

struct MessageRequest {
  QString text;
  QString title;
  MsgButtons buttons = MsgButtons::Ok;
  MsgIcon icon = MsgIcon::None;
};

class UiService {
 public:
  virtual ~UiService() = default;
  // Text from outside is shown as plain text, never interpreted as rich text.
  virtual MsgResult messageBox(const MessageRequest& request) = 0;
};

// The service in force. Until a window installs the real one, a headless service answers:
// it writes the message to standard error and takes the default button (OK, or No / Cancel).
UiService& ui();
// Installs a service (not owned); nullptr goes back to the headless one.
void setUi(UiService* service);

// Convenience for the common case of the system's message boxes.
MsgResult msgBox(const QString& text, const QString& title, MsgButtons buttons = MsgButtons::Ok,
                 MsgIcon icon = MsgIcon::None);

// Answers from a queue and records every request; an empty queue answers with the first
// button (OK or Yes). Installed by tests for the lifetime of the object.
class ScriptedUi : public UiService {
 public:
  ScriptedUi();
  ~ScriptedUi() override;
  ScriptedUi(const ScriptedUi&) = delete;
  ScriptedUi& operator=(const ScriptedUi&) = delete;

  MsgResult messageBox(const MessageRequest& request) override;

  std::deque<MsgResult> answers;
  std::vector<MessageRequest> messages;

 private:
  UiService* previous_;
};

}  // namespace kestrava
