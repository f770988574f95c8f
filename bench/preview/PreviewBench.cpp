// The preview's two costs the user feels:
// - switching the preview on (or opening a film with it on): frame 1000 of a film grabbed and
//   a two-line subtitle laid over it, with the file not yet open, and with the file and its
//   decoder kept open from an earlier grab of another frame (target: median under 50 ms);
// - clicking a line while the frame is held: the line rendered, laid over the frame and the
//   composite scaled into a preview of 600 by 480 (target: median under 20 ms).
//
// The film is made with ffmpeg in /tmp like the mux benchmark's (720x576 at 25 fps, mpeg4 at
// 7 Mbit/s with a key frame every 25 frames, noise so no frame is cheap), 80 seconds long
// unless KESTRAVA_PREVIEW_FILM names another one, and removed at the end.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>

#include "BenchSupport.h"
#include "common/cDIB.h"
#include "render/FrameGrab.h"
#include "render/Preview.h"
#include "render/RenderSurface.h"
#include "render/SubtitlePalette.h"

using namespace kestrava;

namespace {

constexpr std::int32_t kBitmapWidth = 720;
const QString kLine = QStringLiteral("I think you should stay here tonight\r\n<i>with us, after midnight.</i>");

QString filmPath;

using bench::BenchHost;

// The main window's pieces of the preview, as the item click uses them.
struct Preview {
  Preview() {
    Picture1.setWidth(kBitmapWidth);
    SetDibProp(host, Picture1, SubDib, false, 0, 2);
  }

  // Frame `frame` into FrameDib and the composite, as switching the preview on does.
  void grab(std::int32_t frame) {
    std::int32_t start = 0, length = 0;
    float fps = 0;
    GetAviStreamInfo(filmPath, "video", start, length, fps, FrameWidth, FrameHeight);
    FrameDib.Destroy();
    GrabAviFrame(filmPath, Picture2, frame, &FrameDib, false);
    if (FrameDib.Width() != 720) {
      std::fprintf(stderr, "no frame grabbed\n");
      std::exit(1);
    }
  }

  // The item click: render, compose, scale into the visible preview.
  void click() {
    PreviewLineStyle style;
    style.outlineWidth = 2;
    style.shadowOffset = 3;
    RenderPreviewLine(host, Picture1, SubDib, kBitmapWidth, kLine, previewLineCount(kLine), style);
    const OverlayRect place = overlayRect(Picture2.Width(), Picture2.Height(), FrameHeight, kBitmapWidth,
                                          SubDib.Width(), SubDib.Height(), verticalFraction(40, 474), 0);
    ComposePreview(Picture2, FrameDib, SubDib, place, Picture1.BackColor());
    QPainter painter(&shown);
    painter.drawImage(QRectF(0, 0, shown.width(), shown.height()), Picture2.image());
  }

  BenchHost host;
  RenderSurface Picture1;
  RenderSurface Picture2;
  cDIB SubDib;
  cDIB FrameDib;
  QImage shown{600, 480, QImage::Format_RGB32};
};

// `before`: the frame an earlier grab held, or -1 for a file not yet open.
void grabAndCompose(benchmark::State& state, std::int32_t frame, std::int32_t before) {
  Preview preview;
  for (auto _ : state) {
    state.PauseTiming();
    previewGrabber().close();
    if (before >= 0) preview.grab(before);
    state.ResumeTiming();
    preview.grab(frame);
    preview.click();
  }
}

void BM_SwitchOnFrame1000(benchmark::State& state) { grabAndCompose(state, 1000, -1); }
// Kept open: an earlier grab of a frame far away opened the file and moved the decoder away.
void BM_GrabFrame1000KeptOpen(benchmark::State& state) { grabAndCompose(state, 1000, 100); }
// The worst place in a group of pictures: 24 frames after its key frame.
void BM_GrabFrame1024KeptOpen(benchmark::State& state) { grabAndCompose(state, 1024, 100); }
// Stepping on through a scene: the frame held lies 12 frames before, in the same group.
void BM_StepToFrame1024From1012(benchmark::State& state) { grabAndCompose(state, 1024, 1012); }

void BM_ClickWithFrameHeld(benchmark::State& state) {
  Preview preview;
  preview.grab(1000);
  for (auto _ : state) preview.click();
}

BENCHMARK(BM_SwitchOnFrame1000)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(BM_GrabFrame1000KeptOpen)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(BM_GrabFrame1024KeptOpen)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(BM_StepToFrame1024From1012)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(BM_ClickWithFrameHeld)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(9)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
  QTemporaryDir dir(QDir::tempPath() + "/kestrava-bench-preview-XXXXXX");
  return kestrava::bench::runGuiBenchmarks(argc, argv, [&dir] {
    filmPath = qEnvironmentVariable("KESTRAVA_PREVIEW_FILM");
    if (filmPath.isEmpty()) {
      filmPath = dir.filePath("film.avi");
      std::printf("making an 80 s film in %s ...\n", qPrintable(dir.path()));
      std::fflush(stdout);
      QProcess ffmpeg;
      ffmpeg.setProcessChannelMode(QProcess::ForwardedChannels);
      ffmpeg.start("ffmpeg", {"-v", "error", "-y", "-threads", "4", "-f", "lavfi", "-i",
                              "testsrc2=size=720x576:rate=25:duration=80,noise=alls=12:allf=t", "-c:v", "mpeg4",
                              "-b:v", "7M", "-maxrate", "8M", "-bufsize", "4M", "-g", "25", "-f", "avi", filmPath});
      if (!ffmpeg.waitForFinished(-1) || ffmpeg.exitCode() != 0) {
        std::fprintf(stderr, "ffmpeg failed\n");
        return false;
      }
    }
    std::printf("film: %s, %.0f MB\n", qPrintable(filmPath), double(QFileInfo(filmPath).size()) / 1e6);
    return true;
  }, {{"BM_GrabFrame1024KeptOpen", "", true, 30, "BM_GrabFrame1024KeptOpen under 30 ms"}});
}
