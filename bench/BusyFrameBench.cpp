// The busiest screens of the real game, frame by frame: the animated title page, the map and the tallest
// pages flicked, a hidden-object level zoomed in and dragged, the quiz's level table. Each frame is the
// window loop's (step, draw, show), drawn even when nothing changed; the figures are the median, the 99th
// percentile and the slowest frame of a stay, and how many frames of it missed 60 Hz.
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "BenchGame.hpp"
#include "runtime/anim/Clock.hpp"
#include "runtime/app/App.hpp"
#include "runtime/app/InputRouter.hpp"
#include "runtime/display/Container.hpp"
#include "runtime/render/Renderer.hpp"

namespace {

double nowMs() { return rt::Clock::wallMs(); }

/// A screen reached by navigation keys (and taps on named objects), then a gesture repeated every frame.
struct Busy {
  const char* label;
  std::vector<std::string> keys;   // navigation keys, in order
  std::vector<std::string> taps;   // objects tapped by name once there
  double zoom;                     // zoom factor at the stage centre before the gesture (1: none)
  // The pointer's path, from -1 to 1 and back over a cycle: a sweep from `from` to `to` with the finger
  // down, lifted and put down again at the turn. No points: nothing touched.
  rt::Point from, to;
  bool drag;
};

const Busy kScreens[] = {
    {"title", {"Home"}, {}, 1, {}, {}, false},
    {"map_flicked", {"Menu"}, {}, 1, {1000, 400}, {300, 400}, true},
    {"lessons_flicked", {"Edu"}, {}, 1, {640, 650}, {640, 150}, true},
    {"gallery_A_flicked", {"U11"}, {}, 1, {640, 650}, {640, 150}, true},
    {"level_1_zoomed_dragged", {"U1"}, {"topicTxt"}, 3, {400, 300}, {900, 500}, true},
    {"level_15_zoomed_dragged",
     {"U1", "Next", "Next", "Next", "Next", "Next", "Next", "Next", "Next", "Next", "Next", "Next", "Next", "Next",
      "Next"},
     {"topicTxt"}, 3, {400, 300}, {900, 500}, true},
    {"quiz_table", {"Quiz"}, {}, 1, {}, {}, false},
};

void BM_BusyFrames(benchmark::State& state, const Busy& busy) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  constexpr int kFrames = 600, kCycle = 40;
  std::vector<double> all;
  for (auto _ : state) {
    bench::GameRun run(true, "durar-busy-bench");
    rt::App& app = run.app();
    auto frame = [&app] {
      double start = nowMs();
      app.step();
      app.render();
      app.runIdle(rt::Clock::FRAME_MS - 1 - (nowMs() - start));
      return nowMs() - start;
    };
    for (int i = 0; i < 240; ++i) app.step();  // past the opening clip
    for (const std::string& key : busy.keys) {
      bench::GameRun::go(key);
      for (int i = 0; i < 30; ++i) frame();
    }
    for (const std::string& name : busy.taps) {
      if (auto object = bench::findShown(app.stagePtr(), name)) bench::tap(app, *object, [&] { frame(); });
      for (int i = 0; i < 60; ++i) frame();
    }
    if (busy.zoom != 1) app.input().zoom(busy.zoom, {640, 384});
    for (int i = 0; i < 90; ++i) frame();  // the entrance plays out
    std::vector<double> times;
    for (int i = 0; i < kFrames; ++i) {
      if (busy.drag) {
        int k = i % kCycle;
        double t = k < kCycle / 2 ? double(k) / (kCycle / 2) : double(kCycle - k) / (kCycle / 2);
        rt::Point p{busy.from.x + (busy.to.x - busy.from.x) * t, busy.from.y + (busy.to.y - busy.from.y) * t};
        if (k == 0) app.input().press(p);
        else if (k == kCycle / 2) app.input().release(p), app.input().press(p);
        else if (k == kCycle - 1) app.input().release(p);
        else app.input().move(p);
      }
      times.push_back(frame());
    }
    all.insert(all.end(), times.begin(), times.end());
    // DURAR_BENCH_SHOTS=DIR: the last frame of each stay, to see that the stay was where it says.
    if (const char* dir = std::getenv("DURAR_BENCH_SHOTS"); dir && *dir)
      rt::savePng(*app.renderer().snapshot(), std::string(dir) + "/" + busy.label + ".png");
    state.SetIterationTime(kFrames * rt::Clock::FRAME_MS / 1000);
  }
  std::sort(all.begin(), all.end());
  auto at = [&all](double q) { return all[std::min(all.size() - 1, std::size_t(q * double(all.size())))]; };
  const double late = double(std::count_if(all.begin(), all.end(), [](double ms) { return ms > rt::Clock::FRAME_MS; }));
  state.counters["p50_ms"] = at(0.5);
  state.counters["p99_ms"] = at(0.99);
  state.counters["max_ms"] = all.back();
  state.counters["late_share"] = late / double(all.size());
  std::printf("%-26s frame median %6.2f ms, 99th percentile %6.2f ms, slowest %6.2f ms, %4.1f%% over 16.7 ms "
              "(%zu frames)\n", busy.label, at(0.5), at(0.99), all.back(), 100 * late / double(all.size()), all.size());
}

[[maybe_unused]] const bool kRegistered = [] {
  for (const Busy& busy : kScreens)
    benchmark::RegisterBenchmark((std::string("BM_BusyFrames/") + busy.label).c_str(), BM_BusyFrames, busy)
        ->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
  return true;
}();

}  // namespace

BENCHMARK_MAIN();
