// Switching screens in the real game: the title page, Play to the unit map (its first visit), Home (a
// return to the title page) and Play again (a return to the map), on the built assets. The switch frame is
// the navigation (the new screen built) and the loop's frame after it (step, draw); it is set against a
// normal frame of the same screen. Resident memory over many such visits is measured too.
#include <SDL.h>
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "BenchGame.hpp"
#include "app/Screens.hpp"
#include "game/lib/media/SoundControl.hpp"
#include "game/shell/AppData.hpp"
#include "game/shell/Main.hpp"
#include "game/shell/ZOVEvent.hpp"
#include "game/shell/ZOVa_SceneMain.hpp"
#include "runtime/anim/Clock.hpp"
#include "runtime/app/App.hpp"
#include "runtime/library/Library.hpp"
#include "runtime/media/Mixer.hpp"
#include "runtime/render/Renderer.hpp"

namespace {

double nowMs() { return rt::Clock::wallMs(); }

/// One game from its launch, in a window drawn in software (SDL's offscreen video driver) or headless.
class Game {
 public:
  explicit Game(bool window, bool decodeAhead = true)
      : run_(window, "durar-switch-bench",
             [decodeAhead] {
               if (decodeAhead) return;
               durar::ZOVa_SceneMain::preloadFrom("TitlePage", {});
               durar::ZOVa_SceneMain::preloadFrom("SceneUnit", {});
             }),
        app_(&run_.app()) {
    // Past the opening clip, not drawn: the game's own start is not what is measured here.
    for (int i = 0; i < 240; ++i) app_->step();
  }
  Game(const Game&) = delete;
  Game& operator=(const Game&) = delete;

  /// One frame as the window's loop runs it, drawn even when nothing changed (step, draw and show, idle
  /// work in what is left of its 16.7 ms), in milliseconds.
  double frame() {
    double start = nowMs();
    app_->step();
    app_->render();
    app_->runIdle(rt::Clock::FRAME_MS - 1 - (nowMs() - start));
    return nowMs() - start;
  }
  /// A navigation and the frame it lands in, in milliseconds.
  double switchTo(const std::string& key) {
    if (std::getenv("DURAR_SWITCH_PARTS"))
      std::printf("  before %s: %zu pictures and %zu sounds queued\n", key.c_str(), library().preloadsQueued(),
                  app_->service<rt::Mixer>().preloadsQueued());
    double start = nowMs();
    durar::ZOVEvent::dispatcher().dispatchEvent(durar::ZOVEvent(durar::ZOVEvent::CHANGE_PACK, key));
    double built = nowMs();
    frame();
    double end = nowMs();
    if (std::getenv("DURAR_SWITCH_PARTS"))
      std::printf("  %s: build %.1f ms, frame %.1f ms\n", key.c_str(), built - start, end - built);
    return end - start;
  }
  /// A stay on a screen: its entrance plays out (and the idle time decodes ahead) over 90 frames, then
  /// `n` more are timed. Gives the median of those, the slowest frame of the whole stay and how many frames
  /// of it missed the 60 Hz frame time.
  struct Stay {
    double median = 0, worst = 0;
    int late = 0;
  };
  Stay stay(int n = 40) {
    Stay out;
    std::vector<double> times;
    for (int i = 0; i < 90 + n; ++i) {
      double ms = frame();
      out.worst = std::max(out.worst, ms);
      out.late += ms > rt::Clock::FRAME_MS;
      if (i >= 90) times.push_back(ms);
    }
    std::nth_element(times.begin(), times.begin() + n / 2, times.end());
    out.median = times[n / 2];
    return out;
  }
  rt::Library& library() { return app_->service<rt::Library>(); }
  rt::App& app() { return *app_; }

 private:
  bench::GameRun run_;
  rt::App* app_;
};

void useWindowDrivers(bool window) {
  if (!window) return;
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
}

double median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
  return v[v.size() / 2];
}

/// Each iteration is a fresh game: the language chooser, title page, Play (first visit of the map), Home, Play (return).
/// Counters are medians over the iterations, in milliseconds; "*_ratio" is a switch frame over a normal
/// frame of the screen switched to; "*_worst_ms" is the slowest frame of a stay and "*_late" the number of its
/// frames over 16.7 ms (on the title page the map's pictures are decoded ahead in idle time).
void BM_ScreenSwitch(benchmark::State& state, bool window, bool decodeAhead) {
  useWindowDrivers(window);
  std::map<std::string, std::vector<double>> runs;
  for (auto _ : state) {
    std::unique_ptr<Game> game;
    try {
      game = std::make_unique<Game>(window, decodeAhead);
    } catch (const std::exception& e) {
      state.SkipWithError(e.what());
      return;
    }
    // A moment on the language chooser, whose idle time decodes the title page ahead, then a language.
    game->stay(4);
    runs["title_first_ms"].push_back(game->switchTo("Home"));
    Game::Stay title = game->stay();
    double first = game->switchTo("Menu");
    Game::Stay map = game->stay();
    std::uint64_t decodes = game->library().pictures().decodes();
    double home = game->switchTo("Home");
    game->stay(4);
    double again = game->switchTo("Menu");
    runs["title_frame_ms"].push_back(title.median);
    runs["title_worst_ms"].push_back(title.worst);
    runs["title_late"].push_back(title.late);
    runs["map_first_ms"].push_back(first);
    runs["map_first_ratio"].push_back(first / map.median);
    runs["map_frame_ms"].push_back(map.median);
    runs["map_worst_ms"].push_back(map.worst);
    runs["map_late"].push_back(map.late);
    runs["home_return_ms"].push_back(home);
    runs["home_ratio"].push_back(home / title.median);
    runs["map_return_ms"].push_back(again);
    runs["map_ratio"].push_back(again / map.median);
    runs["decodes_on_return"].push_back(double(game->library().pictures().decodes() - decodes));
    state.SetIterationTime(first / 1000);
  }
  std::map<std::string, double> m;
  for (const auto& [name, values] : runs) m[name] = state.counters[name] = median(values);
  std::printf("%s, %s: title first %.1f ms (frame %.2f, worst %.1f, %.0f late); map first %.1f ms (%.2fx; frame %.2f, "
              "worst %.1f, %.0f late); Home %.1f ms (%.2fx); map again %.1f ms (%.2fx); %.0f decodes on return\n",
              window ? "window, software" : "headless", decodeAhead ? "decoding ahead" : "not decoding ahead",
              m["title_first_ms"], m["title_frame_ms"], m["title_worst_ms"], m["title_late"], m["map_first_ms"],
              m["map_first_ratio"], m["map_frame_ms"], m["map_worst_ms"], m["map_late"], m["home_return_ms"],
              m["home_ratio"], m["map_return_ms"], m["map_ratio"], m["decodes_on_return"]);
}

/// Title page and map visited over and over, in a window drawn in software (so textures are in main memory
/// too), with the pictures' one budget (pixels and textures together) at `range(0)` MiB (0: the default). Resident
/// memory after the first round trip, the fifth and the last: it stops growing once the caches are full.
/// "live" figures are taken after the C library gives its free heap back: with a small bound pictures are
/// decoded again on every visit, and the heap the freed ones leave is kept by malloc without being in use.
void BM_ScreenSwitchMemory(benchmark::State& state) {
  useWindowDrivers(true);
  constexpr int ROUNDS = 60;
  for (auto _ : state) {
    std::unique_ptr<Game> game;
    try {
      game = std::make_unique<Game>(true);
    } catch (const std::exception& e) {
      state.SkipWithError(e.what());
      return;
    }
    if (state.range(0) > 0) {
      auto bound = std::size_t(state.range(0)) << 20;
      game->library().pictures().setBudget(bound);
    }
    std::map<std::string, double> at;
    auto measure = [&](const std::string& when) {
      at["rss_" + when + "_mib"] = bench::residentMib();
      malloc_trim(0);
      at["live_" + when + "_mib"] = bench::residentMib();
    };
    measure("start");
    double cachePeak = 0, texturePeak = 0;
    for (int round = 1; round <= ROUNDS; ++round) {
      for (const char* key : {"Home", "Menu"}) {
        game->switchTo(key);
        game->stay(4);
        cachePeak = std::max(cachePeak, double(game->library().pictures().bytes()) / (1 << 20));
        texturePeak = std::max(texturePeak, double(game->app().renderer().textureBytes()) / (1 << 20));
      }
      if (round == 1) measure("round1");
      if (round == 5) measure("round5");
    }
    measure("last");
    for (const auto& [name, value] : at) state.counters[name] = value;
    state.counters["pictures_peak_mib"] = cachePeak;
    state.counters["textures_peak_mib"] = texturePeak;
    std::printf("bound %s: resident (live) %.1f (%.1f) MiB before, %.1f (%.1f) after one round trip, %.1f (%.1f) "
                "after 5, %.1f (%.1f) after %d; pictures held at most %.1f MiB, textures %.1f MiB\n",
                state.range(0) > 0 ? (std::to_string(state.range(0)) + " MiB").c_str() : "default", at["rss_start_mib"],
                at["live_start_mib"], at["rss_round1_mib"], at["live_round1_mib"], at["rss_round5_mib"],
                at["live_round5_mib"], at["rss_last_mib"], at["live_last_mib"], ROUNDS, cachePeak, texturePeak);
  }
}
BENCHMARK(BM_ScreenSwitchMemory)->Arg(0)->Arg(8)->Iterations(1)->Unit(benchmark::kMillisecond);

BENCHMARK_CAPTURE(BM_ScreenSwitch, window_software, true, true)->Iterations(7)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ScreenSwitch, headless, false, true)->Iterations(7)->UseManualTime()->Unit(benchmark::kMillisecond);
// The same without decoding ahead in idle time: the map's first visit decodes its pictures in its frame.
BENCHMARK_CAPTURE(BM_ScreenSwitch, window_software_no_decoding_ahead, true, false)
    ->Iterations(7)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
