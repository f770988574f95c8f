// Times DivXMux.exe muxing a generated AVI of several hundred megabytes with three XSUB
// streams of 1,500 subtitles each against `ffmpeg -i in.avi -map 0 -c copy out.avi` on the
// same file in the same run, and prints the ratio (the target is at most 1.3).
//
// The runs alternate after one warm-up of each, so both read the input from the page cache;
// the medians are compared. The input is made with ffmpeg in /tmp and removed at the end.

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <sys/resource.h>
#include <unistd.h>

#include "BenchFilm.h"
#include "toolcore/Xsub.h"
#include "toolcore/XsubContainer.h"

using namespace kestrava::tools;

namespace {

constexpr int kStreams = 3;
constexpr int kEntries = 1500;

struct Timing {
  double wall = 0;  // seconds
  double cpu = 0;   // user + system seconds of the program
};

double childCpuSeconds() {
  rusage u {};
  ::getrusage(RUSAGE_CHILDREN, &u);
  return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// Runs a program to its end and returns the wall-clock and CPU seconds it took. The output
// of the previous run is removed and dirty pages are written out first, so that neither run
// pays for the other's file system work.
Timing runTimed(const QString& program, const QStringList& args, const QString& output = {}) {
  if (!output.isEmpty()) QFile::remove(output);
  ::sync();
  const double cpuBefore = childCpuSeconds();
  QProcess p;
  p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  QElapsedTimer timer;
  timer.start();
  p.start(program, args);
  if (!p.waitForStarted(-1) || !p.waitForFinished(-1) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
    std::fprintf(stderr, "%s failed\n", qPrintable(program));
    std::exit(1);
  }
  return {double(timer.nsecsElapsed()) / 1e9, childCpuSeconds() - cpuBefore};
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// A subtitle-like picture: text blocks of fore edged with outline, with a shadow row.
SubPicture picture(int stream, int i, std::int64_t startMs, std::int64_t endMs) {
  SubPicture p;
  p.startMs = startMs;
  p.endMs = endMs;
  p.width = 200 + (i * 37 + stream * 101) % 500;
  p.height = (i % 5 == 0) ? 78 : 52;
  p.x = (720 - p.width) / 2 & ~1;
  p.y = 576 - p.height - 40 - stream * 90;
  p.palette = {Rgb{0, 0, 255}, Rgb{255, 255, 255}, Rgb{0, 0, 0}, Rgb{70, 70, 70}};
  p.pixels.assign(std::size_t(p.width) * p.height, 0);
  for (int y = 4; y < p.height - 6; ++y) {
    for (int x = 4; x < p.width - 4; ++x) {
      if (((x + i) / 9) % 5 == 4) continue;
      const bool edge = y == 4 || y == p.height - 7 || (x + i) % 9 == 0;
      p.pixels[std::size_t(y) * p.width + x] = edge ? 2 : 1;
    }
  }
  for (int x = 6; x < p.width - 2; ++x) p.pixels[std::size_t(p.height - 5) * p.width + x] = 3;
  return p;
}

void writeXsub(const QString& path, int stream, int seconds) {
  XsubStream out;
  out.frameWidth = 720;
  out.frameHeight = 576;
  const std::int64_t step = std::int64_t(seconds) * 1000 / kEntries;
  for (int i = 0; i < kEntries; ++i) {
    const std::int64_t start = i * step + stream * step / kStreams;
    out.packets.push_back(packXsubPicture(picture(stream, i, start, start + step * 4 / 5), path));
  }
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly)) std::exit(1);
  QByteArray framing;
  for (const QByteArrayView piece : xsubStreamPieces(out, framing)) {
    if (f.write(piece.data(), piece.size()) != piece.size()) std::exit(1);
  }
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  int seconds = 600, runs = 5;
  bool keep = false;
  const QStringList args = app.arguments();
  for (int i = 1; i < args.size(); ++i) {
    if (args[i] == "--seconds" && i + 1 < args.size()) seconds = args[++i].toInt();
    if (args[i] == "--runs" && i + 1 < args.size()) runs = std::max(1, args[++i].toInt());
    if (args[i] == "--keep") keep = true;  // leaves the files in /tmp for a closer look
  }
  QTemporaryDir dir(QDir::tempPath() + "/kestrava-bench-mux-XXXXXX");
  dir.setAutoRemove(!keep);
  const QString in = dir.filePath("in.avi"), out = dir.filePath("out.divx"), copy = dir.filePath("copy.avi");
  const QString divxmux = QDir(KESTRAVA_BIN_DIR).filePath("DivXMux.exe");

  std::printf("making a %d s AVI in %s ...\n", seconds, qPrintable(dir.path()));
  std::fflush(stdout);
  if (!kestrava::bench::makeBenchFilm(in, seconds)) {
    std::fprintf(stderr, "ffmpeg could not make the film\n");
    return 1;
  }
  QStringList mux{"-v", "(Video)", in, "-a", "#1", "(Audio 1)", in};
  for (int s = 0; s < kStreams; ++s) {
    const QString x = dir.filePath(QString("aXsub%1.xsub").arg(s));
    writeXsub(x, s, seconds);
    mux << "-s" << QString("(Subtitle - en;%1)").arg(s + 2, 2, 10, QChar('0')) << x;
  }
  mux << "-o" << out;
  const QStringList ffmpeg{"-v", "error", "-y", "-i", in, "-map", "0", "-c", "copy", copy};
  std::printf("input: %.0f MB, %d subtitle streams of %d entries\n", double(QFileInfo(in).size()) / 1e6, kStreams,
              kEntries);

  runTimed(divxmux, mux, out);  // warm-ups: the input into the page cache
  runTimed("ffmpeg", ffmpeg, copy);
  std::vector<double> ours, theirs, oursCpu, theirsCpu;
  for (int r = 0; r < runs; ++r) {
    const Timing a = runTimed(divxmux, mux, out);
    const Timing b = runTimed("ffmpeg", ffmpeg, copy);
    ours.push_back(a.wall);
    theirs.push_back(b.wall);
    oursCpu.push_back(a.cpu);
    theirsCpu.push_back(b.cpu);
    std::printf("run %d: DivXMux.exe %.2f s (cpu %.2f s), ffmpeg -c copy %.2f s (cpu %.2f s)\n", r + 1, a.wall, a.cpu,
                b.wall, b.cpu);
    std::fflush(stdout);
  }
  const double ratio = median(ours) / median(theirs);
  std::printf("median: DivXMux.exe %.2f s, ffmpeg -c copy %.2f s, ratio %.2f (target at most 1.30: %s)\n",
              median(ours), median(theirs), ratio, ratio <= 1.3 ? "met" : "NOT met");
  std::printf("median cpu: DivXMux.exe %.2f s, ffmpeg -c copy %.2f s, ratio %.2f\n", median(oursCpu),
              median(theirsCpu), median(oursCpu) / median(theirsCpu));
  // On a shared machine the page cache makes single runs vary; the fastest run of each is
  // the closest to what the programs themselves cost.
  const double best = *std::min_element(ours.begin(), ours.end()), bestCopy = *std::min_element(theirs.begin(), theirs.end());
  std::printf("fastest: DivXMux.exe %.2f s, ffmpeg -c copy %.2f s, ratio %.2f\n", best, bestCopy, best / bestCopy);
  return 0;
}
