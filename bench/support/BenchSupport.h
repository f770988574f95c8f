#pragma once

#include <functional>
#include <string>
#include <vector>

#include "render/SubtitleRenderHost.h"

namespace kestrava::bench {

// A figure a benchmark must reach: its median real time (in the benchmark's unit), or one of
// its counters, at most or at least `limit`. After the run a line "GOAL ..." tells each.
struct Goal {
  std::string benchmark;  // the function's name, e.g. "BM_RenderFilm"
  std::string counter;    // empty: the real time
  bool atMost = true;
  double limit = 0;
  std::string what;  // e.g. "BM_RenderFilm on one core at least 8000 lines/s"
};

// Runs the registered benchmarks inside a GUI application on the offscreen platform (Qt lays
// out text; no display is needed), with a private runtime folder when none is set. `prepare`
// runs after the arguments are read and before the first benchmark; false ends the run with
// exit code 1. Returns the exit code for main.
int runGuiBenchmarks(int argc, char** argv, const std::function<bool()>& prepare = {},
                     const std::vector<Goal>& goals = {});

// One subtitle tab's style as the benchmarks render with it: Liberation Sans 22 pt, white
// with a black outline and a grey shadow.
class BenchHost : public SubtitleRenderHost {
 public:
  BenchHost();
  int activeTab() const override { return 0; }
  FontDescription tabFont(int) const override { return font; }
  OleColor tabForeColor(int) const override;
  OleColor tabOutlineColor(int) const override;
  OleColor tabShadowColor(int) const override;
  void placeRenderSurface(std::int32_t) override {}
  void Form_Resize() override {}
  FontDescription font;
};

}  // namespace kestrava::bench
