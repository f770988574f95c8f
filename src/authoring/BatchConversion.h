#pragma once

#include <QString>
#include <vector>

#include "authoring/BatchList.h"

namespace kestrava {

// What one DivX road in its quiet form did.
struct QuietRoadRun {
  bool made = false;       // the output was written by this run
  bool cancelled = false;  // the user cancelled the wait for its batch
  QString output;          // the output path ("" when the road ended before it named one)
  QString refusal;         // why the road refused to go on ("" when it did not), shown by no box
};

// What batch conversion asks of the main window for each film.
class BatchConversionHost {
 public:
  virtual ~BatchConversionHost() = default;
  // Closes every subtitle file ("Close all srt/idx files").
  virtual void closeSubtitles() = 0;
  // Opens the AVI with its matching subtitle files as the options say, with no message box
  // of its own; true when it was opened.
  virtual bool openAviSilently(const QString& path) = 0;
  // The first tab's subtitle file ("" when it is empty).
  virtual QString firstTabFile() = 0;
  // The DivX road in its quiet form on what is loaded now.
  virtual QuietRoadRun makeDivXQuietly() = 0;
};

// The result of a run: one line per film that did not go through, in list order, each ended
// by CR LF; and how many films were left untried when the user stopped the list.
struct BatchResult {
  QString lines;
  int notConverted = 0;
};

// The lines of a run, fixed English texts.
QString openErrorLine(const QString& path);
QString noSubtitlesLine(const QString& path);
QString convertFailedLine(const QString& path);
// The reason under a film's line: each of its lines indented by two blanks ("" for none).
QString refusalLines(const QString& refusal);
QString stoppedLine(int notConverted);

// Converts every entry in list order: closes the subtitle files, opens the film silently, and
// makes its DivX quietly when the first tab then holds an existing subtitle file. A road that
// refused a film gives its reason under the film's line; the list goes on. BatchRunning
// is set for the run and cleared however it ends (an exception included). A film that an
// earlier film's output has replaced since it was listed (replacing on: "film.avi" writes the
// listed "film.divx") is not converted; it gets its failure line. When the user cancels the
// wait for a film's batch and films remain, the run asks whether to stop the whole list; on
// Yes the remaining films get no line and are counted as not converted. The subtitle files
// are closed again at the end.
BatchResult runBatchConversion(const std::vector<BatchEntry>& entries, BatchConversionHost& host);

// The message at the end: the result's lines (and the stop's), or "All seems to be ok".
QString batchResultText(const BatchResult& result);
// "Batch results - " and the executable's name.
QString batchResultTitle();
// Shows that message: OK only, no icon.
void showBatchResult(const BatchResult& result);

}  // namespace kestrava
