#pragma once

#include <QString>
#include <functional>
#include <stdexcept>

namespace kestrava::tools {

// Exit codes of our tools. The program itself only looks at the output file, but people
// running the tools by hand (and the tests) tell a wrong command line from bad input.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailed = 1;      // bad input, or the output could not be written
inline constexpr int kExitCommandLine = 2;  // unknown switch, missing or stray argument

// A failure that ends a tool. `where` names the file and line it is about ("linkerfile0.txt:17",
// "bmp00003.bmp (linkerfile0.txt:17)", "argument 4"), `what` says what is wrong.
class ToolError : public std::runtime_error {
 public:
  ToolError(QString where, QString what, int exitCode = kExitFailed);
  const QString& where() const { return where_; }
  const QString& reason() const { return reason_; }
  int exitCode() const { return exitCode_; }
  // The one line printed on stderr: "<tool>: <where>: <what>".
  QString message(const QString& tool) const;

 private:
  QString where_;
  QString reason_;
  int exitCode_;
};

// "file:line", or the file alone when there is no line.
QString fileLine(const QString& file, int line);

// Prints a warning line ("<tool>: warning: <where>: <what>") on stderr.
void warn(const QString& tool, const QString& where, const QString& what);

// Runs a tool's body: a ToolError (or any other exception) becomes its one-line message on
// stderr and the exit code; the body's own result is returned otherwise. A tool's run is
// short, so the memory it frees is kept for what it allocates next, on every thread, rather
// than handed back to the system and faulted in again (a tab's pictures cost a quarter more
// time so).
int runTool(const QString& tool, const std::function<int()>& body);

}  // namespace kestrava::tools
