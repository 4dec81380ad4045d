// Drawing only what changed over the kept frame: the frames must be the very pixels a whole redraw gives.
#include <SDL.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "runtime/display/Bitmap.hpp"
#include "runtime/display/Shape.hpp"
#include "runtime/display/Stage.hpp"
#include "runtime/render/DirtyRegion.hpp"
#include "runtime/render/HeadlessRenderer.hpp"
#include "runtime/render/WindowRenderer.hpp"
#include "tests/support/PrivateX.hpp"
#include "tests/support/SmallWindow.hpp"

namespace {

using rt::Bitmap;
using rt::BitmapData;
using rt::Container;
using rt::DirtyRegion;
using rt::DrawList;
using rt::Shape;
using rt::Stage;

// Red rises with x and green with y, so pixel (20, 15) of a 40x30 picture is 0xFF7F7F40, and a
// copy drawn slightly off its place comes out in other colours. The left quarter has alpha 0x80:
// whatever lies beneath shows through there, so redrawing the picture alone would not give the
// right pixels.
std::shared_ptr<BitmapData> gradient(int w, int h) {
  auto pic = std::make_shared<BitmapData>(w, h);
  SDL_Surface* s = pic->surface();
  for (int y = 0; y < h; ++y) {
    // The pitch is in bytes and may be more than w * 4, so the row is found on a byte pointer
    // before the cast to 32-bit pixels.
    auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < w; ++x)
      row[x] = (std::uint32_t(x * 255 / w) << 16) | (std::uint32_t(y * 255 / h) << 8) | 0x40u |
               (std::uint32_t(x < w / 4 ? 0x80 : 0xFF) << 24);
  }
  // The pixels were written straight into the surface, so the change has to be reported by hand.
  pic->markChanged();
  return pic;
}

/// A scene where something moves, fades, turns, is masked, changes order and comes and goes every frame,
/// over a still backdrop.
struct Scene {
  std::shared_ptr<Stage> stage = std::make_shared<Stage>(320, 240);
  std::shared_ptr<Shape> backdrop = std::make_shared<Shape>(), star = std::make_shared<Shape>();
  std::shared_ptr<Bitmap> still, glider, fader, turner;
  std::shared_ptr<Container> window = std::make_shared<Container>();
  std::shared_ptr<Shape> windowMask = std::make_shared<Shape>(), blinker = std::make_shared<Shape>();
  std::shared_ptr<Shape> left = std::make_shared<Shape>(), right = std::make_shared<Shape>();

  // Children are added back to front. The backdrop and the still picture lie under most of the
  // moving things, so a changed part has to bring back what was beneath it.
  Scene() {
    stage->background = {0x204060, 1};
    backdrop->graphics().beginFill(0xE8D8B0);
    backdrop->graphics().drawRoundRect(10, 10, 300, 220, 30);
    stage->addChild(backdrop);
    // Glider, fader and turner share this picture, so one frame draws it stretched, faded, and
    // turned with smoothing off.
    auto picture = gradient(40, 30);
    // A stretched picture that never changes, crossed by the glider: the changed parts cut through it.
    still = std::make_shared<Bitmap>(gradient(100, 110));
    still->x = 55.5, still->y = 12.8, still->scaleX = still->scaleY = 0.85;
    stage->addChild(still);
    glider = std::make_shared<Bitmap>(picture);
    glider->scaleX = 1.5, glider->scaleY = 1.25;
    stage->addChild(glider);
    fader = std::make_shared<Bitmap>(picture);
    fader->x = 200, fader->y = 150;
    stage->addChild(fader);
    turner = std::make_shared<Bitmap>(picture);
    turner->x = 90, turner->y = 160, turner->smoothing = false;
    stage->addChild(turner);
    star->graphics().beginFill(0x2060C0, 0.6);
    star->graphics().lineStyle(3, 0x102040);
    star->graphics().drawPolygon({{0, -40}, {10, -10}, {40, 0}, {10, 10}, {0, 40}, {-10, 10}, {-40, 0}, {-10, -10}});
    star->x = 250, star->y = 60;
    stage->addChild(star);
    auto inside = std::make_shared<Shape>();
    inside->graphics().beginFill(0xC03020);
    inside->graphics().drawCircle(0, 0, 45);
    window->addChild(inside);
    window->x = 160, window->y = 120;
    stage->addChild(window);
    windowMask->graphics().beginFill(0);
    windowMask->graphics().drawRect(0, 0, 50, 40);
    stage->addChild(windowMask);
    // The mask has its own place on the stage. Moving it alone changes what shows of the window,
    // although the window itself stays put.
    window->setMask(windowMask);
    // The two squares overlap from (40, 190) to (60, 220) once placed below. At alpha 0.7 that
    // part has a different colour for each drawing order, so a missed swap is visible.
    for (auto& [s, rgb] : {std::pair{left, 0x30A050u}, {right, 0xF0C020u}}) {
      s->graphics().beginFill(rgb, 0.7);
      s->graphics().drawRect(0, 0, 40, 40);
      stage->addChild(s);
    }
    left->x = 20, left->y = 180, right->x = 40, right->y = 190;
    blinker->graphics().beginFill(0xFFFFFF);
    blinker->graphics().drawCircle(290, 210, 8);
    stage->addChild(blinker);
  }

  // Poses follow from n alone, but the swap of left and right toggles what the last call left.
  // Renderers being compared must therefore draw after the same single call, not after one call
  // each.
  void frame(int n) {
    // The glider starts half off the left edge, 60 wide at x -30, and reaches x 313.1 at frame 47,
    // so boxes cut by the stage's edges are covered too.
    glider->x = -30 + n * 7.3, glider->y = 20 + std::sin(n * 0.4) * 15;
    // The alpha runs from 1 at n = 0 down to about 0.005 at n = 6 and back.
    fader->alpha = 0.5 + 0.5 * std::cos(n * 0.5);
    turner->rotation = n * 11.0;
    star->rotation = n * -4.5, star->scaleX = 1 + 0.02 * n;
    windowMask->x = 120 + n * 2.5, windowMask->y = 90 + (n % 5);
    // Swaps fall on frames 3, 10, 17 and so on; the order then holds for seven frames.
    if (n % 7 == 3) stage->swapChildren(*left, *right);
    blinker->visible = n % 4 < 2;
  }
};

// Each kept renderer carries its picture from frame to frame, so a wrong pixel left by one frame
// can show up in a later one. The whole renderers give the reference for the same scene state.
TEST(KeptFrame, ChangedPartsDrawnAloneMatchWholeFramesPixelForPixel) {
  Scene scene;
  rt::HeadlessRenderer kept(320, 240), whole(320, 240);
  // Also a view larger than the stage, with bars around it.
  rt::HeadlessRenderer keptView(rt::Rect{-20, -10, 360, 260}), wholeView(rt::Rect{-20, -10, 360, 260});
  // Without this count a renderer that redrew everything each time would pass the pixel checks.
  // Two pairs over 48 frames make 96 chances, and a first frame is whole.
  int partial = 0;
  for (int n = 0; n < 48; ++n) {
    SCOPED_TRACE("frame " + std::to_string(n));
    scene.frame(n);
    for (auto [k, w] : {std::pair{&kept, &whole}, {&keptView, &wholeView}}) {
      k->renderChanged(*scene.stage);
      w->renderStage(*scene.stage);
      auto a = k->snapshot(), b = w->snapshot();
      ASSERT_EQ(a->pixelWidth(), b->pixelWidth());
      for (int y = 0; y < a->pixelHeight(); ++y)
        for (int x = 0; x < a->pixelWidth(); ++x)
          ASSERT_EQ(a->pixel(x, y), b->pixel(x, y)) << "at " << x << "," << y;
      partial += !k->keptFrame().lastWasWhole();
    }
  }
  EXPECT_GT(partial, 60) << "most frames draw only their changed parts";
}

TEST(KeptFrame, WholeFramesWhereTheKeptOneCannotServe) {
  Scene scene;
  rt::HeadlessRenderer kept(320, 240);
  struct Step {
    const char* what;
    std::function<void()> change;
    bool whole;
  };
  // The steps build on each other: each is judged against the frame kept by the step before, so
  // their order matters. The backdrop's box is 300x220, about 86% of the 320x240 stage, which is
  // why moving it by 3 counts as most of the stage.
  const Step steps[] = {
      {"the first frame", [] {}, true},
      {"nothing changed", [] {}, false},
      {"a small move", [&] { scene.glider->x += 5; }, false},
      {"a new background", [&] { scene.stage->background = {0x102030, 1}; }, true},
      {"most of the stage changed", [&] { scene.backdrop->x += 3; }, true},
      {"the device lost its textures", [&] { kept.texturesLost(); }, true},
      {"a small fade", [&] { scene.fader->alpha = 0.25; }, false},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    s.change();
    kept.renderChanged(*scene.stage);
    EXPECT_EQ(kept.keptFrame().lastWasWhole(), s.whole);
  }
  // Nothing changed: nothing drawn.
  kept.renderChanged(*scene.stage);
  // A frame that was not whole may still have drawn something, so the list of drawn rectangles is
  // checked as well.
  EXPECT_TRUE(kept.keptFrame().lastDrawn().empty());
}

// Two draws match when both key and box are equal, so a move is the same key with another box.
DrawList::Op op(std::uint64_t key, int x, int y, int w = 10, int h = 10) { return {key, {x, y, w, h}}; }

TEST(KeptFrame, DirtyRectanglesCoverEveryDrawNotMatchedInOrder) {
  // Only a and b overlap; c, d and e stand far apart, so their boxes stay separate when merged.
  const DrawList::Op a = op(1, 0, 0), b = op(2, 5, 5), c = op(3, 100, 100), d = op(4, 200, 0), e = op(5, 0, 200);
  struct Case {
    const char* what;
    std::vector<DrawList::Op> before, after;
    std::vector<SDL_Rect> dirty;
  };
  // In "one moved" the old box at x 100 and the new one at 110 touch and become one of 20x10. In
  // "halves swapped" either pair could stay, and the expectation settles that c and d do while e
  // and a are drawn again.
  const Case cases[] = {
      {"the same", {a, b, c}, {a, b, c}, {}},
      {"one moved", {a, c, d}, {a, op(3, 110, 100), d}, {{100, 100, 20, 10}}},
      {"one came", {a, c}, {a, d, c}, {d.box}},
      {"one went", {a, d, c}, {a, c}, {d.box}},
      // One of a pair that changed order is drawn again, over the other kept as it was.
      {"two overlapping swapped", {a, b, c}, {b, a, c}, {b.box}},
      {"halves swapped", {c, d, e, a}, {e, a, c, d}, {e.box, a.box}},
      {"everything new", {a}, {op(9, 0, 0, 320, 240)}, {{0, 0, 320, 240}}},
  };
  for (const Case& c0 : cases) {
    SCOPED_TRACE(c0.what);
    auto got = DirtyRegion::between(c0.before, c0.after);
    // Every expected rectangle lies within what was found, and nothing far from them was.
    EXPECT_EQ(DirtyRegion::area(got), DirtyRegion::area(DirtyRegion::merged(c0.dirty)));
    // Equal area alone could come from rectangles in other places, so each wanted one must also
    // lie inside a single found one.
    for (const SDL_Rect& want : c0.dirty) {
      bool covered = false;
      for (const SDL_Rect& r : got) {
        SDL_Rect both;
        // The intersection is as large as the wanted rectangle only when r contains all of it.
        covered |= SDL_IntersectRect(&want, &r, &both) && both.w == want.w && both.h == want.h;
      }
      EXPECT_TRUE(covered) << want.x << "," << want.y << " " << want.w << "x" << want.h;
    }
  }
}

TEST(KeptFrame, NearbyRectanglesMergeAndFarOnesStayApart) {
  struct Case {
    const char* what;
    std::vector<SDL_Rect> in;
    std::size_t count;
    long long area;
  };
  // Merging weighs the joint box against its parts: 15x15 = 225 for two overlapping squares of 100
  // is accepted, 100x100 = 10000 for a cross of 2000 is not. The area is the sum over rectangles,
  // so the cross counts its shared corner twice. In the chain the first two squares join only
  // through the third, whatever the input order.
  const Case cases[] = {
      {"overlapping", {{0, 0, 10, 10}, {5, 5, 10, 10}}, 1, 225},
      {"side by side", {{0, 0, 10, 10}, {10, 0, 10, 10}}, 1, 200},
      {"far apart", {{0, 0, 10, 10}, {100, 100, 10, 10}}, 2, 200},
      {"crossing, with a box much larger than both", {{0, 0, 100, 10}, {0, 0, 10, 100}}, 2, 2000},
      {"a chain joined by its last link", {{0, 0, 10, 10}, {40, 0, 10, 10}, {8, 0, 34, 10}}, 1, 500},
      {"empty ones dropped", {{0, 0, 0, 10}, {3, 3, 5, 0}}, 0, 0},
      {"too many become one box", {{0, 0, 1, 1}, {50, 0, 1, 1}, {100, 0, 1, 1}, {150, 0, 1, 1}, {200, 0, 1, 1},
                                   {250, 0, 1, 1}, {300, 0, 1, 1}, {350, 0, 1, 1}, {400, 0, 1, 1}}, 1, 401},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto got = DirtyRegion::merged(c.in);
    EXPECT_EQ(got.size(), c.count);
    EXPECT_EQ(DirtyRegion::area(got), c.area);
  }
}

// Must be called before present(), since SDL does not promise the back buffer's contents
// afterwards. It returns a value, so it uses EXPECT: the ASSERT macros need a void function.
std::vector<std::uint32_t> backBuffer(rt::Renderer& window) {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(window.sdlRenderer(), &w, &h);
  std::vector<std::uint32_t> pixels(std::size_t(w) * std::size_t(h));
  EXPECT_EQ(SDL_RenderReadPixels(window.sdlRenderer(), nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), w * 4), 0)
      << SDL_GetError();
  return pixels;
}

TEST(KeptFrame, InAWindowOnEachRendererTheFramesMatchWholeOnes) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the GL and EGL libraries behind SDL's offscreen driver leak on unload; the plain build runs this";
#endif
  rt::test::ScopedEnv driver("SDL_VIDEODRIVER", "offscreen");
  for (const char* backend : {"software", "opengl"}) {
    SCOPED_TRACE(backend);
    rt::test::ScopedEnv named("SDL_RENDER_DRIVER", backend);
    rt::Renderer::WindowSettings settings;
    // The window is 80 pixels wider than the stage, so the area beside the stage is compared too.
    settings.width = 400, settings.height = 240, settings.forceSoftware = std::string(backend) == "software";
    std::unique_ptr<rt::Renderer> kept, whole;
    try {
      kept = rt::Renderer::createWindow(settings, 320, 240);
      whole = rt::Renderer::createWindow(settings, 320, 240);
    } catch (const rt::WindowError& e) {
      // Without GL the software pass still counts; if even software gives no window, there is
      // nothing to test.
      if (!settings.forceSoftware) continue;  // no GL here
      GTEST_SKIP() << e.what();
    }
    // The renderer may come up on another backend than the one asked for, and then this pass would
    // not test what its trace names.
    if (kept->backendName() != backend) continue;
    Scene scene;
    int partial = 0;
    for (int n = 0; n < 24; ++n) {
      SCOPED_TRACE("frame " + std::to_string(n));
      scene.frame(n);
      kept->renderChanged(*scene.stage);
      whole->renderStage(*scene.stage);
      auto a = backBuffer(*kept), b = backBuffer(*whole);
      ASSERT_EQ(a.size(), b.size());
      // The alpha byte is masked off, leaving only the colours to compare.
      for (std::size_t i = 0; i < a.size(); ++i) ASSERT_EQ(a[i] & 0xFFFFFF, b[i] & 0xFFFFFF) << "at " << i % 400 << "," << i / 400;
      kept->present();
      whole->present();
      partial += !static_cast<rt::WindowRenderer&>(*kept).keptFrame().lastWasWhole();
    }
    EXPECT_GT(partial, 3);
  }
}

// Here the kept window is judged by what the X server shows after present(), not by its back
// buffer, so parts that were drawn but not copied to the window are caught.
TEST(KeptFrame, GlDrawnOnTheCpuShowsOnlyTheChangedPartsAndTheWindowMatchesWholeFrames) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the GL libraries leak on unload; the plain build runs this";
#endif
  rt::test::PrivateX x;
  if (x.display().empty()) GTEST_SKIP() << "no Xvfb here";
  rt::test::ScopedEnv display("DISPLAY", x.display().c_str()), driver("SDL_VIDEODRIVER", "x11"),
      named("SDL_RENDER_DRIVER", "opengl");
  rt::Renderer::WindowSettings settings;
  settings.width = 400, settings.height = 240;
  std::unique_ptr<rt::Renderer> kept, whole;
  try {
    kept = rt::Renderer::createWindow(settings, 320, 240);
    whole = rt::Renderer::createWindow(settings, 320, 240);
  } catch (const rt::WindowError& e) {
    GTEST_SKIP() << e.what();
  }
  auto& window = static_cast<rt::WindowRenderer&>(*kept);
  if (window.keeping() != rt::WindowRenderer::Keeping::BackBuffer)
    GTEST_SKIP() << "GL here is not drawn on the CPU through GLX: " << window.glRenderer();
  // Side by side, so that what the server shows of one is not the other's. What is copied to a window not
  // yet mapped is lost (a game's window gets an expose then, and draws whole).
  SDL_SetWindowPosition(kept->window(), 0, 0);
  SDL_SetWindowPosition(whole->window(), 0, 240);
  // Half a second of pumping events lets both windows get mapped before the first frame.
  for (int i = 0; i < 25; ++i) {
    SDL_PumpEvents();
    SDL_Delay(20);
  }
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  Scene scene;
  int partial = 0;
  // Long enough for the scene's pictures to change smoothing while others wait to be drawn (SDL's GL
  // renderer once drew a picture with the texture whose scale mode had just been set).
  for (int n = 0; n < 120; ++n) {
    SCOPED_TRACE("frame " + std::to_string(n));
    scene.frame(n);
    kept->renderChanged(*scene.stage);
    kept->present();
    whole->renderStage(*scene.stage);
    // The reference is read before its present() and the kept window after its own, as one comes
    // from the back buffer and the other from the server.
    auto want = backBuffer(*whole);
    whole->present();
    auto got = rt::test::PrivateX::shown(kept->window(), 400, 240);
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < got.size(); ++i) ASSERT_EQ(got[i], want[i] & 0xFFFFFF) << "at " << i % 400 << "," << i / 400;
    partial += !window.keptFrame().lastWasWhole();
  }
  EXPECT_GT(partial, 3);
}

}  // namespace
