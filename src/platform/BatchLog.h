#pragma once

#include <QString>
#include <QStringList>
#include <deque>

namespace kestrava {

// What the batch runner leaves beside the batch file for the program, which cannot read a
// console that xterm shows:
// - the log ("divxmux.log" for "divxmux.bat"): the last lines the batch's programs printed
//   and the runner's own complaints, so a failed run can say why and a good one what the
//   tools left out;
// - the pause mark ("divxmux.pause"): there only while the runner waits at a "pause" for a
//   key, holding the X window id of its console when the runner knows it (xterm's WINDOWID).

// The log keeps this many of the last lines, each cut to this many characters; the lines
// before them are only counted. A run that warns about every one of many thousand entries
// must not fill the disk or a message box.
inline constexpr int kBatchLogLines = 200;
inline constexpr int kBatchLogLineChars = 400;

QString batchLogPath(const QString& batchFile);
QString batchPausePath(const QString& batchFile);

// The tools word a warning "<program>: warning: <where>: <what>": a line is a warning when
// it starts with a name holding no blank or colon, then ": warning: ".
bool isToolWarning(const QString& line);

// The log as the runner keeps it.
class BatchLogWriter {
 public:
  explicit BatchLogWriter(QString path) : path_(std::move(path)) {}
  void add(const QString& line);
  // Writes the kept lines, after one line that counts those left out before them, if any.
  // False when the file cannot be written; the run goes on without it.
  bool save() const;

 private:
  QString path_;
  std::deque<QString> lines_;
  qint64 leftOut_ = 0;
  qint64 leftOutWarnings_ = 0;
};

// The log as the program reads it back.
struct BatchLog {
  QStringList lines;            // the kept lines, oldest first
  qint64 leftOutWarnings = 0;   // warnings among the lines left out before them
  QStringList warnings() const;
  qint64 warningCount() const;  // kept and left out
};
// An empty log when there is none (the runner did not get as far) or it cannot be read.
BatchLog readBatchLog(const QString& path);

// The runner writes the pause mark as it starts to wait and removes it when the key came.
bool writePauseMark(const QString& path, quint64 windowId);
// The pause mark's window id; 0 when there is no mark or it names none.
quint64 readPauseMark(const QString& path);

}  // namespace kestrava
