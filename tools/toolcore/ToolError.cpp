/*
 * Carries a failure from wherever it is thrown up to runTool, which prints it as one stderr line
 * and returns the exit code; warnings print at once and the run goes on.
 */
#include "toolcore/ToolError.h"

#include <cstdio>
#include <malloc.h>
#include <new>

#include "toolcore/VisibleText.h"

namespace kestrava::tools {

// The base is built before the members, so both strings are still whole when joined and are moved
// from only afterwards.
ToolError::ToolError(QString where, QString what, int exitCode)
    : std::runtime_error((where + ": " + what).toStdString()),
      where_(std::move(where)),
      reason_(std::move(what)),
      exitCode_(exitCode) {}

QString ToolError::message(const QString& tool) const {
  // One arg() call fills all places in a single pass, so a "%1" inside a file name stays as
  // written.
  return where_.isEmpty() ? QString("%1: %2").arg(tool, reason_)
                          : QString("%1: %2: %3").arg(tool, where_, reason_);
}

QString fileLine(const QString& file, int line) {
  return line > 0 ? QString("%1:%2").arg(file).arg(line) : file;
}

void warn(const QString& tool, const QString& where, const QString& what) {
  const QString text = QString("%1: warning: %2: %3").arg(tool, where, what);
  std::fputs((visibleText(text) + '\n').toLocal8Bit().constData(), stderr);
}

int runTool(const QString& tool, const std::function<int()>& body) {
  mallopt(M_TRIM_THRESHOLD, 512 << 20);
  mallopt(M_MMAP_THRESHOLD, 64 << 20);
  mallopt(M_TOP_PAD, 16 << 20);
  QString line;
  // Stays for exceptions other than ToolError, which brings its own code.
  int code = kExitFailed;
  try {
    return body();
  } catch (const ToolError& e) {
    line = e.message(tool);
    code = e.exitCode();
  } catch (const std::bad_alloc&) {
    line = QString("%1: out of memory").arg(tool);
  } catch (const std::exception& e) {
    line = QString("%1: %2").arg(tool, QString::fromLocal8Bit(e.what()));
  }
  std::fputs((visibleText(line) + '\n').toLocal8Bit().constData(), stderr);
  return code;
}

}  // namespace kestrava::tools
