/*
 * Runs Google Benchmark functions inside a Qt GUI application and judges their figures against
 * goals. The environment is set up first, then the application, the benchmark flags and the
 * caller's preparation. When there are goals, a console reporter collects a figure for each as
 * results arrive, and the verdicts follow the last run. A missed goal changes the printed line,
 * not the exit code.
 */
#include "BenchSupport.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <unistd.h>

namespace kestrava::bench {

namespace {

// The console's report, and the runs a goal names kept: a run of one, or the median of many.
class GoalReporter : public benchmark::ConsoleReporter {
 public:
  // Coloured only on a terminal, as the library's own report is.
  explicit GoalReporter(const std::vector<Goal>& goals)
      : ConsoleReporter(::isatty(STDOUT_FILENO) ? OO_Color : OO_None), goals_(goals) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      // With repetitions the plain runs are passed over and the median row counts: five
      // repetitions store one value, a single run its own.
      const bool figure = run.aggregate_name.empty() ? run.repetitions <= 1 : run.aggregate_name == "median";
      if (!figure || run.error_occurred) continue;
      for (std::size_t i = 0; i < goals_.size(); ++i) {
        // Matches the bare function name, so runs of one function with different arguments share a
        // goal and the last figure stays.
        if (goals_[i].benchmark != run.run_name.function_name) continue;
        const Goal& g = goals_[i];
        if (g.counter.empty()) {
          values_[i] = run.GetAdjustedRealTime();
        } else if (const auto c = run.counters.find(g.counter); c != run.counters.end()) {
          values_[i] = c->second.value;
        }
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }

  void printGoals() const {
    for (std::size_t i = 0; i < goals_.size(); ++i) {
      const Goal& g = goals_[i];
      if (values_[i] < 0) {
        std::printf("GOAL %s: not measured\n", g.what.c_str());
        continue;
      }
      // Compares the unrounded figure, and equality meets either kind of goal: 7999.96 against at
      // least 8000 prints as 8000.0, NOT met.
      const bool met = g.atMost ? values_[i] <= g.limit : values_[i] >= g.limit;
      std::printf("GOAL %s: %.1f, %s\n", g.what.c_str(), values_[i], met ? "met" : "NOT met");
    }
    std::fflush(stdout);
  }

 private:
  // Only a reference: the caller's list must outlive the reporter.
  const std::vector<Goal>& goals_;
  std::vector<double> values_ = std::vector<double>(goals_.size(), -1.0);
};

}  // namespace

int runGuiBenchmarks(int argc, char** argv, const std::function<bool()>& prepare, const std::vector<Goal>& goals) {
  // Set before the application is constructed, because Qt picks its platform plugin there; a
  // non-empty value from outside is kept.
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
  if (goals.empty()) {
    benchmark::RunSpecifiedBenchmarks();
  } else {
    GoalReporter reporter(goals);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printGoals();
  }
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
