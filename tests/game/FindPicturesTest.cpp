// The hidden-object pictures and their hit areas as the picture view shows them: placed about the view's
// origin at the start scale, a tap on each creature lands on its own hit area and taps away from every
// creature land on none.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "runtime/display/BitmapData.hpp"
#include "runtime/display/Clip.hpp"
#include "runtime/library/Library.hpp"
#include "tests/support/TestApp.hpp"

namespace {

using rt::Point;

struct Creature {
  const char* level;
  const char* name;  // the hit area's instance name on the level's frame
  Point centre;      // picture pixels: the middle of the drawn creature; on "J1" 40 px right of and below its
                     // hook point, the middle of the found marker put there
  double minSide;    // the hit area's bounding box is at least this on its shorter side
};

// Middles of the drawn creatures, read off the pictures; on "J1" from the level table's hook points.
const Creature kCreatures[] = {
    {"A1", "bug", {284, 603}, 70}, {"B1", "bug", {384, 249}, 70}, {"C1", "bug", {880, 607}, 70},
    {"D1", "bug", {185, 270}, 70}, {"D2", "bug", {480, 671}, 70}, {"D3", "bug", {468, 455}, 70},
    {"E1", "bug", {217, 532}, 70}, {"E2", "bug", {394, 262}, 70}, {"F1", "bug", {871, 474}, 70},
    {"G1", "bug", {559, 165}, 70}, {"G2", "bug", {513, 636}, 70}, {"H1", "bug", {940, 545}, 70},
    {"I1", "bug", {296, 266}, 70}, {"I2", "bug", {297, 522}, 70},
    {"J1", "b1", {280, 218}, 40},  {"J1", "b2", {426, 387}, 40},  {"J1", "b3", {575, 328}, 40},
    {"J1", "b4", {275, 545}, 40},  {"J1", "b5", {393, 537}, 40},  {"J1", "b6", {455, 503}, 40},
    {"J1", "b7", {402, 612}, 40},  {"J1", "b8", {523, 595}, 40},  {"J1", "b9", {340, 678}, 40},
    {"J1", "b10", {400, 650}, 40},
};

const char* const kLevels[] = {"A1", "B1", "C1", "D1", "D2", "D3", "E1", "E2", "F1", "G1", "G2", "H1", "I1", "I2", "J1"};

// Taps spread over the picture, as shares of its width and height; those near a creature are skipped.
const Point kSpread[] = {{0.04, 0.04}, {0.5, 0.04}, {0.96, 0.04}, {0.04, 0.5}, {0.96, 0.5}, {0.04, 0.96},
                         {0.5, 0.96}, {0.96, 0.96}, {0.25, 0.25}, {0.75, 0.25}, {0.25, 0.75}, {0.75, 0.75}};
constexpr double kWellAway = 60;  // picture pixels from the nearest hit area's box

class FindPictures : public ::testing::Test {
 protected:
  FindPictures() : lib(rt::test::sourceDir() + "/assets/library", rt::test::assetDir()) {}

  /// The hit clip at the level's frame inside a view as the picture view builds it: the view's origin at
  /// its home (384, 376) at the start scale 0.85, the clip's corner at the picture's offset.
  void open(const std::string& level) {
    auto picture = lib.bitmapData("Find_Img" + level);
    ASSERT_NE(picture, nullptr) << level;
    width = picture->width(), height = picture->height();
    view = std::make_shared<rt::Clip>();
    view->x = 384, view->y = 376, view->scaleX = view->scaleY = 0.85;
    bugClick = lib.createClip("Find_BugClick");
    bugClick->gotoAndStop(level);
    bugClick->x = width > 1000 ? -640 : -330;
    bugClick->y = width > 1000 ? -437 : -450;
    view->addChild(bugClick);
  }

  /// The instance name of what a tap at a picture point finds, or "" for nothing.
  std::string tap(Point p) {
    Point stage{view->x + view->scaleX * (bugClick->x + p.x), view->y + view->scaleY * (bugClick->y + p.y)};
    auto target = view->findTarget(stage);
    return target ? target->name : "";
  }

  rt::Library lib;
  std::shared_ptr<rt::Clip> view, bugClick;
  double width = 0, height = 0;
};

TEST_F(FindPictures, EachPictureIsMadeAtTwiceOneOfTheTwoSizes) {
  for (const char* level : kLevels) {
    auto picture = lib.bitmapData(std::string("Find_Img") + level);
    ASSERT_NE(picture, nullptr) << level;
    bool wide = picture->width() == 1280 && picture->height() == 874;
    bool tall = picture->width() == 660 && picture->height() == 900;
    EXPECT_TRUE(wide || tall) << level << " is " << picture->width() << " x " << picture->height();
    EXPECT_EQ(picture->density(), 2) << level;
    EXPECT_EQ(picture->pixelWidth(), 2 * picture->width()) << level;
  }
}

TEST_F(FindPictures, ATapOnEachCreatureFindsItsOwnHitArea) {
  for (const Creature& c : kCreatures) {
    SCOPED_TRACE(std::string(c.level) + " " + c.name);
    open(c.level);
    EXPECT_EQ(tap(c.centre), c.name);
    auto area = bugClick->getChildByName(c.name);
    ASSERT_NE(area, nullptr);
    // One interactive object per creature: its own children are only drawn figures.
    auto clip = std::dynamic_pointer_cast<rt::Container>(area);
    ASSERT_NE(clip, nullptr) << "a hit area must be a clip, so that a tap names it";
    for (const auto& child : clip->children()) EXPECT_EQ(std::dynamic_pointer_cast<rt::Container>(child), nullptr);
    rt::Rect box = area->getBounds(bugClick.get());
    EXPECT_GE(std::min(box.width, box.height), c.minSide) << box.width << " x " << box.height;
    EXPECT_GE(box.x, 0);
    EXPECT_GE(box.y, 0);
    EXPECT_LE(box.x + box.width, width);
    EXPECT_LE(box.y + box.height, height);
  }
}

TEST_F(FindPictures, TapsAwayFromTheCreaturesFindNothing) {
  for (const char* level : kLevels) {
    SCOPED_TRACE(level);
    open(level);
    std::vector<rt::Rect> boxes;
    for (const auto& child : bugClick->children()) boxes.push_back(child->getBounds(bugClick.get()));
    ASSERT_FALSE(boxes.empty());
    int tried = 0;
    for (Point share : kSpread) {
      Point p{share.x * width, share.y * height};
      bool near = std::any_of(boxes.begin(), boxes.end(), [&](const rt::Rect& b) {
        double dx = std::max({b.x - p.x, 0.0, p.x - (b.x + b.width)});
        double dy = std::max({b.y - p.y, 0.0, p.y - (b.y + b.height)});
        return std::hypot(dx, dy) < kWellAway;
      });
      if (near) continue;
      ++tried;
      EXPECT_EQ(tap(p), "") << "at " << p.x << ", " << p.y;
    }
    EXPECT_GE(tried, 8) << "most of the picture is away from its creatures";
  }
}

TEST_F(FindPictures, OnlyTheLevelsFrameHoldsItsHitAreas) {
  // A1's creature sits where no other level's hit area does: the frame change leaves nothing behind.
  open("A1");
  Point centre = kCreatures[0].centre;
  ASSERT_EQ(tap(centre), "bug");
  for (const char* level : {"D1", "J1"}) {
    bugClick->gotoAndStop(level);
    EXPECT_NE(tap(centre), "bug") << level;
  }
}

}  // namespace
