/*
 * Routes user prompts to whichever service is in force, looked up again on each call through one
 * shared pointer. While that pointer is null, a fallback prints messages to standard error and
 * picks an answer without waiting for anyone. The base class supplies cancelled results for the
 * dialogs, so an implementation overrides just those it can show. The scripted service puts itself
 * into the shared pointer for its lifetime, records requests and takes its answers from the front
 * of queues.
 */
#include "platform/UiService.h"

#include <cstdio>

namespace kestrava {
namespace {

class HeadlessUi : public UiService {
 public:
  MsgResult messageBox(const MessageRequest& request) override {
    std::fprintf(stderr, "%s: %s\n", qUtf8Printable(request.title), qUtf8Printable(request.text));
    // The answer depends on which buttons exist: YesNo has no Cancel, so declining it is No, while
    // YesNoCancel declines with Cancel.
    switch (request.buttons) {
      case MsgButtons::Ok: return MsgResult::Ok;
      case MsgButtons::OkCancel: return MsgResult::Cancel;
      case MsgButtons::YesNo: return MsgResult::No;
      case MsgButtons::YesNoCancel: return MsgResult::Cancel;
    }
    return MsgResult::Ok;
  }
};

// Built on first use, so it is ready even when a static initializer elsewhere asks for it.
HeadlessUi& headless() {
  static HeadlessUi service;
  return service;
}

// Returns a reference to the pointer itself, so setUi can assign through it.
UiService*& current() {
  static UiService* service = nullptr;
  return service;
}

}  // namespace

// Description "Subtitles" with patterns *.srt and *.idx gives "Subtitles (*.srt *.idx)".
QString qtNameFilter(const FileFilter& filter) {
  return filter.description + QStringLiteral(" (") + filter.patterns.join(u' ') + u')';
}

FileDialogResult UiService::fileDialog(const FileDialogRequest&) { return {}; }
// Hands the requested colour back even though nothing was accepted, so the result still holds the
// caller's value.
ColorDialogResult UiService::colorDialog(const ColorDialogRequest& request) {
  return {false, request.color};
}
FontDialogResult UiService::fontDialog(const FontDialogRequest&) { return {}; }
FolderDialogResult UiService::folderDialog(const FolderDialogRequest&) { return {}; }
InputBoxResult UiService::inputBox(const InputBoxRequest&) { return std::nullopt; }
PrintDialogResult UiService::printDialog(const PrintDialogRequest& request) { return {false, request.printer}; }
InstalledPrinters UiService::installedPrinters() { return {}; }
IconPickerResult UiService::iconPicker(const IconPickerRequest&) { return {}; }
void UiService::runDialog(const RunDialogRequest&) {}
bool UiService::openWithDesktop(const QUrl&) { return false; }
void UiService::beep() {}

UiService& ui() { return current() ? *current() : headless(); }

void setUi(UiService* service) { current() = service; }

MsgResult msgBox(const QString& text, const QString& title, MsgButtons buttons, MsgIcon icon) {
  return ui().messageBox(MessageRequest{text, title, buttons, icon});
}

// previous_ is read before the body replaces the pointer, which lets scripted services nest.
ScriptedUi::ScriptedUi() : previous_(current()) { setUi(this); }

// Nested instances must end in reverse order of creation, since each puts back the pointer it
// found.
ScriptedUi::~ScriptedUi() { setUi(previous_); }

QStringList ScriptedUi::messageTexts() const {
  QStringList texts;
  for (const MessageRequest& m : messages) texts << m.text;
  return texts;
}

// A queued answer is returned as it stands, without a check that request.buttons offers it.
MsgResult ScriptedUi::messageBox(const MessageRequest& request) {
  messages.push_back(request);
  if (!answers.empty()) {
    MsgResult answer = answers.front();
    answers.pop_front();
    return answer;
  }
  return request.buttons == MsgButtons::YesNo || request.buttons == MsgButtons::YesNoCancel
             ? MsgResult::Yes
             : MsgResult::Ok;
}

namespace {

// Records the request and hands out the next scripted answer; an empty queue gives the
// cancelled default.
template <typename Request, typename Result>
Result answerFrom(const Request& request, std::vector<Request>& requests,
                  std::deque<Result>& answers, Result cancelled) {
  requests.push_back(request);
  if (answers.empty()) return cancelled;
  Result answer = answers.front();
  answers.pop_front();
  return answer;
}

}  // namespace

FileDialogResult ScriptedUi::fileDialog(const FileDialogRequest& request) {
  return answerFrom(request, fileRequests, fileAnswers, FileDialogResult{});
}

ColorDialogResult ScriptedUi::colorDialog(const ColorDialogRequest& request) {
  return answerFrom(request, colorRequests, colorAnswers, ColorDialogResult{false, request.color});
}

FontDialogResult ScriptedUi::fontDialog(const FontDialogRequest& request) {
  return answerFrom(request, fontRequests, fontAnswers, FontDialogResult{});
}

FolderDialogResult ScriptedUi::folderDialog(const FolderDialogRequest& request) {
  return answerFrom(request, folderRequests, folderAnswers, FolderDialogResult{});
}

InputBoxResult ScriptedUi::inputBox(const InputBoxRequest& request) {
  inputRequests.push_back(request);
  if (inputAnswers.empty()) return std::nullopt;
  // An entry that is nullopt is a scripted cancel and is still used up; an entry holding an empty
  // string comes back as an answer.
  const bool cancelled = !inputAnswers.front().has_value();
  const QString text = inputAnswers.front().value_or(QString());
  inputAnswers.pop_front();
  if (cancelled) return std::nullopt;
  return text;
}

PrintDialogResult ScriptedUi::printDialog(const PrintDialogRequest& request) {
  return answerFrom(request, printRequests, printAnswers, PrintDialogResult{false, request.printer});
}

IconPickerResult ScriptedUi::iconPicker(const IconPickerRequest& request) {
  return answerFrom(request, iconRequests, iconAnswers, IconPickerResult{});
}

void ScriptedUi::runDialog(const RunDialogRequest& request) {
  runRequests.push_back(request);
  // With "a" and "b" queued and a run that refuses "a" but takes "b", both are used and later
  // entries stay for the next dialog. Without a run callback no text is taken, so entries are
  // dropped up to a nullopt or the queue's end.
  while (!runAnswers.empty()) {
    const std::optional<QString> typed = runAnswers.front();
    runAnswers.pop_front();
    if (!typed || (request.run && request.run(*typed))) return;
  }
}

bool ScriptedUi::openWithDesktop(const QUrl& url) {
  openedUrls.push_back(url);
  if (openAnswers.empty()) return true;
  const bool opened = openAnswers.front();
  openAnswers.pop_front();
  return opened;
}

}  // namespace kestrava
