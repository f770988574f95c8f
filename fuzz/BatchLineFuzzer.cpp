// The batch runner's splitter. Any text splits into lines and words without a crash; and the
// batch file the program writes, with names and paths from outside in it (stream names,
// language codes, the film's and the output's paths), splits back into exactly the words
// the writer meant: no name can add a word, a line or a command.

#include "FuzzSupport.h"
#include "authoring/BatchFile.h"
#include "authoring/StreamRows.h"
#include "batchrun/BatchLine.h"

using namespace kestrava;

namespace {

void checkAnyText(const QString& text) {
  const QStringList lines = tools::splitBatchLines(text);
  const int nonText = tools::firstNonTextLine(text);
  FUZZ_CHECK(nonText >= 0 && nonText <= lines.size(), QString::number(nonText));
  for (const QString& line : lines) {
    FUZZ_CHECK(!line.contains(u'\n'), line);
    const tools::BatchLine parsed = tools::parseBatchLine(line);
    if (parsed.kind == tools::BatchLine::Kind::Run || parsed.kind == tools::BatchLine::Kind::Pause) {
      FUZZ_CHECK(!parsed.words.isEmpty(), line);
    }
    if (parsed.kind == tools::BatchLine::Kind::Nothing) FUZZ_CHECK(parsed.words.isEmpty(), line);
  }
}

// A group word "(...)": what the writer puts between the parentheses must carry nothing that
// a command interpreter reads.
bool isCleanGroup(const QString& word) {
  if (word.size() < 2 || word.front() != u'(' || word.back() != u')') return false;
  return cleanName(word.mid(1, word.size() - 2)) == word.mid(1, word.size() - 2);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QByteArray bytes = fuzz::bytesOf(data, size);
  checkAnyText(QString::fromUtf8(bytes));

  const QList<QByteArray> parts = fuzz::splitInput(bytes, '\x1f', 5);
  BatchPlan plan;
  plan.programFolder = QStringLiteral("/opt/Kestrava (1) & more");
  plan.aviFile = QString::fromUtf8(parts[0]);
  plan.outputPath = QString::fromUtf8(parts[1]);
  if (!isSafeFilmPath(plan.aviFile) || !isSafePath(plan.outputPath)) return 0;
  plan.rows = {{kKindVideo, QStringLiteral("DivX\r\n") + QString::fromUtf8(parts[2])},
               {kKindAudio, QStringLiteral("MP3\r\n") + QString::fromUtf8(parts[3])}};
  plan.tabs = {{0, QStringLiteral("/films/a.srt"), QString::fromUtf8(parts[4]), 2}};
  plan.pause = true;

  const QString text = QString::fromUtf8(batchText(plan));
  FUZZ_CHECK(tools::firstNonTextLine(text) == 0, text);
  const QStringList lines = tools::splitBatchLines(text);
  FUZZ_CHECK(lines.size() == 5, text);
  FUZZ_CHECK(tools::parseBatchLine(lines[0]).kind == tools::BatchLine::Kind::Nothing, lines[0]);
  const tools::BatchLine cd = tools::parseBatchLine(lines[1]);
  FUZZ_CHECK(cd.kind == tools::BatchLine::Kind::ChangeFolder && cd.words == QStringList{plan.programFolder + "/tmp"},
             lines[1]);
  const tools::BatchLine pack = tools::parseBatchLine(lines[2]);
  FUZZ_CHECK(pack.kind == tools::BatchLine::Kind::Run && pack.words.value(0) == kBmpToXSubExe, lines[2]);
  FUZZ_CHECK(tools::parseBatchLine(lines[4]).kind == tools::BatchLine::Kind::Pause, lines[4]);

  const tools::BatchLine mux = tools::parseBatchLine(lines[3]);
  const QStringList& w = mux.words;
  FUZZ_CHECK(mux.kind == tools::BatchLine::Kind::Run && w.size() == 13, lines[3] + "\n" + w.join(u'\n'));
  FUZZ_CHECK(w[0] == QStringLiteral("divxmux.exe") && w[1] == QStringLiteral("-v") && isCleanGroup(w[2]) &&
                 w[3] == plan.aviFile,
             lines[3]);
  FUZZ_CHECK(w[4] == QStringLiteral("-a") && w[5] == QStringLiteral("#1") && isCleanGroup(w[6]) && w[7] == plan.aviFile,
             lines[3]);
  FUZZ_CHECK(w[8] == QStringLiteral("-s") && isCleanGroup(w[9]) && w[9].startsWith(QStringLiteral("(Subtitle - ")) &&
                 w[10] == QStringLiteral("aXsub0.xsub"),
             lines[3]);
  FUZZ_CHECK(w[11] == QStringLiteral("-o") && w[12] == plan.outputPath, lines[3]);
  return 0;
}
