#pragma once

#include <QString>
#include <QStringList>

namespace kestrava::tools {

// What one line of the batch file asks for. The batch file is the program's own, and the
// runner understands exactly what the program writes into it and nothing more.
struct BatchLine {
  enum class Kind { Nothing, ChangeFolder, Pause, Run };
  Kind kind = Kind::Nothing;
  QStringList words;  // ChangeFolder: the folder; Run: the program, then its arguments
};

// Empty lines and drive lines ("C:") do nothing; "cd" with one folder changes the current
// folder; "pause" pauses; any other line runs its first word with the others as arguments.
BatchLine parseBatchLine(const QString& line);

// Splits the batch file into lines at CR LF, LF or CR alike, except that a CR inside double
// quotes belongs to the line (it is part of a quoted word, not the end of the command).
QStringList splitBatchLines(const QString& text);

// A batch file is text: the line (from 1) of the first NUL or other control character other
// than tab, CR and LF, or 0 when there is none.
int firstNonTextLine(const QString& text);

// Words are split at blanks; "..." groups blanks into a word and the quotes are dropped;
// "(...)" at the start of a word groups blanks too and keeps its parentheses. No other
// character means anything: & | < > ^ % ! and the rest are plain text.
QStringList splitBatchWords(const QString& line);

}  // namespace kestrava::tools
