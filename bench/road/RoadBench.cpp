// Times the whole DivX road, as "Create DivX" runs it, for two tabs of 1,500 two-line
// subtitles on the mux benchmark's film (about 536 MB for 600 seconds), against
// `ffmpeg -i film.avi -map 0 -c copy` of the same film in the same run (the goal is at most
// 1.3 times), with the time before the batch (staging and the bitmap pass), in it and after it
// (the clean-up). It also times the bitmap pass alone in lines per second (floor 3,000, bitmaps
// saved) and gives the peak resident memory of each process (floor under 300 MB).
//
// The road and the copy alternate after one warm-up of each, so both read the film from the
// page cache; the medians are compared. Everything is made in /tmp and removed at the end
// (kept with --keep); --film PATH copies a film kept so instead of making a new one, and
// --runs N sets the number of runs.

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "BenchFilm.h"
#include "authoring/DivXRoad.h"
#include "authoring/StreamRows.h"
#include "authoring/TempFolder.h"
#include "documents/SubRipReader.h"

extern char** environ;

using namespace kestrava;

namespace {

constexpr int kTabs = 2;
constexpr int kLines = 1500;

double seconds(const QElapsedTimer& t) { return double(t.nsecsElapsed()) / 1e9; }

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// Runs a program to its end in `folder` and gives its wall-clock seconds and the peak resident
// memory (MB) of it and the processes it waited for.
struct Run {
  double wall = 0;
  double peakMb = 0;
  int status = -1;
};
Run spawnAndWait(const QString& program, const QStringList& args, const QString& folder) {
  std::vector<QByteArray> bytes{QFile::encodeName(program)};
  for (const QString& a : args) bytes.push_back(a.toLocal8Bit());
  std::vector<char*> argv;
  for (QByteArray& b : bytes) argv.push_back(b.data());
  argv.push_back(nullptr);
  const QString old = QDir::currentPath();
  QDir::setCurrent(folder);
  QElapsedTimer timer;
  timer.start();
  pid_t pid = 0;
  Run r;
  if (::posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) == 0) {
    rusage u{};
    int status = 0;
    ::wait4(pid, &status, 0, &u);
    r.wall = seconds(timer);
    r.peakMb = double(u.ru_maxrss) / 1024.0;
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  QDir::setCurrent(old);
  return r;
}

// The road's questions answered and its batch run without a window, as batch conversion runs it.
class BenchUi : public RoadUi {
 public:
  MsgResult message(int, const QString& text, MsgButtons, const QString& details) override {
    std::fprintf(stderr, "message: %s\n", qPrintable(details.isEmpty() ? text : text + "\n" + details));
    return MsgResult::Yes;
  }
  void problem(const QString& text) override { std::fprintf(stderr, "problem: %s\n", qPrintable(text)); }
  bool askToolPath(ToolKind, QString&) override { return false; }
  void status(const QString&) override {}
  QString creatingBitmapsText() override { return QStringLiteral("Creating Bitmaps... "); }
  WaitOutcome runAndWait(const BatchLaunch& launch) override {
    batchStarted = seconds(roadTimer);
    const Run r = spawnAndWait(launch.program, launch.arguments, launch.workingDirectory);
    runnerPeakMb = std::max(runnerPeakMb, r.peakMb);
    lastBatchSeconds = r.wall;
    return r.status < 0 ? WaitOutcome::NotStarted : WaitOutcome::Finished;
  }
  void openOutput(const QString&) override {}
  bool waitForTempFolder(const QString&, const std::function<bool()>& tryLock) override {
    return waitForTempFolderBlocking(tryLock);
  }
  double runnerPeakMb = 0;
  double lastBatchSeconds = 0;
  // When the last road started, and how long after it the batch started.
  QElapsedTimer roadTimer;
  double batchStarted = 0;
};

std::vector<PassTab> benchTabs(const QString& folder, int filmSeconds) {
  std::vector<PassTab> tabs;
  const std::int64_t step = std::int64_t(filmSeconds) * 1000 / kLines;
  for (int t = 0; t < kTabs; ++t) {
    PassTab tab;
    tab.index = t;
    tab.file = QDir(folder).filePath(QStringLiteral("film%1.srt").arg(t));
    QFile(tab.file).open(QIODevice::WriteOnly);
    tab.language = t == 0 ? QStringLiteral("en ENGLISH") : QStringLiteral("fr FRENCH");
    for (int i = 0; i < kLines; ++i) {
      const std::int64_t start = i * step + t * step / 3;
      PassRow row;
      row.show = timeText(start / 1000.0);
      row.hide = timeText((start + step * 4 / 5) / 1000.0);
      row.text = QStringLiteral("Line %1 of the subtitles, <i>with some words</i>\r\nand a second line %2")
                     .arg(i + 1)
                     .arg(QString(i % 17 + 3, QLatin1Char('x')));
      tab.rows.push_back(row);
    }
    tabs.push_back(std::move(tab));
  }
  return tabs;
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  int filmSeconds = 600, runs = 5;
  bool keep = false;
  QString givenFilm;  // a film made by an earlier run (--keep), to time changes without making it again
  const QStringList args = app.arguments();
  for (int i = 1; i < args.size(); ++i) {
    if (args[i] == "--seconds" && i + 1 < args.size()) filmSeconds = args[++i].toInt();
    if (args[i] == "--runs" && i + 1 < args.size()) runs = std::max(1, args[++i].toInt());
    if (args[i] == "--keep") keep = true;
    if (args[i] == "--film" && i + 1 < args.size()) givenFilm = args[++i];
  }
  QTemporaryDir dir(QDir::tempPath() + "/kestrava-bench-road-XXXXXX");
  dir.setAutoRemove(!keep);
  const QString program = dir.filePath("program"), films = dir.filePath("films");
  QDir().mkpath(program);
  QDir().mkpath(films);
  for (const char* tool : {"DivXMux.exe", "bmptoxsub.exe", "kestrava-batch"}) {
    if (!QFile::copy(QDir(KESTRAVA_BIN_DIR).filePath(tool), QDir(program).filePath(tool))) {
      std::fprintf(stderr, "%s is missing in %s\n", tool, KESTRAVA_BIN_DIR);
      return 1;
    }
  }
  const QString film = QDir(films).filePath("film.avi"), copy = QDir(films).filePath("copy.avi");
  if (!givenFilm.isEmpty()) {
    if (!QFile::copy(givenFilm, film)) {
      std::fprintf(stderr, "%s can not be copied\n", qPrintable(givenFilm));
      return 1;
    }
  } else {
    std::printf("making a %d s film in %s ...\n", filmSeconds, qPrintable(dir.path()));
    std::fflush(stdout);
    if (!bench::makeBenchFilm(film, filmSeconds)) return 1;
  }

  RoadSnapshot snapshot;
  snapshot.programFolder = program;
  snapshot.aviFile = film;
  snapshot.tabs = benchTabs(films, filmSeconds);
  const avi::HeaderResult header = avi::readAviHeader(film);
  if (!header.header) return 1;
  for (const StreamRow& r : streamRows(*header.header, "PAL").rows) snapshot.rows.push_back({r.kind, r.column2()});
  snapshot.options.ShowDos = false;
  snapshot.options.ReplaceDivX = true;
  const QString output = QDir(films).filePath("film.divx");
  std::printf("film: %.0f MB; %d tabs of %d two-line subtitles\n", double(QFileInfo(film).size()) / 1e6, kTabs, kLines);

  // The bitmap pass alone, bitmaps saved into a folder of its own that is empty each time,
  // as the road's clean-up leaves its folder.
  {
    const QString pass = dir.filePath("pass");
    const auto timePass = [&](int threads) {
      PassSettings settings;
      settings.drawingThreads = threads;
      std::vector<double> times;
      for (int r = 0; r < 3; ++r) {
        QDir(pass).removeRecursively();
        QDir().mkpath(pass);
        ::sync();
        QElapsedTimer t;
        t.start();
        if (!runBitmapPass(snapshot.tabs, settings, pass).ok) std::exit(1);
        times.push_back(seconds(t));
      }
      return median(times);
    };
    // What each drawing thread buys, on this machine's cores.
    std::printf("bitmap pass by drawing threads (%u cores):", std::thread::hardware_concurrency());
    for (const int threads : {1, 2, 4, 6, 8, 12}) std::printf(" %d: %.3f s", threads, timePass(threads));
    std::printf("\n");
    const double passSeconds = timePass(0);
    const double rate = kTabs * kLines / passSeconds;
    std::printf("bitmap pass: %d lines in %.2f s (median of 3), %.0f lines per second (floor 3000: %s)\n",
                kTabs * kLines, passSeconds, rate, rate >= 3000 ? "met" : "NOT met");
  }

  BenchUi ui;
  auto road = [&]() {
    QFile::remove(output);
    ::sync();
    ui.roadTimer.start();
    DivXRoad job(snapshot, ui);
    if (!job.MakeFinalDivX(true)) {
      std::fprintf(stderr, "the road failed\n");
      std::exit(1);
    }
    return seconds(ui.roadTimer);
  };
  const QStringList ffmpeg{"-v", "error", "-y", "-i", film, "-map", "0", "-c", "copy", copy};
  auto plainCopy = [&]() {
    QFile::remove(copy);
    ::sync();
    const Run r = spawnAndWait("ffmpeg", ffmpeg, films);
    if (r.status != 0) std::exit(1);
    return r;
  };
  road();
  double ffmpegPeak = plainCopy().peakMb;
  std::vector<double> ours, theirs, before, batches, after;
  for (int r = 0; r < runs; ++r) {
    const double a = road();
    const Run b = plainCopy();
    ffmpegPeak = std::max(ffmpegPeak, b.peakMb);
    ours.push_back(a);
    theirs.push_back(b.wall);
    before.push_back(ui.batchStarted);
    batches.push_back(ui.lastBatchSeconds);
    after.push_back(a - ui.batchStarted - ui.lastBatchSeconds);
    std::printf("run %d: the road %.2f s (before the batch %.2f s, the batch %.2f s, after it %.2f s), "
                "ffmpeg -c copy %.2f s\n",
                r + 1, a, ui.batchStarted, ui.lastBatchSeconds, after.back(), b.wall);
    std::fflush(stdout);
  }
  const double ratio = median(ours) / median(theirs);
  std::printf("median: the road %.2f s (before the batch %.2f s: staging and the bitmap pass; the batch %.2f s; "
              "after it %.2f s: the clean-up), ffmpeg -c copy %.2f s\n",
              median(ours), median(before), median(batches), median(after), median(theirs));
  std::printf("GOAL the road at most 1.30 times ffmpeg -c copy: %.2f times, %s\n", ratio,
              ratio <= 1.3 ? "met" : "NOT met");

  // Peak memory of each process: the tools run one by one as the batch runs them.
  {
    snapshot.options.deleteTemp = false;
    DivXRoad keepFiles(snapshot, ui);
    if (!keepFiles.MakeFinalDivX(false)) return 1;
  }
  const QString tmp = QDir(program).filePath("tmp");
  double bmpPeak = 0, bmpSeconds = 0;
  for (int t = 0; t < kTabs; ++t) {
    const Run r = spawnAndWait(QDir(tmp).filePath("bmptoxsub.exe"),
                               {QStringLiteral("linkerfile%1.txt").arg(t), QStringLiteral("aXsub%1.xsub").arg(t)}, tmp);
    bmpPeak = std::max(bmpPeak, r.peakMb);
    bmpSeconds += r.wall;
  }
  QStringList mux{"-v", "(Video)", film, "-a", "#1", "(Audio 1)", film};
  for (int t = 0; t < kTabs; ++t) mux << "-s" << QStringLiteral("(Subtitle - en;02)") << QStringLiteral("aXsub%1.xsub").arg(t);
  mux << "-o" << QDir(films).filePath("mux.divx");
  const Run muxRun = spawnAndWait(QDir(tmp).filePath("DivXMux.exe"), mux, tmp);
  const double muxPeak = muxRun.peakMb;
  std::printf("the tools alone: bmptoxsub.exe %.2f s for both tabs, DivXMux.exe %.2f s\n", bmpSeconds, muxRun.wall);
  rusage self{};
  ::getrusage(RUSAGE_SELF, &self);
  const double selfPeak = double(self.ru_maxrss) / 1024.0;
  const double worst = std::max({selfPeak, bmpPeak, muxPeak, ui.runnerPeakMb});
  std::printf("peak resident memory: the program's road %.0f MB, bmptoxsub.exe %.0f MB, DivXMux.exe %.0f MB, "
              "kestrava-batch with its tools %.0f MB; ffmpeg -c copy %.0f MB (floor under 300 MB: %s)\n",
              selfPeak, bmpPeak, muxPeak, ui.runnerPeakMb, ffmpegPeak, worst < 300 ? "met" : "NOT met");
  return 0;
}
