/*
 * Takes a list of films through the host one at a time and gathers a text report of those that
 * failed. Each film passes a chain of checks, and the first one it fails adds its line and moves
 * on to the next film. The loop keeps no film state of its own beyond the stamps of outputs made
 * so far, so the host's calls must stay in order: close, open, look at the first tab, make. The
 * result is then turned into the text of one closing message box.
 */
#include "authoring/BatchConversion.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>

#include "authoring/AuthoringState.h"
#include "platform/ProgramFolder.h"
#include "platform/UiService.h"

namespace kestrava {
namespace {

const QString kLineEnd = QStringLiteral("\r\n");

QString quoted(const QString& path) { return QLatin1Char('"') + path + QLatin1Char('"'); }

// BatchRunning silences the safe-area check and the frame grab; left set after a run that
// ended on an exception, it would silence them for the rest of the session.
struct BatchRunningScope {
  BatchRunningScope() { BatchRunning = true; }
  ~BatchRunningScope() { BatchRunning = false; }
  BatchRunningScope(const BatchRunningScope&) = delete;
  BatchRunningScope& operator=(const BatchRunningScope&) = delete;
};

// After a cancelled wait with `remaining` films still to go: true stops the list.
bool stopTheList(int remaining) {
  const QString text = QStringLiteral("Stop converting the list? Yes stops here: the %1 file(s) after this one are "
                                      "not converted. No goes on with the next file.")
                           .arg(remaining);
  // Only Yes stops the list; any other result goes on with the next film.
  return msgBox(text, QLatin1String(kAppTitle), MsgButtons::YesNo) == MsgResult::Yes;
}

}  // namespace

QString openErrorLine(const QString& path) { return QStringLiteral("Error opening file ") + quoted(path) + kLineEnd; }

QString noSubtitlesLine(const QString& path) {
  return QStringLiteral("Can not find any subtitles for ") + quoted(path) + kLineEnd;
}

QString convertFailedLine(const QString& path) {
  return QStringLiteral("Convert failed with file ") + quoted(path) + kLineEnd;
}

QString refusalLines(const QString& refusal) {
  QString lines;
  // CR LF comes first in the pattern so that it counts as one break. "a\r\nb" gives two indented
  // lines, and an empty refusal gives none.
  for (const QString& line : refusal.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")), Qt::SkipEmptyParts)) {
    lines += QStringLiteral("  ") + line + kLineEnd;
  }
  return lines;
}

QString stoppedLine(int notConverted) {
  return QStringLiteral("Stopped: %1 file(s) of the list not converted").arg(notConverted) + kLineEnd;
}

BatchResult runBatchConversion(const std::vector<BatchEntry>& entries, BatchConversionHost& host) {
  BatchResult result;
  {
    const BatchRunningScope running;
    // The outputs this run wrote: a listed film that is one of them now is no longer the film
    // the user listed.
    std::vector<FileStamp> outputs;
    const int n = int(entries.size());
    for (int i = 0; i < n; ++i) {
      const QString& item = entries[std::size_t(i)].path;
      // Stamped afresh, not taken from the entry: the entry's stamp shows the file as it was when
      // listed, before this run could replace it.
      const FileStamp now = stampOf(item);
      if (std::any_of(outputs.begin(), outputs.end(), [&](const FileStamp& o) { return o.sameFile(now); })) {
        result.lines += convertFailedLine(item);
        continue;
      }
      // Closed before opening, so that a subtitle file left from the film before cannot pass the
      // first-tab check below.
      host.closeSubtitles();
      if (!host.openAviSilently(item)) {
        result.lines += openErrorLine(item);
        continue;
      }
      const QString first = host.firstTabFile();
      if (first.isEmpty() || !QFileInfo(first).isFile()) {
        result.lines += noSubtitlesLine(item);
        continue;
      }
      const QuietRoadRun run = host.makeDivXQuietly();
      if (run.made) {
        // Stamped after the road has written the file, so that the identity is that of the new
        // output.
        outputs.push_back(stampOf(run.output));
      } else {
        result.lines += convertFailedLine(item) + refusalLines(run.refusal);
      }
      // With 5 films and i = 1, 3 remain. The current film is not counted, and after the last one
      // the user is not asked.
      const int remaining = n - 1 - i;
      if (run.cancelled && remaining > 0 && stopTheList(remaining)) {
        result.notConverted = remaining;
        break;
      }
    }
  }
  // BatchRunning is already false here, as the scope ended with the block above.
  host.closeSubtitles();
  return result;
}

QString batchResultText(const BatchResult& result) {
  QString text = result.lines;
  // A stop adds its line even when no film failed, so a stopped run never reads as all ok.
  if (result.notConverted > 0) text += stoppedLine(result.notConverted);
  return text.isEmpty() ? QStringLiteral("All seems to be ok") : text;
}

QString batchResultTitle() { return QStringLiteral("Batch results - ") + runningProgramName(); }

void showBatchResult(const BatchResult& result) {
  msgBox(batchResultText(result), batchResultTitle(), MsgButtons::Ok, MsgIcon::None);
}

}  // namespace kestrava
