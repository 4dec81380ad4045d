#include <SDL.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "runtime/display/Bitmap.hpp"
#include "runtime/display/Shape.hpp"
#include "runtime/display/Stage.hpp"

namespace {

using rt::Container;
using rt::Point;
using rt::Stage;

std::shared_ptr<rt::Shape> rect(double w, double h, double x = 0, double y = 0) {
  auto s = std::make_shared<rt::Shape>();
  s->graphics().beginFill(0x336699);
  s->graphics().drawRect(x, y, w, h);
  s->name = "shape";
  return s;
}

/// A container at (x, y) holding a w×h filled rectangle at its origin.
std::shared_ptr<Container> box(const std::string& name, double x, double y, double w, double h) {
  auto c = std::make_shared<Container>();
  c->name = name;
  c->x = x;
  c->y = y;
  c->addChild(rect(w, h));
  return c;
}

Container& add(Container& parent, std::shared_ptr<Container> child) {
  parent.addChild(child);
  return *child;
}

/// A 20×20 picture (40×40 pixels at density 2) whose left half is opaque.
std::shared_ptr<rt::BitmapData> halfOpaque() {
  auto data = std::make_shared<rt::BitmapData>(40, 40, 2.0);
  SDL_Rect left{0, 0, 20, 40};
  SDL_FillRect(data->surface(), &left, 0xFF00FF00);
  return data;
}

struct Probe {
  Point at;
  std::string expected;
};

struct HitCase {
  const char* label;
  std::function<void(Stage&)> build;
  std::vector<Probe> probes;
};

class HitTest : public ::testing::TestWithParam<HitCase> {};

TEST_P(HitTest, FindTarget) {
  const HitCase& c = GetParam();
  auto stage = std::make_shared<Stage>();
  c.build(*stage);
  for (const Probe& p : c.probes) {
    auto target = stage->findTarget(p.at);
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->name, p.expected) << "at (" << p.at.x << ", " << p.at.y << ")";
  }
}

const HitCase kCases[] = {
    {"FrontToBack",
     [](Stage& s) {
       add(s, box("back", 0, 0, 100, 100));
       add(s, box("front", 50, 50, 100, 100));
     },
     {{{75, 75}, "front"}, {{25, 25}, "back"}, {{149, 149}, "front"}, {{150, 150}, "stage"}, {{300, 10}, "stage"}}},
    {"InvisibleIsSkipped",
     [](Stage& s) {
       add(s, box("back", 0, 0, 100, 100));
       add(s, box("front", 50, 50, 100, 100)).visible = false;
     },
     {{{75, 75}, "back"}, {{125, 125}, "stage"}}},
    {"InvisibleParentHidesItsChildren",
     [](Stage& s) {
       auto& hidden = add(s, box("hidden", 0, 0, 10, 10));
       add(hidden, box("kid", 0, 0, 100, 100));
       hidden.visible = false;
     },
     {{{50, 50}, "stage"}}},
    {"DisabledContainerLetsThePointThrough",
     [](Stage& s) {
       add(s, box("back", 0, 0, 100, 100));
       add(s, box("overlay", 0, 0, 200, 200)).mouseEnabled = false;
     },
     {{{50, 50}, "back"}, {{150, 150}, "stage"}}},
    {"DisabledContainerInsideEnabledOneStillLetsThrough",
     [](Stage& s) {
       add(s, box("back", 0, 0, 100, 100));
       auto& panel = add(s, box("panel", 200, 0, 10, 10));
       add(panel, box("decor", -200, 0, 50, 50)).mouseEnabled = false;
     },
     {{{20, 20}, "back"}, {{205, 5}, "panel"}}},
    {"DisabledContainerOffersItsEnabledChildren",
     [](Stage& s) {
       add(s, box("back", 0, 0, 100, 100));
       auto& overlay = add(s, box("overlay", 0, 0, 100, 100));
       overlay.mouseEnabled = false;
       add(overlay, box("button", 10, 10, 20, 20));
     },
     {{{15, 15}, "button"}, {{50, 50}, "back"}}},
    {"MouseChildrenFalseTargetsTheContainer",
     [](Stage& s) {
       auto& group = add(s, box("group", 0, 0, 10, 10));
       add(group, box("button", 50, 50, 20, 20));
       static_cast<Container&>(group).mouseChildren = false;
     },
     {{{55, 55}, "group"}, {{5, 5}, "group"}, {{40, 40}, "stage"}}},
    {"MouseChildrenFalseAndDisabledLetsThrough",
     [](Stage& s) {
       add(s, box("back", 0, 0, 100, 100));
       auto& group = add(s, box("group", 0, 0, 10, 10));
       add(group, box("button", 0, 0, 50, 50));
       group.mouseChildren = false;
       group.mouseEnabled = false;
     },
     {{{20, 20}, "back"}}},
    {"LeafOnStageTargetsTheStage",
     [](Stage& s) { s.addChild(rect(100, 100)); },
     {{{50, 50}, "stage"}}},
    {"ShapeTargetsNearestContainer",
     [](Stage& s) {
       auto& outer = add(s, box("outer", 0, 0, 10, 10));
       add(outer, box("inner", 20, 20, 30, 30));
     },
     {{{25, 25}, "inner"}, {{5, 5}, "outer"}, {{15, 15}, "stage"}}},
    {"ShapeHitByOutlineNotBox",
     [](Stage& s) {
       auto& ball = add(s, box("ball", 0, 0, 0, 0));
       ball.removeChildren();
       auto circle = std::make_shared<rt::Shape>();
       circle->graphics().beginFill(0xFF0000);
       circle->graphics().drawCircle(100, 100, 50);
       ball.addChild(circle);
     },
     {{{100, 100}, "ball"}, {{100, 140}, "ball"}, {{60, 60}, "stage"}}},
    {"MaskOutsideMisses",
     [](Stage& s) {
       auto& view = add(s, box("view", 0, 0, 200, 200));
       auto window = box("window", 0, 0, 50, 50);
       s.addChild(window);
       view.setMask(window);
     },
     {{{25, 25}, "view"}, {{100, 100}, "stage"}}},
    {"MaskOnLeafClipsItsHits",
     [](Stage& s) {
       auto& view = add(s, box("view", 0, 0, 10, 10));
       auto wide = rect(200, 200);
       auto window = rect(50, 50, 100, 100);
       view.addChild(wide);
       view.addChild(window);
       wide->setMask(window);
     },
     {{{5, 5}, "view"}, {{125, 125}, "view"}, {{50, 50}, "stage"}}},
    {"MaskIsNeverATarget",
     [](Stage& s) {
       add(s, box("back", 0, 0, 100, 100));
       auto& front = add(s, box("front", 200, 200, 10, 10));
       auto window = box("window", 0, 0, 300, 300);
       s.addChild(window);
       front.setMask(window);
     },
     {{{50, 50}, "back"}, {{205, 205}, "front"}, {{250, 250}, "stage"}}},
    {"Translated",
     [](Stage& s) { add(s, box("b", 300, 200, 40, 30)); },
     {{{300, 200}, "b"}, {{339, 229}, "b"}, {{340, 215}, "stage"}, {{299, 215}, "stage"}}},
    {"Scaled",
     [](Stage& s) {
       auto& b = add(s, box("b", 100, 100, 10, 10));
       b.scaleX = 3;
       b.scaleY = 0.5;
     },
     {{{129, 104}, "b"}, {{131, 104}, "stage"}, {{105, 106}, "stage"}}},
    {"NegativeScaleMirrors",
     [](Stage& s) {
       auto& b = add(s, box("b", 100, 100, 40, 20));
       b.scaleX = -1;
     },
     {{{70, 110}, "b"}, {{110, 110}, "stage"}}},
    {"Rotated",
     [](Stage& s) {
       auto& b = add(s, box("b", 200, 200, 100, 20));
       b.rotation = 90;  // the long side now points down, the short side to the left
     },
     {{{190, 280}, "b"}, {{250, 210}, "stage"}, {{210, 250}, "stage"}}},
    {"Nested",
     [](Stage& s) {
       auto& parent = add(s, box("parent", 100, 0, 0, 0));
       parent.scaleX = parent.scaleY = 2;
       parent.rotation = 180;
       add(parent, box("child", 10, 10, 10, 10));
     },
     {{{70, -30}, "child"}, {{70, 30}, "stage"}, {{130, 30}, "stage"}}},
    {"ZeroScaleNeverHits",
     [](Stage& s) { add(s, box("flat", 0, 0, 100, 100)).scaleY = 0; },
     {{{0, 0}, "stage"}, {{50, 0}, "stage"}}},
    {"BitmapHitByBox",
     [](Stage& s) {
       auto& holder = add(s, box("holder", 100, 100, 0, 0));
       holder.addChild(std::make_shared<rt::Bitmap>(halfOpaque()));
     },
     {{{105, 105}, "holder"}, {{115, 105}, "holder"}, {{121, 105}, "stage"}}},
    {"BitmapHitByPixels",
     [](Stage& s) {
       auto& holder = add(s, box("holder", 100, 100, 0, 0));
       auto bitmap = std::make_shared<rt::Bitmap>(halfOpaque());
       bitmap->hitByPixels = true;
       holder.addChild(bitmap);
     },
     {{{105, 105}, "holder"}, {{109.9, 119}, "holder"}, {{110.1, 105}, "stage"}, {{115, 105}, "stage"}}},
    {"BitmapWithoutPictureIsNeverHit",
     [](Stage& s) {
       auto& holder = add(s, box("holder", 0, 0, 0, 0));
       auto bitmap = std::make_shared<rt::Bitmap>();
       bitmap->hitByPixels = true;
       holder.addChild(bitmap);
     },
     {{{0, 0}, "stage"}}},
};

INSTANTIATE_TEST_SUITE_P(Display, HitTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<HitCase>& p) { return std::string(p.param.label); });

TEST(HitTest, HitTestPointIgnoresMouseEnabled) {
  auto stage = std::make_shared<Stage>();
  auto b = box("b", 10, 10, 10, 10);
  b->mouseEnabled = false;
  stage->addChild(b);
  EXPECT_TRUE(b->hitTestPoint({15, 15}));
  EXPECT_FALSE(b->hitTestPoint({25, 15}));
  b->visible = false;
  EXPECT_FALSE(b->hitTestPoint({15, 15}));
}

TEST(HitTest, MissingPictureGivesAnEmptyBitmap) {
  testing::internal::CaptureStderr();
  auto data = rt::BitmapData::load("/nonexistent/durar/picture.png");
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(data, nullptr);
  EXPECT_NE(err.find("/nonexistent/durar/picture.png"), std::string::npos) << "one line names the file";
  auto stage = std::make_shared<Stage>();
  auto holder = box("holder", 0, 0, 0, 0);
  auto bitmap = std::make_shared<rt::Bitmap>(data);
  holder->addChild(bitmap);
  stage->addChild(holder);
  EXPECT_TRUE(bitmap->getBounds(nullptr).empty());
  EXPECT_EQ(stage->findTarget({0, 0}), stage);
}

}  // namespace

