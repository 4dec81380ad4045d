// Zoom without a pinch (a double tap on the picture, the plain wheel) and the glide after a fling.
#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "game/find/Find_Content.hpp"
#include "runtime/anim/Glide.hpp"
#include "tests/game/FindPlayFixture.hpp"

namespace durar {
namespace {

constexpr double HOME_X = Find_Content::bgXp, HOME_Y = Find_Content::bgYp, FRAME = rt::Clock::FRAME_MS;

class FindGestures : public test::FindPlayFixture {
 protected:
  /// Whether the picture is inside its drag bounds at its present scale.
  bool inBounds() {
    const rt::Rect b = content->dragBounds();
    return view->x >= std::min(b.left(), b.right()) - 1e-6 && view->x <= std::max(b.left(), b.right()) + 1e-6 &&
           view->y >= std::min(b.top(), b.bottom()) - 1e-6 && view->y <= std::max(b.top(), b.bottom()) + 1e-6;
  }
  /// Where the picture stands once a zoom to `scale` about the scene point `at` is done: the picture's point
  /// under `at` stays there, as far as the bounds at that scale let it.
  rt::Point zoomedAbout(rt::Point at, double scale) {
    const double s0 = view->scaleX, x0 = view->x, y0 = view->y;
    view->scaleX = view->scaleY = scale;
    const rt::Rect b = content->dragBounds();
    view->scaleX = view->scaleY = s0;
    const double x = at.x - (at.x - x0) / s0 * scale, y = at.y - (at.y - y0) / s0 * scale;
    return {std::clamp(x, std::min(b.left(), b.right()), std::max(b.left(), b.right())),
            std::clamp(y, std::min(b.top(), b.bottom()), std::max(b.top(), b.bottom()))};
  }
  rt::Point scenePoint(rt::Point stagePoint) { return content->globalToLocal(stagePoint); }
  void doubleTap(rt::Point p) {
    tapAt(p);
    waitMs(100);
    tapAt(p);
  }
  /// Runs frames for `ms`, calling `check` after each.
  void eachFrame(double ms, const std::function<void(int frame)>& check) {
    for (int i = 0; i * FRAME < ms; ++i) {
      waitMs(FRAME);
      check(i);
    }
  }
  /// A finger drawn across the stage at a steady speed (pixels per millisecond), one move a frame, then at
  /// rest for `restMs`, and lifted; with no rest it lifts while still moving. Where it lifted.
  rt::Point drag(rt::Point from, rt::Point speed, double ms, double restMs = 0) {
    app->input().press(from);
    rt::Point at = from;
    for (int i = 0; i * FRAME < ms; ++i) {
      waitMs(FRAME);
      at = {at.x + speed.x * FRAME, at.y + speed.y * FRAME};
      app->input().move(at);
    }
    if (restMs > 0) waitMs(restMs);
    app->input().release(at);
    return at;
  }
  void fling(rt::Point from, rt::Point speed, double ms) { drag(from, speed, ms); }
  rt::Point where() const { return {view->x, view->y}; }
};

enum class Moment { Play, FullZoom, AtTheBounds, HintOnItsWay, Hint, EndCard };
enum class On { Scene, Creature };

struct DoubleTapCase {
  const char* name;
  const char* key;
  Moment moment;
  On on;
  double zoomsTo;  // 0: no zoom
  bool ends;       // the level has ended after it
};

TEST_F(FindGestures, ADoubleTapZoomsOneStepAboutTheTappedPoint) {
  const double START = Find_Content::START_SCALE, STEP = Find_Content::ZOOM_STEP, MAX = Find_Content::MAX_SCALE;
  for (const DoubleTapCase& t : {
           DoubleTapCase{"on the scene", "A1", Moment::Play, On::Scene, START * STEP, false},
           DoubleTapCase{"on the creature: its first tap finds it", "A1", Moment::Play, On::Creature, 0, true},
           DoubleTapCase{"on one of several creatures: the find stays", "J1", Moment::Play, On::Creature,
                         START * STEP, false},
           DoubleTapCase{"at full zoom: back to the start view", "H1", Moment::FullZoom, On::Scene, START, false},
           DoubleTapCase{"near the drag bounds", "I1", Moment::AtTheBounds, On::Scene, MAX, false},
           DoubleTapCase{"while the hint's tween takes the picture home", "D2", Moment::HintOnItsWay, On::Scene, 0,
                         false},
           DoubleTapCase{"while the hint shows", "D2", Moment::Hint, On::Scene, 0, false},
           DoubleTapCase{"on the end card", "A1", Moment::EndCard, On::Scene, 0, true},
       }) {
    SCOPED_TRACE(t.name);
    Find_Content& c = open(t.key);
    startPlay();
    // A wrong tap some time before: the double tap takes back its own taps, and only those.
    missTap();
    waitMs(500);
    ASSERT_EQ(view->clickCount, 1);
    switch (t.moment) {
      case Moment::Play:
        break;
      case Moment::FullZoom:
        app->input().zoom(3, bare());
        break;
      case Moment::AtTheBounds: {
        app->input().zoom(1.5 / view->scaleX, bare());
        const rt::Point from = bare();
        app->input().press(from);
        app->input().move({from.x + 2000, from.y + 2000});
        app->input().release({from.x + 2000, from.y + 2000});
        break;
      }
      case Moment::HintOnItsWay:
        tapOn(c.btnPrompt);
        waitMs(1000);
        break;
      case Moment::Hint:
        tapOn(c.btnPrompt);
        waitMs(1600);
        ASSERT_FALSE(view->tapsOpen());
        break;
      case Moment::EndCard:
        tapAt(creature());
        waitMs(8000);
        ASSERT_TRUE(showing(c.btnAgain));
        break;
    }
    ASSERT_FALSE(c.gliding());
    const int before = view->clickCount;
    // On the end card the overlay covers the picture.
    const rt::Point p = t.on == On::Creature      ? (record->bugCount > 1 ? creature(1) : creature())
                        : t.moment == Moment::EndCard ? on(view)
                                                      : bare();
    doubleTap(p);
    EXPECT_EQ(c.levelEnded(), t.ends);
    if (t.ends || t.moment == Moment::Hint || t.moment == Moment::HintOnItsWay) {
      EXPECT_FALSE(c.zooming());
      continue;
    }
    EXPECT_EQ(view->clickCount, before) << "two taps to zoom are no wrong taps";
    if (record->bugCount > 1) {
      EXPECT_TRUE(view->aryBugBoo[1]) << "the first tap's find stays";
    }
    ASSERT_TRUE(c.zooming());
    const double s0 = view->scaleX;
    const rt::Point end = t.zoomsTo == START ? rt::Point{HOME_X, HOME_Y} : zoomedAbout(scenePoint(p), t.zoomsTo);
    eachFrame(PictureMotion::ZOOM_MS + 50, [&](int frame) {
      EXPECT_TRUE(inBounds()) << "frame " << frame << " at scale " << view->scaleX;
      if (frame == 0) {
        EXPECT_GT(std::abs(view->scaleX - s0), 1e-3) << "it moves at once";
        EXPECT_GT(std::abs(view->scaleX - t.zoomsTo), 1e-3) << "and eases, not a jump";
      }
    });
    EXPECT_FALSE(c.zooming());
    EXPECT_NEAR(view->scaleX, t.zoomsTo, 1e-9);
    EXPECT_EQ(view->scaleY, view->scaleX);
    EXPECT_NEAR(view->x, end.x, 1e-6);
    EXPECT_NEAR(view->y, end.y, 1e-6);
    if (t.moment == Moment::Play && record->bugCount == 1) {
      EXPECT_NEAR(view->x, zoomedAbout(scenePoint(p), t.zoomsTo).x, 1e-6);
      const rt::Point under = view->localToGlobal(view->globalToLocal(p));
      EXPECT_NEAR(under.x, p.x, 1e-6) << "the tapped point stays under the finger";
    }
  }
}

struct SleepCase {
  const char* name;
  int wrongBefore;   // counted wrong taps before the pair
  bool pair;         // the two taps are a double tap (else two taps far apart)
  bool sleeps;       // the sleeping clip shows
  int countAfter;    // the wrong-tap counter once it has settled
};

TEST_F(FindGestures, ADoubleTapNeverWakesTheSleepingClip) {
  for (const SleepCase& t : {
           SleepCase{"its first tap would be the fourth", 3, true, false, 3},
           SleepCase{"its second tap would be the fourth", 2, true, false, 2},
           SleepCase{"two taps apart are two wrong taps", 3, false, true, 1},
       }) {
    SCOPED_TRACE(t.name);
    Find_Content& c = open("A1");
    startPlay();
    for (int i = 0; i < t.wrongBefore; ++i) missTap();
    waitMs(500);
    ASSERT_EQ(view->clickCount, t.wrongBefore);
    const int snoresBefore = playsStartingWith("sound/common/Effect_Snore");
    const rt::Point p = bare();
    tapAt(p);
    waitMs(100);
    tapAt(t.pair ? p : bareAwayFrom(p));
    waitMs(rt::DoubleTap::WITHIN_MS + 2 * FRAME);
    EXPECT_EQ(playsStartingWith("sound/common/Effect_Snore") - snoresBefore, t.sleeps ? 1 : 0);
    EXPECT_EQ(c.zzzmc->parent() == &c, t.sleeps);
    EXPECT_EQ(view->clickCount, t.countAfter);
    EXPECT_EQ(c.zooming() || view->scaleX > Find_Content::START_SCALE, t.pair) << "the pair zooms";
  }
}

TEST_F(FindGestures, DoubleTapsStepUpToFullZoomAndBack) {
  Find_Content& c = open("C1");
  startPlay();
  std::vector<double> scales;
  std::vector<rt::Point> places;
  for (int i = 0; i < 4; ++i) {
    doubleTap(bare());
    waitMs(400);
    scales.push_back(view->scaleX);
    places.push_back(where());
  }
  ASSERT_EQ(scales.size(), 4u);
  EXPECT_NEAR(scales[0], 0.85 * 1.5, 1e-9);
  EXPECT_NEAR(scales[1], 1.95, 1e-9) << "0.85 × 1.5 × 1.5 is 1.91: so near full zoom, it goes there";
  EXPECT_NEAR(scales[2], 0.85, 1e-9) << "from full zoom back to the start";
  EXPECT_EQ(places[2], (rt::Point{HOME_X, HOME_Y}));
  EXPECT_NEAR(scales[3], 0.85 * 1.5, 1e-9);
  // Taps too far apart or too slow are two taps.
  const double s = view->scaleX;
  const rt::Point p = bare();
  const rt::Point far = bareAwayFrom(p);
  tapAt(p);
  tapAt(far);
  waitMs(rt::DoubleTap::WITHIN_MS + 20);
  tapAt(far);
  waitMs(400);
  EXPECT_EQ(view->scaleX, s);
  EXPECT_EQ(view->clickCount, 3) << "each counted as a wrong tap";
  EXPECT_FALSE(c.levelEnded());
}

TEST_F(FindGestures, ThePlainWheelZoomsAboutThePointer) {
  Find_Content& c = open("F1");
  startPlay();
  const double W = Find_Content::WHEEL_STEP;
  missTap();
  missTap();
  const rt::Point p = bare();
  // Two notches in quick turns add up; the point under the pointer stays under it.
  const rt::Point end = zoomedAbout(scenePoint(p), 0.85 * W * W);
  app->input().wheel(1, false, p);
  waitMs(FRAME);
  EXPECT_GT(view->scaleX, 0.85);
  EXPECT_LT(view->scaleX, 0.85 * W) << "eased, not a jump";
  app->input().wheel(1, false, p);
  eachFrame(PictureMotion::ZOOM_MS + 50, [&](int frame) { EXPECT_TRUE(inBounds()) << "frame " << frame; });
  EXPECT_NEAR(view->scaleX, 0.85 * W * W, 1e-9);
  EXPECT_NEAR(view->x, end.x, 1e-6);
  EXPECT_NEAR(view->y, end.y, 1e-6);
  EXPECT_EQ(view->clickCount, 0) << "each turn credits the wrong-tap counter, as a pinch does";
  // Far in stops at full zoom; back out to where a press would snap it home, it goes home.
  app->input().wheel(10, false, p);
  waitMs(300);
  EXPECT_NEAR(view->scaleX, Find_Content::MAX_SCALE, 1e-9);
  app->input().press(p);
  app->input().move({p.x + 900, p.y + 900});
  app->input().release({p.x + 900, p.y + 900});
  app->input().wheel(-1, false, {1200, 700});
  eachFrame(PictureMotion::ZOOM_MS + 50, [&](int frame) { EXPECT_TRUE(inBounds()) << "frame " << frame; });
  app->input().wheel(-10, false, bare());
  waitMs(300);
  EXPECT_NEAR(view->scaleX, Find_Content::MIN_SCALE, 1e-9);
  EXPECT_EQ(where(), (rt::Point{HOME_X, HOME_Y}));
  // Ctrl+wheel stays the pinch's instant step.
  app->input().wheel(1, true, bare());
  EXPECT_NEAR(view->scaleX, Find_Content::MIN_SCALE * rt::InputRouter::WHEEL_ZOOM_STEP, 1e-9);
  EXPECT_FALSE(c.zooming());
  // While the hint's tween takes the picture home, the wheel leaves it alone.
  app->input().zoom(1.5, bare());
  tapOn(c.btnPrompt);
  waitMs(1000);
  const double s = view->scaleX;
  app->input().wheel(2, false, bare());
  EXPECT_FALSE(c.zooming());
  EXPECT_EQ(view->scaleX, s);
}

TEST_F(FindGestures, AFlungPictureGlidesToAStopInsideItsBounds) {
  for (const char* key : {"I1", "J1"}) {
    SCOPED_TRACE(key);
    Find_Content& c = open(key);
    startPlay();
    app->input().zoom(1.5 / view->scaleX, bare());
    const rt::Point from = bare();
    fling(from, {0.3, 0.6}, 100);
    const rt::Point released = where();
    ASSERT_TRUE(c.gliding());
    double last = view->y;
    int frames = 0;
    while (c.gliding() && frames < 600) {
      waitMs(FRAME);
      ++frames;
      EXPECT_TRUE(inBounds()) << "frame " << frames;
      EXPECT_GE(view->y, last) << "on in the fling's direction, frame " << frames;
      last = view->y;
    }
    EXPECT_FALSE(c.gliding());
    EXPECT_LE(frames * FRAME, rt::Glide::durationFor(std::hypot(0.3, 0.6)) + FRAME);
    EXPECT_GT(view->y, released.y + 20) << "it carried on";
    if (c.isStraight) {
      EXPECT_EQ(view->x, HOME_X) << "a tall picture narrower than the screen glides up and down only";
    }
    // Flung hard at an edge it stops there.
    fling(bare(), {0, -8}, 100);
    waitMs(3000);
    EXPECT_FALSE(c.gliding());
    const rt::Rect b = c.dragBounds();
    EXPECT_NEAR(view->y, std::min(b.top(), b.bottom()), 1e-6);
  }
}

TEST_F(FindGestures, ATapStopsAGlideAndASlowOrRestingDragMakesNone) {
  Find_Content& c = open("G1");
  startPlay();
  app->input().zoom(1.5 / view->scaleX, bare());
  const rt::Point home = where();
  fling(bare(), {-0.5, 0}, 100);
  ASSERT_TRUE(c.gliding());
  waitMs(100);
  const rt::Point p = bare();
  app->input().press(p);
  EXPECT_FALSE(c.gliding()) << "the finger catches it";
  const rt::Point caught = where();
  waitMs(200);
  EXPECT_EQ(where(), caught);
  app->input().release(p);
  waitMs(500);
  EXPECT_EQ(where(), caught);
  EXPECT_NE(caught, home);

  // A slow drag, and a fast one that comes to rest before it lifts, leave the picture where the finger did.
  struct Drag {
    const char* name;
    rt::Point speed;
    double restMs;
  };
  for (const Drag& d : {Drag{"slow", {-0.1, -0.05}, 0}, Drag{"resting", {-1, -0.5}, 150}}) {
    SCOPED_TRACE(d.name);
    const rt::Point from = bare(), before = where();
    const rt::Point to = drag(from, d.speed, 150, d.restMs);
    EXPECT_FALSE(c.gliding());
    const rt::Point left = where();
    EXPECT_NEAR(left.x, before.x + to.x - from.x, 1e-6) << "the picture followed the finger";
    EXPECT_NEAR(left.y, before.y + to.y - from.y, 1e-6);
    waitMs(500);
    EXPECT_EQ(where(), left);
  }
}

TEST_F(FindGestures, LeavingDuringAGlideOrAZoomLeavesNothingMoving) {
  for (bool zoom : {false, true}) {
    SCOPED_TRACE(zoom ? "zoom" : "glide");
    Find_Content& c = open("E2");
    startPlay();
    app->input().zoom(1.5 / view->scaleX, bare());
    if (zoom) doubleTap(bare());
    else fling(bare(), {0.6, 0.6}, 100);
    ASSERT_TRUE(c.zooming() || c.gliding());
    tapOn(c.btnPageNext);
    EXPECT_TRUE(c.tornDown());
    EXPECT_EQ(c.pendingCount(), 0);
    const rt::Point at = where();
    const double s = view->scaleX;
    waitMs(1000);
    EXPECT_EQ(where(), at);
    EXPECT_EQ(view->scaleX, s);
  }
}

}  // namespace
}  // namespace durar
