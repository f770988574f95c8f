// A film's worth of subtitles (1,500 two-line lines of ordinary length, Liberation Sans 22 pt,
// outline width 4, shadow offset 3) measured and drawn into the four-bit subtitle bitmap the
// way the bitmap pass of the DivX road does it: once without writing the files, once saving
// every bitmap.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QStringList>
#include <QTemporaryDir>
#include <cstdlib>
#include <optional>
#include <vector>

#include "BenchSupport.h"
#include "common/cDIB.h"
#include "render/FormattedText.h"
#include "render/RenderSurface.h"
#include "render/SubtitlePalette.h"
#include "render/SubtitleRenderHost.h"

using namespace kestrava;

namespace {

constexpr int kLines = 1500;
constexpr std::int32_t kOutline = 4;
constexpr std::int32_t kShadow = 3;
constexpr std::int32_t kBitmapWidth = 720;

using bench::BenchHost;

// Two lines of 28 to 42 characters each, from a fixed word list; every fifth subtitle is in
// italics, as dialogue from off screen often is.
std::vector<QString> makeSubtitles() {
  static const char* words[] = {"the", "river", "was", "quiet", "when", "we", "came", "down",
                                "to", "look", "for", "her", "boat", "and", "nobody", "knew",
                                "where", "it", "had", "gone", "after", "midnight", "I", "think",
                                "you", "should", "stay", "here", "tonight", "with", "us"};
  std::vector<QString> out;
  unsigned seed = 12345;
  const auto next = [&seed]() { seed = seed * 1103515245u + 12345u; return (seed >> 16) & 0x7FFF; };
  for (int i = 0; i < kLines; ++i) {
    QStringList lines;
    for (int l = 0; l < 2; ++l) {
      QString line;
      const int target = 28 + static_cast<int>(next() % 15);
      while (line.size() < target) {
        if (!line.isEmpty()) line += ' ';
        line += words[next() % std::size(words)];
      }
      line[0] = line[0].toUpper();
      lines << line;
    }
    QString text = lines.join("\r\n") + (i % 3 == 0 ? "?" : ".");
    if (i % 5 == 0) text = "<i>" + text + "</i>";
    out.push_back(text);
  }
  return out;
}

// One subtitle as the bitmap pass renders it: measure, size the surface, prepare the bitmap,
// draw, save (when a file is named), clear.
void renderLine(BenchHost& host, RenderSurface& surface, cDIB& dib, const QString& text,
                const QString& file = QString()) {
  std::int32_t w = 0, h = 0;
  MeasureFormattedText(dib, text, {0, 0, 0, 0}, surface, w, h, false);
  surface.setWidth(std::min(std::abs(kShadow) + w + 2 * kOutline + 4, kBitmapWidth));
  const std::int32_t n = 1 + static_cast<std::int32_t>(text.count("\r\n"));
  SetDibProp(host, surface, dib, false, 0, n);
  const gdi::Rect rect{kShadow + 2 * kOutline, 0, std::abs(kShadow) + w + 2 * kOutline, dib.Height() - 5};
  DrawFormattedText(dib, text, rect, surface, kOutline, host.tabOutlineColor(0), 1, false, kShadow,
                    host.tabShadowColor(0));
  if (!file.isEmpty()) dib.Save(file);
  dib.Cls(surface.BackColor());
}

// The film rendered once per iteration; with `save` every bitmap is saved as the pass saves
// it, into a temporary folder.
void renderFilm(benchmark::State& state, bool save) {
  BenchHost host;
  RenderSurface surface;
  cDIB dib;
  std::optional<QTemporaryDir> dir;
  if (save) dir.emplace();
  const std::vector<QString> subtitles = makeSubtitles();
  surface.setWidth(kBitmapWidth);
  SetDibProp(host, surface, dib, false, 0, 2);
  std::int64_t lines = 0;
  for (auto _ : state) {
    int j = 0;
    for (const QString& text : subtitles) {
      const QString file = dir ? QDir(dir->path()).filePath(QString("bmp0%1.bmp").arg(++j)) : QString();
      renderLine(host, surface, dib, text, file);
    }
    lines += static_cast<std::int64_t>(subtitles.size());
    benchmark::DoNotOptimize(dib.lpBits());
  }
  state.counters["lines/s"] = benchmark::Counter(static_cast<double>(lines), benchmark::Counter::kIsRate);
}

void BM_RenderFilm(benchmark::State& state) { renderFilm(state, false); }
BENCHMARK(BM_RenderFilm)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly(true);

void BM_RenderFilmAndSave(benchmark::State& state) { renderFilm(state, true); }
BENCHMARK(BM_RenderFilmAndSave)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  return kestrava::bench::runGuiBenchmarks(
      argc, argv, {}, {{"BM_RenderFilm", "lines/s", false, 8000, "BM_RenderFilm on one core at least 8000 lines/s"}});
}
