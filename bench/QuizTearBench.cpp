// A quiz question torn off: the frame in which the sheet's 1024x600 picture is drawn from the level, and the
// frames of its fall (the picture drawn turned over the next question), against a plain frame of the same
// screen, on the software and the OpenGL renderer. Each frame is a step of the game and a whole stage drawn.
//
// Release build, the game's art, 15-core machine shared with other builds (load average 7 to 11; the OpenGL
// renderer is SDL's offscreen driver over EGL), --benchmark_repetitions=5, medians:
//                 plain frame   tear frame        falling frame
//   software        4.72 ms      9.47 ms (2.0x)   19.94 ms (4.2x)
//   opengl          7.48 ms     17.2 ms (2.3x)     9.24 ms (1.2x)
// The sheet's picture is drawn in software on every renderer (drawToBitmap). In software the falling frames
// run past a frame's 16.7 ms: the turned sheet (its picture in tiles, over PaperBg's own paper picture) is
// filled triangle by triangle over the next question.
#include <SDL.h>

#include <filesystem>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "BenchGame.hpp"
#include "bench/BenchRenderers.hpp"
#include "game/lib/media/SoundControl.hpp"
#include "game/lib/utils/TaloTimer.hpp"
#include "game/quiz/AbstractQuizA_LV.hpp"
#include "game/quiz/QuizLevels.hpp"
#include "game/shell/AppData.hpp"
#include "runtime/anim/Clock.hpp"
#include "runtime/app/App.hpp"
#include "runtime/app/InputRouter.hpp"
#include "runtime/library/Library.hpp"
#include "runtime/render/Renderer.hpp"

namespace {

constexpr double kSceneX = 256;  // where the switcher puts scene x 0 on an Android stage

/// The quiz screen during a level: the shell's art behind (its table slid away), the level over it, played
/// question by question.
class QuizScreen {
 public:
  QuizScreen(rt::App& app, rt::Renderer& renderer) : app_(app), renderer_(renderer) {
    layer_->x = kSceneX;
    app_.stage().addChild(layer_);
    auto shell = app_.service<rt::Library>().createClip("QuizA");
    if (auto table = shell->getChildByName("table_mc")) table->x = -1280;
    layer_->addChild(shell);
    newLevel();
  }
  ~QuizScreen() {
    app_.stage().removeChild(*layer_);
    durar::TaloTimer::removeAll();
  }

  /// One frame: a step of the game and the stage drawn, in ms.
  double frame() {
    const double start = rt::Clock::wallMs();
    app_.step();
    renderer_.renderStage(app_.stage());
    bench::finish(renderer_.sdlRenderer());
    return rt::Clock::wallMs() - start;
  }
  void steps(int n) {
    for (int i = 0; i < n; ++i) app_.step();
  }

  /// Answers the question and closes its card, stopping one frame before the card is gone; false when the
  /// art gives no card to close.
  bool answerAndClose() {
    // The last question hands the sheet to a shell; these frames keep to the four before it.
    if (level_->questionCount >= 4) newLevel();
    tap(*level_->optionBtnVec[level_->answerAry[level_->currentFrame() - 1] - 1]);
    steps(70);
    auto close = level_->endTxt ? level_->endTxt->getChildByName("close_btn") : nullptr;
    if (!close) return false;
    tap(*close);
    steps(29);
    return level_->endTxt != nullptr;
  }
  durar::AbstractQuizA_LV& level() { return *level_; }

 private:
  void newLevel() {
    if (level_) layer_->removeChild(*level_);
    level_ = durar::makeQuizLevel("aFree", "1");
    layer_->addChild(level_);
    steps(2);
  }
  void tap(const rt::DisplayObject& object) {
    const rt::Rect box = object.getBounds(nullptr);
    const rt::Point at{box.x + box.width / 2, box.y + box.height / 2};
    app_.input().press(at);
    app_.input().release(at);
  }
  rt::App& app_;
  rt::Renderer& renderer_;
  std::shared_ptr<rt::Container> layer_ = std::make_shared<rt::Container>();
  std::shared_ptr<durar::AbstractQuizA_LV> level_;
};

/// A frame of the question being asked, nothing moving.
void BM_PlainFrame(benchmark::State& state, bool gl) {
  std::string why;
  auto renderer = bench::openRenderer(gl, why);
  if (!renderer) return state.SkipWithError(("no OpenGL renderer through the offscreen driver: " + why).c_str());
  auto app = bench::openGameApp("durar-quiz-tear-bench");
  QuizScreen screen(*app, *renderer);
  for (auto _ : state) state.SetIterationTime(screen.frame() / 1000);
  state.SetLabel(renderer->backendName());
}

/// The frame in which the card's closing ends and the sheet's picture is drawn from the level; the frames of
/// the fall that follows are counted as "fall_ms", one a frame.
void BM_TearFrame(benchmark::State& state, bool gl) {
  std::string why;
  auto renderer = bench::openRenderer(gl, why);
  if (!renderer) return state.SkipWithError(("no OpenGL renderer through the offscreen driver: " + why).c_str());
  auto app = bench::openGameApp("durar-quiz-tear-bench");
  QuizScreen screen(*app, *renderer);
  double fallMs = 0;
  long fallFrames = 0;
  for (auto _ : state) {
    if (!screen.answerAndClose()) return state.SkipWithError("the level's card has no close button to tap");
    double ms = screen.frame();
    while (!screen.level().paper) ms = screen.frame();
    state.SetIterationTime(ms / 1000);
    // The sheet waits 0.4 s, then falls for 1 s.
    screen.steps(24);
    while (screen.level().paper) {
      fallMs += screen.frame();
      ++fallFrames;
    }
  }
  state.counters["fall_ms"] = fallFrames ? fallMs / double(fallFrames) : 0;
  state.SetLabel(renderer->backendName());
}

}  // namespace

BENCHMARK_CAPTURE(BM_PlainFrame, software, false)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1);
BENCHMARK_CAPTURE(BM_TearFrame, software, false)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(40);
BENCHMARK_CAPTURE(BM_PlainFrame, opengl, true)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1);
BENCHMARK_CAPTURE(BM_TearFrame, opengl, true)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(40);

BENCHMARK_MAIN();
