#include <cmath>
#include <utility>

#include <gtest/gtest.h>

#include "runtime/render/Letterbox.hpp"

namespace {

using rt::Letterbox;
using rt::Point;

TEST(Letterbox, FitsTheStageIntoAnyWindow) {
  struct Case {
    const char* what;
    double windowW, windowH;
    double scale, offsetX, offsetY;
  } cases[] = {
      {"exact", 1280, 768, 1, 0, 0},
      {"half", 640, 384, 0.5, 0, 0},
      {"wide: bars left and right", 2560, 768, 1, 640, 0},
      {"tall: bars above and below", 1280, 1536, 1, 0, 384},
      {"phone, wider than the stage", 2340, 1080, 1.40625, 270, 0},
      {"square", 1000, 1000, 0.78125, 0, 200},
      {"HiDPI exact", 2560, 1536, 2, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Letterbox box = Letterbox::fit(1280, 768, c.windowW, c.windowH);
    EXPECT_DOUBLE_EQ(box.scale, c.scale);
    EXPECT_DOUBLE_EQ(box.offsetX, c.offsetX);
    EXPECT_DOUBLE_EQ(box.offsetY, c.offsetY);

    // The stage's corners touch the window's edges on the fitting side, and are centred on the other.
    Point topLeft = box.toWindow({0, 0}), bottomRight = box.toWindow({1280, 768});
    EXPECT_DOUBLE_EQ(topLeft.x + bottomRight.x, c.windowW);
    EXPECT_DOUBLE_EQ(topLeft.y + bottomRight.y, c.windowH);
    EXPECT_TRUE(topLeft.x == 0 || topLeft.y == 0);

    // Both ways round, through the matrix the canvas draws with too.
    for (Point p : {Point{0, 0}, Point{640, 384}, Point{1279.5, 767.5}, Point{-20, 900}}) {
      Point w = box.toWindow(p);
      Point m = box.stageToWindow().apply(p);
      EXPECT_NEAR(w.x, m.x, 1e-9);
      EXPECT_NEAR(w.y, m.y, 1e-9);
      Point back = box.toStage(w);
      EXPECT_NEAR(back.x, p.x, 1e-9);
      EXPECT_NEAR(back.y, p.y, 1e-9);
    }
    // A touch in a bar lies off the stage.
    if (c.offsetX > 0) {
      EXPECT_LT(box.toStage({c.offsetX / 2, c.windowH / 2}).x, 0);
    }
    if (c.offsetY > 0) {
      EXPECT_GT(box.toStage({c.windowW / 2, c.windowH - c.offsetY / 2}).y, 768);
    }
  }
}

TEST(Letterbox, DegenerateSizesGiveTheIdentity) {
  for (auto [w, h] : {std::pair{0.0, 768.0}, {1280.0, 0.0}, {-5.0, -5.0}}) {
    Letterbox box = Letterbox::fit(1280, 768, w, h);
    EXPECT_DOUBLE_EQ(box.scale, 1);
    EXPECT_DOUBLE_EQ(box.offsetX, 0);
    EXPECT_DOUBLE_EQ(box.offsetY, 0);
  }
}

TEST(Letterbox, AViewMapsBothWaysThroughItsOrigin) {
  struct Case {
    const char* what;
    rt::Rect view;
    double windowW, windowH;
    Point window;  // a window pixel ...
    Point stage;   // ... and the stage point under it
  } cases[] = {
      {"offset left, exact", {-128, 0, 1280, 768}, 1280, 768, {28, 10}, {-100, 10}},
      {"offset left, half size", {-128, 0, 1280, 768}, 640, 384, {0, 0}, {-128, 0}},
      {"offset left, bars left and right", {-128, 0, 1280, 768}, 2560, 768, {640, 384}, {-128, 384}},
      {"narrow, exact", {0, 0, 1024, 768}, 1024, 768, {1023, 767}, {1023, 767}},
      {"narrow in a 1280x768 window: bars", {0, 0, 1024, 768}, 1280, 768, {128, 0}, {0, 0}},
      {"narrow, doubled", {0, 0, 1024, 768}, 2048, 1536, {2048, 768}, {1024, 384}},
      {"origin both ways", {100, -50, 200, 100}, 400, 400, {0, 100}, {100, -50}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Letterbox box = Letterbox::fit(c.view, c.windowW, c.windowH);
    Point s = box.toStage(c.window);
    EXPECT_NEAR(s.x, c.stage.x, 1e-9);
    EXPECT_NEAR(s.y, c.stage.y, 1e-9);
    Point w = box.toWindow(c.stage), m = box.stageToWindow().apply(c.stage);
    EXPECT_NEAR(w.x, c.window.x, 1e-9);
    EXPECT_NEAR(w.y, c.window.y, 1e-9);
    EXPECT_NEAR(m.x, c.window.x, 1e-9);
    EXPECT_NEAR(m.y, c.window.y, 1e-9);
    // The view's far corner lands inside the window, on its edge on the fitting side.
    Point farCorner = box.toWindow({c.view.right(), c.view.bottom()});
    EXPECT_TRUE(std::abs(farCorner.x - c.windowW) < 1e-9 || std::abs(farCorner.y - c.windowH) < 1e-9);
    EXPECT_LE(farCorner.x, c.windowW + 1e-9);
    EXPECT_LE(farCorner.y, c.windowH + 1e-9);
  }
  // The whole stage as a view is the plain fit.
  Letterbox plain = Letterbox::fit(1280, 768, 2340, 1080), viewed = Letterbox::fit(rt::Rect{0, 0, 1280, 768}, 2340, 1080);
  EXPECT_DOUBLE_EQ(plain.scale, viewed.scale);
  EXPECT_DOUBLE_EQ(plain.offsetX, viewed.offsetX);
  EXPECT_DOUBLE_EQ(plain.stageToWindow().tx, viewed.stageToWindow().tx);
}

}  // namespace
