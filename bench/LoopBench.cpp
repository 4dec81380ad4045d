#include <sys/resource.h>

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "runtime/app/App.hpp"
#include "runtime/display/Bitmap.hpp"
#include "runtime/display/DrawingRecord.hpp"
#include "runtime/display/Shape.hpp"
#include "runtime/display/TextField.hpp"
#include "runtime/render/Renderer.hpp"

namespace {

using rt::Stage;

double cpuSeconds() {
  rusage use{};
  getrusage(RUSAGE_SELF, &use);
  auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
  return seconds(use.ru_utime) + seconds(use.ru_stime);
}

std::shared_ptr<rt::BitmapData> noise(int w, int h, unsigned seed) {
  auto pic = std::make_shared<rt::BitmapData>(w, h);
  SDL_Surface* s = pic->surface();
  std::mt19937 rng(seed);
  for (int y = 0; y < s->h; ++y) {
    auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < s->w; ++x) row[x] = 0xFF000000u | (rng() & 0xFFFFFF);
  }
  pic->markChanged();
  return pic;
}

/// A menu-like screen: a full-stage picture, a few dozen pictures and figures, a few texts.
std::shared_ptr<rt::Shape> buildScreen(Stage& stage) {
  stage.addChild(std::make_shared<rt::Bitmap>(noise(Stage::DEFAULT_WIDTH, Stage::DEFAULT_HEIGHT, 1)));
  auto sprite = noise(96, 96, 2);
  for (int i = 0; i < 30; ++i) {
    auto b = std::make_shared<rt::Bitmap>(sprite);
    b->x = 40 * i;
    b->y = 100 + 15 * (i % 7);
    b->rotation = 7 * i;
    stage.addChild(b);
  }
  for (int i = 0; i < 3; ++i) {
    auto label = std::make_shared<rt::TextField>("Garden creatures " + std::to_string(i));
    label->x = 400;
    label->y = 200 + 150 * i;
    stage.addChild(label);
  }
  auto mover = std::make_shared<rt::Shape>();
  mover->graphics().beginFill(0xFFCC00);
  mover->graphics().drawRoundRect(0, 0, 300, 90, 30);
  mover->y = 600;
  stage.addChild(mover);
  return mover;
}

/// The real window loop (App::run) in SDL's offscreen window for two seconds of wall time, on a screen that
/// is still or that moves one figure every frame. Counters: "cores" is CPU seconds per wall second, "fps"
/// frames stepped per second, "drawn" frames drawn and shown per second.
void BM_WindowLoop(benchmark::State& state, bool moving, bool software) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  std::filesystem::path data = std::filesystem::temp_directory_path() / "durar-loop-bench";
  rt::Options options;
  options.dataDir = data.string();
  options.renderer = software ? "software" : "auto";
  std::unique_ptr<rt::App> app;
  try {
    app = std::make_unique<rt::App>(rt::App::Mode::Window, options);
  } catch (const rt::WindowError& e) {
    state.SkipWithError(e.what());
    return;
  }
  auto mover = buildScreen(app->stage());
  constexpr double kWallMs = 2000;
  double cores = 0, fps = 0, drawn = 0;
  for (auto _ : state) {
    std::uint64_t frames = 0, drawnBefore = app->presentedFrames();
    double start = rt::Clock::wallMs(), cpuStart = cpuSeconds();
    auto hook = app->onFrame([&] {
      ++frames;
      if (moving) mover->x = double(frames % 900);
      if (rt::Clock::wallMs() - start >= kWallMs) app->exit(0);
    });
    app->run();
    double wall = (rt::Clock::wallMs() - start) / 1000;
    cores = (cpuSeconds() - cpuStart) / wall;
    fps = double(frames) / wall;
    drawn = double(app->presentedFrames() - drawnBefore) / wall;
    state.SetIterationTime(wall);
  }
  state.counters["cores"] = cores;
  state.counters["fps"] = fps;
  state.counters["drawn"] = drawn;
  state.SetLabel(app->renderer().backendName());
  app.reset();
  std::filesystem::remove_all(data);
}

BENCHMARK_CAPTURE(BM_WindowLoop, still_software, false, true)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_WindowLoop, moving_software, true, true)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_WindowLoop, still_auto, false, false)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

/// What deciding costs on a large tree (2000 pictures, as a zoomed hidden-object scene might hold): recording
/// the tree for the comparison against drawing it in software.
void BM_DecideOrDraw(benchmark::State& state, bool draw) {
  auto stage = std::make_shared<Stage>();
  auto sprite = noise(48, 48, 3);
  std::mt19937 rng(7);
  std::uniform_real_distribution<double> ux(0, Stage::DEFAULT_WIDTH), uy(0, Stage::DEFAULT_HEIGHT), ur(0, 360);
  for (int i = 0; i < 2000; ++i) {
    auto b = std::make_shared<rt::Bitmap>(sprite);
    b->x = ux(rng);
    b->y = uy(rng);
    b->rotation = ur(rng);
    stage->addChild(b);
  }
  auto renderer = rt::Renderer::createHeadless(Stage::DEFAULT_WIDTH, Stage::DEFAULT_HEIGHT);
  rt::DrawingRecord last, next;
  stage->recordDrawing(last, 1);
  for (auto _ : state) {
    if (draw) {
      renderer->renderStage(*stage);
    } else {
      next.clear();
      stage->recordDrawing(next, 1);
      benchmark::DoNotOptimize(next == last);
    }
  }
  state.counters["words"] = double(last.size());
}

BENCHMARK_CAPTURE(BM_DecideOrDraw, record_and_compare, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_DecideOrDraw, draw_software, true)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
