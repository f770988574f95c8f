#pragma once

#include <QString>
#include <QtGlobal>
#include <span>

namespace kestrava {

// Whose messages a lookup reads: the six translated windows with messages of their own, and
// the shared module (the preview's frame grab). Each reads the section "<owner>_Module".
enum class MessageOwner {
  Form1,
  Form2,
  Form3,
  frmSelectSubs,
  frmAskForDivXMux,
  frmAskForbmptoxsub,
  Module1
};

// "Form1", "Module1", ...: the owner's name as the language files spell it.
QString ownerName(MessageOwner owner);

// Every message the program looks up, with its English text. The language file's keys are
// "s<index>". Texts that the caller completes with a number, a line number or a file name
// carry their own leading or trailing blank.
struct DefaultMessage {
  MessageOwner owner;
  qint32 index;
  const char* text;  // UTF-8
};
std::span<const DefaultMessage> defaultMessages();

// The English text of a message; empty for a number the owner does not use.
QString defaultMessage(MessageOwner owner, qint32 index);

// Message `index` of `owner` in the current language: the attribute "s<index>" of the
// section "<owner>_Module" of LangDoc, else `defaultText`. A key present with an empty value
// gives an empty message. Every call reads the document afresh, so a new language applies
// from the next message on. Never fails, never reports.
QString GetModuleString(MessageOwner owner, qint32 index, const QString& defaultText);
// The same with the English text of the table as the default.
QString GetModuleString(MessageOwner owner, qint32 index);

}  // namespace kestrava
