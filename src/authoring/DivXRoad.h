#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

#include "authoring/BatchFile.h"
#include "authoring/BatchLaunch.h"
#include "authoring/BitmapPass.h"
#include "authoring/TempFolder.h"
#include "documents/SubtitleDocuments.h"
#include "platform/UiService.h"
#include "settings/Options.h"

namespace kestrava {

// Everything the road needs, taken from the tab records, the stream panel and the options
// before it starts; nothing of a window is read afterwards.
struct RoadSnapshot {
  QString programFolder;
  QString aviFile;
  std::int32_t videoLines = 576;
  QString videoSystem = QStringLiteral("PAL");
  OleColor background = 16711680;
  std::vector<PassTab> tabs;  // every tab in tab order, empty ones included
  std::vector<PanelRow> rows;
  Options options;
};

// The pass's view of the tab record: every tab in order, its colours as the record holds them,
// its horizontal offset limited to the horizontal slider's range as the window shows it.
std::vector<PassTab> passTabsFrom(const SubtitleDocuments& documents, std::int32_t horMin, std::int32_t horMax);

enum class ToolKind { DivXMux, BmpToXSub };

enum class WaitOutcome { Finished, Cancelled, NotStarted };

// What the road asks of the window: the questions and messages (looked up in the language
// file by number with the English text as default), the tool-path dialogs, the status line,
// the wait for the batch, and opening the output.
class RoadUi {
 public:
  virtual ~RoadUi() = default;
  // `details` follows the text after an empty line: the tools' own lines after the run's
  // final message.
  virtual MsgResult message(int number, const QString& english, MsgButtons buttons, const QString& details = {}) = 0;
  // A failing file operation or a refused path: the road's own text, not from a language file.
  virtual void problem(const QString& text) = 0;
  // Shows the tool's path dialog; false when it was cancelled. On OK the window has stored
  // the path (variable and settings file) and `path` holds it.
  virtual bool askToolPath(ToolKind tool, QString& path) = 0;
  virtual void status(const QString& text) = 0;
  // The caption of the hidden label the status counter starts with: "Creating Bitmaps... ".
  virtual QString creatingBitmapsText() = 0;
  // Runs the batch and waits for it; the window shows a modal wait whose Cancel ends it.
  virtual WaitOutcome runAndWait(const BatchLaunch& launch) = 0;
  // Another road holds the temporary folder: waits, saying `text`, until `tryLock` takes it
  // (tried now and then); false when the user gave up. The window keeps repainting meanwhile.
  virtual bool waitForTempFolder(const QString& text, const std::function<bool()>& tryLock) = 0;
  virtual void openOutput(const QString& path) = 0;
};

// The road's messages, by number, with their English texts.
inline constexpr int kMsgLoadAvi = 3;
inline constexpr int kMsgLoadSubtitle = 4;
inline constexpr int kMsgFinished = 8;
inline constexpr int kMsgUnknownStreams = 10;
inline constexpr int kMsgFailed = 12;
inline const QString kTextLoadAvi = QStringLiteral("Load a valid avi file");
inline const QString kTextLoadSubtitle = QStringLiteral("Load a subtitle file");
inline const QString kTextFinished = QStringLiteral("Creation Finished!");
inline const QString kTextUnknownStreams =
    QStringLiteral("There are unknown streams at loaded avi file. You want to remove them?");
inline const QString kTextFailed = QStringLiteral("Creation failed");

// One run of "Create DivX". The stages are public so tests can run them on their own.
class DivXRoad {
 public:
  DivXRoad(RoadSnapshot snapshot, RoadUi& ui) : s_(std::move(snapshot)), ui_(ui) {}

  // The whole road. True only when the output was written by this run's batch.
  bool MakeFinalDivX(bool Quiet);
  // Staging, bitmap pass and linker files; false when a tool-path dialog was cancelled or a
  // file could not be written.
  bool CreateBitmaps(bool DivXMuxOnly);
  // The batch file, its run, the report and the clean-up.
  bool CreateBat(bool UseBmpToXSub, bool Quiet);

  // The output path of the last CreateBat ("" before).
  const QString& outputPath() const { return output_; }
  const QString& tempFolder() const { return temp_; }
  // Whether the user cancelled the wait for the batch of the last CreateBat.
  bool waitCancelled() const { return waitCancelled_; }
  // Why the road ended without a DivX when it refused to go on (a check, a path, a file it
  // could not write or remove): "" when it did not refuse. Outside a quiet run the user was
  // shown it; a quiet run shows none, so that batch conversion puts it in its results and
  // goes on with the next film. Questions and dialogs are the user's answers, no refusals.
  const QString& refusal() const { return refusal_; }
  // Whether another run's batch may still be running (a run that was not awaited).
  static bool anotherRunAlive();
  // The process of that run (0 when none), for whoever must end it.
  static qint64 detachedRunPid();

 private:
  bool refuseUnsafePaths();
  bool refuseTabsWithoutLines();
  // Takes the temporary folder for this road, waiting while another road has it.
  bool lockTempFolder();
  bool stage(ToolKind tool, bool askWhenMissing);
  // Ends the road for `text`: kept as the refusal, and shown unless the run is quiet.
  bool refuse(const QString& text);
  // Messages 3 and 4: as refuse, shown as the numbered message.
  bool refuseWith(int number, const QString& english);

  RoadSnapshot s_;
  RoadUi& ui_;
  QString temp_;
  TempFolderLock lock_;  // held from staging to the clean-up
  QString output_;
  bool unknownAnswered_ = false;  // the question is asked once per run, Yes carried on
  bool waitCancelled_ = false;
  bool quiet_ = false;
  QString refusal_;
};

// A plain wait for the batch with no window (QProcess, no shell): for quiet runs and tests.
WaitOutcome runBatchBlocking(const BatchLaunch& launch);
// A plain wait for the temporary folder with no window: tries `tryLock` until it succeeds.
bool waitForTempFolderBlocking(const std::function<bool()>& tryLock);

}  // namespace kestrava
