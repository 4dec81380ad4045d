// The mouse wheel (a touchpad's two-finger swipe arrives the same way) on the screens that scroll, through the
// runtime's input as a window feeds it.
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "game/browse/BitmapScroller.hpp"
#include "game/browse/Category.hpp"
#include "game/browse/Education.hpp"
#include "game/browse/MoreApps.hpp"
#include "game/lib/display/ParentGate.hpp"
#include "tests/game/BrowseFixture.hpp"
#include "tests/game/GateTaps.hpp"

namespace durar {
namespace {

class WheelScroll : public test::BrowseFixture {
 protected:
  static constexpr rt::Point OVER_CONTENT{SCENE_X + 384, 400};
  // A screen that is not a container throws std::bad_cast here, while a missing or different
  // "scroller" child gives null for the caller to assert on.
  std::shared_ptr<BitmapScroller> scrollerOf(rt::DisplayObject& screen) {
    return std::dynamic_pointer_cast<BitmapScroller>(dynamic_cast<rt::Container&>(screen).getChildByName("scroller"));
  }
  // Positive notches move the offset up towards 0 and negative ones below it. One step runs so
  // that the turn has taken effect when the caller reads the offset.
  void turn(double notches, rt::Point at = OVER_CONTENT, bool ctrl = false) {
    app->input().wheel(notches, ctrl, at);
    app->step();
  }
};

TEST_F(WheelScroll, TheWheelScrollsEachScrollingScreenBetweenItsEndsWithItsBar) {
  struct Row {
    const char* key;
    bool bar;
  };
  // Only the two category screens are expected to have a scroll bar. All four have to be taller
  // than their window, or there would be nothing to scroll.
  for (const Row& row : {Row{"u11", true}, Row{"u19", true}, Row{"Edu", false}, Row{"More", false}}) {
    SCOPED_TRACE(row.key);
    auto screen = open<rt::DisplayObject>(row.key);
    ASSERT_NE(screen, nullptr);
    auto scroller = scrollerOf(*screen);
    ASSERT_NE(scroller, nullptr);
    ASSERT_NE(scroller->dragContainer, nullptr) << "taller than its window";

    turn(-1);
    EXPECT_DOUBLE_EQ(scroller->offset(), -BitmapScroller::WHEEL_STEP) << "a notch towards the player moves it up";
    turn(-0.5);
    EXPECT_DOUBLE_EQ(scroller->offset(), -1.5 * BitmapScroller::WHEEL_STEP) << "a touchpad's part of a notch";
    turn(0.5);
    EXPECT_DOUBLE_EQ(scroller->offset(), -BitmapScroller::WHEEL_STEP);
    if (row.bar) {
      ASSERT_NE(scroller->scrollBar, nullptr);
      EXPECT_EQ(scroller->scrollBar->alpha, 1) << "the bar shows while the wheel turns";
      EXPECT_GT(scroller->scrollBar->y, 0) << "and stands where the window is";
    }

    // Far past either end, it stops on the end and needs no spring back.
    turn(-1000, {SCENE_X + 20, 740});
    // The offset runs from 0 at the top to -topY at the foot. A turn of 1000 notches is cut to
    // that range at once, so nothing is left to spring back.
    EXPECT_DOUBLE_EQ(scroller->offset(), -scroller->topY);
    EXPECT_FALSE(scroller->rebounding());
    if (row.bar) {
      EXPECT_NEAR(scroller->scrollBar->y + scroller->scrollBar->height(), scroller->MASK_HEIGHT, 1) << "the bar at its foot";
      waitMs(2000);
      EXPECT_EQ(scroller->scrollBar->alpha, 0) << "and fades after the last turn";
    }
    turn(1000);
    EXPECT_DOUBLE_EQ(scroller->offset(), 0);

    // Ctrl+wheel is a zoom, not a scroll.
    turn(-2, OVER_CONTENT, true);
    EXPECT_DOUBLE_EQ(scroller->offset(), 0);
    // Each row has to leave by the key of the screen it came from before the next opens. The keys
    // are C strings, so they are wrapped in std::string to compare their text and not their
    // addresses.
    go(row.key == std::string("u11") || row.key == std::string("u19") ? "Menu" : "Home");
  }
}

TEST_F(WheelScroll, WhileAFingerDragsOrTheGrownUpsAreAskedTheWheelMovesNothing) {
  auto page = open<MoreApps>("More");
  ASSERT_NE(page, nullptr);
  auto& scroller = *page->scroller;

  app->input().press(OVER_CONTENT);
  app->step();
  app->input().move({OVER_CONTENT.x, OVER_CONTENT.y - 100});
  waitMs(1000);  // the list has caught up with the finger, which stays down
  // Read only after the list has stopped following the finger, so that any later change could come
  // from the wheel alone.
  const double dragged = scroller.offset();
  turn(-3);
  EXPECT_DOUBLE_EQ(scroller.offset(), dragged) << "the finger owns the list";
  app->input().release({OVER_CONTENT.x, OVER_CONTENT.y - 100});
  // The list has to be at rest before the tap, or the button could move from under it and the gate
  // would not open.
  ASSERT_TRUE(settle(scroller));

  tap(*page->appButtons[1]);
  auto asked = test::findGate(*page);
  ASSERT_NE(asked, nullptr);
  const double before = scroller.offset();
  turn(-3);
  EXPECT_DOUBLE_EQ(scroller.offset(), before) << "a wheel over the question moves nothing under it";
}

}  // namespace
}  // namespace durar
