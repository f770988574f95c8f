#pragma once

// Bad-input cases for the tools: each run must end with one line on stderr that names the
// file (and line), a non-zero exit code, and no new output at the output name (an older
// output there is left byte for byte as it was: it may be the user's film of an earlier run). Warnings may come
// before that line. A case with exit code 0 leaves something out with a warning and writes
// the rest: the output must then exist. No input is ever changed or removed, and every line
// on stderr is short and printable.

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace kestrava::test {

struct CaseFolder {
  QString path;
  QString file(const QString& name) const;
  void write(const QString& name, const QByteArray& bytes) const;
  // Replaces line `n` (from 1) of a CR LF text file.
  void replaceLine(const QString& name, int n, const QString& text) const;
};

struct BadCase {
  const char* name;
  const char* tool;
  std::function<void(const CaseFolder&)> setup;  // changes the good files of the case folder
  QStringList args;      // "{avi}" stands for a good AVI (one audio stream, no subtitles)
  int exitCode;
  QStringList message;   // parts the error line must hold
  const char* output;    // must not exist afterwards (must exist for exit code 0)
  bool oldOutput;        // an older output lies there before the run
  QStringList keep = {};  // files of the case folder that must be as they were (inputs)
  std::function<void(const CaseFolder&)> check = {};  // more checks afterwards
};

// Runs every case in a folder of its own that holds two good subtitles (bmp00001.bmp,
// bmp00002.bmp), "linkerfile0.txt" in the bmptoxsub layout and "linkerfile1.txt" in the
// DivXMux layout (entries on lines 15, 16 and 7, 8).
void runBadCases(const std::vector<BadCase>& cases);

}  // namespace kestrava::test
