// Flicking the tallest browsing pages through the real scroller in the real game: the lessons (the tallest)
// and the tallest category gallery. A frame is the loop's step (input, the scroller's per-tick steps, tweens)
// and the drawing of the whole view, finished. Set against the same view drawn with raw SDL: the view without
// the strip as one picture and the strip as one picture of its size (both drawn once beforehand), copied
// with a clip rectangle at the same offsets, frame by frame, on the same renderer.
//
// Release, SDL's software renderer, 1280x768, 322 frames a run (a machine shared with other builds: runs
// under load came out up to twice as slow). When the canvas still sent every triangle whole to SDL, medians
// of 5 runs:
//   lessons, 2740 px: game frame 2.32 ms (at rest 2.13; without the texts 1.95, without the strip 1.54),
//                     raw SDL frame 1.06 ms; ratio 2.19
//   gallery A, 2030 px: game frame 8.35 ms (at rest 8.31; without the texts 7.90, without the strip 0.91),
//                     raw SDL frame 1.21 ms; ratio 6.92
// The gallery's frame was mostly its panel, a filled shape the strip's height under the window's clip: SDL's
// software renderer walks each triangle's whole box within the clip, and the fan of a tall rounded panel is
// slivers whose boxes span the window. Since the canvas leaves out triangles the clip hides and draws one
// crossing it under a clip narrowed to its visible part (in bands when thin and slanting), medians of 3 runs
// of each build side by side:
//   gallery A: before game frame 8.41 ms (at rest 8.33; without the texts 8.17, without the strip 0.89),
//                     raw SDL frame 1.22 ms; ratio 6.89
//              after  game frame 3.83 ms (at rest 3.82; without the texts 3.74, without the strip 0.90),
//                     raw SDL frame 1.31 ms; ratio 2.85
//   lessons:   after  game frame 2.46 ms (at rest 2.34; without the texts 2.07, without the strip 1.60),
//                     raw SDL frame 1.17 ms; ratio 2.04 (as before: the lessons strip has no backing)
// A move costs no more than a frame at rest: a frame costs what the window shows. With a pale backing of
// the panel's kind (a filled shape, or a stretched picture) under the lessons their frame was 7.3 to 8.0 ms,
// a ratio of about 6, so the lessons strip has none.
#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "BenchGame.hpp"
#include "BenchRenderers.hpp"
#include "app/Screens.hpp"
#include "game/browse/BitmapScroller.hpp"
#include "game/browse/Category.hpp"
#include "game/browse/Education.hpp"
#include "game/lib/media/SoundControl.hpp"
#include "game/shell/AppData.hpp"
#include "game/shell/Main.hpp"
#include "game/shell/ZOVEvent.hpp"
#include "game/shell/ZOVa_SceneMain.hpp"
#include "runtime/anim/Clock.hpp"
#include "runtime/app/App.hpp"
#include "runtime/app/InputRouter.hpp"
#include "runtime/display/BitmapData.hpp"
#include "runtime/library/Library.hpp"
#include "runtime/render/Renderer.hpp"

namespace {

double nowMs() { return rt::Clock::wallMs(); }

double median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
  return v[v.size() / 2];
}

constexpr double FINGER_X = 256 + 384;  // the middle of the window on the Android stage
constexpr int FLICKS = 12;               // up to the bottom and back, about twice

/// The game, headless, on a browsing screen past its first frames.
class Browse {
 public:
  explicit Browse(const std::string& key) : run_(false, "durar-flick-bench"), app_(&run_.app()) {
    for (int i = 0; i < 240; ++i) app_->step();
    durar::AppData::LANGUAGE = "en";
    bench::GameRun::go(key);
    for (int i = 0; i < 120; ++i) frame();  // entrances played, every picture decoded and on a texture
    auto* scene = dynamic_cast<durar::ZOVa_SceneMain*>(findScene(app_->stage()));
    rt::DisplayObject* screen = scene ? scene->tempContainer.get() : nullptr;
    if (auto* lessons = dynamic_cast<durar::Education*>(screen)) {
      scroller = lessons->scroller.get();
      strip = lessons->editable_mc.get();
    } else if (auto* gallery = dynamic_cast<durar::Category*>(screen)) {
      scroller = gallery->scroller.get();
      strip = gallery->editable_mc.get();
    }
  }
  Browse(const Browse&) = delete;
  Browse& operator=(const Browse&) = delete;

  double frame() {
    const double start = nowMs();
    app_->step();
    app_->render();
    bench::finish(app_->renderer().sdlRenderer());
    return nowMs() - start;
  }
  /// Flicks up and down: each a press, a quick move of 400 px over 8 frames and a release, then frames until
  /// the strip rests. Gives each frame's time and the strip's offset in it.
  void flick(std::vector<double>& times, std::vector<double>& offsets) {
    for (int k = 0; k < FLICKS; ++k) {
      const bool up = (k / 3) % 2 == 0;
      const double from = up ? 620 : 180, by = up ? -400 : 400;
      app_->input().press({FINGER_X, from});
      for (int i = 1; i <= 8; ++i) {
        app_->input().move({FINGER_X, from + by * i / 8});
        times.push_back(frame());
        offsets.push_back(scroller->offset());
      }
      app_->input().release({FINGER_X, from + by});
      for (int i = 0; i < 600 && (scroller->following() || scroller->rebounding()); ++i) {
        times.push_back(frame());
        offsets.push_back(scroller->offset());
      }
    }
  }
  /// Frames of the page at rest, for what drawing it costs without a move.
  void rest(std::vector<double>& times, int n = 120) {
    for (int i = 0; i < n; ++i) times.push_back(frame());
  }
  rt::App& app() { return *app_; }

  durar::BitmapScroller* scroller = nullptr;
  rt::Container* strip = nullptr;

 private:
  static rt::DisplayObject* findScene(rt::DisplayObject& at) {
    if (dynamic_cast<durar::ZOVa_SceneMain*>(&at)) return &at;
    if (auto* container = dynamic_cast<rt::Container*>(&at))
      for (int i = 0; i < container->numChildren(); ++i)
        if (auto* found = findScene(*container->getChildAt(i))) return found;
    return nullptr;
  }
  bench::GameRun run_;
  rt::App* app_;
};

SDL_Texture* textureOf(SDL_Renderer* renderer, const rt::BitmapData& picture) {
  return SDL_CreateTextureFromSurface(renderer, picture.surface());
}

SDL_Rect deviceRect(const rt::Letterbox& box, const rt::Rect& r) {
  return {int((r.x - box.originX) * box.scale + box.offsetX), int((r.y - box.originY) * box.scale + box.offsetY),
          int(r.width * box.scale), int(r.height * box.scale)};
}

/// Each iteration: a fresh game flicked through the page of `key`, then the same offsets drawn with raw SDL on
/// the same renderer. Counters are medians over the frames, in milliseconds.
void BM_Flick(benchmark::State& state, const std::string& key) {
  std::vector<double> gameRuns, rawRuns, restRuns, noTextRuns, noStripRuns;
  int frames = 0;
  double height = 0;
  for (auto _ : state) {
    std::unique_ptr<Browse> page;
    try {
      page = std::make_unique<Browse>(key);
    } catch (const std::exception& e) {
      state.SkipWithError(e.what());
      return;
    }
    if (!page->scroller || !page->strip || !page->scroller->dragContainer) {
      state.SkipWithError("the page did not open, or does not scroll");
      return;
    }
    height = page->strip->height();
    std::vector<double> times, offsets;
    page->flick(times, offsets);
    frames = int(times.size());
    gameRuns.push_back(median(times));
    std::vector<double> atRest;
    page->rest(atRest);
    restRuns.push_back(median(atRest));
    // What the frame is made of: the same rest without the strip's texts, and without the strip at all.
    auto texts = page->strip->getChildByName("txt_mc");
    std::vector<double> noTexts, noStrip;
    if (texts) texts->visible = false;
    page->rest(noTexts);
    if (texts) texts->visible = true;
    page->scroller->visible = false;
    page->rest(noStrip);
    page->scroller->visible = true;
    noTextRuns.push_back(median(noTexts));
    noStripRuns.push_back(median(noStrip));

    // The same content as single pictures: the view without the strip, and the strip drawn once.
    rt::Renderer& renderer = page->app().renderer();
    SDL_Renderer* sdl = renderer.sdlRenderer();
    const double offsetNow = page->scroller->offset();
    const rt::Rect stripBox = page->strip->getBounds(nullptr);
    auto strip = renderer.drawToBitmap(*page->strip);
    page->scroller->visible = false;
    page->app().render();
    auto still = renderer.snapshot();
    page->scroller->visible = true;
    SDL_Texture* stripTexture = textureOf(sdl, *strip);
    SDL_Texture* stillTexture = textureOf(sdl, *still);
    const rt::Letterbox box = renderer.letterbox();
    const SDL_Rect window = deviceRect(box, page->scroller->dragMask->getBounds(nullptr));
    std::vector<double> raw;
    for (double offset : offsets) {
      const double start = nowMs();
      SDL_RenderSetClipRect(sdl, nullptr);
      SDL_RenderCopy(sdl, stillTexture, nullptr, nullptr);
      SDL_RenderSetClipRect(sdl, &window);
      const SDL_Rect at = deviceRect(box, {stripBox.x, stripBox.y - offsetNow + offset, stripBox.width, stripBox.height});
      SDL_RenderCopy(sdl, stripTexture, nullptr, &at);
      bench::finish(sdl);
      raw.push_back(nowMs() - start);
    }
    SDL_RenderSetClipRect(sdl, nullptr);
    SDL_DestroyTexture(stripTexture);
    SDL_DestroyTexture(stillTexture);
    rawRuns.push_back(median(raw));
    state.SetIterationTime(gameRuns.back() / 1000);
  }
  const double game = median(gameRuns), rawSdl = median(rawRuns), resting = median(restRuns);
  state.counters["game_frame_ms"] = game;
  state.counters["game_rest_frame_ms"] = resting;
  state.counters["rest_without_texts_ms"] = median(noTextRuns);
  state.counters["rest_without_strip_ms"] = median(noStripRuns);
  state.counters["raw_sdl_frame_ms"] = rawSdl;
  state.counters["ratio"] = rawSdl > 0 ? game / rawSdl : 0;
  std::printf("flicking %s (%.0f px tall), software renderer: game frame %.2f ms (at rest %.2f ms), raw SDL frame "
              "%.2f ms, ratio %.2f (%d frames a run); at rest without the texts %.2f ms, without the strip %.2f ms\n",
              key.c_str(), height, game, resting, rawSdl, rawSdl > 0 ? game / rawSdl : 0, frames, median(noTextRuns),
              median(noStripRuns));
}
// The lessons, the tallest browsing page, and the tallest of the category galleries (unit 1's) beside them.
BENCHMARK_CAPTURE(BM_Flick, lessons, std::string("Edu"))->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Flick, gallery_A, std::string("u11"))->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
