#include "game/find/Find_Content_Image.hpp"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/lib/utils/PickInRange.hpp"
#include "runtime/display/Shape.hpp"
#include "tests/game/FindFixture.hpp"

namespace durar {
namespace {

/// A hit area: a clip named `name` holding one ellipse drawn in the picture's pixels.
std::shared_ptr<rt::Clip> area(const std::string& name, double x, double y, double w, double h) {
  auto clip = std::make_shared<rt::Clip>();
  clip->name = name;
  auto shape = std::make_shared<rt::Shape>();
  shape->graphics().beginFill(0xFFFFFF, 0);  // invisible, yet it takes taps
  shape->graphics().drawEllipse(x, y, w, h);
  shape->graphics().endFill();
  clip->addChild(shape);
  return clip;
}

/// The picture view on a 1280 x 874 picture, placed so that picture pixels are stage points.
class FindImage : public test::FindFixture {
 protected:
  /// Creature n's ellipse: 60 x 40 at (100 n, 200).
  static rt::Point inside(int n) { return {100.0 * n + 30, 220}; }
  /// Inside the ellipse's box, outside its outline.
  static rt::Point boxCorner(int n) { return {100.0 * n + 3, 203}; }
  static constexpr rt::Point BARE{1000, 700};

  /// A view of `bugs` creatures; `extra` names more hit areas (numbered outside the range, say).
  Find_Content_Image& make(int bugs, std::vector<std::string> extra = {}, double photoWidth = 1280) {
    auto hits = std::make_shared<rt::Clip>();
    if (bugs == 1) {
      auto shape = std::make_shared<rt::Shape>();  // a plain figure straight in the hit clip
      shape->graphics().beginFill(0xFFFFFF, 0);
      shape->graphics().drawEllipse(100, 200, 60, 40);
      shape->graphics().endFill();
      hits->addChild(shape);
    } else {
      for (int n = 1; n <= bugs; ++n) hits->addChild(area("b" + std::to_string(n), 100.0 * n, 200, 60, 40));
    }
    int k = bugs;
    for (const auto& name : extra) hits->addChild(area(name, 100.0 * ++k, 200, 60, 40));
    std::vector<int> hx{0}, hy{0};
    for (int n = 1; n <= bugs; ++n) hx.push_back(100 * n), hy.push_back(150);
    if (bugs == 1) hx.clear(), hy.clear();
    auto layer = std::make_shared<rt::Container>();
    app->stage().addChild(layer);
    view = std::make_shared<Find_Content_Image>(std::make_shared<rt::BitmapData>(static_cast<int>(photoWidth), 874),
                                                std::make_shared<rt::Clip>(), hits, "A1", std::make_shared<rt::Clip>(),
                                                std::make_shared<rt::Clip>(), bugs, hx, hy, bugs > 1 ? 4 : 1);
    view->x = 640;
    view->y = 437;
    layer->addChild(view);
    view->bugClickHandler = [this](bool found) { founds.push_back(found); };
    view->showZZZmc = [this] { ++sleeps; };
    view->bugClickListenerOpen();
    return *view;
  }
  int markers() const { return view->superContainer->numChildren(); }

  std::shared_ptr<Find_Content_Image> view;
  std::vector<bool> founds;
  int sleeps = 0;
};

TEST_F(FindImage, SequencesOfTapsFindMissAndCount) {
  enum Kind { Tap, Credit };
  struct Step {
    Kind kind;
    rt::Point at{};
  };
  auto tap = [](rt::Point p) { return Step{Tap, p}; };
  const Step credit{Credit};
  struct Case {
    const char* what;
    int bugs;
    std::vector<std::string> extra;
    std::vector<Step> steps;
    int found, sleeps, count, markers, rightSounds;
  };
  const Case cases[] = {
      {"one creature: any part of the hit clip ends the level", 1, {}, {tap(inside(1))}, 1, 0, 0, 0, 0},
      {"one creature: later taps neither count nor find",
       1, {}, {tap(inside(1)), tap(BARE), tap(BARE), tap(BARE), tap(BARE), tap(inside(1))}, 1, 0, 0, 0, 0},
      {"inside the box but outside the outline is a miss", 1, {}, {tap(boxCorner(1))}, 0, 0, 1, 0, 0},
      {"four taps on the bare picture wake the sleeping clip",
       1, {}, {tap(BARE), tap(BARE), tap(BARE), tap(BARE)}, 0, 1, 0, 0, 0},
      {"the next four wake it again",
       1, {}, {tap(BARE), tap(BARE), tap(BARE), tap(BARE), tap(BARE), tap(BARE), tap(BARE), tap(BARE)}, 0, 2, 0, 0, 0},
      {"a credit after three wrong taps keeps the fourth from waking it",
       1, {}, {tap(BARE), tap(BARE), tap(BARE), credit, tap(BARE)}, 0, 0, 3, 0, 0},
      {"a credit never takes the counter below 0", 1, {}, {credit, credit, tap(BARE)}, 0, 0, 1, 0, 0},
      {"several: each new find puts its marker and sounds", 3, {}, {tap(inside(1)), tap(inside(2))}, 0, 0, 0, 2, 2},
      {"several: the last find ends the level without the sound",
       3, {}, {tap(inside(2)), tap(inside(1)), tap(inside(3))}, 1, 0, 0, 3, 2},
      {"several: a creature found before counts as a wrong tap",
       3, {}, {tap(inside(1)), tap(inside(1)), tap(inside(1))}, 0, 0, 2, 1, 1},
      {"several: a new find is no wrong tap, even at a count of 0",
       3, {}, {tap(BARE), tap(BARE), tap(BARE), tap(inside(1))}, 0, 0, 3, 1, 1},
      {"several: outside the outline is a miss", 3, {}, {tap(boxCorner(2))}, 0, 0, 1, 0, 0},
      {"a hit area numbered outside 1 to bugCount is no creature",
       3, {"b4", "b0", "bx"}, {tap(inside(4)), tap(inside(5)), tap(inside(6))}, 0, 0, 3, 0, 0},
      {"after the last find nothing counts",
       3, {}, {tap(inside(1)), tap(inside(2)), tap(inside(3)), tap(BARE), tap(BARE), tap(BARE), tap(BARE)}, 1, 0, 0, 3, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    app->stage().removeChildren();
    founds.clear();
    sleeps = 0;
    const int soundsBefore = plays(Find_Content_Image::RIGHT_SOUND);
    make(c.bugs, c.extra);
    for (const Step& step : c.steps) {
      if (step.kind == Tap) tapAt(step.at);
      else view->notClickCount();
    }
    EXPECT_EQ(static_cast<int>(founds.size()), c.found);
    for (bool found : founds) EXPECT_TRUE(found);
    EXPECT_EQ(sleeps, c.sleeps);
    EXPECT_EQ(view->clickCount, c.count);
    EXPECT_EQ(markers(), c.markers);
    EXPECT_EQ(plays(Find_Content_Image::RIGHT_SOUND) - soundsBefore, c.rightSounds);
  }
}

TEST_F(FindImage, MarkersGoOnTheHookPointsAndTheAnswerShowsThemAll) {
  make(3);
  tapAt(inside(2));
  ASSERT_EQ(markers(), 1);
  const auto& marker = *view->superContainer->getChildAt(0);
  EXPECT_EQ(marker.x, 200);
  EXPECT_EQ(marker.y, 150);
  view->newAllHook();
  EXPECT_EQ(markers(), 3) << "every creature's marker, the one shown before replaced";
  EXPECT_TRUE(founds.empty()) << "showing the markers finds nothing";

  app->stage().removeChildren();
  make(1);
  view->newAllHook();
  EXPECT_EQ(markers(), 0) << "a one-creature level has no markers";
}

TEST_F(FindImage, TapsCountOnlyWhileOpen) {
  make(1);
  view->bugClickListenerClose();
  tapAt(inside(1));
  tapAt(BARE);
  EXPECT_TRUE(founds.empty());
  EXPECT_EQ(view->clickCount, 0);
  view->bugClickListenerOpen();
  tapAt(BARE);
  EXPECT_EQ(view->clickCount, 1);
  view->endTaps();
  view->bugClickListenerOpen();
  tapAt(inside(1));
  EXPECT_TRUE(founds.empty()) << "taps closed for good stay closed";
}

TEST_F(FindImage, TheHintShowsFourSecondsWithoutTapsThenTapsComeBack) {
  make(1);
  view->promptOpen();
  EXPECT_EQ(view->getChildAt(view->numChildren() - 1), view->prompt) << "the hint on top";
  tapAt(inside(1));
  tapAt(BARE);
  waitMs(3000);
  EXPECT_LT(view->prompt->alpha, 1.0 + 1e-9);
  tapAt(inside(1));
  EXPECT_TRUE(founds.empty());
  EXPECT_EQ(view->clickCount, 0) << "taps during the hint neither find nor count";
  waitMs(1100);
  EXPECT_EQ(view->prompt->parent(), nullptr) << "faded out and taken off";
  EXPECT_TRUE(view->tapsOpen());
  tapAt(inside(1));
  EXPECT_EQ(founds.size(), 1u);
}

TEST_F(FindImage, TheHintDoesNotOpenTapsOfAnEndedLevel) {
  make(3);
  view->promptOpen();
  view->endTaps();
  waitMs(4500);
  EXPECT_FALSE(view->tapsOpen());
}

TEST_F(FindImage, PlacementFollowsThePictureWidth) {
  struct Case {
    double width, left, top;
    bool tall;
  } cases[] = {{1280, -640, -437, false}, {1001, -640, -437, false}, {1000, -330, -450, true}, {660, -330, -450, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width);
    app->stage().removeChildren();
    make(3, {}, c.width);
    EXPECT_EQ(Find_Content_Image::isTall(c.width), c.tall);
    for (const std::shared_ptr<rt::DisplayObject>& part :
         {std::shared_ptr<rt::DisplayObject>(view->bp), std::shared_ptr<rt::DisplayObject>(view->scenery->layer),
          std::shared_ptr<rt::DisplayObject>(view->blackMask),
          std::shared_ptr<rt::DisplayObject>(view->bugClick), std::shared_ptr<rt::DisplayObject>(view->prompt),
          std::shared_ptr<rt::DisplayObject>(view->expression),
          std::shared_ptr<rt::DisplayObject>(view->superContainer)}) {
      EXPECT_EQ(part->x, c.left) << part->name;
      EXPECT_EQ(part->y, c.top) << part->name;
    }
  }
  // Bottom to top: picture, the scenery that answers taps, overlay, hit clip, markers; the overlay hidden at
  // first.
  EXPECT_EQ(view->getChildIndex(*view->bp), 0);
  EXPECT_EQ(view->getChildIndex(*view->scenery->layer), 1);
  EXPECT_EQ(view->getChildIndex(*view->blackMask), 2);
  EXPECT_EQ(view->getChildIndex(*view->bugClick), 3);
  EXPECT_EQ(view->getChildIndex(*view->superContainer), 4);
  EXPECT_FALSE(view->blackMask->visible);
  view->visibleMask(true);
  EXPECT_TRUE(view->blackMask->visible);
}

TEST_F(FindImage, ExpressionFramesStayInsideTheirRangeAndTheClipLeavesOnTime) {
  for (double fraction : {0.0, 0.2499, 0.25, 0.5, 0.999999, 1.0, -0.1}) {
    const int frame = pickInRange(2, 5, fraction);
    EXPECT_GE(frame, 2) << fraction;
    EXPECT_LE(frame, 5) << fraction;
  }
  EXPECT_EQ(pickInRange(2, 5, 0.0), 2);
  EXPECT_EQ(pickInRange(1, 3, 0.999), 3);

  make(3);
  auto e = std::make_shared<rt::Clip>();
  e->name = "e_mc";
  e->setTotalFrames(5);
  view->expression->addChild(e);
  view->expressionOpen(2500);
  EXPECT_EQ(view->getChildAt(view->numChildren() - 1), view->expression);
  EXPECT_GE(e->currentFrame(), 2);
  EXPECT_LE(e->currentFrame(), 5);
  waitMs(2400);
  EXPECT_EQ(view->expression->parent(), view.get());
  waitMs(200);
  EXPECT_EQ(view->expression->parent(), nullptr);
}

}  // namespace
}  // namespace durar
