// Batch command scripts (".kvx"). Any file reads as lines without a crash; every command line
// read writes back as a line that reads as the same command; and a script the editor saves
// reads back as the same comment and commands, and saves again to the same bytes.

#include <QFile>

#include "FuzzSupport.h"
#include "documents/BatchCommands.h"
#include "documents/BatchScript.h"

using namespace kestrava;

namespace {

QByteArray fileBytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void checkCommand(const QString& line) {
  const BatchLine read = readBatchLine(line);
  if (const auto* select = std::get_if<SelectCriteria>(&read)) {
    SelectCriteria expected = *select;
    // A count below 1 is no count, and is written as none.
    if (expected.lineCount < 1) expected.lineCount = 0;
    const QString written = selectCommandLine(*select);
    const BatchLine again = readBatchLine(written);
    FUZZ_CHECK(std::holds_alternative<SelectCriteria>(again) && std::get<SelectCriteria>(again) == expected,
               line + QStringLiteral("\n  written as\n") + written);
  } else if (const auto* pos = std::get_if<PosAlignmentCommand>(&read)) {
    const QString written = posAlignmentCommandLine(*pos);
    const BatchLine again = readBatchLine(written);
    FUZZ_CHECK(std::holds_alternative<PosAlignmentCommand>(again) && std::get<PosAlignmentCommand>(again) == *pos,
               line + QStringLiteral("\n  written as\n") + written);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QString path = fuzz::writeScratch(QStringLiteral("Mine.kvx"), fuzz::bytesOf(data, size));
  const BatchScriptRead read = readBatchScript(path);
  if (!read.lines) {
    FUZZ_CHECK(read.error.startsWith(QStringLiteral("Can not read the batch commands file ")), read.error);
    return 0;
  }
  for (const QString& line : *read.lines) {
    FUZZ_CHECK(!line.contains(u'\n') && !line.contains(u'\r'), line);
    checkCommand(line);
  }

  const BatchScriptText script = batchScriptText(*read.lines);
  const QString savedPath = fuzz::scratchPath(QStringLiteral("Saved.kvx"));
  QString error;
  FUZZ_CHECK(writeBatchScript(savedPath, script, &error), error);
  const BatchScriptRead reread = readBatchScript(savedPath);
  FUZZ_CHECK(reread.lines.has_value(), reread.error);
  const BatchScriptText again = batchScriptText(*reread.lines);
  FUZZ_CHECK(again == script, QStringLiteral("saved:\n# %1\n%2\n---- read back:\n# %3\n%4")
                                  .arg(fuzz::visible(script.comment), fuzz::visible(script.commands.join(u'\n')),
                                       fuzz::visible(again.comment), fuzz::visible(again.commands.join(u'\n'))));
  FUZZ_CHECK(batchScriptBytes(again) == fileBytes(savedPath), QStringLiteral("a second save differs"));
  return 0;
}
