// Flicking the tallest browsing page, the lessons, through the real scroller in the real game: a frame is
// the loop's step (input, the scroller's per-tick steps, tweens) and the drawing of the whole view, finished.
// Set against the same view drawn with raw SDL: the view without the lessons as one picture and the lessons as
// one picture of the strip's size (both drawn once beforehand), copied with a clip rectangle at the same
// offsets, frame by frame, on the same renderer.
//
// Release, SDL's software renderer, 1280x768, 322 frames a run, medians of 5 runs (a machine shared with
// other builds: runs under load came out up to twice as slow):
//   game frame 2.52 ms (at rest 2.40 ms; without the texts 2.16 ms, without the lessons 1.69 ms)
//   raw SDL frame 1.23 ms; ratio 2.05
// A move costs no more than a frame at rest: what a frame costs is drawing the cards, pictures and texts the
// window shows. With a pale backing the strip's height under the cards (a stretched picture, or a filled
// shape) the game frame was 7.3 to 8.0 ms, a ratio of about 6, so the strip has none.
#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "BenchRenderers.hpp"
#include "app/Screens.hpp"
#include "game/browse/BitmapScroller.hpp"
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

constexpr double SCENE_X = 256;           // the scene's x 0 on the Android stage
constexpr double FINGER_X = SCENE_X + 384;
constexpr int FLICKS = 12;                 // up to the bottom and back, about twice

/// The game, headless, on the lessons page past its first frames.
class Lessons {
 public:
  Lessons() {
    durar::AppData::reset();
    durar::SoundControl::reset();
    durar::ZOVa_SceneMain::unregisterAll();
    durar::registerScreens();
    std::filesystem::remove_all(dataDir());
    rt::Options options;
    options.headless = true;
    options.dataDir = dataDir();
    options.assetDir = DURAR_BENCH_ASSET_DIR;
    options.adsUrl = "http://127.0.0.1:1/zovAD.xml";  // a closed port: no banner, no waiting
    options.lang = "en";
    options.renderer = "software";
    app_ = std::make_unique<rt::App>(rt::App::Mode::Headless, options);
    main_ = durar::Main::start(*app_);
    for (int i = 0; i < 240; ++i) app_->step();
    durar::AppData::LANGUAGE = "en";
    durar::ZOVEvent::dispatcher().dispatchEvent(durar::ZOVEvent(durar::ZOVEvent::CHANGE_PACK, "Edu"));
    for (int i = 0; i < 60; ++i) frame();  // every picture decoded and on a texture
  }
  ~Lessons() {
    main_.reset();
    app_->stage().removeChildren();
    app_.reset();
    durar::SoundControl::reset();
    durar::ZOVa_SceneMain::unregisterAll();
    std::filesystem::remove_all(dataDir());
  }
  Lessons(const Lessons&) = delete;
  Lessons& operator=(const Lessons&) = delete;

  durar::Education* page() {
    auto* scene = dynamic_cast<durar::ZOVa_SceneMain*>(findScene(app_->stage()));
    return scene ? dynamic_cast<durar::Education*>(scene->tempContainer.get()) : nullptr;
  }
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
    const durar::BitmapScroller& scroller = *page()->scroller;
    for (int k = 0; k < FLICKS; ++k) {
      const bool up = (k / 3) % 2 == 0;
      const double from = up ? 620 : 180, by = up ? -400 : 400;
      app_->input().press({FINGER_X, from});
      for (int i = 1; i <= 8; ++i) {
        app_->input().move({FINGER_X, from + by * i / 8});
        times.push_back(frame());
        offsets.push_back(scroller.offset());
      }
      app_->input().release({FINGER_X, from + by});
      for (int i = 0; i < 600 && (scroller.following() || scroller.rebounding()); ++i) {
        times.push_back(frame());
        offsets.push_back(scroller.offset());
      }
    }
  }
  /// Frames of the page at rest, for what drawing it costs without a move.
  void rest(std::vector<double>& times, int n = 120) {
    for (int i = 0; i < n; ++i) times.push_back(frame());
  }
  rt::App& app() { return *app_; }

 private:
  static rt::DisplayObject* findScene(rt::DisplayObject& at) {
    if (dynamic_cast<durar::ZOVa_SceneMain*>(&at)) return &at;
    if (auto* container = dynamic_cast<rt::Container*>(&at))
      for (int i = 0; i < container->numChildren(); ++i)
        if (auto* found = findScene(*container->getChildAt(i))) return found;
    return nullptr;
  }
  static std::string dataDir() { return (std::filesystem::temp_directory_path() / "durar-flick-bench").string(); }
  std::unique_ptr<rt::App> app_;
  std::shared_ptr<durar::Main> main_;
};

SDL_Texture* textureOf(SDL_Renderer* renderer, const rt::BitmapData& picture) {
  return SDL_CreateTextureFromSurface(renderer, picture.surface());
}

/// Each iteration: a fresh game flicked through the lessons, then the same offsets drawn with raw SDL on the
/// same renderer. Counters are medians over the frames, in milliseconds.
void BM_FlickLessons(benchmark::State& state) {
  std::vector<double> gameRuns, rawRuns, restRuns, noTextRuns, noLessonRuns;
  int frames = 0;
  for (auto _ : state) {
    std::unique_ptr<Lessons> lessons;
    try {
      lessons = std::make_unique<Lessons>();
    } catch (const std::exception& e) {
      state.SkipWithError(e.what());
      return;
    }
    durar::Education* page = lessons->page();
    if (!page || !page->scroller || !page->scroller->dragContainer) {
      state.SkipWithError("the lessons page did not open, or does not scroll");
      return;
    }
    std::vector<double> times, offsets;
    lessons->flick(times, offsets);
    frames = int(times.size());
    gameRuns.push_back(median(times));
    std::vector<double> atRest;
    lessons->rest(atRest);
    restRuns.push_back(median(atRest));
    // What the frame is made of: the same rest without the lessons' texts, and without the lessons at all.
    auto texts = page->editable_mc->getChildByName("txt_mc");
    std::vector<double> noTexts, noLessons;
    if (texts) texts->visible = false;
    lessons->rest(noTexts);
    if (texts) texts->visible = true;
    page->scroller->visible = false;
    lessons->rest(noLessons);
    page->scroller->visible = true;
    noTextRuns.push_back(median(noTexts));
    noLessonRuns.push_back(median(noLessons));

    // The same content as single pictures: the view without the lessons, and the strip drawn once.
    rt::Renderer& renderer = lessons->app().renderer();
    SDL_Renderer* sdl = renderer.sdlRenderer();
    auto strip = renderer.drawToBitmap(*page->editable_mc);
    page->scroller->visible = false;
    lessons->app().render();
    auto still = renderer.snapshot();
    page->scroller->visible = true;
    SDL_Texture* stripTexture = textureOf(sdl, *strip);
    SDL_Texture* stillTexture = textureOf(sdl, *still);
    const rt::Letterbox box = renderer.letterbox();
    const SDL_Rect window{int(SCENE_X * box.scale), int(130 * box.scale), int(768 * box.scale), int(540 * box.scale)};
    std::vector<double> raw;
    for (double offset : offsets) {
      const double start = nowMs();
      SDL_RenderSetClipRect(sdl, nullptr);
      SDL_RenderCopy(sdl, stillTexture, nullptr, nullptr);
      SDL_RenderSetClipRect(sdl, &window);
      const SDL_Rect at{window.x, int(window.y + offset * box.scale), int(strip->pixelWidth() * box.scale),
                        int(strip->pixelHeight() * box.scale)};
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
  state.counters["rest_without_lessons_ms"] = median(noLessonRuns);
  state.counters["raw_sdl_frame_ms"] = rawSdl;
  state.counters["ratio"] = rawSdl > 0 ? game / rawSdl : 0;
  std::printf("flicking the lessons, software renderer: game frame %.2f ms (at rest %.2f ms), raw SDL frame %.2f ms, "
              "ratio %.2f (%d frames a run); at rest without the texts %.2f ms, without the lessons %.2f ms\n",
              game, resting, rawSdl, rawSdl > 0 ? game / rawSdl : 0, frames, median(noTextRuns), median(noLessonRuns));
}
BENCHMARK(BM_FlickLessons)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
