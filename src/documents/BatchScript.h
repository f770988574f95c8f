#pragma once

// A batch command script as a file: its name rules, reading it for the runner and for the
// editor, and writing it. Line 1 is "# " and the script's comment, each further line one
// command (BatchCommands.h); every line is written with CR LF, read at CR LF, LF or CR alike.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <optional>

namespace kestrava {

// Scripts are a few lines; a larger file is surely no script and is not read into memory.
inline constexpr qint64 kMaxBatchScriptBytes = 4 << 20;

// The lines of a script, or why it could not be read.
struct BatchScriptRead {
  // Every line in file order, line 1 the comment line: the runner's line numbers are the
  // index plus 1. Empty lines are kept (they count); a last line ending adds no line.
  std::optional<QStringList> lines;
  // "Can not read the batch commands file <path>: it is a folder." and the like.
  QString error;
};

// Reads a script: only a regular file of at most kMaxBatchScriptBytes, never waiting on a
// FIFO; decoded as the program decodes text files from outside (decodeDetectedText). A file
// that holds NUL bytes once decoded is no text and is refused.
BatchScriptRead readBatchScript(const QString& path);

// The script as the editor shows it.
struct BatchScriptText {
  QString comment;
  QStringList commands;
  friend bool operator==(const BatchScriptText&, const BatchScriptText&) = default;
};

// The editor's reading of a script's lines: a line that is empty after trimming blanks is
// passed over; a line starting "# " sets the comment to the rest of it (the last such line
// wins); every other line is a command exactly as read, its blanks included.
BatchScriptText batchScriptText(const QStringList& lines);

// The file's bytes, UTF-8 without a byte-order mark: "# " + the comment, then one line per
// command, each line ended by CR LF. A line break inside the comment or a command becomes a
// blank, so no text ever adds a line of its own (a comment's second line starting "select "
// would otherwise run as a command).
QByteArray batchScriptBytes(const BatchScriptText& script);

// Writes the script at `path` as a whole or not at all (through a temporary file in the same
// folder, then a rename), so a failure leaves any old script as it was. Only a regular file is
// replaced. On failure returns false with "Can not write the batch commands file <path>:
// <reason>." in `error`.
bool writeBatchScript(const QString& path, const BatchScriptText& script, QString* error);

// Whether a file name ends in ".kvx", in any case.
bool hasBatchScriptSuffix(const QString& name);

// The name a script is saved under: as chosen when it already ends in ".kvx" in any case
// ("MyScript.KVX"), else with ".kvx" added ("MyScript" gives "MyScript.kvx").
QString withBatchScriptSuffix(const QString& path);

// The names (without folder) of the scripts in `folder`: its regular files, hidden ones left
// out, whose names end in ".kvx" in any case, in name order.
QStringList batchScriptNames(const QString& folder);

}  // namespace kestrava
