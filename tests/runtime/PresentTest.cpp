#include <SDL.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "runtime/anim/Emitter.hpp"
#include "runtime/anim/Particles.hpp"
#include "runtime/anim/TweenEngine.hpp"
#include "runtime/app/InputRouter.hpp"
#include "runtime/display/Bitmap.hpp"
#include "runtime/display/Clip.hpp"
#include "runtime/display/Shape.hpp"
#include "runtime/display/SimpleButton.hpp"
#include "runtime/display/TextField.hpp"
#include "runtime/render/Renderer.hpp"
#include "tests/support/TestApp.hpp"
#include "tests/support/SmallWindow.hpp"

namespace {

std::shared_ptr<rt::Shape> box(double x, double y, double w, double h, unsigned rgb = 0x336699) {
  auto s = std::make_shared<rt::Shape>();
  s->x = x;
  s->y = y;
  s->graphics().beginFill(rgb);
  s->graphics().drawRect(0, 0, w, h);
  return s;
}

/// A still screen with one of each kind of thing that draws: figures, a picture behind a mask, a text, a
/// clip of two frames, a button, and things that are not drawn (hidden, transparent, off the stage).
class Present : public rt::test::TestApp {
 protected:
  void SetUp() override {
    TestApp::SetUp();
    scene = std::make_shared<rt::Container>();
    app->stage().addChild(scene);
    shape = box(10, 10, 50, 50);
    scene->addChild(shape);
    picture = std::make_shared<rt::BitmapData>(16, 16);
    bitmap = std::make_shared<rt::Bitmap>(picture);
    bitmap->x = 100;
    scene->addChild(bitmap);
    mask = box(100, 0, 8, 8);
    scene->addChild(mask);
    bitmap->setMask(mask);
    label = std::make_shared<rt::TextField>("still");
    label->y = 200;
    scene->addChild(label);
    clip = std::make_shared<rt::Clip>();
    clip->setTotalFrames(2);
    clip->addTimelineChild(box(0, 0, 10, 10), 1, 1);
    clip->addTimelineChild(box(20, 0, 10, 10, 0xFF0000), 2, 2);
    clip->y = 300;
    scene->addChild(clip);
    button = std::make_shared<rt::SimpleButton>(box(0, 0, 100, 40), box(0, 0, 100, 40, 0xFFCC00));
    button->x = 400;
    button->y = 400;
    scene->addChild(button);
    hidden = std::make_shared<rt::Container>();
    hidden->visible = false;
    hidden->addChild(box(0, 0, 20, 20));
    scene->addChild(hidden);
    clear = box(600, 0, 20, 20);
    clear->alpha = 0;
    scene->addChild(clear);
    offStage = box(0, 0, 20, 20);

    ASSERT_TRUE(app->presentIfChanged()) << "the first frame is always drawn";
    frames(1);
    ASSERT_FALSE(app->presentIfChanged());
  }

  /// Runs one frame and says whether the window loop would draw it.
  bool nextFrame() {
    frames(1);
    return app->presentIfChanged();
  }

  std::shared_ptr<rt::Container> scene, hidden;
  std::shared_ptr<rt::Shape> shape, mask, clear, offStage;
  std::shared_ptr<rt::BitmapData> picture;
  std::shared_ptr<rt::Bitmap> bitmap;
  std::shared_ptr<rt::TextField> label;
  std::shared_ptr<rt::Clip> clip;
  std::shared_ptr<rt::SimpleButton> button;
};

TEST_F(Present, AStillScreenDrawsNothingFrameAfterFrame) {
  auto drawn = app->presentedFrames();
  for (int i = 0; i < 30; ++i) EXPECT_FALSE(nextFrame()) << "frame " << i;
  EXPECT_EQ(app->presentedFrames(), drawn);
}

struct ChangeCase {
  const char* what;
  bool draws;
  std::function<void()> change;
};

TEST_F(Present, WhatChangesThePictureDrawsOnceAndNothingElseDoes) {
  // Each change is made on the still screen of the fixture, one after another.
  const ChangeCase cases[] = {
      {"a shape moves", true, [this] { shape->x += 1; }},
      {"a container fades", true, [this] { scene->alpha = 0.5; }},
      {"a shape turns", true, [this] { shape->rotation = 10; }},
      {"a shape grows", true, [this] { shape->scaleY = 2; }},
      {"a shape hides", true, [this] { shape->visible = false; }},
      {"a shape shows again", true, [this] { shape->visible = true; }},
      {"a child is added", true, [this] { scene->addChild(box(700, 700, 5, 5)); }},
      {"a child is removed", true, [this] { scene->removeChildAt(scene->numChildren() - 1); }},
      {"children change places", true, [this] { scene->setChildIndex(*shape, 1); }},
      {"a text changes", true, [this] { label->setText("moved"); }},
      {"a text changes colour", true,
       [this] {
         rt::TextFormat f = label->format();
         f.color = 0xFF0000;
         label->setFormat(f);
       }},
      {"a picture's pixels change", true, [this] { picture->markChanged(); }},
      {"a bitmap shows another picture", true,
       [this] { bitmap->setBitmapData(std::make_shared<rt::BitmapData>(16, 16)); }},
      {"figures are drawn again", true,
       [this] {
         shape->graphics().clear();
         shape->graphics().beginFill(0x00FF00);
         shape->graphics().drawCircle(20, 20, 20);
       }},
      {"a clip goes to another frame", true, [this] { clip->gotoAndStop(2); }},
      {"a mask moves", true, [this] { mask->x += 4; }},
      {"the stage background changes", true, [this] { app->stage().background.rgb = 0x224466; }},
      {"the pointer goes over a button", true, [this] { app->input().move({450, 420}); }},
      {"the pointer leaves the button", true, [this] { app->input().move({5, 700}); }},
      {"a redraw is asked for", true, [this] { app->invalidate(); }},
      {"a hidden object moves", false, [this] { hidden->getChildAt(0)->x += 10; }},
      {"a transparent object moves", false, [this] { clear->x += 10; }},
      {"an object off the stage changes", false, [this] { offStage->x += 10; }},
      {"a property is set to what it was", false, [this] { shape->y = shape->y; }},
      {"a shape moves and comes back", false,
       [this] {
         shape->x += 3;
         shape->x -= 3;
       }},
      {"a text is set to what it says", false, [this] { label->setText(label->text()); }},
      {"a clip goes to the frame it is on", false, [this] { clip->gotoAndStop(clip->currentFrame()); }},
      {"the pointer moves where nothing reacts", false, [this] { app->input().move({5, 710}); }},
  };
  for (const ChangeCase& c : cases) {
    c.change();
    EXPECT_EQ(nextFrame(), c.draws) << c.what;
    EXPECT_FALSE(nextFrame()) << c.what << ": the frame after is still";
  }
}

TEST_F(Present, RunningAnimationsDrawEveryFrameUntilTheyEnd) {
  auto& tweens = app->service<rt::TweenEngine>();
  tweens.add(shape, {{"x", 200}}, {.duration = 0.1});
  int drawn = 0;
  while (tweens.isTweening(shape.get()) && drawn < 100) drawn += nextFrame() ? 1 : 0;
  EXPECT_EQ(drawn, 6) << "a tween of 0.1 s moves on each of its 6 frames";
  EXPECT_FALSE(nextFrame()) << "a finished tween is still";

  clip->play();
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(nextFrame()) << "a playing clip shows another frame each tick";
  clip->stop();
  nextFrame();
  EXPECT_FALSE(nextFrame()) << "a stopped clip is still";

  namespace pt = rt::particles;
  auto emitter = rt::Emitter::create(*app);
  emitter->setLook(pt::lookOf([] { return box(0, 0, 4, 4); }));
  emitter->addInitializer(pt::position(rt::Zone::point(640, 384)))
      .addInitializer(pt::velocity(50, 60))
      .addInitializer(pt::life(0.2, 0.3))
      .addAction(pt::move())
      .addAction(pt::age())
      .addAction(pt::death());
  app->stage().addChild(emitter->view());
  emitter->start();
  emitter->burst(5);
  EXPECT_TRUE(nextFrame());
  EXPECT_TRUE(nextFrame()) << "living particles move";
  for (int i = 0; i < 60 && emitter->count() > 0; ++i) nextFrame();
  ASSERT_EQ(emitter->count(), 0u);
  nextFrame();
  EXPECT_FALSE(nextFrame()) << "with every particle gone the screen is still";
}

TEST(PresentShots, AHeadlessShotDrawsEvenWhenNothingChanged) {
  rt::test::TempDir dir;
  rt::Options options;
  options.headless = true;
  options.dataDir = dir.str();
  options.assetDir = rt::test::assetDir();
  rt::App app(rt::App::Mode::Headless, options);
  app.stage().addChild(box(0, 0, 100, 100, 0xFF0000));
  ASSERT_TRUE(app.presentIfChanged());
  ASSERT_FALSE(app.presentIfChanged());
  // What the window shows is untouched by a shot, which draws the stage afresh.
  app.stage().background.rgb = 0x00FF00;
  app.render();
  auto frame = app.renderer().snapshot();
  EXPECT_EQ(frame->pixel(50, 50) & 0xFFFFFF, 0xFF0000u);
  EXPECT_EQ(frame->pixel(500, 500) & 0xFFFFFF, 0x00FF00u);
}

// The real window loop, in SDL's invisible offscreen window with the software renderer.
TEST(PresentWindow, TheLoopDrawsAStillScreenOnceAndAgainWhenExposed) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the GL and EGL libraries behind SDL's offscreen driver leak on unload; the plain build runs this";
#endif
  rt::test::ScopedEnv driver("SDL_VIDEODRIVER", "offscreen");
  rt::test::TempDir dir;
  rt::Options options = rt::test::smallWindowOptions(dir);
  std::unique_ptr<rt::App> app;
  try {
    app = std::make_unique<rt::App>(rt::App::Mode::Window, options);
  } catch (const rt::WindowError& e) {
    GTEST_SKIP() << e.what();
  }
  auto moving = box(0, 0, 50, 50);
  app->stage().addChild(moving);
  struct Step {
    int frame = 0;
    std::uint64_t drawnBeforeExpose = 0, drawnAfterExpose = 0;
  } s;
  auto hook = app->onFrame([&] {
    ++s.frame;
    if (s.frame == 10) {
      s.drawnBeforeExpose = app->presentedFrames();
      // What the window system sends when it lost what the window showed.
      SDL_Event e{};
      e.type = SDL_WINDOWEVENT;
      e.window.event = SDL_WINDOWEVENT_EXPOSED;
      e.window.windowID = SDL_GetWindowID(app->renderer().window());
      SDL_PushEvent(&e);
    }
    if (s.frame == 20) s.drawnAfterExpose = app->presentedFrames();
    if (s.frame > 20 && s.frame < 25) moving->x += 1;
    if (s.frame == 25) app->exit(0);
  });
  EXPECT_EQ(app->run(), 0);
  EXPECT_EQ(s.drawnBeforeExpose, 1u) << "a still screen is drawn once";
  EXPECT_EQ(s.drawnAfterExpose, s.drawnBeforeExpose + 1) << "an exposed window is drawn again, once";
  EXPECT_EQ(app->presentedFrames(), s.drawnAfterExpose + 4) << "frames 21 to 24 moved, and each was drawn";
}

}  // namespace
