// A hidden-object level as the player sees it at its busiest: the picture zoomed to the maximum and dragged
// every frame, with a sparkle burst over it, on the software and the OpenGL renderer, against the same frame
// drawn with raw SDL calls; and the memory left after visiting every level against after the first.
#include <SDL.h>

#include <malloc.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "BenchGame.hpp"
#include "game/find/Find.hpp"
#include "game/find/Find_Content.hpp"
#include "game/lib/display/MibParticle.hpp"
#include "game/lib/media/SoundControl.hpp"
#include "game/lib/utils/TaloTimer.hpp"
#include "game/shell/AppData.hpp"
#include "game/shell/FindLevelTable.hpp"
#include "game/shell/ZOVa_SceneMain.hpp"
#include "bench/BenchRenderers.hpp"
#include "runtime/anim/Clock.hpp"
#include "runtime/app/App.hpp"
#include "runtime/display/BitmapData.hpp"
#include "runtime/display/Stage.hpp"
#include "runtime/library/Library.hpp"
#include "runtime/render/Canvas.hpp"
#include "runtime/render/Renderer.hpp"

namespace {

using rt::Stage;

constexpr double kSceneX = 256;  // where the switcher puts scene x 0 on an Android stage

/// What one frame of the display tree asks of its canvas, kept so that raw SDL can draw the same again.
class RecordingCanvas : public rt::Canvas {
 public:
  struct Draw {
    enum class Kind { Triangles, Bitmap, PushClip, PopClip } kind = Kind::Triangles;
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    const rt::BitmapData* picture = nullptr;
    bool smoothing = true;
    rt::Rect clip;
  };
  std::vector<Draw> draws;

  void fillTriangles(std::span<const rt::Point> vertices, std::span<const int> indices, rt::Color color,
                     std::span<const float> coverage) override {
    Draw d;
    d.indices.assign(indices.begin(), indices.end());
    for (std::size_t i = 0; i < vertices.size(); ++i) {
      double a = color.alpha * (coverage.empty() ? 1.0 : coverage[i]);
      d.vertices.push_back({{float(vertices[i].x), float(vertices[i].y)},
                            {color.r(), color.g(), color.b(), Uint8(std::lround(std::clamp(a, 0.0, 1.0) * 255))},
                            {0, 0}});
    }
    draws.push_back(std::move(d));
  }
  void drawBitmap(const rt::BitmapData& picture, const rt::Matrix& toDevice, double alpha, bool smoothing) override {
    if (std::lround(std::clamp(alpha, 0.0, 1.0) * 255) == 0) return;  // the canvas skips these too
    Draw d;
    d.kind = Draw::Kind::Bitmap;
    d.indices = {0, 1, 2, 0, 2, 3};
    d.picture = &picture;
    d.smoothing = smoothing;
    const double w = picture.width(), h = picture.height();
    SDL_Color c{255, 255, 255, Uint8(std::lround(std::clamp(alpha, 0.0, 1.0) * 255))};
    const rt::Point corners[4] = {{0, 0}, {w, 0}, {w, h}, {0, h}};
    const SDL_FPoint uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int i = 0; i < 4; ++i) {
      rt::Point p = toDevice.apply(corners[i]);
      d.vertices.push_back({{float(p.x), float(p.y)}, c, uv[i]});
    }
    draws.push_back(std::move(d));
  }
  void pushClip(const rt::Rect& deviceRect) override {
    Draw d;
    d.kind = Draw::Kind::PushClip;
    d.clip = deviceRect;
    draws.push_back(std::move(d));
  }
  void popClip() override {
    Draw d;
    d.kind = Draw::Kind::PopClip;
    draws.push_back(std::move(d));
  }
  rt::Matrix stageToDevice() const override { return {}; }
};

/// The recorded frame through SDL directly: one texture a picture, made once, and the same geometry calls.
class RawFrame {
 public:
  /// `copies`: upright pictures by SDL_RenderCopyF, the rest by SDL_RenderGeometry; else all by geometry.
  RawFrame(SDL_Renderer* renderer, bool copies) : renderer_(renderer), copies_(copies) {}
  ~RawFrame() {
    for (auto& [picture, texture] : textures_) SDL_DestroyTexture(texture);
  }
  void draw(const RecordingCanvas& frame, rt::Color background) {
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, background.r(), background.g(), background.b(), 255);
    SDL_RenderClear(renderer_);
    std::vector<SDL_Rect> clips;
    for (const auto& d : frame.draws) {
      switch (d.kind) {
        case RecordingCanvas::Draw::Kind::Triangles:
          SDL_RenderGeometry(renderer_, nullptr, d.vertices.data(), int(d.vertices.size()), d.indices.data(),
                             int(d.indices.size()));
          break;
        case RecordingCanvas::Draw::Kind::Bitmap: {
          SDL_Texture* t = texture(*d.picture, d.smoothing);
          const SDL_Vertex* v = d.vertices.data();
          // Upright and unflipped: a plain scaled copy, as hand-written code would draw it.
          if (copies_ && v[0].position.y == v[1].position.y && v[0].position.x == v[3].position.x &&
              v[1].position.x > v[0].position.x && v[3].position.y > v[0].position.y) {
            SDL_FRect dst{v[0].position.x, v[0].position.y, v[1].position.x - v[0].position.x,
                          v[3].position.y - v[0].position.y};
            SDL_SetTextureAlphaMod(t, v[0].color.a);
            SDL_RenderCopyF(renderer_, t, nullptr, &dst);
          } else {
            SDL_SetTextureAlphaMod(t, 255);
            SDL_RenderGeometry(renderer_, t, v, 4, d.indices.data(), 6);
          }
          break;
        }
        case RecordingCanvas::Draw::Kind::PushClip: {
          SDL_Rect r{int(std::floor(d.clip.x)), int(std::floor(d.clip.y)), int(std::ceil(d.clip.width)),
                     int(std::ceil(d.clip.height))};
          if (!clips.empty()) SDL_IntersectRect(&r, &clips.back(), &r);
          clips.push_back(r);
          SDL_RenderSetClipRect(renderer_, &clips.back());
          break;
        }
        case RecordingCanvas::Draw::Kind::PopClip:
          if (!clips.empty()) clips.pop_back();
          SDL_RenderSetClipRect(renderer_, clips.empty() ? nullptr : &clips.back());
          break;
      }
    }
  }

 private:
  SDL_Texture* texture(const rt::BitmapData& picture, bool smoothing) {
    auto& t = textures_[&picture];
    if (!t) {
      t = SDL_CreateTextureFromSurface(renderer_, picture.surface());
      SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
      SDL_SetTextureScaleMode(t, smoothing ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    }
    return t;
  }
  SDL_Renderer* renderer_;
  bool copies_;
  std::map<const rt::BitmapData*, SDL_Texture*> textures_;
};

using bench::finish;
using bench::openRenderer;

/// One level opened as the switcher opens it, in a layer at the scene's place.
struct Visit {
  std::shared_ptr<rt::Container> layer = std::make_shared<rt::Container>();
  std::shared_ptr<durar::Find> screen;
  Visit(rt::App& app, const std::string& key) {
    layer->x = kSceneX;
    app.stage().addChild(layer);
    screen = std::make_shared<durar::Find>(std::make_shared<durar::Find_Inf_AF>(key));
    layer->addChild(screen);
  }
};

/// Resident memory of the process in bytes.
double residentBytes() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return double(resident) * double(sysconf(_SC_PAGESIZE));
}

double heapBytes() { return double(mallinfo2().uordblks); }

/// The level zoomed to the maximum, dragged back and forth a little every frame, a sparkle burst going on
/// over it; "ratio" is the display tree's frame over the same frame through raw SDL geometry, "copies_ratio"
/// over raw SDL drawing its upright pictures by SDL_RenderCopyF.
void BM_ZoomedDrag(benchmark::State& state, bool gl, const char* key) {
  std::string why;
  auto renderer = openRenderer(gl, why);
  if (!renderer) {
    state.SkipWithError(("no OpenGL renderer through the offscreen driver: " + why).c_str());
    return;
  }
  auto app = bench::openGameApp("durar-find-bench");
  Visit visit(*app, key);
  for (int i = 0; i < 90; ++i) app->step();
  auto& content = *visit.screen->content;
  auto view = content.imageContainer;
  if (!view) {
    state.SkipWithError("the level built no picture view: build the assets first");
    return;
  }
  view->scaleX = view->scaleY = durar::Find_Content::MAX_SCALE;
  const rt::Rect bounds = content.dragBounds();
  // Runs for the whole measurement: one sparkle a frame, each living 30 to 70 frames.
  durar::MibParticle::create(content, "Sprinkle", 384, 300, 1e9);
  for (int i = 0; i < 90; ++i) app->step();

  SDL_Renderer* sdl = renderer->sdlRenderer();
  RawFrame raw(sdl, false), rawCopies(sdl, true);
  RecordingCanvas frame;
  double treeMs = 0, rawMs = 0, copiesMs = 0, stepMs = 0;
  long frames = 0;
  std::size_t draws = 0;
  for (auto _ : state) {
    // The drag: a slow sweep across the reachable area.
    double t = 0.5 + 0.5 * std::sin(double(frames) * 0.05);
    view->x = bounds.x + t * bounds.width;
    view->y = bounds.y + (1 - t) * bounds.height;
    double start = rt::Clock::wallMs();
    app->step();
    stepMs += rt::Clock::wallMs() - start;
    frame.draws.clear();
    app->stage().render(frame, {}, 1);
    draws = frame.draws.size();
    // The three ways in turns, starting with a different one each frame.
    for (int pass = 0; pass < 3; ++pass) {
      int way = (pass + int(frames)) % 3;
      start = rt::Clock::wallMs();
      if (way == 0)
        renderer->renderStage(app->stage());
      else
        (way == 1 ? raw : rawCopies).draw(frame, app->stage().background);
      finish(sdl);
      (way == 0 ? treeMs : way == 1 ? rawMs : copiesMs) += rt::Clock::wallMs() - start;
    }
    ++frames;
  }
  double n = double(frames);
  state.counters["tree_ms"] = treeMs / n;
  state.counters["raw_ms"] = rawMs / n;
  state.counters["ratio"] = rawMs > 0 ? treeMs / rawMs : 0;
  state.counters["copies_ms"] = copiesMs / n;
  state.counters["copies_ratio"] = copiesMs > 0 ? treeMs / copiesMs : 0;
  state.counters["step_ms"] = stepMs / n;
  state.counters["draws"] = double(draws);
  state.SetLabel(renderer->backendName() + " " + key);
  visit.layer->removeChildren();
  durar::TaloTimer::removeAll();
}
BENCHMARK_CAPTURE(BM_ZoomedDrag, software_A1, false, "A1")->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK_CAPTURE(BM_ZoomedDrag, opengl_A1, true, "A1")->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK_CAPTURE(BM_ZoomedDrag, software_J1, false, "J1")->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK_CAPTURE(BM_ZoomedDrag, opengl_J1, true, "J1")->Unit(benchmark::kMillisecond)->MinTime(2);

/// Building a level's record from cold (no picture of it in memory): its photograph and its pieces.
void BM_LevelRecord(benchmark::State& state, const char* key) {
  auto app = bench::openGameApp("durar-find-bench-record");
  auto& pictures = app->service<rt::Library>().pictures();
  const std::size_t bound = pictures.budget();
  std::uint64_t decoded = 0;
  for (auto _ : state) {
    const std::uint64_t before = pictures.decodes();
    auto record = std::make_unique<durar::Find_Inf_AF>(key);
    decoded = pictures.decodes() - before;
    benchmark::DoNotOptimize(record);
    state.PauseTiming();
    record.reset();
    pictures.setBudget(0);
    pictures.setBudget(bound);
    state.ResumeTiming();
  }
  state.counters["decoded"] = double(decoded);
  state.SetLabel(key);
}
BENCHMARK_CAPTURE(BM_LevelRecord, A1, "A1")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LevelRecord, J1, "J1")->Unit(benchmark::kMillisecond);

/// Every level visited in page order, each drawn for a second and left, as the map and the page arrows lead.
/// Memory after the first visit against after all fifteen: what a left level keeps must stay within the
/// picture cache's bound.
void BM_VisitEveryLevel(benchmark::State& state) {
  auto renderer = rt::Renderer::createHeadless(Stage::DEFAULT_WIDTH, Stage::DEFAULT_HEIGHT);
  auto app = bench::openGameApp("durar-find-bench-visits");
  double firstRss = 0, firstHeap = 0, lastRss = 0, lastHeap = 0, buildMs = 0;
  double startRss = residentBytes(), startHeap = heapBytes();
  for (auto _ : state) {
    int visited = 0;
    for (const auto& level : durar::FindLevelTable::LEVELS) {
      {
        double start = rt::Clock::wallMs();
        Visit visit(*app, std::string(level.key));
        buildMs += rt::Clock::wallMs() - start;
        for (int i = 0; i < 60; ++i) {
          app->step();
          if (i % 10 == 0) renderer->renderStage(app->stage());
        }
        app->stage().removeChild(*visit.layer);
      }
      durar::TaloTimer::removeAll();
      app->step();
      renderer->renderStage(app->stage());
      malloc_trim(0);
      if (++visited == 1) firstRss = residentBytes(), firstHeap = heapBytes();
    }
    lastRss = residentBytes(), lastHeap = heapBytes();
  }
  constexpr double MiB = 1024.0 * 1024.0;
  state.counters["start_rss_MiB"] = startRss / MiB;
  state.counters["first_rss_MiB"] = firstRss / MiB;
  state.counters["all_rss_MiB"] = lastRss / MiB;
  state.counters["start_heap_MiB"] = startHeap / MiB;
  state.counters["first_heap_MiB"] = firstHeap / MiB;
  state.counters["all_heap_MiB"] = lastHeap / MiB;
  state.counters["growth_MiB"] = (lastHeap - firstHeap) / MiB;
  state.counters["build_ms"] = buildMs / double(durar::FindLevelTable::LEVELS.size());
  auto& pictures = app->service<rt::Library>().pictures();
  state.counters["bound_MiB"] = double(pictures.budget()) / MiB;
  state.counters["cache_MiB"] = double(pictures.bytes()) / MiB;
  state.counters["decoded"] = double(pictures.decodes());
  // What stays once the cache lets go of everything nothing else holds: what the left levels still keep.
  pictures.setBudget(0);
  app->step();
  renderer->renderStage(app->stage());
  malloc_trim(0);
  state.counters["emptied_heap_MiB"] = heapBytes() / MiB;
  state.counters["emptied_cache_MiB"] = double(pictures.bytes()) / MiB;
}
BENCHMARK(BM_VisitEveryLevel)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
