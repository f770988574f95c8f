#pragma once

#include <QString>
#include <QStringView>

namespace kestrava::tools {

// Text from a file or a command line made safe to print on a terminal: every control
// character becomes a visible escape ("\x1b", "\r"), so a name cannot move the cursor, clear
// the screen or break a message into lines. Header-only: the batch runner shares it.
inline QString visibleText(QStringView text) {
  QString out;
  out.reserve(text.size());
  for (const QChar c : text) {
    const char16_t u = c.unicode();
    if (u == u'\r') out += "\\r";
    else if (u == u'\n') out += "\\n";
    else if (u < 0x20 || u == 0x7F || (u >= 0x80 && u < 0xA0)) out += QString("\\x%1").arg(int(u), 2, 16, QChar('0'));
    else out += c;
  }
  return out;
}

// A piece of a bad line for a message: at most its first `max` characters, visible, with
// "..." when it was cut. A 10 MB line must not become a 10 MB message.
inline QString shortText(QStringView text, qsizetype max = 40) {
  return visibleText(text.left(max)) + (text.size() > max ? "..." : "");
}
// The same in double quotes.
inline QString quoteShort(QStringView text, qsizetype max = 40) { return '"' + shortText(text, max) + '"'; }

}  // namespace kestrava::tools
