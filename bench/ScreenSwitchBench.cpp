// Switching screens in the real game: the title page, Play to the unit map (its first visit), Home (a
// return to the title page) and Play again (a return to the map), on the built assets. The switch frame is
// the navigation (the new screen built), one step of the loop and its drawing; it is set against a normal
// frame of the same screen.
#include <SDL.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "app/Screens.hpp"
#include "game/lib/media/SoundControl.hpp"
#include "game/shell/AppData.hpp"
#include "game/shell/Main.hpp"
#include "game/shell/ZOVEvent.hpp"
#include "game/shell/ZOVa_SceneMain.hpp"
#include "runtime/app/App.hpp"
#include "runtime/library/Library.hpp"
#include "runtime/render/Renderer.hpp"

namespace {

double nowMs() {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

/// One game from its launch, in a window drawn in software (SDL's offscreen video driver) or headless.
class Game {
 public:
  explicit Game(bool window) : window_(window) {
    durar::AppData::reset();
    durar::SoundControl::reset();
    durar::ZOVa_SceneMain::unregisterAll();
    durar::registerScreens();
    std::filesystem::remove_all(dataDir());
    rt::Options options;
    options.headless = !window;
    options.dataDir = dataDir();
    options.assetDir = DURAR_BENCH_ASSET_DIR;
    options.adsUrl = "http://127.0.0.1:1/zovAD.xml";  // a closed port: no banner, no waiting
    options.lang = "en";
    options.renderer = "software";
    app_ = std::make_unique<rt::App>(window ? rt::App::Mode::Window : rt::App::Mode::Headless, options);
    main_ = durar::Main::start(*app_);
    // Past the opening clip, not drawn: the game's own start is not what is measured here.
    for (int i = 0; i < 240; ++i) app_->step();
  }
  ~Game() {
    main_.reset();
    app_->stage().removeChildren();
    app_.reset();
    durar::SoundControl::reset();
    durar::ZOVa_SceneMain::unregisterAll();
    std::filesystem::remove_all(dataDir());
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
    double start = nowMs();
    durar::ZOVEvent::dispatcher().dispatchEvent(durar::ZOVEvent(durar::ZOVEvent::CHANGE_PACK, key));
    double built = nowMs();
    frame();
    double end = nowMs();
    if (std::getenv("DURAR_SWITCH_PARTS"))
      std::printf("  %s: build %.1f ms, frame %.1f ms\n", key.c_str(), built - start, end - built);
    return end - start;
  }
  /// Lets the screen's entrance play out (and the idle time decode ahead), then gives the median of `n`
  /// normal frames; `worst` gets the slowest frame of the whole stay.
  double settleAndTime(int n, double& worst) {
    worst = 0;
    for (int i = 0; i < 90; ++i) worst = std::max(worst, frame());
    std::vector<double> times;
    for (int i = 0; i < n; ++i) times.push_back(frame());
    worst = std::max(worst, *std::max_element(times.begin(), times.end()));
    std::nth_element(times.begin(), times.begin() + n / 2, times.end());
    return times[n / 2];
  }
  rt::Library& library() { return app_->service<rt::Library>(); }
  rt::App& app() { return *app_; }

 private:
  static std::string dataDir() { return (std::filesystem::temp_directory_path() / "durar-switch-bench").string(); }
  bool window_;
  std::unique_ptr<rt::App> app_;
  std::shared_ptr<durar::Main> main_;
};

void useWindowDrivers(bool window) {
  if (!window) return;
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
}

/// Each iteration is a fresh game: title page, Play (first visit of the map), Home, Play (return).
/// Counters are milliseconds averaged over the iterations; "*_ratio" is a switch frame over a normal frame
/// of the screen switched to; "title_worst_ms" is the slowest frame on the title page, while the map's
/// pictures are decoded ahead in its idle time.
void BM_ScreenSwitch(benchmark::State& state, bool window) {
  useWindowDrivers(window);
  double title = 0, titleFrame = 0, titleWorst = 0, mapFirst = 0, mapFrame = 0, home = 0, mapReturn = 0;
  std::uint64_t decodesOnReturn = 0;
  for (auto _ : state) {
    std::unique_ptr<Game> game;
    try {
      game = std::make_unique<Game>(window);
    } catch (const std::exception& e) {
      state.SkipWithError(e.what());
      return;
    }
    double worst = 0;
    title += game->switchTo("Home");
    titleFrame += game->settleAndTime(40, worst);
    titleWorst += worst;
    double first = game->switchTo("Menu");
    mapFirst += first;
    mapFrame += game->settleAndTime(40, worst);
    std::uint64_t decodes = game->library().pictures().decodes();
    home += game->switchTo("Home");
    game->settleAndTime(4, worst);
    mapReturn += game->switchTo("Menu");
    decodesOnReturn += game->library().pictures().decodes() - decodes;
    state.SetIterationTime(first / 1000);
  }
  double n = double(state.iterations());
  state.counters["title_first_ms"] = title / n;
  state.counters["title_frame_ms"] = titleFrame / n;
  state.counters["title_worst_ms"] = titleWorst / n;
  state.counters["map_first_ms"] = mapFirst / n;
  state.counters["map_first_ratio"] = mapFrame > 0 ? mapFirst / mapFrame : 0;
  state.counters["map_frame_ms"] = mapFrame / n;
  state.counters["home_return_ms"] = home / n;
  state.counters["map_return_ms"] = mapReturn / n;
  state.counters["home_ratio"] = titleFrame > 0 ? home / titleFrame : 0;
  state.counters["map_ratio"] = mapFrame > 0 ? mapReturn / mapFrame : 0;
  state.counters["decodes_on_return"] = double(decodesOnReturn) / n;
  std::printf("%s: title first %.1f ms (frame %.2f, worst %.1f while decoding ahead); map first %.1f ms "
              "(frame %.2f); Home %.1f ms (%.2fx); map again %.1f ms (%.2fx); %.0f decodes on return\n",
              window ? "window, software" : "headless", title / n, titleFrame / n, titleWorst / n, mapFirst / n,
              mapFrame / n, home / n, titleFrame > 0 ? home / titleFrame : 0, mapReturn / n,
              mapFrame > 0 ? mapReturn / mapFrame : 0, double(decodesOnReturn) / n);
}
/// Resident memory of the process in MiB.
double residentMib() {
  long pages = 0, resident = 0;
  if (FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1 << 20);
}

/// Title page and map visited over and over, in a window drawn in software (so textures are in main memory
/// too), with the picture and texture caches bounded at `range(0)` MiB each (0: their defaults). Resident
/// memory after the first round trip and after the last: it stops growing once the caches are full.
void BM_ScreenSwitchMemory(benchmark::State& state) {
  useWindowDrivers(true);
  constexpr int ROUNDS = 30;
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
      game->app().renderer().setTextureBudget(bound);
    }
    double before = residentMib(), afterFirst = 0, afterFifth = 0, peak = 0;
    double cachePeak = 0, texturePeak = 0, worst = 0;
    for (int round = 1; round <= ROUNDS; ++round) {
      for (const char* key : {"Home", "Menu"}) {
        game->switchTo(key);
        game->settleAndTime(4, worst);
        cachePeak = std::max(cachePeak, double(game->library().pictures().bytes()) / (1 << 20));
        texturePeak = std::max(texturePeak, double(game->app().renderer().textureBytes()) / (1 << 20));
        peak = std::max(peak, residentMib());
      }
      if (round == 1) afterFirst = residentMib();
      if (round == 5) afterFifth = residentMib();
    }
    double last = residentMib();
    state.counters["rss_start_mib"] = before;
    state.counters["rss_round1_mib"] = afterFirst;
    state.counters["rss_round5_mib"] = afterFifth;
    state.counters["rss_last_mib"] = last;
    state.counters["rss_peak_mib"] = peak;
    state.counters["cache_peak_mib"] = cachePeak;
    state.counters["texture_peak_mib"] = texturePeak;
    std::printf("bound %s: resident %.1f MiB before, %.1f after one round trip, %.1f after 5, %.1f after %d "
                "(peak %.1f); pictures held at most %.1f MiB, textures %.1f MiB\n",
                state.range(0) > 0 ? (std::to_string(state.range(0)) + " MiB").c_str() : "default", before, afterFirst,
                afterFifth, last, ROUNDS, peak, cachePeak, texturePeak);
  }
}
BENCHMARK(BM_ScreenSwitchMemory)->Arg(0)->Arg(8)->Iterations(1)->Unit(benchmark::kMillisecond);

BENCHMARK_CAPTURE(BM_ScreenSwitch, window_software, true)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ScreenSwitch, headless, false)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
