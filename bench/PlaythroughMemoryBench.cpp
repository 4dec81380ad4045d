// Resident memory over a whole playthrough of the real game on the built assets: the language chooser, the
// title page, the map, the fifteen hidden-object levels one after another, the map again, the quiz (one
// level played to its board), the nine galleries, the lessons, the more-apps page and the coming-soon
// page; then the fifteen levels twice more, to show that nothing piles up. Headless (no drawing, as the
// headless driver runs) or in a window, drawn as the window's loop draws (a frame only when something
// changed, idle time decoding ahead).
//
// Prints one line a screen: resident memory on leaving it and the most it reached while shown, the heap in
// use (malloc's arenas and its mapped blocks), the decoded pixels and textures of the art library's pictures
// held, every texture the renderer holds, the wall time of the switch to it (the navigation and the frame
// it lands in), the font faces open, the bytes of rendered strings the fonts cache and of decoded sounds. In a window, run it under a real X server:
//   bench/playthrough-memory build/release            (Xvfb, both renderers, and headless)
//   build/release/bench/PlaythroughMemoryBench --benchmark_filter=Headless
// DURAR_BENCH_RENDERER (software, auto) picks the window's renderer; DURAR_BENCH_SHOTS=DIR writes what each
// screen shows on leaving it into DIR (which drawing headless changes what memory holds).
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "BenchGame.hpp"
#include "game/quiz/QuizA.hpp"
#include "game/quiz/QuizATable.hpp"
#include "runtime/display/Bitmap.hpp"
#include "runtime/app/InputRouter.hpp"
#include "runtime/library/Library.hpp"
#include "runtime/display/Fonts.hpp"
#include "runtime/media/Mixer.hpp"
#include "runtime/render/Renderer.hpp"

namespace {

double mib(double bytes) { return bytes / (1 << 20); }

double heapMib() {
  struct mallinfo2 m = mallinfo2();
  return mib(double(m.uordblks) + double(m.hblkhd));
}

class Playthrough {
 public:
  explicit Playthrough(bool window) : window_(window), run_(window, "durar-playthrough-bench-" + std::to_string(getpid())), app_(&run_.app()) {}

  /// Goes to a screen by its navigation key and stays `ms` on it, then prints its line.
  void visit(const std::string& label, const std::string& key, double ms = 2000) {
    double start = rt::Clock::wallMs();
    bench::GameRun::go(key);
    frame();
    switchMs_ = rt::Clock::wallMs() - start;
    stay(label, ms);
  }
  /// Stays `ms` on the screen shown now and prints its line.
  void stay(const std::string& label, double ms) {
    shownPeak_ = 0;
    for (double t = 0; t < ms; t += rt::Clock::FRAME_MS) frame();
    Row row{label, bench::residentMib(), shownPeak_, heapMib(), 0, 0};
    auto& pictures = app_->service<rt::Library>().pictures();
    row.pictures = mib(double(pictures.bytes()));
    row.textures = mib(double(app_->renderer().textureBytes()));
    rows_.push_back(row);
    peak_ = std::max(peak_, shownPeak_);
    auto& fonts = app_->service<rt::Fonts>();
    std::printf("%-22s %8.1f %8.1f %8.1f %9.1f %9.1f %8.1f  %5d %7.1f %6.1f\n", row.label.c_str(), row.rss, row.peak,
                row.heap, row.pictures, row.textures, switchMs_, fonts.openFontCount(),
                mib(double(fonts.renderedBytes())), mib(double(app_->service<rt::Mixer>().decodedBytes())));
    switchMs_ = 0;
    std::fflush(stdout);
    if (const char* dir = std::getenv("DURAR_BENCH_SHOTS"); dir && *dir) {
      char name[16];
      std::snprintf(name, sizeof name, "%02zu-", rows_.size());
      std::string file = std::string(dir) + "/" + name + label + ".png";
      std::replace(file.begin() + long(std::strlen(dir)), file.end(), ' ', '-');
      if (!window_) app_->render();
      rt::savePng(*app_->renderer().snapshot(), file);
    }
  }
  /// Plays the quiz's first level through its five questions to its board, all answered right.
  bool playQuizLevel() {
    auto* quiz = dynamic_cast<durar::QuizA*>(current());
    if (!quiz || !quiz->table_mc || quiz->table_mc->levelBtnVec.empty()) return false;
    tap(*quiz->table_mc->levelBtnVec[0]);
    wait(900);
    for (int q = 0; q < 5; ++q) {
      auto option = bench::findShown(app_->stagePtr(), "option1_btn");
      if (!option) return false;
      tap(*option);
      wait(1200);
      if (auto close = bench::findShown(app_->stagePtr(), "close_btn")) tap(*close);
      wait(2100);
    }
    return true;
  }
  double peak() const { return peak_; }
  static void header() {
    std::printf("%-22s %8s %8s %8s %9s %9s %8s  %5s %7s %6s   (MiB; ms)\n", "screen", "rss", "peak", "heap",
                "pictures", "textures", "switch", "faces", "strings", "sounds");
  }

 private:
  struct Row {
    std::string label;
    double rss, peak, heap, pictures, textures;
  };
  void frame() {
    double start = rt::Clock::wallMs();
    app_->step();
    if (window_) {
      app_->presentIfChanged();
      app_->runIdle(rt::Clock::FRAME_MS - 1 - (rt::Clock::wallMs() - start));
    }
    shownPeak_ = std::max(shownPeak_, bench::residentMib());
  }
  void wait(double ms) { bench::wait(ms, [this] { frame(); }); }
  void tap(const rt::DisplayObject& object) { bench::tap(*app_, object, [this] { frame(); }); }
  rt::DisplayObject* current() {
    auto found = bench::findShown(app_->stagePtr(), "sceneMain");
    auto* switcher = dynamic_cast<durar::ZOVa_SceneMain*>(found.get());
    return switcher ? switcher->tempContainer.get() : nullptr;
  }

  bool window_;
  bench::GameRun run_;
  rt::App* app_;
  std::vector<Row> rows_;
  double shownPeak_ = 0, peak_ = 0, switchMs_ = 0;
};

void BM_Playthrough(benchmark::State& state, bool window) {
  if (window && !std::getenv("DISPLAY")) {
    state.SkipWithError("no DISPLAY: run it under an X server (bench/playthrough-memory starts Xvfb)");
    return;
  }
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  for (auto _ : state) {
    std::unique_ptr<Playthrough> play;
    try {
      play = std::make_unique<Playthrough>(window);
    } catch (const std::exception& e) {
      state.SkipWithError(e.what());
      return;
    }
    Playthrough::header();
    play->stay("chooser", 4000);
    play->visit("title", "Home");
    play->visit("map", "Menu");
    play->visit("level 1", "U1");
    for (int level = 2; level <= 15; ++level) play->visit("level " + std::to_string(level), "Next");
    play->visit("map after levels", "Menu");
    play->visit("title", "Home");
    play->visit("quiz", "Quiz", 1000);
    if (!play->playQuizLevel()) {
      state.SkipWithError("the quiz's first level could not be played");
      return;
    }
    play->stay("quiz level played", 1500);
    for (int unit = 11; unit <= 19; ++unit)
      play->visit("gallery " + std::to_string(unit - 10), "U" + std::to_string(unit));
    play->visit("lessons", "Edu");
    play->visit("more apps", "More");
    play->visit("sticker book", "Stickers");
    play->visit("coming soon", "U20");
    for (int round = 2; round <= 3; ++round) {
      play->visit("round " + std::to_string(round) + " level 1", "U1", 1000);
      for (int level = 2; level <= 15; ++level)
        play->visit("round " + std::to_string(round) + " level " + std::to_string(level), "Next", 1000);
    }
    play->visit("title at the end", "Home");
    state.counters["peak_mib"] = play->peak();
    std::printf("peak %.1f MiB\n", play->peak());
  }
}
BENCHMARK_CAPTURE(BM_Playthrough, Headless, false)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Playthrough, Window, true)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
