#include "authoring/DivXRoad.h"

#include <QDir>
#include <algorithm>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <mutex>
#include <optional>
#include <thread>
#include <unistd.h>

#include "authoring/BatchReport.h"
#include "authoring/TempFolder.h"
#include "common/PathHelpers.h"
#include "platform/FileStamp.h"
#include "platform/PendingOutputName.h"
#include "platform/TextFile.h"

namespace kestrava {

namespace {

// A run that was started without the wait: its batch may still read and write "tmp".
qint64 detachedPid = 0;
// A road in progress in this process (the wait lets events run).
bool roadRunning = false;

struct Running {
  Running() { roadRunning = true; }
  ~Running() { roadRunning = false; }
};

bool isFile(const QString& path) { return !path.isEmpty() && QFileInfo(path).isFile(); }

// Whether the process still runs. One that has ended but is not yet reaped (a zombie) still
// answers kill(pid, 0), and the detached batch is reaped by whoever adopted it, not by us, a
// moment or two after it ended.
bool processRunning(qint64 pid) {
  if (::kill(pid_t(pid), 0) != 0 && errno == ESRCH) return false;
  QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
  if (!stat.open(QIODevice::ReadOnly)) return true;
  // "pid (name) state ...": the name may hold anything, the state follows its last ')'.
  const QByteArray text = stat.readAll();
  const qsizetype close = text.lastIndexOf(')');
  if (close < 0 || close + 2 >= text.size()) return true;
  const char state = text.at(close + 2);
  return state != 'Z' && state != 'X';
}

// The bitmaps are read by bmptoxsub.exe alone, which reads all of a tab's bitmaps before its
// stream takes its name. Once every stream of the batch stands there, the bitmaps the
// clean-up would remove are removed while DivXMux.exe copies the film, not after it: on a
// film of 3,000 lines that is 30 ms less of a run that is not waited for. Whatever is left
// (a run that failed earlier, a file that could not be removed) is the clean-up's as before.
class EarlyBitmapRemoval {
 public:
  EarlyBitmapRemoval(QString folder, QStringList streams)
      : folder_(std::move(folder)), streams_(std::move(streams)), thread_([this] { run(); }) {}
  ~EarlyBitmapRemoval() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stop_ = true;
    }
    wake_.notify_all();
    thread_.join();
  }
  EarlyBitmapRemoval(const EarlyBitmapRemoval&) = delete;
  EarlyBitmapRemoval& operator=(const EarlyBitmapRemoval&) = delete;

 private:
  void run() {
    std::unique_lock<std::mutex> lock(mutex_);
    while (!stop_) {
      const bool packed = std::all_of(streams_.begin(), streams_.end(), [this](const QString& name) {
        return QFileInfo(QDir(folder_).filePath(name)).isFile();
      });
      if (packed) {
        lock.unlock();
        cleanTempFolder(folder_, false, true, false);
        return;
      }
      wake_.wait_for(lock, std::chrono::milliseconds(10));
    }
  }

  const QString folder_;
  const QStringList streams_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool stop_ = false;
  std::thread thread_;
};

}  // namespace

bool DivXRoad::anotherRunAlive() {
  if (roadRunning) return true;
  if (detachedPid <= 0) return false;
  if (processRunning(detachedPid)) return true;
  detachedPid = 0;
  return false;
}

qint64 DivXRoad::detachedRunPid() { return detachedPid; }

bool DivXRoad::refuse(const QString& text) {
  refusal_ = text;
  if (!quiet_) ui_.problem(text);
  return false;
}

bool DivXRoad::refuseWith(int number, const QString& english) {
  // Batch conversion's results are fixed English texts.
  refusal_ = english;
  if (!quiet_) ui_.message(number, english, MsgButtons::Ok);
  return false;
}

bool DivXRoad::MakeFinalDivX(bool Quiet) {
  quiet_ = Quiet;
  refusal_.clear();
  if (anotherRunAlive()) return refuse(QStringLiteral("A DivX is still being made. Wait until it is done."));
  Running running;
  if (!isFile(s_.aviFile)) return refuseWith(kMsgLoadAvi, kTextLoadAvi);
  const QString first = s_.tabs.empty() ? QString() : s_.tabs.front().file;
  if (!isFile(first)) {
    if (unknownRowCount(s_.rows) == 0) return refuseWith(kMsgLoadSubtitle, kTextLoadSubtitle);
    if (ui_.message(kMsgUnknownStreams, kTextUnknownStreams, MsgButtons::YesNo) != MsgResult::Yes) return false;
    unknownAnswered_ = true;
  }
  if (!refuseUnsafePaths() || !refuseTabsWithoutLines()) return false;
  if (!CreateBitmaps(!s_.options.UseBmpToXSub)) return false;
  return CreateBat(s_.options.UseBmpToXSub, Quiet);
}

bool DivXRoad::refuseUnsafePaths() {
  if (!isSafeFilmPath(s_.aviFile)) return refuse(unsafePathText(s_.aviFile));
  QStringList paths{s_.programFolder};
  for (const PassTab& t : s_.tabs) {
    if (isIdxPath(t.file)) paths << t.file;
  }
  for (const QString& p : paths) {
    if (!isSafePath(p)) return refuse(unsafePathText(p));
  }
  return true;
}

bool DivXRoad::refuseTabsWithoutLines() {
  // A subtitle stream of no pictures is no subtitle the user meant (an empty file, or one that
  // holds only a byte-order mark), and the finished film would not show that anything is missing.
  for (const PassTab& t : s_.tabs) {
    if (!t.file.isEmpty() && !isIdxPath(t.file) && t.rows.empty()) {
      return refuse(QStringLiteral("The subtitle file %1 holds no lines: close its tab or open a file that has lines.")
                        .arg(t.file));
    }
  }
  return true;
}

bool DivXRoad::lockTempFolder() {
  QString error;
  if (!lock_.open(temp_, &error)) return refuse(error);
  if (lock_.tryLock()) return true;
  const QString waiting =
      QStringLiteral("Another DivX is being made in %1. This one goes on when that one is done.").arg(temp_);
  ui_.status(waiting);
  const bool taken = ui_.waitForTempFolder(waiting, [this] { return lock_.tryLock(); });
  ui_.status(QString());
  // Giving up the wait ends the road as a cancelled dialog does, without a word.
  return taken && lock_.held();
}

bool DivXRoad::stage(ToolKind tool, bool askWhenMissing) {
  QString& saved = tool == ToolKind::DivXMux ? s_.options.DivXMuxPath : s_.options.bmpToxSubPath;
  ToolSource source;
  source.programFolder = s_.programFolder;
  source.savedPath = &saved;
  source.askWhenMissing = askWhenMissing;
  source.ask = [this, tool, &saved]() { return ui_.askToolPath(tool, saved); };
  QString error;
  const StageResult r = stageTool(temp_, tool == ToolKind::DivXMux ? kDivXMuxExe : kBmpToXSubExe, source, &error);
  if (r == StageResult::Failed) return refuse(error);
  return r == StageResult::Staged || r == StageResult::NotNeeded;
}

bool DivXRoad::CreateBitmaps(bool DivXMuxOnly) {
  const TempFolder folder = prepareTempFolder(s_.programFolder);
  if (!folder.error.isEmpty()) return refuse(folder.error);
  temp_ = folder.path;
  if (!lockTempFolder()) return false;
  if (!stage(ToolKind::DivXMux, true)) return false;
  if (!stage(ToolKind::BmpToXSub, s_.options.UseBmpToXSub)) return false;

  PassSettings settings;
  settings.layout = DivXMuxOnly ? LinkerLayout::DivXMuxOnly : LinkerLayout::BmpToXSub;
  settings.bitmapWidth = bitmapWidthFor(s_.options.UseBmpToXSub);
  settings.videoLines = s_.videoLines;
  settings.videoSystem = s_.videoSystem;
  settings.forceVideoHeight = s_.options.ForceVideoHeight;
  settings.background = s_.background;
  const QString counter = ui_.creatingBitmapsText();
  ui_.status(counter);
  const PassResult pass =
      runBitmapPass(s_.tabs, settings, temp_, [&](int row) { ui_.status(counter + QString::number(row)); });
  ui_.status(folder.perUser ? QStringLiteral("Temporary files are in ") + temp_ : QString());
  if (!pass.ok) return refuse(pass.error);
  return true;
}

bool DivXRoad::CreateBat(bool UseBmpToXSub, bool Quiet) {
  quiet_ = Quiet;
  const PathStyle style = PathStyle::native();
  const QString batch = style.join(temp_, kBatchFileName);
  if (QFileInfo::exists(batch) && !QFile::remove(batch)) {
    return refuse(QStringLiteral("%1 can not be deleted.").arg(batch));
  }
  BatchPlan plan;
  // The batch changes into the folder the road works in, which is "tmp" of the program
  // folder unless that could not be written.
  plan.programFolder = QFileInfo(temp_).absolutePath();
  if (!isSafePath(plan.programFolder)) return refuse(unsafePathText(plan.programFolder));
  plan.aviFile = s_.aviFile;
  plan.rows = s_.rows;
  for (const PassTab& t : s_.tabs) plan.tabs.push_back(BatchTab{t.index, t.file, t.language, t.subType});
  plan.useBmpToXSub = UseBmpToXSub;
  plan.usePalMode1 = s_.options.UsePalMode1;
  plan.pause = !Quiet && s_.options.ShowDos && s_.options.ShowDosPause;
  plan.style = style;
  for (const QString& stale : packedStreamNames(plan)) {
    const QString path = style.join(temp_, stale);
    if (QFileInfo::exists(path) && !QFile::remove(path)) {
      return refuse(QStringLiteral("%1 can not be deleted.").arg(path));
    }
  }
  if (unknownRowCount(plan.rows) > 0 && !unknownAnswered_) {
    if (ui_.message(kMsgUnknownStreams, kTextUnknownStreams, MsgButtons::YesNo) != MsgResult::Yes) return false;
    unknownAnswered_ = true;
  }
  output_ = outputPathFor(s_.aviFile, s_.options.ReplaceDivX, style,
                          [](const QString& p) { return QFileInfo::exists(p); });
  plan.outputPath = output_;
  if (!isSafePath(output_)) return refuse(unsafePathText(output_));
  QString error;
  if (!writeFileAtomically(batch, batchText(plan), &error, Durability::Scratch)) return refuse(error);

  const QString runner = findFileNoCase(s_.programFolder, kBatchRunnerName);
  if (runner.isEmpty()) {
    return refuse(QStringLiteral("The batch runner %1 is missing beside the program.").arg(kBatchRunnerName));
  }
  const QString xterm = QStandardPaths::findExecutable(QStringLiteral("xterm"));
  const BatchLaunch launch =
      batchLaunchFor(consoleWindowStyle(s_.options.ShowDos, s_.options.ShowDosCombo), runner, batch, xterm);
  if (!Quiet && !s_.options.WaitToEndDos) {
    qint64 pid = 0;
    // The batch goes on after the road and still reads "tmp": it takes the folder's lock with it.
    const int inherited = lock_.inheritableCopy();
    const bool started = QProcess::startDetached(launch.program, launch.arguments, launch.workingDirectory, &pid);
    if (inherited >= 0) ::close(inherited);
    lock_.release();
    if (!started) return refuse(QStringLiteral("%1 can not be started.").arg(launch.program));
    detachedPid = pid;
    return false;
  }

  // The muxer writes a new file and renames it over an old one, so the output's identity or
  // time tells a file this run made from one that was there before it.
  const FileStamp before = stampOf(output_);
  // What an earlier run left must not pass for this run's words or its pause.
  const QString log = batchLogPath(batch);
  QFile::remove(log);
  QFile::remove(launch.pauseMark);
  const Options& o = s_.options;
  const QStringList streams = packedStreamNames(plan);
  std::optional<EarlyBitmapRemoval> early;
  if (UseBmpToXSub && !streams.isEmpty() && (Quiet || o.deleteTemp || o.deleteBmp)) early.emplace(temp_, streams);
  const WaitOutcome outcome = ui_.runAndWait(launch);
  early.reset();
  waitCancelled_ = outcome == WaitOutcome::Cancelled;
  if (outcome == WaitOutcome::NotStarted) return refuse(QStringLiteral("%1 can not be started.").arg(launch.program));
  const FileStamp after = stampOf(output_);
  const bool made = after.exists && !(after == before);
  // A tool killed outright could not remove its temporary output, as big as the film (or
  // the packed stream, which the clean-up spares as a hidden file).
  if (!made) {
    removePendingOutputs(output_);
    for (const QString& packed : packedStreamNames(plan)) removePendingOutputs(style.join(temp_, packed));
  }
  if (!Quiet) {
    // The tools' output may have gone to a console that is closed by now: the runner's log
    // keeps their last lines.
    const BatchLog said = readBatchLog(log);
    if (made) {
      ui_.message(kMsgFinished, kTextFinished, MsgButtons::Ok, warningDetails(said));
    } else {
      // A cancelled run ends by the user's word, not for a reason of the tools.
      ui_.message(kMsgFailed, kTextFailed, MsgButtons::Ok,
                  outcome == WaitOutcome::Cancelled ? QString() : failureDetails(said));
    }
    if (made && s_.options.RunDivX) ui_.openOutput(output_);
  }
  const QStringList left = cleanTempFolder(temp_, Quiet || o.deleteTemp, o.deleteBmp, o.deleteOther);
  lock_.release();
  if (!left.isEmpty()) ui_.status(QStringLiteral("%1 can not be deleted.").arg(left.front()));
  return made;
}

std::vector<PassTab> passTabsFrom(const SubtitleDocuments& documents, std::int32_t horMin, std::int32_t horMax) {
  std::vector<PassTab> tabs;
  for (int i = 0; i < documents.count(); ++i) {
    const SubtitleTab& t = documents.tab(i);
    PassTab p;
    p.index = i;
    p.file = t.SrtFile;
    p.font = t.style.Font;
    p.fore = entryColor(t.style.Colors[1]);
    p.outline = entryColor(t.style.Colors[2]);
    p.shadow = entryColor(t.style.Colors[3]);
    p.fitFont = t.style.FitFont;
    p.outlineWidth = t.style.OutlineWidth;
    p.shadowBevel = t.style.ShadowBevel;
    p.vertPos = t.style.VertPos;
    p.horPos = std::clamp(t.style.HorPos, horMin, horMax);
    p.inAlign = t.style.InAlign;
    p.rightToLeft = i < kRightToLeftSlots && documents.UseRightToLeftLang[std::size_t(i)];
    p.language = t.style.Language;
    p.subType = t.style.SubType;
    if (!t.isIdx()) {
      for (const SubtitleRow& r : t.rows) p.rows.push_back(PassRow{r.show, r.hide, r.text, r.tag});
    }
    tabs.push_back(std::move(p));
  }
  return tabs;
}

WaitOutcome runBatchBlocking(const BatchLaunch& launch) {
  QProcess p;
  p.setWorkingDirectory(launch.workingDirectory);
  p.setProcessChannelMode(QProcess::ForwardedChannels);
  p.setStandardInputFile(QProcess::nullDevice());
  p.start(launch.program, launch.arguments);
  if (!p.waitForStarted(-1)) return WaitOutcome::NotStarted;
  p.waitForFinished(-1);
  return WaitOutcome::Finished;
}

bool waitForTempFolderBlocking(const std::function<bool()>& tryLock) {
  while (!tryLock()) QThread::msleep(100);
  return true;
}

}  // namespace kestrava
