#include "game/find/ZOVa_SceneUnit.hpp"

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "game/find/FindScreens.hpp"
#include "game/lib/ad/TaloAD.hpp"
#include "game/lib/media/SoundControl.hpp"
#include "game/lib/net/TaloSharedObject.hpp"
#include "game/shell/AppData.hpp"
#include "game/shell/ZOVEvent.hpp"
#include "game/shell/ZOVa_SceneMain.hpp"
#include "runtime/app/InputRouter.hpp"
#include "runtime/display/TextField.hpp"
#include "runtime/library/Library.hpp"
#include "tests/game/GameTestApp.hpp"
#include "tests/support/TestApp.hpp"

namespace durar {
namespace {

/// A screen of the switcher that only remembers what it was built for.
class StubScreen : public StageListenerSP {
 public:
  explicit StubScreen(ScreenArgs a) : args(std::move(a)) {}
  ScreenArgs args;
  std::string className() const override { return "StubScreen"; }
};

class SceneUnit : public test::GameTestApp {
 protected:
  static constexpr double SWIPE_Y = 690;  // on the meadow below the cards
  static constexpr double SCENE_X = 256;  // where the switcher puts scene x 0 on an Android stage

  void SetUp() override {
    GameTestApp::SetUp();
    listening = ZOVEvent::dispatcher().addEventListener(ZOVEvent::CHANGE_PACK, [this](rt::Event& e) {
      sent.push_back(static_cast<ZOVEvent&>(e).dataString());
    });
  }
  void TearDown() override {
    listening.disconnect();
    map.reset();
    scene.reset();
    GameTestApp::TearDown();
  }

  /// Opens a fresh map on a unit, in a layer placed where the switcher places its screens.
  ZOVa_SceneUnit& open(int unit = 1) {
    app->stage().removeChildren();
    frames(1);
    ZOVa_SceneMain::Map_PackNum = unit;
    auto layer = std::make_shared<rt::Container>();
    layer->x = SCENE_X;
    app->stage().addChild(layer);
    map = std::make_shared<ZOVa_SceneUnit>();
    layer->addChild(map);
    sent.clear();
    return *map;
  }

  /// The real switcher, with the map and stand-ins for the screens around it, showing the map on `unit`.
  ZOVa_SceneUnit& openThroughSwitcher(int unit) {
    registerFindScreens();
    // The levels too are stand-ins here: the map is under test.
    for (const char* name : {"Copyright", "TitlePage", "Find", "Category", "ComingSoon"})
      ZOVa_SceneMain::registerScreen(name, [](const ScreenArgs& a) { return std::make_shared<StubScreen>(a); });
    scene = std::make_shared<ZOVa_SceneMain>();
    scene->x = SCENE_X;
    app->stage().addChild(scene);
    ZOVa_SceneMain::Map_PackNum = unit;
    ZOVEvent::dispatcher().dispatchEvent(ZOVEvent(ZOVEvent::CHANGE_PACK, std::string("Menu")));
    map = std::dynamic_pointer_cast<ZOVa_SceneUnit>(scene->tempContainer);
    EXPECT_NE(map, nullptr) << "\"Menu\" opens the unit map";
    sent.clear();
    return *map;
  }
  StubScreen* showing() const { return scene ? dynamic_cast<StubScreen*>(scene->tempContainer.get()) : nullptr; }

  /// A finger pressed at stage x, moved by `dx` in one step a frame over `ms`, held still for `holdMs`, and
  /// lifted.
  void swipe(double x, double dx, double ms, double holdMs = 0, double y = SWIPE_Y) {
    drag(x, dx, ms, y);
    if (holdMs > 0) waitMs(holdMs);
    app->input().release({x + dx, y});
  }
  /// The same without lifting the finger.
  void drag(double x, double dx, double ms, double y = SWIPE_Y) {
    auto& input = app->input();
    input.press({x, y});
    const int steps = std::max(1, static_cast<int>(std::lround(ms / rt::Clock::FRAME_MS)));
    for (int i = 1; i <= steps; ++i) {
      app->step();
      input.move({x + dx * i / steps, y});
    }
  }
  void tapAt(rt::Point p) {
    app->input().press(p);
    app->step();
    app->input().release(p);
  }
  static rt::Point centreOf(const rt::DisplayObject& object) {
    rt::Rect box = object.getBounds(nullptr);
    return {box.x + box.width / 2, box.y + box.height / 2};
  }
  /// A descendant by a path of instance names ("pic_mc/u4").
  static std::shared_ptr<rt::DisplayObject> find(const std::shared_ptr<rt::DisplayObject>& root, const std::string& path) {
    std::shared_ptr<rt::DisplayObject> at = root;
    std::istringstream parts(path);
    for (std::string part; at && std::getline(parts, part, '/');) {
      auto* container = dynamic_cast<rt::Container*>(at.get());
      at = container ? container->getChildByName(part) : nullptr;
    }
    return at;
  }

  /// Whether the map stands settled on a unit: the strip, the sizes, the marker and Map_PackNum agree.
  ::testing::AssertionResult settledOn(int unit) {
    const ZOVa_SceneUnit& m = *map;
    if (m.packNum != unit) return ::testing::AssertionFailure() << "packNum is " << m.packNum;
    if (std::abs(m.mapContainer->x - m.vecPackXp[unit]) > 1e-6)
      return ::testing::AssertionFailure() << "the strip stands at " << m.mapContainer->x;
    if (ZOVa_SceneMain::Map_PackNum != unit)
      return ::testing::AssertionFailure() << "Map_PackNum is " << ZOVa_SceneMain::Map_PackNum;
    for (int k = 1; k <= ZOVa_SceneUnit::packProjectNum; ++k) {
      const double want = k == unit ? 1 : 0.8;
      if (std::abs(m.vecMapU[k]->scaleX - want) > 1e-6 || std::abs(m.vecMapU[k]->scaleY - want) > 1e-6)
        return ::testing::AssertionFailure() << "unit " << k << " is at scale " << m.vecMapU[k]->scaleX;
    }
    if (std::abs(m.shSelf->x - (30.0 * unit + 244)) > 1e-6 || m.shSelf->y != ZOVa_SceneUnit::STEP_Y)
      return ::testing::AssertionFailure() << "the marker is at " << m.shSelf->x << ", " << m.shSelf->y;
    return ::testing::AssertionSuccess();
  }

  rt::Connection listening;
  std::vector<std::string> sent;
  std::shared_ptr<ZOVa_SceneUnit> map;
  std::shared_ptr<ZOVa_SceneMain> scene;
};

/// Stage x of the centre of the centred unit.
constexpr double CENTRE_X = ZOVa_SceneUnit::UNIT_CENTRE_X + 256;

TEST_F(SceneUnit, OpensOnMapPackNumWithTheMarkerSlidingIntoPlace) {
  ZOVa_SceneUnit& m = open(7);
  EXPECT_EQ(m.packNum, 7);
  EXPECT_EQ(m.mapContainer->x, -480 * 6);
  EXPECT_DOUBLE_EQ(m.vecPackXp[2], -480);
  EXPECT_DOUBLE_EQ(m.vecMapXp[2], 866);
  for (int k = 1; k <= 11; ++k) {
    EXPECT_DOUBLE_EQ(m.vecMapU[k]->x, 386 + 480 * (k - 1));
    EXPECT_DOUBLE_EQ(m.vecMapU[k]->y, 371);
    EXPECT_DOUBLE_EQ(m.vecMapU[k]->scaleX, k == 7 ? 1 : 0.8) << "unit " << k;
  }
  EXPECT_DOUBLE_EQ(m.shSelf->x, 30 * 7 + 258) << "the marker starts 14 px to the right";
  EXPECT_DOUBLE_EQ(m.shContainer->x, 234);
  EXPECT_DOUBLE_EQ(m.shContainer->y, 710);
  EXPECT_EQ(m.bg->x, -256);
  waitMs(800);
  EXPECT_TRUE(settledOn(7));
  ASSERT_NE(SoundControl::musicChannel(), nullptr);
  EXPECT_EQ(SoundControl::musicChannel()->path(), ZOVa_SceneUnit::MUSIC);

  // Bottom to top: background, strip, step row, marker, Home button.
  std::vector<std::string> order;
  for (const auto& child : m.children()) order.push_back(child->name);
  EXPECT_EQ(order, (std::vector<std::string>{"bg", "mapContainer", "shContainer", "shSelf", "btnHome"}));
}

TEST_F(SceneUnit, AStoredUnitOutOfRangeOpensOnTheNearestEnd) {
  ZOVa_SceneUnit& low = open(0);
  EXPECT_EQ(low.packNum, 1);
  EXPECT_EQ(low.mapContainer->x, 0);
  ZOVa_SceneUnit& high = open(12);
  EXPECT_EQ(high.packNum, 11);
  EXPECT_EQ(high.mapContainer->x, -480 * 10);
  EXPECT_EQ(high.vecMapU[11]->scaleX, 1);
}

TEST_F(SceneUnit, HomeButtonSitsSixtyPixelsInFromTheLeftEdgeOfEachLayout) {
  struct Case {
    const char* os;
    std::string screenWidth;
    double x;
  } cases[] = {{"Android", "", -196}, {"iOS", AppData::SCREEN_WIDTH_I5, -196}, {"iOS", "", -68}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.os) + " " + c.screenWidth);
    AppData::OperatingSystem = c.os;
    AppData::ScreenWidth = c.screenWidth;
    ZOVa_SceneUnit& m = open();
    EXPECT_EQ(m.btnHome->x, c.x);
    EXPECT_EQ(m.btnHome->y, 60);
  }
}

TEST_F(SceneUnit, EachUnitShowsThePassPictureOfItsStoredPasses) {
  using json = nlohmann::json;
  auto passes = [](std::vector<int> slots, int size = 17) {
    json a = json::array();
    for (int i = 0; i < size; ++i) a.push_back(false);
    for (int s : slots) a[s] = true;
    return a;
  };
  json allTrue = json::array();
  for (int i = 0; i < 20; ++i) allTrue.push_back(true);
  const std::vector<std::string> none(10, "f0");
  const std::vector<std::string> all(10, "f100");
  struct Case {
    const char* what;
    std::optional<json> stored;
    std::vector<std::string> labels;  // units 1 to 10
  } cases[] = {
      {"nothing stored", std::nullopt, none},
      {"C1 passed", passes({3}), {"f0", "f0", "f100", "f0", "f0", "f0", "f0", "f0", "f0", "f0"}},
      {"D1", passes({4}), {"f0", "f0", "f0", "f33", "f0", "f0", "f0", "f0", "f0", "f0"}},
      {"D1 and D3", passes({4, 6}), {"f0", "f0", "f0", "f66", "f0", "f0", "f0", "f0", "f0", "f0"}},
      {"D1 to D3", passes({4, 5, 6}), {"f0", "f0", "f0", "f100", "f0", "f0", "f0", "f0", "f0", "f0"}},
      {"E2, G1 and I2", passes({8, 10, 14}), {"f0", "f0", "f0", "f0", "f50", "f0", "f50", "f0", "f50", "f0"}},
      {"every level", passes({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}), all},
      {"only the unused slots 0 and 16", passes({0, 16}), none},
      {"a short array", json::array({false, true, true}), {"f100", "f100", "f0", "f0", "f0", "f0", "f0", "f0", "f0", "f0"}},
      {"a long array", allTrue, all},
      {"not an array", json("f100"), none},
      {"an object", json{{"1", true}}, none},
      {"entries that are not Booleans", json::array({1, 1, "true", 1, 1.0, nullptr, json::array({true})}), none},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TaloSharedObject::clearSO(AppData::AppName);
    if (c.stored) TaloSharedObject::localSave(AppData::AppName, "LevelPassAry", *c.stored);
    ZOVa_SceneUnit& m = open();
    for (int k = 1; k <= 10; ++k) {
      auto rate = m.vecMapU[k]->getChildAs<rt::Clip>("rate_mc");
      ASSERT_NE(rate, nullptr) << "unit " << k;
      EXPECT_EQ(rate->currentFrameLabel(), c.labels[k - 1]) << "unit " << k;
      EXPECT_EQ(ZOVa_SceneUnit::passLabel(k, ZOVa_SceneUnit::loadPassAry()), c.labels[k - 1]) << "unit " << k;
    }
    EXPECT_EQ(m.vecMapU[11]->getChildByName("rate_mc"), nullptr) << "the coming-soon unit has no pass picture";
  }
}

TEST_F(SceneUnit, UnitNamesAreInThePlayersLanguage) {
  struct Case {
    const char* language;
    std::vector<std::string> names;  // units 1 to 10
  } cases[] = {
      {"en", {"Mantis", "Butterfly Caterpillar", "Lizard", "Moth", "Phasmatodea", "Grasshopper", "Frog", "Butterfly",
              "Bird", "Super Finder"}},
      {"tc", {"螳螂", "蝶類毛蟲", "蜥蜴", "飛蛾", "竹節蟲", "蚱蜢、螽斯", "蛙類", "蝴蝶", "鳥類", "超級找一找"}},
      {"sc", {"螳螂", "蝶类毛虫", "蜥蜴", "飞蛾", "竹节虫", "蚱蜢、螽斯", "蛙类", "蝴蝶", "鸟类", "超级找一找"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.language);
    AppData::LANGUAGE = c.language;
    ZOVa_SceneUnit& m = open();
    for (int k = 1; k <= 10; ++k) {
      auto txt = m.vecMapU[k]->getChildAs<rt::TextField>("txt");
      ASSERT_NE(txt, nullptr) << "unit " << k;
      EXPECT_EQ(txt->text(), c.names[k - 1]);
    }
    EXPECT_EQ(m.vecMapU[11]->getChildByName("txt"), nullptr) << "the coming-soon unit has no name field";
    // The buttons' captions show the same language, whatever language the art library was left in.
    auto* button = dynamic_cast<rt::SimpleButton*>(find(m.vecMapU[3], "u3").get());
    ASSERT_NE(button, nullptr);
    auto label = find(button->upState(), "caption");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(std::dynamic_pointer_cast<rt::Clip>(label)->currentFrameLabel(), c.language);
  }
}

TEST_F(SceneUnit, AReleaseSnapsByHowFarItIsFromThePress) {
  struct Case {
    int from;
    double d;
    int to;
  } cases[] = {
      {4, 0, 4},     {4, -49, 4},   {4, 49, 4},     {4, -50, 5},    {4, 50, 3},   {4, -599, 5},
      {4, 599, 3},   {4, -600, 7},  {4, 600, 1},    {4, -900, 7},   {10, -600, 11}, {2, 600, 1},
      {1, 300, 1},   {11, -300, 11}, {9, -50, 10},  {3, 50, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("from unit " + std::to_string(c.from) + ", d " + std::to_string(c.d));
    open(c.from);
    waitMs(800);
    swipe(CENTRE_X - c.d / 2, c.d, 300);
    waitMs(1000);
    EXPECT_TRUE(settledOn(c.to));
    EXPECT_TRUE(sent.empty());
  }
}

TEST_F(SceneUnit, TheStripFollowsTheFingerWithAShortLagAndNoBounds) {
  ZOVa_SceneUnit& m = open(4);
  waitMs(800);
  auto& input = app->input();
  input.press({CENTRE_X, SWIPE_Y});
  app->step();
  input.move({CENTRE_X - 150, SWIPE_Y});
  const double from = m.vecPackXp[4], to = m.vecPackXp[4] - 150;
  frames(5);
  EXPECT_LT(m.mapContainer->x, from);
  EXPECT_GT(m.mapContainer->x, to) << "the strip is still catching up";
  waitMs(500);
  EXPECT_DOUBLE_EQ(m.mapContainer->x, to) << "pointer x minus the press x inside the strip";
  EXPECT_EQ(m.packNum, 4) << "nothing snaps before the release";
  input.release({CENTRE_X - 150, SWIPE_Y});
  waitMs(1000);
  EXPECT_TRUE(settledOn(5));

  // Past the first unit the strip goes as far as the finger, and the release brings it back.
  ZOVa_SceneUnit& first = open(1);
  waitMs(800);
  drag(CENTRE_X - 200, 400, 300);
  waitMs(500);
  EXPECT_DOUBLE_EQ(first.mapContainer->x, 400);
  input.release({CENTRE_X + 200, SWIPE_Y});
  waitMs(1000);
  EXPECT_TRUE(settledOn(1));
}

TEST_F(SceneUnit, ButtonsSendTheirNames) {
  struct Case {
    int unit;
    std::string path;  // inside the unit's clip
  };
  std::vector<Case> cases;
  for (int k = 1; k <= 9; ++k) {
    cases.push_back({k, "u" + std::to_string(k)});
    cases.push_back({k, "pic_mc/u" + std::to_string(k)});
    cases.push_back({k, "u" + std::to_string(k + 10)});
  }
  cases.push_back({10, "u10"});
  cases.push_back({10, "pic_mc/u10"});
  cases.push_back({11, "u20"});
  cases.push_back({11, "pic_mc/u20"});
  for (const Case& c : cases) {
    SCOPED_TRACE("unit " + std::to_string(c.unit) + " " + c.path);
    ZOVa_SceneUnit& m = open(c.unit);
    waitMs(800);
    auto button = find(m.vecMapU[c.unit], c.path);
    ASSERT_NE(button, nullptr);
    const rt::Point at = centreOf(*button);
    tapAt(at);
    const std::string name = c.path.substr(c.path.rfind('/') + 1);
    EXPECT_EQ(sent, std::vector<std::string>{name});
    EXPECT_EQ(ZOVa_SceneMain::Map_PackNum, c.unit);
    sent.clear();
    tapAt(at);
    swipe(CENTRE_X, -200, 100);
    EXPECT_TRUE(sent.empty()) << "the map stopped listening when it sent its key";
    EXPECT_EQ(m.packNum, c.unit);
  }
  // Every unit carries no other button names than these.
  ZOVa_SceneUnit& m = open();
  int unitButtons = 0;
  for (int k = 1; k <= 11; ++k)
    rt::forEachInTree(m.vecMapU[k], [&](const std::shared_ptr<rt::DisplayObject>& o) {
      if (dynamic_cast<rt::SimpleButton*>(o.get())) {
        ++unitButtons;
        EXPECT_EQ(o->name.front(), 'u') << o->name;
      }
    });
  EXPECT_EQ(unitButtons, static_cast<int>(cases.size()));
}

TEST_F(SceneUnit, AUnitButtonRestsJustAfterTheMapOpens) {
  // The second tap of a double tap on the title page's Play button comes this soon after the map opens.
  struct Case {
    const char* name;
    double afterMs;
    bool sends;
  };
  for (const Case& c : {Case{"a tap as the map opens", 0, false}, Case{"a tap 120 ms after", 120, false},
                        Case{"a tap once the buttons rest", ZOVa_SceneUnit::BUTTON_REST_MS + rt::Clock::FRAME_MS,
                             true}}) {
    SCOPED_TRACE(c.name);
    ZOVa_SceneUnit& m = open(3);
    if (c.afterMs > 0) waitMs(c.afterMs);
    auto button = find(m.vecMapU[3], "u3");
    ASSERT_NE(button, nullptr);
    tapAt(centreOf(*button));
    EXPECT_EQ(sent, c.sends ? std::vector<std::string>{"u3"} : std::vector<std::string>{});
    if (c.sends) continue;
    waitMs(1200);
    EXPECT_EQ(m.packNum, 3) << "the map stays on its unit";
    EXPECT_NEAR(button->scaleX, 1, 1e-9) << "and the button is back to its size";
    tapAt(centreOf(*button));
    EXPECT_EQ(sent, std::vector<std::string>{"u3"}) << "a later tap opens it";
  }
}

TEST_F(SceneUnit, HomeButtonSendsHome) {
  ZOVa_SceneUnit& m = open(6);
  waitMs(800);
  tapAt(centreOf(*m.btnHome));
  EXPECT_EQ(sent, std::vector<std::string>{"Home"});
  EXPECT_EQ(ZOVa_SceneMain::Map_PackNum, 6);

  // A drag that starts on the button and comes back to it is a drag, not a tap.
  ZOVa_SceneUnit& again = open(6);
  waitMs(800);
  const rt::Point home = centreOf(*again.btnHome);
  drag(home.x, 300, 500, home.y);
  for (int i = 1; i <= 10; ++i) {
    app->step();
    app->input().move({home.x + 300 - 30 * i, home.y});
  }
  waitMs(200);
  app->input().release(home);
  waitMs(1000);
  EXPECT_TRUE(sent.empty());
  EXPECT_TRUE(settledOn(6));
}

TEST_F(SceneUnit, APressOnAUnitButtonIsATapUntilTheFingerMovesAway) {
  struct Case {
    const char* what;
    double dx, back;  // moved by dx, then by back towards the press
    bool sends;
    int snapsTo;
  } cases[] = {
      {"a finger that stays put", 0, 0, true, 4},
      {"a finger that creeps 79 px", -79, 0, true, 4},
      {"a finger that creeps 79 px the other way", 79, 0, true, 4},
      {"a finger that moves 80 px", -80, 0, false, 5},
      {"a finger that moves 80 px and comes back", 80, -80, false, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ZOVa_SceneUnit& m = open(4);
    waitMs(800);
    auto button = find(m.vecMapU[4], "u4");
    const rt::Point at = centreOf(*button);
    drag(at.x, c.dx, 600, at.y);
    for (int i = 1; c.back != 0 && i <= 10; ++i) {
      app->step();
      app->input().move({at.x + c.dx + c.back * i / 10, at.y});
    }
    waitMs(300);
    if (c.dx != 0) {
      EXPECT_NE(m.mapContainer->x, m.vecPackXp[4]) << "the strip moved with the finger";
    }
    if (c.sends) {
      EXPECT_GT(button->scaleX, 1) << "the pressed button swells";
      EXPECT_LE(button->scaleX, 1.02);
    }
    app->input().release({at.x + c.dx + c.back, at.y});
    EXPECT_EQ(sent, c.sends ? std::vector<std::string>{"u4"} : std::vector<std::string>{});
    if (!c.sends) {
      waitMs(1000);
      EXPECT_TRUE(settledOn(c.snapsTo)) << "the release snaps instead";
      EXPECT_DOUBLE_EQ(button->scaleX, 1) << "and the button is back to its size";
    }
  }
}

TEST_F(SceneUnit, TearDownDuringASnapWritesTheCentredUnitAndStopsTheSnap) {
  ZOVa_SceneUnit& m = open(4);
  waitMs(800);
  swipe(CENTRE_X, -60, 100);
  ASSERT_NE(m.snapTween(), nullptr);
  EXPECT_EQ(ZOVa_SceneMain::Map_PackNum, 4) << "a snap writes its unit only when it ends";
  m.removeMC();
  EXPECT_EQ(ZOVa_SceneMain::Map_PackNum, 5);
  EXPECT_EQ(m.snapTween(), nullptr);
  ZOVa_SceneMain::Map_PackNum = 9;  // what the switcher does next, opening a level of unit 9
  waitMs(1000);
  EXPECT_EQ(ZOVa_SceneMain::Map_PackNum, 9) << "the stopped snap must not write its unit over the level's";
}

TEST_F(SceneUnit, ALevelTappedDuringASnapKeepsItsUnitForTheNextMap) {
  ZOVa_SceneUnit& m = openThroughSwitcher(4);
  waitMs(800);
  swipe(CENTRE_X, -60, 100);
  frames(3);
  ASSERT_EQ(m.packNum, 5);
  auto button = find(m.vecMapU[4], "u4");
  tapAt(centreOf(*button));
  ASSERT_NE(showing(), nullptr);
  EXPECT_EQ(showing()->args.levelKey, "D1");
  waitMs(2000);
  EXPECT_EQ(ZOVa_SceneMain::Map_PackNum, 4);

  ZOVEvent::dispatcher().dispatchEvent(ZOVEvent(ZOVEvent::CHANGE_PACK, std::string("Menu")));
  map = std::dynamic_pointer_cast<ZOVa_SceneUnit>(scene->tempContainer);
  ASSERT_NE(map, nullptr);
  waitMs(800);
  EXPECT_TRUE(settledOn(4)) << "the map opens again on the level's unit";
}

TEST_F(SceneUnit, LeavingByTheBackKeyDuringASnapKeepsTheUnitSwipedTo) {
  ZOVa_SceneUnit& m = openThroughSwitcher(4);
  waitMs(800);
  swipe(CENTRE_X, -60, 100);
  ASSERT_NE(m.snapTween(), nullptr);
  ZOVEvent::dispatcher().dispatchEvent(ZOVEvent(ZOVEvent::CHANGE_PACK, std::string("Keyboard")));
  ASSERT_NE(showing(), nullptr);
  EXPECT_EQ(ZOVa_SceneMain::Map_PackNum, 5);
  EXPECT_EQ(m.snapTween(), nullptr);
  waitMs(1000);
  EXPECT_EQ(ZOVa_SceneMain::Map_PackNum, 5);
}

TEST_F(SceneUnit, LeavingInTheMiddleOfADragLetsGoOfTheFinger) {
  ZOVa_SceneUnit& m = openThroughSwitcher(4);
  waitMs(800);
  drag(CENTRE_X, -300, 300);
  ASSERT_TRUE(m.pressing());
  ZOVEvent::dispatcher().dispatchEvent(ZOVEvent(ZOVEvent::CHANGE_PACK, std::string("Keyboard")));
  sent.clear();
  EXPECT_FALSE(m.pressing());
  EXPECT_EQ(ZOVa_SceneMain::Map_PackNum, 4);
  app->input().move({CENTRE_X - 500, SWIPE_Y});
  app->input().release({CENTRE_X - 500, SWIPE_Y});
  waitMs(1000);
  EXPECT_DOUBLE_EQ(m.mapContainer->x, m.vecPackXp[4] - 300) << "the strip ends where the last move before leaving took it";
  EXPECT_EQ(ZOVa_SceneMain::Map_PackNum, 4);
  EXPECT_TRUE(sent.empty());
}

TEST_F(SceneUnit, BorrowsTheSharedBannerOnTopAndNeverKeepsIt) {
  TaloAD::init("Android", rt::test::kNoAds, AppData::AppName, false);
  std::weak_ptr<ZOVa_SceneUnit> firstMap;
  {
    ZOVa_SceneUnit& m = open();
    firstMap = map;
    auto banner = TaloAD::getInstance();
    ASSERT_EQ(banner->parent(), &m);
    EXPECT_EQ(m.getChildIndex(*banner), m.numChildren() - 1) << "the banner is the top child";
    EXPECT_LT(m.getChildIndex(*m.btnHome), m.getChildIndex(*banner));
    EXPECT_EQ(banner->x, 144);
    EXPECT_EQ(banner->y, 0);
  }
  app->stage().removeChildren();
  map.reset();
  frames(2);
  EXPECT_TRUE(firstMap.expired());
  auto banner = TaloAD::getInstance();
  EXPECT_EQ(banner->parent(), nullptr) << "a dropped map leaves the banner to its owner";

  ZOVa_SceneUnit& next = open();
  EXPECT_EQ(TaloAD::getInstance().get(), banner.get());
  EXPECT_EQ(banner->parent(), &next);
}

}  // namespace
}  // namespace durar
