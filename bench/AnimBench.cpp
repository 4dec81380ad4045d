#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "runtime/anim/Particles.hpp"
#include "runtime/anim/TweenEngine.hpp"
#include "runtime/app/App.hpp"
#include "runtime/display/Bitmap.hpp"
#include "runtime/display/DisplayObject.hpp"

namespace {

constexpr int kTweens = 10000;
constexpr int kParticles = 2000;

rt::Options headlessOptions() {
  rt::Options o;
  o.headless = true;
  o.dataDir = (std::filesystem::temp_directory_path() / "durar-anim-bench").string();
  return o;
}

/// A soft round sparkle, shared by every particle as one art picture would be.
std::shared_ptr<rt::BitmapData> sparkle() {
  constexpr int side = 16;
  auto pic = std::make_shared<rt::BitmapData>(side, side);
  SDL_Surface* s = pic->surface();
  for (int y = 0; y < side; ++y) {
    auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < side; ++x) {
      double d = std::hypot(x - side / 2.0 + 0.5, y - side / 2.0 + 0.5) / (side / 2.0);
      auto a = static_cast<Uint32>(255 * std::max(0.0, 1 - d));
      row[x] = SDL_MapRGBA(s->format, 255, 238, 136, static_cast<Uint8>(a));
    }
  }
  pic->markChanged();
  return pic;
}

// 10,000 tweens of three properties each, all running, stepped by one frame per iteration.
void BM_TenThousandTweensStep(benchmark::State& state) {
  rt::App app(rt::App::Mode::Headless, headlessOptions());
  auto& engine = app.service<rt::TweenEngine>();
  std::vector<std::shared_ptr<rt::DisplayObject>> objects;
  for (int i = 0; i < kTweens; ++i) {
    objects.push_back(std::make_shared<rt::DisplayObject>());
    engine.add(objects.back(), {{"x", 1000.0 + i}, {"y", 500}, {"alpha", 0}},
               {.duration = 1e6, .ease = i % 2 ? "easeOutBack" : "easeInOutCubic"});
  }
  for (auto _ : state) app.clock().step(rt::Clock::FRAME_MS);
  if (engine.activeCount() != kTweens) state.SkipWithError("tweens ended early");
  state.SetItemsProcessed(state.iterations() * kTweens);
}
BENCHMARK(BM_TenThousandTweensStep)->Unit(benchmark::kMicrosecond);

// Making 10,000 tweens on 1,000 objects: each new tween takes over a property from a running one.
void BM_TenThousandTweensMakeWithTakeover(benchmark::State& state) {
  rt::App app(rt::App::Mode::Headless, headlessOptions());
  auto& engine = app.service<rt::TweenEngine>();
  std::vector<std::shared_ptr<rt::DisplayObject>> objects;
  for (int i = 0; i < kTweens / 10; ++i) objects.push_back(std::make_shared<rt::DisplayObject>());
  for (auto _ : state) {
    for (int i = 0; i < kTweens; ++i) engine.add(objects[i % objects.size()], {{"x", double(i)}}, {.duration = 1});
    app.clock().step(rt::Clock::FRAME_MS);
    state.PauseTiming();
    for (auto& o : objects) engine.killTweensOf(o.get());
    app.clock().step(0);
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kTweens);
}
BENCHMARK(BM_TenThousandTweensMakeWithTakeover)->Unit(benchmark::kMicrosecond);

std::shared_ptr<rt::Emitter> burstEmitter(rt::App& app, const std::shared_ptr<rt::BitmapData>& pic) {
  namespace pt = rt::particles;
  auto e = rt::Emitter::create(app, {.unitsPerSecond = 120, .maxParticles = kParticles});
  e->addInitializer(pt::position(rt::Zone::point(640, 300)))
      .addInitializer(pt::velocity(rt::Zone::disc(0, 0, 9.1, 5.9)))
      .addInitializer(pt::life(1e9, 1e9))
      .addAction(pt::age())
      .addAction(pt::death())
      .addAction(pt::scaleOverLife(1, 0.5))
      .addAction(pt::gravity(0.001))
      .addAction(pt::move())
      .addAction(pt::rotateToDirection(90));
  e->setLook(pt::lookOf([pic] { return std::make_shared<rt::Bitmap>(pic); }));
  app.stage().addChild(e->view());
  return e;
}

// A burst of 2,000 particles made (initialisers, one Bitmap each, added to the view) and then cleared.
void BM_ParticleBurstMake(benchmark::State& state) {
  rt::App app(rt::App::Mode::Headless, headlessOptions());
  auto e = burstEmitter(app, sparkle());
  for (auto _ : state) {
    e->burst(kParticles);
    state.PauseTiming();
    e->clear();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kParticles);
}
BENCHMARK(BM_ParticleBurstMake)->Unit(benchmark::kMicrosecond);

// 2,000 live particles stepped by one frame (actions and mirroring); with Arg 1 also drawn by the headless
// renderer.
void BM_ParticleBurstFrame(benchmark::State& state) {
  rt::App app(rt::App::Mode::Headless, headlessOptions());
  auto e = burstEmitter(app, sparkle());
  e->start();
  e->burst(kParticles);
  const bool draw = state.range(0) != 0;
  for (auto _ : state) {
    // Keep the cloud on the stage: an iteration count past a few seconds would carry it off screen.
    if (app.clock().frame() % 120 == 0) {
      state.PauseTiming();
      e->clear();
      e->burst(kParticles);
      state.ResumeTiming();
    }
    app.step();
    if (draw) app.render();
  }
  if (e->count() != kParticles) state.SkipWithError("particles died early");
  state.SetItemsProcessed(state.iterations() * kParticles);
}
BENCHMARK(BM_ParticleBurstFrame)->ArgName("draw")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// A whole star-style burst: 2,000 particles born at once with lives of 30 to 70 units at 2 units a frame, stepped
// frame by frame until the last has died and the emitter has taken itself off the stage.
void BM_ParticleBurstLifetime(benchmark::State& state) {
  namespace pt = rt::particles;
  rt::App app(rt::App::Mode::Headless, headlessOptions());
  auto pic = sparkle();
  std::int64_t frames = 0;
  for (auto _ : state) {
    auto e = rt::Emitter::create(app, {.unitsPerSecond = 120, .removeWhenEmpty = true, .maxParticles = kParticles});
    e->addInitializer(pt::velocity(rt::Zone::disc(0, 0, 9.1, 5.9)))
        .addInitializer(pt::life(30, 70))
        .addAction(pt::age())
        .addAction(pt::death())
        .addAction([](rt::Emitter&, rt::Particle& p, double) { p.scale = std::min(1.0, p.life / 45); })
        .addAction(pt::gravity(0.15))
        .addAction(pt::move())
        .addAction(pt::rotateToDirection(90));
    e->setLook(pt::lookOf([pic] { return std::make_shared<rt::Bitmap>(pic); }));
    e->view()->x = 640;
    e->view()->y = 200;
    app.stage().addChild(e->view());
    e->start();
    e->burst(kParticles);
    while (e->view()->parent()) {
      app.step();
      ++frames;
    }
  }
  state.counters["frames"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ParticleBurstLifetime)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
