// The things in every picture that answer a tap (a ladybird, a snail, a flower...), played through real
// levels with the built art: a tap on one plays its movement and its sound, counts no wrong tap and finds
// nothing; none lies near a creature's hit area; nothing answers before play, during the hint or after the end.
#include <algorithm>
#include <cmath>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/find/Find_Scenery.hpp"
#include "game/shell/AppData.hpp"
#include "game/shell/FindLevelTable.hpp"
#include "tests/game/FindPlayFixture.hpp"

namespace durar {
namespace {

using rt::Point;

const char* const kLevels[] = {"A1", "B1", "C1", "D1", "D2", "D3", "E1", "E2",
                               "F1", "G1", "G2", "H1", "I1", "I2", "J1"};

class FindScenery : public test::FindPlayFixture {
 protected:
  std::vector<std::shared_ptr<rt::Clip>> things() { return view->scenery->things(); }
  std::shared_ptr<rt::Clip> thing(const std::string& name) {
    for (const auto& t : things())
      if (t->name == name) return t;
    ADD_FAILURE() << "no thing " << name;
    return nullptr;
  }
  /// A stage point on a thing's hit area where the tap reaches the picture and no creature's hit area, if
  /// there is one (a card or a button may cover it).
  std::optional<Point> reachable(const std::shared_ptr<rt::Clip>& t, double left = 0, double right = 1280) {
    const auto hit = t->getChildByName("hit");
    const rt::Rect box = hit->getBounds(nullptr);
    for (double y = box.y + 1.5; y < box.y + box.height; y += 3)
      for (double x = box.x + 1.5; x < box.x + box.width; x += 3) {
        if (x < left || y < 0 || x >= right || y >= 768 || !hit->hitTestPoint({x, y})) continue;
        auto target = app->stage().findTarget({x, y});
        if (within(target.get(), *view) && !within(target.get(), *view->bugClick) && view->scenery->thingAt({x, y}) == t)
          return Point{x, y};
      }
    return std::nullopt;
  }
  Point onThing(const std::shared_ptr<rt::Clip>& t) {
    const auto p = reachable(t);
    if (!p) ADD_FAILURE() << "no point of " << t->name << " reaches the picture";
    return p.value_or(Point{-1, -1});
  }
  /// Plays of the sounds of this level's things.
  int thingSounds() {
    std::set<std::string> sounds;
    for (const auto& t : things()) sounds.insert(Find_Scenery::soundFor(t->name));
    int n = 0;
    for (const auto& s : sounds) n += plays(s);
    return n;
  }
  bool anyFound() {
    for (int n = 1; n <= view->bugCount; ++n)
      if (view->aryBugBoo[n]) return true;
    return view->clickBoo;
  }
  /// Stage points on the edge of an object's hit area, `step` px apart, within its box grown by `margin`.
  static std::vector<Point> edgeOf(const rt::DisplayObject& area, double step, double margin = 2) {
    const rt::Rect box = area.getBounds(nullptr);
    std::vector<Point> edge;
    for (double y = box.y - margin; y <= box.y + box.height + margin; y += step)
      for (double x = box.x - margin; x <= box.x + box.width + margin; x += step) {
        if (!area.hitTestPoint({x, y})) continue;
        if (!area.hitTestPoint({x - step, y}) || !area.hitTestPoint({x + step, y}) || !area.hitTestPoint({x, y - step}) ||
            !area.hitTestPoint({x, y + step}))
          edge.push_back({x, y});
      }
    return edge;
  }
};

TEST(FindScenerySounds, AThingsSoundComesFromTheKindInItsName) {
  struct Case {
    const char* name;
    const char* sound;
  };
  const Case cases[] = {
      {"ladybird2", "sound/common/Effect_Ladybird.mp3"}, {"snail1", "sound/common/Effect_Snail.mp3"},
      {"flower3", "sound/common/Effect_Flower.mp3"},     {"dew12", "sound/common/Effect_Dewdrop.mp3"},
      {"ripple1", "sound/common/Effect_Ripple.mp3"},     {"twig", "sound/common/Effect_Twig.mp3"},
      {"seeds4", "sound/common/Effect_Seeds.mp3"},       {"hit", ""},
      {"beetle1", ""},                                   {"12", ""},
      {"", ""},                                          {"ladybirds1", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(Find_Scenery::soundFor(c.name), c.sound) << '"' << c.name << '"';
}

TEST_F(FindScenery, InEveryPictureEachThingAnswersATapAndIsNeitherAFindNorAWrongTap) {
  for (const char* key : kLevels) {
    SCOPED_TRACE(key);
    Find_Content& level = open(key);
    startPlay();
    const auto all = things();
    ASSERT_GE(all.size(), 3u) << "at least three things answer";
    std::set<std::string> kinds;
    for (const auto& t : all) {
      SCOPED_TRACE(t->name);
      const std::string sound = Find_Scenery::soundFor(t->name);
      ASSERT_FALSE(sound.empty()) << "a kind the game has a sound for";
      kinds.insert(sound);
      ASSERT_EQ(t->currentFrame(), 1) << "at rest";
      ASSERT_GT(t->totalFrames(), 20) << "a movement to play";
      const int before = plays(sound);
      tapAt(onThing(t));
      EXPECT_TRUE(Find_Scenery::moving(*t)) << "its movement starts";
      EXPECT_EQ(plays(sound), before + 1) << "with its sound";
      EXPECT_EQ(view->clickCount, 0) << "no wrong tap";
      EXPECT_FALSE(anyFound());
      EXPECT_FALSE(level.levelEnded());
      const double seconds = t->totalFrames() / 60.0;
      waitMs(seconds * 1000 / 2);
      EXPECT_TRUE(Find_Scenery::moving(*t)) << "still moving halfway";
      waitMs(seconds * 1000 / 2 + 100);
      EXPECT_FALSE(t->isPlaying()) << "it comes to rest";
      EXPECT_EQ(t->currentFrame(), t->totalFrames());
    }
    EXPECT_EQ(kinds.size(), all.size()) << "each thing of a picture is of its own kind";
    EXPECT_TRUE(view->tapsOpen());
    // Four taps on the things wake no sleeping clip; the bare picture still counts.
    for (int i = 0; i < 4; ++i) tapAt(onThing(all[i % all.size()]));
    EXPECT_EQ(view->clickCount, 0);
    tapAt(bare());
    EXPECT_EQ(view->clickCount, 1);
  }
}

TEST_F(FindScenery, AtTheStartViewOfEachLayoutEveryThingCanBeTappedAndNoButtonCoversIt) {
  // Where the scene's origin lies on the stage and which stage x the layout shows; a thing under a page
  // button would turn the page instead of answering.
  struct Layout {
    const char* os;
    const char* screenWidth;
    double origin, left, right;
  };
  const Layout layouts[] = {{"Android", "", 256, 0, 1280},
                            {"iOS", AppData::SCREEN_WIDTH_I5.c_str(), 128, 0, 1152},
                            {"iOS", "", 128, 0, 1024}};
  for (const Layout& l : layouts) {
    for (const char* key : kLevels) {
      SCOPED_TRACE(std::string(l.os) + " '" + l.screenWidth + "' " + key);
      AppData::OperatingSystem = l.os;
      AppData::ScreenWidth = l.screenWidth;
      AppData::OperatingSystemMove = -l.origin;
      open(key);
      layer->x = l.origin;
      startPlay();
      for (const auto& t : things()) {
        // Its middle, where a child aims, is on the screen and under no button.
        const Point p = centreOf(*t->getChildByName("hit"));
        ASSERT_GE(p.x, l.left);
        ASSERT_LT(p.x, l.right) << t->name << " is on the screen";
        ASSERT_TRUE(within(app->stage().findTarget(p).get(), *view)) << t->name << " is not covered";
        tapAt(p);
        EXPECT_TRUE(Find_Scenery::moving(*t)) << t->name;
      }
      EXPECT_TRUE(sent.empty()) << "no page turned";
      EXPECT_EQ(view->clickCount, 0);
    }
  }
  AppData::reset();
  AppData::LANGUAGE = "en";
}

TEST_F(FindScenery, AThingStillMovingTakesATapWithoutStartingOverOrCounting) {
  open("G1");
  startPlay();
  const auto t = things().front();
  const std::string sound = Find_Scenery::soundFor(t->name);
  tapAt(onThing(t));
  waitMs(200);
  const int frame = t->currentFrame();
  ASSERT_GT(frame, 2);
  tapAt(onThing(t));
  EXPECT_GE(t->currentFrame(), frame) << "the movement goes on";
  EXPECT_EQ(plays(sound), 1) << "no second sound over the first";
  EXPECT_EQ(view->clickCount, 0);
  waitMs(t->totalFrames() * 1000 / 60.0);
  tapAt(onThing(t));
  EXPECT_EQ(plays(sound), 2) << "at rest it answers again";
}

TEST_F(FindScenery, NoThingLiesNearACreaturesHitArea) {
  // 25 picture px is 20 stage px at the smallest zoom; on a one-creature level the things keep much
  // further off, so that none sits on the creature or points at it.
  constexpr double NEAR_TEN = 25, NEAR_ONE = 90;
  for (const char* key : kLevels) {
    SCOPED_TRACE(key);
    open(key);
    const double scale = view->scaleX, gap = (view->bugCount > 1 ? NEAR_TEN : NEAR_ONE) * scale;
    std::vector<std::vector<Point>> creatures;
    for (const auto& area : view->bugClick->children()) creatures.push_back(edgeOf(*area, 1.5));
    ASSERT_EQ(static_cast<int>(creatures.size()), view->bugCount);
    for (const auto& t : things()) {
      SCOPED_TRACE(t->name);
      const auto hit = t->getChildByName("hit");
      const std::vector<Point> edge = edgeOf(*hit, 1.5);
      ASSERT_FALSE(edge.empty());
      for (size_t c = 0; c < creatures.size(); ++c) {
        ASSERT_FALSE(creatures[c].empty());
        double nearest = 1e18;
        for (Point a : edge)
          for (Point b : creatures[c]) nearest = std::min(nearest, std::hypot(a.x - b.x, a.y - b.y));
        EXPECT_GE(nearest, gap) << "creature " << c + 1 << " is " << nearest / scale << " picture px away";
        // Neither area holds the other (edges far apart could still nest).
        EXPECT_FALSE(view->bugClick->children()[c]->hitTestPoint(edge.front()));
        EXPECT_FALSE(hit->hitTestPoint(creatures[c].front()));
      }
    }
  }
}

TEST_F(FindScenery, NothingAnswersBeforePlayDuringTheHintOrAfterTheLevelEnds) {
  enum class When { TopicCard, Hint, AfterFind, AfterAnswer, EndCard, AfterHint };
  struct Case {
    const char* what;
    const char* level;
    When when;
    bool answers;
  };
  const Case cases[] = {
      {"the topic card shows", "C1", When::TopicCard, false},
      {"the hint shows", "D2", When::Hint, false},
      {"the hint is over", "D2", When::AfterHint, true},
      {"the creature was found", "A1", When::AfterFind, false},
      {"the ten were found", "J1", When::AfterFind, false},
      {"the answer was used", "F1", When::AfterAnswer, false},
      {"the end card shows", "J1", When::EndCard, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.level) + ", " + c.what);
    Find_Content& level = open(c.level);
    if (c.when != When::TopicCard) startPlay();
    switch (c.when) {
      case When::TopicCard:
        waitMs(600);
        break;
      case When::Hint:
      case When::AfterHint:
        tapOn(level.btnPrompt);
        waitMs(1500);
        ASSERT_EQ(view->prompt->parent(), view.get()) << "the hint shows";
        if (c.when == When::AfterHint) waitMs(4200);
        break;
      case When::AfterFind:
        if (view->bugCount == 1) tapAt(creature());
        for (int n = 1; n <= view->bugCount && view->bugCount > 1; ++n) tapAt(creature(n));
        ASSERT_TRUE(level.levelEnded());
        break;
      case When::AfterAnswer:
        tapOn(level.btnAns);
        waitMs(1500);
        ASSERT_TRUE(level.levelEnded());
        break;
      case When::EndCard:
        for (int n = 1; n <= view->bugCount; ++n) tapAt(creature(n));
        waitMs(12000);
        ASSERT_NE(level.btnAgain, nullptr);
        ASSERT_EQ(level.btnAgain->parent(), &level) << "the end card shows";
        break;
    }
    const int clicks = view->clickCount, sounds = thingSounds();
    int tapped = 0;
    for (const auto& t : things()) {
      // The topic card may hide a thing: only what a finger can reach is tapped.
      const auto p = c.when == When::TopicCard ? reachable(t) : std::optional<Point>(onThing(t));
      if (!p) continue;
      tapAt(*p);
      ++tapped;
      EXPECT_EQ(Find_Scenery::moving(*t), c.answers) << t->name;
    }
    ASSERT_GT(tapped, 0);
    EXPECT_EQ(thingSounds() - sounds, c.answers ? tapped : 0);
    EXPECT_EQ(view->clickCount, clicks) << "and no tap is counted";
  }
}

}  // namespace
}  // namespace durar
