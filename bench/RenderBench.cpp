#include <SDL.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/BenchRenderers.hpp"
#include "bench/SpriteScene.hpp"
#include "runtime/anim/Clock.hpp"
#include "runtime/display/Bitmap.hpp"
#include "runtime/display/Shape.hpp"
#include "runtime/display/Stage.hpp"
#include "runtime/render/Renderer.hpp"

namespace {

using rt::Bitmap;
using rt::BitmapData;
using rt::Container;
using rt::Stage;

using bench::kPictures;
using bench::kPictureSide;
using bench::makeSprites;
using bench::Sprite;

std::vector<std::shared_ptr<BitmapData>> makePictures() {
  std::vector<std::shared_ptr<BitmapData>> out;
  for (int p = 0; p < kPictures; ++p) {
    auto pic = std::make_shared<BitmapData>(kPictureSide, kPictureSide);
    SDL_Surface* s = pic->surface();
    for (int y = 0; y < s->h; ++y) {
      auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
      for (int x = 0; x < s->w; ++x) row[x] = bench::picturePixel(p, x, y);
    }
    pic->markChanged();
    out.push_back(std::move(pic));
  }
  return out;
}

/// The same quads as the display tree draws, straight through SDL: what a hand-written loop would do.
class RawSprites {
 public:
  RawSprites(SDL_Renderer* renderer, const std::vector<std::shared_ptr<BitmapData>>& pictures) : renderer_(renderer) {
    for (const auto& pic : pictures) {
      SDL_Texture* t = SDL_CreateTextureFromSurface(renderer, pic->surface());
      SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
      SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);  // as a Bitmap draws by default
      textures_.push_back(t);
    }
  }
  ~RawSprites() {
    for (SDL_Texture* t : textures_) SDL_DestroyTexture(t);
  }
  void frame(const std::vector<Sprite>& sprites) {
    SDL_SetRenderDrawColor(renderer_, bench::kBackground[0], bench::kBackground[1], bench::kBackground[2], 255);
    SDL_RenderClear(renderer_);
    static constexpr int kIndices[6] = {0, 1, 2, 0, 2, 3};
    const float side = kPictureSide;
    for (const Sprite& s : sprites) {
      double r = s.rotation * std::numbers::pi / 180;
      float cs = float(std::cos(r) * s.scale), sn = float(std::sin(r) * s.scale);
      float x = float(s.x), y = float(s.y);
      SDL_Color c{255, 255, 255, Uint8(std::lround(s.alpha * 255))};
      SDL_Vertex v[4] = {{{x, y}, c, {0, 0}},
                         {{x + cs * side, y + sn * side}, c, {1, 0}},
                         {{x + (cs - sn) * side, y + (sn + cs) * side}, c, {1, 1}},
                         {{x - sn * side, y + cs * side}, c, {0, 1}}};
      SDL_RenderGeometry(renderer_, textures_[s.picture], v, 4, kIndices, 6);
    }
  }

 private:
  SDL_Renderer* renderer_;
  std::vector<SDL_Texture*> textures_;
};

using bench::finish;
using bench::openRenderer;

/// 2000 rotated, scaled, translucent pictures: through the display tree, and through raw SDL calls on the same
/// renderer, frame after frame in turns. "ratio" is tree time over raw time.
void BM_Sprites(benchmark::State& state, bool gl) {
  std::string why;
  auto renderer = openRenderer(gl, why);
  if (!renderer) {
    state.SkipWithError(("no OpenGL renderer through the offscreen driver: " + why).c_str());
    return;
  }
  auto pictures = makePictures();
  auto sprites = makeSprites();
  auto stage = std::make_shared<Stage>();
  stage->background = {0x204060, 1};
  for (const Sprite& s : sprites) {
    auto b = std::make_shared<Bitmap>(pictures[s.picture]);
    b->x = s.x, b->y = s.y, b->scaleX = b->scaleY = s.scale, b->rotation = s.rotation, b->alpha = s.alpha;
    stage->addChild(b);
  }
  RawSprites raw(renderer->sdlRenderer(), pictures);
  SDL_Renderer* sdl = renderer->sdlRenderer();
  // Warm up: textures uploaded, caches filled.
  renderer->renderStage(*stage);
  raw.frame(sprites);
  finish(sdl);

  // Whole frames (until the pixels are there), and the part spent handing the draws to SDL.
  double treeMs = 0, rawMs = 0, treeSubmitMs = 0, rawSubmitMs = 0;
  bool treeFirst = true;
  for (auto _ : state) {
    for (int pass = 0; pass < 2; ++pass) {
      bool tree = (pass == 0) == treeFirst;
      double start = rt::Clock::wallMs();
      if (tree)
        renderer->renderStage(*stage);
      else
        raw.frame(sprites);
      double submitted = rt::Clock::wallMs();
      finish(sdl);
      (tree ? treeMs : rawMs) += rt::Clock::wallMs() - start;
      (tree ? treeSubmitMs : rawSubmitMs) += submitted - start;
    }
    treeFirst = !treeFirst;
  }
  double n = double(state.iterations());
  double ratio = rawMs > 0 ? treeMs / rawMs : 0, submitRatio = rawSubmitMs > 0 ? treeSubmitMs / rawSubmitMs : 0;
  state.counters["tree_ms"] = treeMs / n;
  state.counters["raw_ms"] = rawMs / n;
  state.counters["ratio"] = ratio;
  state.counters["submit_ratio"] = submitRatio;
  state.SetLabel(renderer->backendName());
  std::printf("sprites on %s: display tree %.3f ms, raw SDL %.3f ms a frame, ratio %.3f "
              "(handing over the draws: %.3f ms vs %.3f ms, ratio %.3f)\n",
              renderer->backendName().c_str(), treeMs / n, rawMs / n, ratio, treeSubmitMs / n, rawSubmitMs / n,
              submitRatio);
}
BENCHMARK_CAPTURE(BM_Sprites, software, false)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK_CAPTURE(BM_Sprites, opengl, true)->Unit(benchmark::kMillisecond)->MinTime(2);

/// A tree of 1000 nodes: 10 panels of 10 groups of 9 shapes (10 + 100 + 900 nodes, less the 10 missing).
struct Tree {
  std::shared_ptr<Stage> stage = std::make_shared<Stage>();
  std::vector<std::shared_ptr<rt::DisplayObject>> leaves;
  int nodes = 0;
  Tree() {
    for (int p = 0; p < 10; ++p) {
      auto panel = std::make_shared<Container>();
      panel->x = (p % 5) * 256, panel->y = (p / 5) * 384;
      stage->addChild(panel);
      ++nodes;
      for (int g = 0; g < 10; ++g) {
        auto group = std::make_shared<Container>();
        group->x = (g % 5) * 50, group->y = (g / 5) * 190;
        group->rotation = g * 3;
        panel->addChild(group);
        ++nodes;
        for (int s = 0; s < 9 && nodes < 1000; ++s) {
          auto shape = std::make_shared<rt::Shape>();
          shape->graphics().beginFill(0xFF0000);
          shape->graphics().drawCircle(20, 20 + s * 20, 12);
          group->addChild(shape);
          leaves.push_back(shape);
          ++nodes;
        }
      }
    }
  }
};

/// Finding the object under the pointer at points spread over the stage (many miss everything).
void BM_FindTarget(benchmark::State& state) {
  Tree tree;
  std::mt19937 rng(3);
  std::uniform_real_distribution<double> ux(0, Stage::DEFAULT_WIDTH), uy(0, Stage::DEFAULT_HEIGHT);
  std::vector<rt::Point> points(256);
  for (auto& p : points) p = {ux(rng), uy(rng)};
  std::size_t i = 0, hits = 0;
  for (auto _ : state) {
    auto target = tree.stage->findTarget(points[i++ % points.size()]);
    hits += target.get() != tree.stage.get();
    benchmark::DoNotOptimize(target);
  }
  state.counters["nodes"] = tree.nodes;
  state.counters["hit_share"] = double(hits) / double(state.iterations());
}
BENCHMARK(BM_FindTarget);

/// A bubbling click from a leaf up to the stage, with a listener on every node of the 1000.
void BM_BubblingDispatch(benchmark::State& state) {
  Tree tree;
  rt::Connections connections;
  long calls = 0;
  rt::forEachInTree(tree.stage, [&](const std::shared_ptr<rt::DisplayObject>& node) {
    connections += node->addEventListener(rt::EventType::CLICK, [&calls](rt::Event&) { ++calls; });
  });
  std::size_t i = 0;
  for (auto _ : state) {
    rt::MouseEvent click(rt::EventType::CLICK, 10, 10);
    tree.leaves[i++ % tree.leaves.size()]->dispatchEvent(click);
  }
  benchmark::DoNotOptimize(calls);
  state.counters["listeners_per_dispatch"] = double(calls) / double(state.iterations());
}
BENCHMARK(BM_BubblingDispatch);

}  // namespace

BENCHMARK_MAIN();
