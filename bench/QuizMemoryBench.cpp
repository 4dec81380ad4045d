// Memory of the quiz over many levels: the real game, on the built assets, in a window drawn in software,
// from the title page's Quiz through ten levels played to their board and back to the table. Each level is
// played as a child would: an answer touched, its card closed, the sheet torn off, five times, then the
// board's back button. Level 1 is passed, level 2 failed, level 1 failed, level 2 passed, and so on.
//
// Measured at the table, after level 1, after level 4 (each level passed and failed once: every picture of
// the quiz shown) and after level 10: resident memory ("live": after malloc gives back its free heap), the
// heap in use, the decoded pictures the library keeps, the textures, and the pictures still alive of all
// those the quiz ever showed, torn sheets included. Goal: no growth once everything has been seen.
//
// Debug build, 15-core machine shared with other builds (MiB; table / level 1 / level 4 / level 10):
//   rss        195.4   257.2   271.9   274.2
//   live       193.6   250.6   264.7   261.1
//   heap        52.4   109.4   123.5   119.2
//   cache       25.9    37.0    41.7    41.7
//   textures    23.8    36.1    40.7    40.7
//   pictures    25.0    36.0    40.6    40.6
// From level 4 to level 10 the pictures, textures and cache stay put and the live heap falls back: nothing
// of the levels played (their sheets, cards, boards) is kept. What the first levels add is the quiz's own
// art, decoded once and cached for the next visit.
#include <SDL.h>
#include <malloc.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>

#include <benchmark/benchmark.h>

#include "BenchGame.hpp"
#include "app/Screens.hpp"
#include "game/lib/media/SoundControl.hpp"
#include "game/lib/utils/TaloTimer.hpp"
#include "game/quiz/AbstractQuizA_LV.hpp"
#include "game/quiz/QuizA.hpp"
#include "game/shell/AppData.hpp"
#include "game/shell/Main.hpp"
#include "game/shell/ZOVEvent.hpp"
#include "game/shell/ZOVa_SceneMain.hpp"
#include "runtime/app/App.hpp"
#include "runtime/app/InputRouter.hpp"
#include "runtime/display/Bitmap.hpp"
#include "runtime/display/BitmapData.hpp"
#include "runtime/library/Library.hpp"
#include "runtime/render/Renderer.hpp"

namespace {

/// The game draws in a window on SDL's offscreen driver (textures in main memory, as on a device), silent.
void useWindowDrivers() {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
}

double heapMib() {
  return double(mallinfo2().uordblks) / (1 << 20);
}

class QuizRun {
 public:
  QuizRun() : run_(true, "durar-quiz-bench"), app_(&run_.app()) {
    wait(4000);  // past the opening clip
    durar::AppData::LANGUAGE = "en";
    go("Home");
    wait(500);
    go("Quiz");
    wait(500);
  }
  QuizRun(const QuizRun&) = delete;
  QuizRun& operator=(const QuizRun&) = delete;

  durar::QuizA* quiz() {
    auto* switcher = findSwitcher();
    return switcher ? dynamic_cast<durar::QuizA*>(switcher->tempContainer.get()) : nullptr;
  }

  /// Plays the level of card `index` (from 0) to its board and back, every answer right or two of them
  /// wrong; false when it could not be played.
  bool playLevel(int index, bool pass) {
    durar::QuizA* shell = quiz();
    if (!shell || index >= int(shell->table_mc->levelBtnVec.size())) return false;
    tap(*shell->table_mc->levelBtnVec[index]);
    wait(900);
    auto level = std::dynamic_pointer_cast<durar::AbstractQuizA_LV>(shell->content_mc);
    if (!level) return false;
    for (int q = 0; q < 5; ++q) {
      const int frame = level->currentFrame();
      if (frame < 1 || frame > int(level->answerAry.size())) return false;
      const int right = level->answerAry[frame - 1];
      const bool wrong = !pass && (q == 1 || q == 3);
      auto option = bench::findShown(level, "option" + std::to_string(wrong ? right % 3 + 1 : right) + "_btn");
      if (!option) return false;
      tap(*option);
      wait(1200);
      auto close = bench::findShown(level, "close_btn");
      if (!close) return false;
      tap(*close);
      wait(2100);
    }
    if (shell->state() != durar::QuizA::State::Board) return false;
    wait(1500);
    auto back = bench::findShown(shell->content_mc, "previous_btn");
    if (!back) return false;
    tap(*back);
    wait(900);
    return shell->state() == durar::QuizA::State::Table;
  }

  /// The pictures ever shown that are still alive, in MiB.
  double livePicturesMib() const {
    double bytes = 0;
    for (const auto& [raw, weak] : seen_)
      if (auto picture = weak.lock()) bytes += double(picture->pixelWidth()) * picture->pixelHeight() * 4;
    return bytes / (1 << 20);
  }
  rt::App& app() { return *app_; }

 private:
  durar::ZOVa_SceneMain* findSwitcher() {
    auto found = bench::findShown(app_->stagePtr(), "sceneMain");
    return dynamic_cast<durar::ZOVa_SceneMain*>(found.get());
  }
  static void go(const std::string& key) { bench::GameRun::go(key); }
  void frame() {
    app_->step();
    app_->render();
    notePictures(app_->stagePtr());
  }
  void wait(double ms) { bench::wait(ms, [this] { frame(); }); }
  void tap(const rt::DisplayObject& object) { bench::tap(*app_, object, [this] { frame(); }); }
  void notePictures(const std::shared_ptr<rt::DisplayObject>& node) {
    if (auto* bitmap = dynamic_cast<rt::Bitmap*>(node.get()); bitmap && bitmap->bitmapData())
      seen_.try_emplace(bitmap->bitmapData().get(), bitmap->bitmapData());
    if (auto* container = dynamic_cast<rt::Container*>(node.get()))
      for (const auto& child : container->children()) notePictures(child);
  }

  bench::GameRun run_;
  rt::App* app_;
  std::unordered_map<const rt::BitmapData*, std::weak_ptr<rt::BitmapData>> seen_;
};

void BM_QuizMemory(benchmark::State& state) {
  useWindowDrivers();
  constexpr int LEVELS = 10;
  for (auto _ : state) {
    std::unique_ptr<QuizRun> run;
    try {
      run = std::make_unique<QuizRun>();
    } catch (const std::exception& e) {
      state.SkipWithError(e.what());
      return;
    }
    if (!run->quiz()) {
      state.SkipWithError("the quiz did not open");
      return;
    }
    std::map<std::string, double> at;
    auto measure = [&](const std::string& when) {
      at["rss_" + when + "_mib"] = bench::residentMib();
      malloc_trim(0);
      at["live_" + when + "_mib"] = bench::residentMib();
      at["heap_" + when + "_mib"] = heapMib();
      at["cache_" + when + "_mib"] = double(run->app().service<rt::Library>().pictures().bytes()) / (1 << 20);
      at["textures_" + when + "_mib"] = double(run->app().renderer().textureBytes()) / (1 << 20);
      at["pictures_" + when + "_mib"] = run->livePicturesMib();
    };
    measure("start");
    for (int level = 1; level <= LEVELS; ++level) {
      // Level 1 passed opens level 2; from then on the two take turns: 1 passed, 2 failed, 1 failed, 2
      // passed.
      if (!run->playLevel((level - 1) % 2, level % 4 == 1 || level % 4 == 0)) {
        state.SkipWithError(("level run " + std::to_string(level) + " could not be played").c_str());
        return;
      }
      if (level == 1 || level == 4) measure("level" + std::to_string(level));
    }
    measure("level10");
    for (const auto& [name, value] : at) state.counters[name] = value;
    // At the table, after level 1, after level 4 (by then each level was passed once and failed once, so
    // every picture of the quiz has been shown) and after the tenth.
    for (const char* what : {"rss", "live", "heap", "cache", "textures", "pictures"})
      std::printf("%-9s %7.1f %7.1f %7.1f %7.1f MiB\n", what, at[std::string(what) + "_start_mib"],
                  at[std::string(what) + "_level1_mib"], at[std::string(what) + "_level4_mib"],
                  at[std::string(what) + "_level10_mib"]);
  }
}
BENCHMARK(BM_QuizMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
