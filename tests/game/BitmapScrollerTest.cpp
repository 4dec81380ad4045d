#include "game/browse/BitmapScroller.hpp"

#include <cmath>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "game/browse/Education_BitmapScroller.hpp"
#include "runtime/anim/TweenEngine.hpp"
#include "runtime/app/InputRouter.hpp"
#include "runtime/display/Shape.hpp"
#include "runtime/display/SimpleButton.hpp"
#include "runtime/display/Stage.hpp"
#include "tests/support/TestApp.hpp"

namespace durar {
namespace {

constexpr double BUTTON_HEIGHT = 100;
constexpr int SETTLE_FRAMES = 2000;  // far more than any gesture takes to come to rest

/// A screen with a tall gallery: a backdrop `height` high and three buttons down its left side.
class Scroller : public rt::test::TestApp {
 protected:
  void TearDown() override {
    clicks.clear();
    app->stage().removeChildren();
    TestApp::TearDown();
  }

  std::shared_ptr<rt::Container> gallery(double height) {
    auto made = std::make_shared<rt::Container>();
    auto backdrop = std::make_shared<rt::Shape>();
    backdrop->graphics().beginFill(0x446633);
    backdrop->graphics().drawRect(0, 0, 768, height);
    made->addChild(backdrop);
    buttons.clear();
    for (int k = 0; k < 3; ++k) {
      auto face = std::make_shared<rt::Shape>();
      face->graphics().beginFill(0xEECC88);
      face->graphics().drawRect(-100, -BUTTON_HEIGHT / 2, 200, BUTTON_HEIGHT);
      auto button = std::make_shared<rt::SimpleButton>(face);
      button->name = "btn" + std::to_string(k);
      button->x = 200;
      button->y = 200 + 200 * k;
      clicks.push_back(button->addEventListener(rt::EventType::CLICK, [this, k](rt::Event&) { clicked.push_back(k); }));
      made->addChild(button);
      buttons.push_back(button);
    }
    return made;
  }

  /// A scroller with a window of 768 × 650 from y 65 and a bar over a gallery `height` high, on the stage.
  BitmapScroller& open(double height = 1650) {
    screen = std::make_shared<rt::Container>();
    content = gallery(height);
    screen->addChild(content);
    app->stage().addChild(screen);
    scroller = std::make_shared<BitmapScroller>(
        content, 65, BitmapScroller::Window{.width = 768, .height = 650, .x = 0, .y = 0, .scrollBar = true});
    screen->addChild(scroller);
    return *scroller;
  }

  /// Pressed at (x, y), moved by dy in even steps one a frame, and lifted there unless `lift` is false.
  void drag(double x, double y, double dy, int steps, bool lift = true) {
    auto& input = app->input();
    input.press({x, y});
    for (int i = 1; i <= steps; ++i) {
      app->step();
      input.move({x, y + dy * i / steps});
    }
    if (lift) input.release({x, y + dy});
  }

  /// Runs frames until neither per-tick step runs; false if that never happens.
  bool settle() {
    for (int i = 0; i < SETTLE_FRAMES; ++i) {
      if (!scroller->following() && !scroller->rebounding()) return true;
      app->step();
    }
    return false;
  }

  std::shared_ptr<rt::Container> screen;
  std::shared_ptr<rt::Container> content;
  std::shared_ptr<BitmapScroller> scroller;
  std::vector<std::shared_ptr<rt::SimpleButton>> buttons;
  std::vector<int> clicked;
  std::vector<rt::Connection> clicks;
};

TEST_F(Scroller, SetUpPutsTheContentInAWindowWithoutMovingItOnTheScreen) {
  auto& s = open();
  EXPECT_EQ(s.y, 65);
  EXPECT_EQ(s.topY, 1000);
  EXPECT_EQ(s.realHeight, 1650);
  ASSERT_NE(s.dragContainer, nullptr);
  EXPECT_EQ(content->parent(), s.dragContainer.get());
  EXPECT_DOUBLE_EQ(content->getBounds(nullptr).y, 0) << "the content keeps its place on the screen";
  EXPECT_EQ(s.dragContainer->mask(), s.dragMask);
  ASSERT_NE(s.scrollBar, nullptr);
  EXPECT_EQ(s.scrollBar->x, 773);
  EXPECT_EQ(s.scrollBar->alpha, 0);
  EXPECT_DOUBLE_EQ(s.scrollBar->height(), 256) << "650 / 1650 x 650, cut to whole pixels";
  EXPECT_EQ(s.getChildIndex(*s.scrollBar), 2) << "the bar above the window above the strip";
}

TEST_F(Scroller, ContentNoTallerThanTheWindowStaysInert) {
  for (double height : {400.0, 650.0}) {
    SCOPED_TRACE(height);
    auto& s = open(height);
    EXPECT_EQ(s.numChildren(), 0);
    EXPECT_EQ(content->parent(), screen.get()) << "left where the screen put it";
    EXPECT_FALSE(app->stage().hasEventListener(rt::EventType::MOUSE_DOWN));
    drag(400, 400, -300, 20);
    EXPECT_TRUE(settle());
    EXPECT_EQ(content->y, 0);
    EXPECT_EQ(s.y, 0);
    app->stage().removeChildren();
  }
}

TEST_F(Scroller, DragsAndFlicksComeToRestInsideTheRange) {
  struct Case {
    const char* what;
    double pressY, dy;
    int steps;
    double before;        // offset set before the gesture
    double low, high;     // where the strip comes to rest
  };
  const std::vector<Case> cases = {
      {"slow drag up", 500, -300, 30, 0, -300, -285},
      {"quick flick up", 500, -300, 2, 0, -300, -285},
      {"drag down inside", 300, 200, 30, -500, -315, -300},
      {"a finger within 10 pixels does not move the strip", 400, -8, 5, -200, -200, -200},
      {"pulled down past the top springs back onto it", 200, 400, 30, 0, 0, 0},
      {"pulled a little past the top and let go", 200, 60, 30, 0, 0, 0},
      {"flicked a little past the top and let go at once", 200, 60, 1, -20, 0, 0},
      {"let go in the margin with the strip far behind the finger", 200, 80, 3, 0, 0, 0},
      {"pulled up past the bottom springs back onto it", 700, -600, 30, -800, -1000, -1000},
      {"pulled a little past the bottom and let go", 700, -50, 30, -990, -1000, -1000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto& s = open();
    s.dragContainer->y = c.before;
    drag(100, c.pressY, c.dy, c.steps);
    ASSERT_TRUE(settle()) << "both per-tick steps end";
    EXPECT_GE(s.offset(), c.low);
    EXPECT_LE(s.offset(), c.high);
    EXPECT_FALSE(s.hasEventListener(rt::EventType::ENTER_FRAME));
    app->stage().removeChildren();
  }
}

TEST_F(Scroller, AHardLimitEndsTheGestureWithTheFingerStillDown) {
  auto& s = open();
  drag(100, 100, 500, 40, false);
  EXPECT_LE(s.offset(), BitmapScroller::BOUNDARY) << "never further than 90 past the end";
  EXPECT_TRUE(s.rebounding()) << "springs back while the finger is still down";
  const double before = s.offset();
  app->input().move({100, 700});
  app->step();
  EXPECT_LE(s.offset(), before) << "further moves of that gesture do nothing";
  app->input().release({100, 700});
  ASSERT_TRUE(settle());
  EXPECT_EQ(s.offset(), 0);
}

TEST_F(Scroller, TheReboundAlwaysEndsExactlyOnTheEnd) {
  for (double start : {0.3, 1e-9, 37.123456789, 89.999, -1000.0000001, -1000.7777, -1089.9}) {
    SCOPED_TRACE(start);
    auto& s = open();
    s.dragContainer->y = start;
    app->input().press({100, 400});
    app->input().release({100, 400});
    ASSERT_TRUE(settle()) << "the rebound stops";
    EXPECT_EQ(s.offset(), start > 0 ? 0 : -1000);
    EXPECT_FALSE(s.hasEventListener(rt::EventType::ENTER_FRAME));
    app->stage().removeChildren();
  }
}

TEST_F(Scroller, APressStopsTheSpringWhereTheStripStands) {
  auto& s = open();
  s.dragContainer->y = 80;
  app->input().press({100, 400});
  app->input().release({100, 400});
  for (int i = 0; i < 3; ++i) app->step();
  app->input().press({100, 400});
  const double held = s.offset();
  EXPECT_FALSE(s.rebounding());
  for (int i = 0; i < 10; ++i) app->step();
  EXPECT_EQ(s.offset(), held);
  app->input().release({100, 400});
  ASSERT_TRUE(settle());
  EXPECT_EQ(s.offset(), 0);
}

TEST_F(Scroller, ATapOnAButtonInsideClicksItAndADragDoesNot) {
  struct Case {
    const char* what;
    double dx, dy;
    bool clicks;
  };
  // The tap range is 40 % of the button's shown height, 1.2 x 100 high at most while it swells.
  const std::vector<Case> cases = {
      {"still tap", 0, 0, true},
      {"a little wobble", 6, 10, true},
      {"sideways along the button", 60, 0, true},
      {"vertical drag", 0, -150, false},
      {"drag that comes back onto the button", 0, 0, false},
      {"slid off the side", 300, 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    open();
    clicked.clear();
    auto& button = *buttons[1];
    const rt::Rect box = button.getBounds(nullptr);
    const rt::Point at{box.x + box.width / 2, box.y + box.height / 2};
    auto& input = app->input();
    input.press(at);
    if (std::string(c.what).starts_with("drag that")) {
      for (int i = 1; i <= 10; ++i) {
        app->step();
        input.move({at.x, at.y - 15 * i});
      }
    }
    for (int i = 1; i <= 10; ++i) {
      app->step();
      input.move({at.x + c.dx * i / 10, at.y + c.dy * i / 10});
    }
    if (c.clicks) {
      EXPECT_GT(button.scaleX, 1) << "the pressed button swells";
    }
    input.release({at.x + c.dx, at.y + c.dy});
    EXPECT_EQ(clicked, c.clicks ? std::vector<int>{1} : std::vector<int>{});
    waitMs(600);
    EXPECT_DOUBLE_EQ(button.scaleX, 1) << "and shrinks back";
    EXPECT_TRUE(button.mouseEnabled) << "takes input again after the release";
    app->stage().removeChildren();
  }
}

TEST_F(Scroller, ThePressOnTheCloseButtonIsNeverTracked) {
  auto& s = open();
  buttons[0]->name = "close_btn";
  const rt::Rect box = buttons[0]->getBounds(nullptr);
  const rt::Point at{box.x + box.width / 2, box.y + box.height / 2};
  app->input().press(at);
  waitMs(300);
  EXPECT_EQ(buttons[0]->scaleX, 1);
  for (int i = 1; i <= 20; ++i) {
    app->step();
    app->input().move({at.x, at.y - 10 * i});
  }
  app->input().release({at.x, at.y - 200});
  ASSERT_TRUE(settle());
  EXPECT_LT(s.offset(), -150) << "a drag begun on it still scrolls";
}

TEST_F(Scroller, TheBarFadesInWhilePressedAndOutAfter) {
  auto& s = open();
  drag(100, 500, -300, 30, false);
  waitMs(600);
  EXPECT_DOUBLE_EQ(s.scrollBar->alpha, 1);
  EXPECT_GT(s.scrollBar->y, 0) << "moves down as the strip moves up";
  EXPECT_LE(s.scrollBar->y + s.scrollBar->height(), 650);
  app->input().release({100, 200});
  waitMs(600);
  EXPECT_DOUBLE_EQ(s.scrollBar->alpha, 0);
}

TEST_F(Scroller, WindowsWithoutABarDrawNone) {
  screen = std::make_shared<rt::Container>();
  content = gallery(1650);
  screen->addChild(content);
  app->stage().addChild(screen);
  auto education = std::make_shared<Education_BitmapScroller>(content, 0);
  screen->addChild(education);
  EXPECT_EQ(education->scrollBar, nullptr);
  EXPECT_EQ(education->topY, 1110);
  EXPECT_DOUBLE_EQ(education->dragMask->getBounds(nullptr).y, 130);
}

TEST_F(Scroller, LeavingTheStageLetsGoOfEverythingMidGesture) {
  enum class Moment { Resting, Pressed, Following, Rebounding };
  for (auto moment : {Moment::Resting, Moment::Pressed, Moment::Following, Moment::Rebounding}) {
    SCOPED_TRACE(static_cast<int>(moment));
    auto& s = open();
    const rt::Rect box = buttons[1]->getBounds(nullptr);
    const rt::Point at{box.x + box.width / 2, box.y + box.height / 2};
    if (moment == Moment::Pressed) app->input().press(at);
    if (moment == Moment::Following) drag(at.x, at.y, -100, 3, false);
    if (moment == Moment::Rebounding) drag(100, 100, 500, 40, false);
    screen->removeChild(s);
    EXPECT_EQ(s.numChildren(), 0);
    EXPECT_EQ(s.dragContainer, nullptr);
    EXPECT_EQ(content->parent(), nullptr) << "the content goes with the strip";
    EXPECT_FALSE(s.hasEventListener(rt::EventType::ENTER_FRAME));
    for (const char* type : {rt::EventType::MOUSE_DOWN, rt::EventType::MOUSE_MOVE, rt::EventType::MOUSE_UP})
      EXPECT_FALSE(app->stage().hasEventListener(type)) << type;
    EXPECT_EQ(app->service<rt::TweenEngine>().activeCount(), 0u) << "no tween left to fire later";
    EXPECT_TRUE(buttons[1]->mouseEnabled);
    const double y = content->y;
    app->input().move({at.x, at.y - 300});
    app->input().release({at.x, at.y - 300});
    drag(100, 400, -200, 10);
    waitMs(1000);
    EXPECT_EQ(content->y, y) << "nothing moves after the end";
    app->stage().removeChildren();
  }
}

}  // namespace
}  // namespace durar
