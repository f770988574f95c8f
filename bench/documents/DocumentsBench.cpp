// A film's SubRip file (1,500 cues of two lines, every tenth one too wide for the canvas at
// 22 pt) read into its rows, and those rows checked against the safe viewing area with the
// wide ones fitted: what loading a file into a tab costs before anything is drawn. And the same
// for a 50 MB file of one cue, which must load in seconds, not minutes.
#include <benchmark/benchmark.h>

#include "BenchSupport.h"
#include "common/cDIB.h"
#include "documents/SafeArea.h"
#include "documents/SubRipReader.h"
#include "render/SubtitlePalette.h"

using namespace kestrava;

namespace {

constexpr int kCues = 1500;

QByteArray makeFile() {
  QByteArray file;
  for (int i = 0; i < kCues; ++i) {
    const int start = 10 * i;
    const QByteArray show = timeText(start).toUtf8();
    const QByteArray hide = timeText(start + 4.5).toUtf8();
    QByteArray first = "The river was quiet when we came down";
    if (i % 10 == 0) first += " to look for her boat, and nobody knew where it had gone";
    file += QByteArray::number(i + 1) + "\r\n" + show + " --> " + hide + "\r\n" + first +
            "\r\n<i>after midnight, I think.</i>\r\n\r\n";
  }
  return file;
}

void BM_ReadSubRip(benchmark::State& state) {
  const QByteArray file = makeFile();
  std::int64_t cues = 0;
  for (auto _ : state) {
    const SubRipRead read = readSubRip(file);
    benchmark::DoNotOptimize(read.rows.data());
    cues += static_cast<std::int64_t>(read.rows.size());
  }
  state.counters["cues/s"] = benchmark::Counter(static_cast<double>(cues), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ReadSubRip)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CheckSafeArea(benchmark::State& state) {
  SubtitleDocuments tabs;
  tabs.tab(0).rows = readSubRip(makeFile()).rows;
  TabsRenderHost host(tabs);
  RenderSurface surface;
  surface.setWidth(720);
  cDIB dib;
  SetDibProp(host, surface, dib, false, 0, 2);
  std::int64_t cues = 0;
  for (auto _ : state) {
    const SafeAreaCheck check = checkSafeArea(tabs.tab(0), dib, surface, 720);
    benchmark::DoNotOptimize(check.outside);
    cues += static_cast<std::int64_t>(tabs.tab(0).rows.size());
  }
  state.counters["cues/s"] = benchmark::Counter(static_cast<double>(cues), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_CheckSafeArea)->Unit(benchmark::kMillisecond)->UseRealTime();

// A file that is no film's subtitles: one cue of `megabytes` MB of words, on one line, or on
// lines short enough for the canvas when `lines` is set. Each loading checks the one row at
// every trial size of the fitting.
QByteArray makeHugeCue(std::int64_t megabytes, bool lines) {
  const QByteArray words = lines ? QByteArray("The river was quiet\r\n") : QByteArray("The river was quiet when we came down ");
  QByteArray file = "1\r\n00:00:01,000 --> 00:00:05,000\r\n";
  const std::int64_t size = megabytes * 1024 * 1024;
  file.reserve(size + 64);
  while (file.size() < size) file += words;
  file += "\r\n";
  return file;
}

void BM_LoadOneHugeCue(benchmark::State& state) {
  const QByteArray file = makeHugeCue(state.range(0), state.range(1) != 0);
  SubtitleDocuments tabs;
  TabsRenderHost host(tabs);
  RenderSurface surface;
  surface.setWidth(720);
  cDIB dib;
  SetDibProp(host, surface, dib, false, 0, 2);
  for (auto _ : state) {
    tabs.tab(0).rows = readSubRip(file).rows;
    const SafeAreaCheck check = checkSafeArea(tabs.tab(0), dib, surface, 720);
    benchmark::DoNotOptimize(check.outside);
  }
  state.counters["MB/s"] = benchmark::Counter(static_cast<double>(file.size()) * static_cast<double>(state.iterations()) / 1.0e6,
                                              benchmark::Counter::kIsRate);
}
// {MB, short lines}: one line of 50 MB, and 50 MB of lines that each fit.
BENCHMARK(BM_LoadOneHugeCue)->Args({50, 0})->Args({50, 1})->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) { return kestrava::bench::runGuiBenchmarks(argc, argv); }
