#include "BenchSupport.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace kestrava::bench {

int runGuiBenchmarks(int argc, char** argv, const std::function<bool()>& prepare) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QTemporaryDir runtimeDir(QDir::tempPath() + "/kestrava-xdg-XXXXXX");
  if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR") && runtimeDir.isValid()) {
    QFile::setPermissions(runtimeDir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", runtimeDir.path().toLocal8Bit());
  }
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  if (prepare && !prepare()) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

BenchHost::BenchHost() {
  font.Name = "Liberation Sans";
  font.Size = 22;
}

OleColor BenchHost::tabForeColor(int) const { return rgbColor(255, 255, 255); }
OleColor BenchHost::tabOutlineColor(int) const { return rgbColor(0, 0, 0); }
OleColor BenchHost::tabShadowColor(int) const { return rgbColor(70, 70, 70); }

}  // namespace kestrava::bench
