#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "runtime/app/App.hpp"
#include "runtime/app/InputRouter.hpp"
#include "runtime/display/Shape.hpp"
#include "runtime/display/Stage.hpp"
#include "tests/support/TestApp.hpp"

namespace {

using rt::Container;
using rt::Event;
using rt::Point;
using Log = std::vector<std::string>;
namespace ET = rt::EventType;

std::shared_ptr<Container> box(const std::string& name, double x, double y, double w, double h) {
  auto c = std::make_shared<Container>();
  c->name = name;
  c->x = x;
  c->y = y;
  auto s = std::make_shared<rt::Shape>();
  s->graphics().beginFill(0x808080);
  s->graphics().drawRect(0, 0, w, h);
  c->addChild(s);
  return c;
}

/// stage > panel (0,0 400×400) > a (10,10 50×50), b (100,10 50×50). Logs pointer events as "type:name":
/// bubbling ones once, at their target; rollOver/rollOut at each object that gets them.
struct Board {
  std::shared_ptr<rt::Stage> stage = std::make_shared<rt::Stage>();
  std::shared_ptr<Container> panel = box("panel", 0, 0, 400, 400);
  std::shared_ptr<Container> a = box("a", 10, 10, 50, 50);
  std::shared_ptr<Container> b = box("b", 100, 10, 50, 50);
  rt::InputRouter input{*stage};
  Log log;
  rt::Connections connections;

  Board() {
    stage->addChild(panel);
    panel->addChild(a);
    panel->addChild(b);
    for (const char* type : {ET::MOUSE_DOWN, ET::MOUSE_MOVE, ET::MOUSE_UP, ET::CLICK, ET::MOUSE_OVER, ET::MOUSE_OUT}) {
      connections += stage->addEventListener(type, [this](Event& e) {
        EXPECT_TRUE(e.bubbles()) << e.type();
        log.push_back(e.type() + ":" + e.targetAs<rt::DisplayObject>()->name);
      });
    }
    for (rt::DisplayObject* node : {static_cast<rt::DisplayObject*>(stage.get()), static_cast<rt::DisplayObject*>(panel.get()),
                                    static_cast<rt::DisplayObject*>(a.get()), static_cast<rt::DisplayObject*>(b.get())}) {
      for (const char* type : {ET::ROLL_OVER, ET::ROLL_OUT}) {
        connections += node->addEventListener(type, [this, node](Event& e) {
          EXPECT_FALSE(e.bubbles()) << e.type();
          EXPECT_EQ(e.target(), node) << e.type();
          log.push_back(e.type() + ":" + node->name);
        });
      }
    }
  }
};

struct PointerStep {
  char kind;  // 'p'ress, 'm'ove, 'r'elease
  Point at;
};

struct RouteCase {
  const char* label;
  std::vector<PointerStep> steps;
  Log expected;
};

class InputRouting : public ::testing::TestWithParam<RouteCase> {};

TEST_P(InputRouting, Events) {
  Board board;
  // Start with the pointer over the stage, off the panel.
  board.input.move({600, 600});
  board.log.clear();
  for (const PointerStep& s : GetParam().steps) {
    if (s.kind == 'p') board.input.press(s.at);
    if (s.kind == 'm') board.input.move(s.at);
    if (s.kind == 'r') board.input.release(s.at);
  }
  EXPECT_EQ(board.log, GetParam().expected);
}

const Point kA{20, 20}, kA2{30, 30}, kB{110, 20}, kPanel{300, 300}, kStage{600, 600};

INSTANTIATE_TEST_SUITE_P(
    Input, InputRouting,
    ::testing::Values(
        RouteCase{"ClickOnAButton",
                  {{'p', kA}, {'r', kA}},
                  {"mouseOut:stage", "mouseOver:a", "rollOver:panel", "rollOver:a", "mouseDown:a", "mouseUp:a",
                   "click:a"}},
        RouteCase{"MoveWithinTheButtonStillClicks",
                  {{'m', kA}, {'p', kA}, {'m', kA2}, {'r', kA2}},
                  {"mouseOut:stage", "mouseOver:a", "rollOver:panel", "rollOver:a", "mouseMove:a", "mouseDown:a",
                   "mouseMove:a", "mouseUp:a", "click:a"}},
        RouteCase{"ReleaseOnAnotherButtonIsNoClick",
                  {{'m', kA}, {'p', kA}, {'r', kB}},
                  {"mouseOut:stage", "mouseOver:a", "rollOver:panel", "rollOver:a", "mouseMove:a", "mouseDown:a",
                   "mouseOut:a", "rollOut:a", "mouseOver:b", "rollOver:b", "mouseUp:b"}},
        RouteCase{"LeavingEverythingRollsOutOfEachObject",
                  {{'m', kA}, {'m', kStage}},
                  {"mouseOut:stage", "mouseOver:a", "rollOver:panel", "rollOver:a", "mouseMove:a", "mouseOut:a",
                   "rollOut:a", "rollOut:panel", "mouseOver:stage", "mouseMove:stage"}},
        RouteCase{"ToTheParentRollsOutOfTheChildOnly",
                  {{'m', kA}, {'m', kPanel}},
                  {"mouseOut:stage", "mouseOver:a", "rollOver:panel", "rollOver:a", "mouseMove:a", "mouseOut:a",
                   "rollOut:a", "mouseOver:panel", "mouseMove:panel"}},
        RouteCase{"PressOffAndReleaseOnIsNoClick",
                  {{'p', kPanel}, {'r', kA}},
                  {"mouseOut:stage", "mouseOver:panel", "rollOver:panel", "mouseDown:panel", "mouseOut:panel",
                   "mouseOver:a", "rollOver:a", "mouseUp:a"}},
        RouteCase{"ReleaseWithoutPressIsNoClick", {{'r', kStage}}, {"mouseUp:stage"}},
        RouteCase{"ClickOnTheStage", {{'p', kStage}, {'r', kStage}}, {"mouseDown:stage", "mouseUp:stage", "click:stage"}}),
    [](const ::testing::TestParamInfo<RouteCase>& p) { return std::string(p.param.label); });

TEST(Input, ObjectRemovedDuringPressGetsNoClick) {
  Board board;
  rt::Connection c = board.a->addEventListener(ET::MOUSE_DOWN, [&](Event&) { board.panel->removeChild(*board.a); });
  board.input.press(kA);
  board.input.release(kA);
  EXPECT_EQ(board.log.back(), "mouseUp:panel");
  EXPECT_EQ(std::count(board.log.begin(), board.log.end(), "click:panel"), 0);
  EXPECT_EQ(std::count(board.log.begin(), board.log.end(), "click:a"), 0);
}

TEST(Input, ObjectMovedToATopLayerDuringPressStillClicks) {
  Board board;
  auto top = std::make_shared<Container>();
  board.stage->addChild(top);
  rt::Connection c = board.a->addEventListener(ET::MOUSE_DOWN, [&](Event&) { top->addChild(board.a); });
  board.input.press(kA);
  board.input.release(kA);
  EXPECT_EQ(board.log.back(), "click:a");
}

TEST(Input, PressFeedbackButtonShrinksBackOnRollOut) {
  Board board;
  int clicks = 0;
  auto& btn = *board.a;
  rt::Connections c;
  c += btn.addEventListener(ET::MOUSE_DOWN, [&](Event&) { btn.scaleX = btn.scaleY = 0.9; });
  for (const char* type : {ET::MOUSE_UP, ET::ROLL_OUT})
    c += btn.addEventListener(type, [&](Event&) { btn.scaleX = btn.scaleY = 1; });
  c += btn.addEventListener(ET::CLICK, [&](Event&) { ++clicks; });

  board.input.press(kA);
  EXPECT_DOUBLE_EQ(btn.scaleX, 0.9);
  board.input.move(kPanel);  // the child slides off the button
  EXPECT_DOUBLE_EQ(btn.scaleX, 1);
  board.input.release(kPanel);
  EXPECT_EQ(clicks, 0);

  board.input.press(kA);
  board.input.release(kA);
  EXPECT_DOUBLE_EQ(btn.scaleX, 1);
  EXPECT_EQ(clicks, 1);
}

struct ZoomLog {
  std::vector<double> factors;
  std::vector<Point> points;
  rt::Connection c;
  explicit ZoomLog(rt::DisplayObject& on) {
    c = on.addEventListener(ET::GESTURE_ZOOM, [this](Event& e) {
      auto* g = e.as<rt::GestureEvent>();
      ASSERT_NE(g, nullptr);
      EXPECT_DOUBLE_EQ(g->scaleX, g->scaleY);
      factors.push_back(g->scaleX);
      points.push_back({g->stageX, g->stageY});
    });
  }
  double product() const {
    double p = 1;
    for (double f : factors) p *= f;
    return p;
  }
};

TEST(Input, PinchZoomFactorsMultiplyToTheRatioOfFingerDistances) {
  Board board;
  ZoomLog zoom(*board.stage);
  board.input.fingerDown(7, {100, 200});
  board.input.fingerDown(9, {200, 200});  // 100 apart
  board.input.fingerMove(9, {250, 200});
  board.input.fingerMove(9, {300, 200});
  board.input.fingerMove(7, {50, 200});
  board.input.fingerMove(7, {50, 200});  // no change, no step
  board.input.fingerMove(9, {140, 350});  // 90, 150 apart: 174.9...
  const double finalDistance = std::hypot(90.0, 150.0);
  ASSERT_EQ(zoom.factors.size(), 4u);
  EXPECT_NEAR(zoom.factors[0], 1.5, 1e-12);
  EXPECT_NEAR(zoom.product(), finalDistance / 100, 1e-12);
  EXPECT_EQ(zoom.points.back().x, 95) << "the gesture sits between the fingers";
  EXPECT_EQ(zoom.points.back().y, 275);
  board.input.fingerUp(9, {140, 350});
  board.input.fingerMove(7, {60, 200});
  EXPECT_EQ(zoom.factors.size(), 4u) << "one finger does not zoom";
}

TEST(Input, PinchCancelsTheFirstFingersClick) {
  Board board;
  board.input.fingerDown(1, kA);
  board.input.fingerDown(2, {50, 50});
  board.input.fingerMove(2, {55, 55});
  board.input.fingerUp(2, {55, 55});
  board.input.fingerUp(1, kA);
  EXPECT_EQ(board.log.back(), "mouseUp:a");
  EXPECT_EQ(std::count(board.log.begin(), board.log.end(), "click:a"), 0);
  board.input.fingerDown(3, kA);
  board.input.fingerUp(3, kA);
  EXPECT_EQ(board.log.back(), "click:a") << "a one-finger tap still clicks";
}

TEST(Input, PinchZoomGoesToTheObjectBetweenTheFingers) {
  Board board;
  ZoomLog onA(*board.a);
  board.input.fingerDown(1, {15, 15});
  board.input.fingerDown(2, {45, 45});
  board.input.fingerMove(2, {55, 55});
  ASSERT_EQ(onA.factors.size(), 1u);
  EXPECT_NEAR(onA.factors[0], 40.0 / 30.0, 1e-12);
}

TEST(Input, CtrlWheelZoomsByTenPercentANotch) {
  struct Case {
    double notches;
    bool ctrl;
    std::vector<double> expected;
  };
  for (const Case& c : {Case{1, true, {1.1}}, Case{-1, true, {1 / 1.1}}, Case{2, true, {1.1 * 1.1}},
                        Case{0.5, true, {std::sqrt(1.1)}}, Case{1, false, {}}, Case{-3, false, {}}, Case{0, true, {}}}) {
    Board board;
    ZoomLog zoom(*board.stage);
    board.input.wheel(c.notches, c.ctrl, {300, 300});
    ASSERT_EQ(zoom.factors.size(), c.expected.size()) << c.notches << (c.ctrl ? " with" : " without") << " Ctrl";
    for (size_t i = 0; i < c.expected.size(); ++i) EXPECT_NEAR(zoom.factors[i], c.expected[i], 1e-12);
  }
}

TEST(Input, WheelWithoutCtrlGoesToTheObjectUnderThePointerAndBubbles) {
  struct Case {
    double notches;
    bool ctrl;
    Point at;
    std::vector<std::string> heard;  // "target:delta" as the stage hears it
  };
  const Case cases[] = {{1, false, {20, 20}, {"a:1"}},          {-2.5, false, {120, 20}, {"b:-2.5"}},
                        {0.25, false, {300, 300}, {"panel:0.25"}}, {1, true, {20, 20}, {}},
                        {0, false, {20, 20}, {}},                   {std::nan(""), false, {20, 20}, {}}};
  for (const Case& c : cases) {
    Board board;
    ZoomLog zoom(*board.stage);
    std::vector<std::string> heard;
    rt::Connection listen = board.stage->addEventListener(ET::MOUSE_WHEEL, [&](Event& e) {
      auto* w = e.as<rt::WheelEvent>();
      ASSERT_NE(w, nullptr);
      EXPECT_EQ(w->stageX, c.at.x);
      std::ostringstream line;
      line << e.targetAs<rt::DisplayObject>()->name << ":" << w->delta;
      heard.push_back(line.str());
    });
    board.input.wheel(c.notches, c.ctrl, c.at);
    EXPECT_EQ(heard, c.heard) << c.notches << (c.ctrl ? " with" : " without") << " Ctrl";
    EXPECT_EQ(zoom.factors.empty(), !c.ctrl || c.notches == 0);
  }
}

TEST(Input, DragFollowsThePointerInsideItsBounds) {
  struct Case {
    const char* label;
    bool lockCenter;
    std::optional<rt::Rect> bounds;
    std::vector<std::pair<Point, Point>> movesAndPositions;  // pointer on stage -> piece position in its parent
  };
  const Case cases[] = {
      {"KeepsTheGrabOffset", false, std::nullopt, {{{130, 130}, {60, 60}}, {{-50, 700}, {-120, 630}}}},
      {"LockCenterPutsTheOriginUnderThePointer", true, std::nullopt, {{{130, 130}, {80, 80}}}},
      {"ClampedToBounds", false, rt::Rect{0, 0, 200, 100},
       {{{130, 130}, {60, 60}}, {{1000, -1000}, {200, 0}}, {{70, 90}, {0, 20}}, {{-500, 500}, {0, 100}}}},
  };
  for (const Case& c : cases) {
    auto stage = std::make_shared<rt::Stage>();
    rt::InputRouter input(*stage);
    auto tray = std::make_shared<Container>();
    tray->x = 50, tray->y = 50;  // the bounds and positions are in the tray's space
    stage->addChild(tray);
    auto piece = box("piece", 0, 0, 40, 40);
    tray->addChild(piece);
    rt::Connections conns;
    conns += piece->addEventListener(ET::MOUSE_DOWN, [&](Event&) { piece->startDrag(c.lockCenter, c.bounds); });
    conns += stage->addEventListener(ET::MOUSE_UP, [&](Event&) { piece->stopDrag(); });
    input.press({70, 70});  // 20, 20 into the piece
    EXPECT_EQ(stage->dragged(), piece) << c.label;
    for (const auto& [pointer, expected] : c.movesAndPositions) {
      input.move(pointer);
      EXPECT_DOUBLE_EQ(piece->x, expected.x) << c.label << " pointer at " << pointer.x << ", " << pointer.y;
      EXPECT_DOUBLE_EQ(piece->y, expected.y) << c.label << " pointer at " << pointer.x << ", " << pointer.y;
    }
    Point before{piece->x, piece->y};
    input.release(c.movesAndPositions.back().first);
    input.move({300, 300});
    EXPECT_EQ(stage->dragged(), nullptr) << c.label;
    EXPECT_DOUBLE_EQ(piece->x, before.x) << c.label << ": the drag ended at the release";
  }
}

TEST(Input, DragEndsWhenThePieceLeavesTheStage) {
  auto stage = std::make_shared<rt::Stage>();
  rt::InputRouter input(*stage);
  auto piece = box("piece", 0, 0, 40, 40);
  stage->addChild(piece);
  input.press({10, 10});
  piece->startDrag();
  stage->removeChild(*piece);
  input.move({200, 200});
  EXPECT_EQ(stage->dragged(), nullptr);
  EXPECT_DOUBLE_EQ(piece->x, 0);
}

TEST(Input, HandCursorOverButtonsAndNowhereElse) {
  auto stage = std::make_shared<rt::Stage>();
  auto card = box("card", 0, 0, 400, 400);
  auto button = box("button", 100, 100, 100, 100);
  button->buttonMode = true;
  card->addChild(button);
  stage->addChild(card);
  rt::InputRouter input(*stage);
  std::vector<bool> told;
  input.setCursorHook([&](bool hand) { told.push_back(hand); });

  input.move({50, 50});
  EXPECT_TRUE(told.empty()) << "nothing to say over plain content";
  input.move({150, 150});
  input.move({160, 160});  // still over it: no news
  input.move({50, 50});
  EXPECT_EQ(told, (std::vector<bool>{true, false}));

  input.move({150, 150});
  button->mouseEnabled = false;  // a disabled button shows no hand, once something looks again
  input.refreshCursor();
  button->mouseEnabled = true;
  input.refreshCursor();
  card->removeChild(*button);  // the button goes from under a still pointer
  input.refreshCursor();
  EXPECT_EQ(told, (std::vector<bool>{true, false, true, false, true, false}));
}

}  // namespace

namespace {

using App = rt::test::TestApp;

TEST_F(App, BackKeyLeavesUnlessAListenerPreventsIt) {
  struct Case {
    const char* label;
    int key;
    bool prevent;
    bool leaves;
  };
  const Case cases[] = {
      {"Back", rt::Keyboard::BACK, false, true},
      {"BackPrevented", rt::Keyboard::BACK, true, false},
      {"BackspaceHasNoDefault", rt::Keyboard::BACKSPACE, false, false},
      {"OtherKey", 'a', false, false},
  };
  for (const Case& c : cases) {
    TearDown();
    SetUp();
    std::vector<int> seen;
    rt::Connection listen = app->addEventListener(ET::KEY_DOWN, [&](Event& e) {
      auto* key = e.as<rt::KeyboardEvent>();
      ASSERT_NE(key, nullptr);
      EXPECT_TRUE(e.cancelable());
      EXPECT_EQ(e.target(), app.get());
      seen.push_back(key->keyCode);
      if (c.prevent) e.preventDefault();
    });
    app->keyDown(c.key);
    EXPECT_EQ(seen, std::vector<int>{c.key}) << c.label;
    EXPECT_EQ(app->exitRequested(), c.leaves) << c.label;
  }
}

TEST_F(App, ExitingCanBeCancelled) {
  int told = 0;
  bool allow = false;
  rt::Connection listen = app->addEventListener(ET::EXITING, [&](Event& e) {
    ++told;
    EXPECT_TRUE(e.cancelable());
    if (!allow) e.preventDefault();
  });
  app->keyDown(rt::Keyboard::BACK);
  EXPECT_EQ(told, 1);
  EXPECT_FALSE(app->exitRequested()) << "the Back key's exit goes through \"exiting\" too";
  app->exit(3);
  EXPECT_FALSE(app->exitRequested());
  allow = true;
  app->exit(3);
  EXPECT_TRUE(app->exitRequested());
  EXPECT_EQ(app->exitStatus(), 3);
  app->exit(4);
  EXPECT_EQ(told, 3) << "once leaving, asking again sends nothing";
  EXPECT_EQ(app->exitStatus(), 3);
}

TEST_F(App, SetActiveSendsOncePerChange) {
  Log log;
  rt::Connections c;
  for (const char* type : {ET::ACTIVATE, ET::DEACTIVATE})
    c += app->addEventListener(type, [&](Event& e) { log.push_back(e.type()); });
  EXPECT_TRUE(app->active());
  for (bool state : {true, false, false, true, true, false}) app->setActive(state);
  EXPECT_EQ(log, (Log{"deactivate", "activate", "deactivate"}));
  EXPECT_FALSE(app->active());
}

}  // namespace
