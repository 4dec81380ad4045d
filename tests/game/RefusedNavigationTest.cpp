// The title page and the unit map when the scene switcher refuses where they ask to go: through a real
// switcher, with the real screens and stand-ins for the screens they lead to.
#include <functional>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "game/find/FindScreens.hpp"
#include "game/find/ZOVa_SceneUnit.hpp"
#include "game/front/FrontScreens.hpp"
#include "game/front/ZOVa_TitlePage.hpp"
#include "game/lib/media/SoundControl.hpp"
#include "game/lib/net/TaloSharedObject.hpp"
#include "game/lib/utils/TaloTimer.hpp"
#include "game/shell/AppData.hpp"
#include "game/shell/ZOVEvent.hpp"
#include "game/shell/ZOVa_SceneMain.hpp"
#include "runtime/analytics/Analytics.hpp"
#include "runtime/app/InputRouter.hpp"
#include "runtime/store/Store.hpp"
#include "tests/game/GameTestApp.hpp"
#include "tests/support/TestApp.hpp"

namespace durar {
namespace {

using nlohmann::json;

/// A screen that only says which maker built it.
class StandIn : public StageListenerSP {
 public:
  explicit StandIn(std::string screen) : screenName(std::move(screen)) {}
  std::string screenName;
  std::string className() const override { return "StandIn"; }
};

/// How the switcher comes to refuse a screen.
enum class Refusal { NoMaker, MakerReturnsNothing, MakerThrows };
const char* describe(Refusal how) {
  switch (how) {
    case Refusal::NoMaker: return "no maker";
    case Refusal::MakerReturnsNothing: return "a maker that returns nothing";
    case Refusal::MakerThrows: return "a maker that throws";
  }
  return "";
}
constexpr Refusal REFUSALS[] = {Refusal::NoMaker, Refusal::MakerReturnsNothing, Refusal::MakerThrows};

class RefusedNavigation : public test::GameTestApp {
 protected:
  static constexpr double SCENE_X = 256;
  static constexpr double SWIPE_Y = 690;

  void SetUp() override {
    GameTestApp::SetUp();
    for (const char* name : {"Copyright", "QuizA", "Education", "MoreApps", "Find", "Category", "ComingSoon"}) {
      good[name] = [n = std::string(name)](const ScreenArgs&) { return std::make_shared<StandIn>(n); };
      ZOVa_SceneMain::registerScreen(name, good[name]);
    }
    registerFrontScreens();
    registerFindScreens();
    good["TitlePage"] = [](const ScreenArgs& a) { return ZOVa_TitlePage::create(a.exitPanel); };
    good["SceneUnit"] = [](const ScreenArgs&) { return std::make_shared<ZOVa_SceneUnit>(); };
    // Some progress, so that "unchanged" means something.
    TaloSharedObject::localSave(AppData::AppName, "LevelPassAry", json{false, true, true, false, false, false, false, false,
                                                                       false, false, false, false, false, false, false,
                                                                       false, false});
  }
  /// Puts the switcher on the stage: it starts listening on the shared dispatcher.
  void start() {
    scene = std::make_shared<ZOVa_SceneMain>();
    scene->x = SCENE_X;
    app->stage().addChild(scene);
  }
  void TearDown() override {
    scene.reset();
    GameTestApp::TearDown();
  }

  void go(const std::string& key) { ZOVEvent::dispatcher().dispatchEvent(ZOVEvent(ZOVEvent::CHANGE_PACK, key)); }
  void refuse(const std::string& screenName, Refusal how) {
    switch (how) {
      case Refusal::NoMaker: ZOVa_SceneMain::unregisterScreen(screenName); break;
      case Refusal::MakerReturnsNothing:
        ZOVa_SceneMain::registerScreen(screenName, [](const ScreenArgs&) { return std::shared_ptr<rt::DisplayObject>(); });
        break;
      case Refusal::MakerThrows:
        ZOVa_SceneMain::registerScreen(screenName, [](const ScreenArgs&) -> std::shared_ptr<rt::DisplayObject> {
          throw std::runtime_error("its art is broken");
        });
        break;
    }
  }
  void accept(const std::string& screenName) { ZOVa_SceneMain::registerScreen(screenName, good.at(screenName)); }
  std::string showing() const {
    if (auto* standIn = dynamic_cast<StandIn*>(scene->tempContainer.get())) return standIn->screenName;
    return scene->tempContainer ? scene->tempContainer->className() : "nothing";
  }

  /// Everything a refusal must leave as it was.
  struct Trace {
    json analytics, store;
    int mapPackNum, unitNum, unitPage;
    std::string keyboardPrev;
    bool operator==(const Trace&) const = default;
  };
  Trace trace() {
    json logged = json::array();
    for (const auto& entry : app->service<rt::Analytics>().history())
      if (entry.value("call", "") == "logEvent") logged.push_back(entry);
    return {logged, app->service<rt::Store>().contents(), ZOVa_SceneMain::Map_PackNum, scene->unitNum,
            scene->unitPage, scene->keyboardPrev};
  }
  static std::string show(const Trace& t) {
    std::ostringstream out;
    out << "analytics " << t.analytics.dump() << "\nstore " << t.store.dump() << "\nMap_PackNum " << t.mapPackNum
        << " unitNum " << t.unitNum << " unitPage " << t.unitPage << " keyboardPrev " << t.keyboardPrev;
    return out.str();
  }

  /// What plays agrees with the switch the game keeps, and the screen's music is on.
  ::testing::AssertionResult soundFollowsTheSwitches() {
    const bool musicOn = AppData::Music_Status == AppData::MUSIC_ON;
    if ((SoundControl::musicST() > 0) != musicOn)
      return ::testing::AssertionFailure() << "music volume " << SoundControl::musicST() << " with " << AppData::Music_Status;
    if ((SoundControl::soundEffectST() > 0) != (AppData::Effect_Status == AppData::EFFECT_ON))
      return ::testing::AssertionFailure() << "effect volume " << SoundControl::soundEffectST() << " with "
                                           << AppData::Effect_Status;
    auto music = SoundControl::musicChannel();
    if (!music || music->path() != ZOVa_TitlePage::MUSIC) return ::testing::AssertionFailure() << "the screen's music is not playing";
    return ::testing::AssertionSuccess();
  }

  static rt::Point centre(const rt::DisplayObject& object) {
    rt::Rect b = object.getBounds(nullptr);
    return {b.x + b.width / 2, b.y + b.height / 2};
  }
  void tap(const rt::DisplayObject& object) {
    const rt::Point p = centre(object);
    app->input().press(p);
    app->step();
    app->input().release(p);
  }
  void swipe(double dx) {
    const double x = SCENE_X + ZOVa_SceneUnit::UNIT_CENTRE_X;
    app->input().press({x, SWIPE_Y});
    for (int i = 1; i <= 6; ++i) {
      app->step();
      app->input().move({x + dx * i / 6, SWIPE_Y});
    }
    app->input().release({x + dx, SWIPE_Y});
    waitMs(1000);
  }
  /// A descendant by a path of instance names ("pic_mc/u4").
  static std::shared_ptr<rt::DisplayObject> find(std::shared_ptr<rt::DisplayObject> at, const std::string& path) {
    std::istringstream parts(path);
    for (std::string part; at && std::getline(parts, part, '/');) {
      auto* container = dynamic_cast<rt::Container*>(at.get());
      at = container ? container->getChildByName(part) : nullptr;
    }
    return at;
  }

  std::map<std::string, ScreenFactory> good;
  std::shared_ptr<ZOVa_SceneMain> scene;
};

TEST_F(RefusedNavigation, ARefusedEntryLeavesTheTitlePageAsItWasAndWorking) {
  struct Case {
    const char* button;
    const char* key;
    const char* screen;
    const char* btn;
  };
  const Case cases[] = {{"btnEnter_mc", "Menu", "SceneUnit", "Play"},
                        {"btnQuiz_mc", "Quiz", "QuizA", "Quiz"},
                        {"btnEdu_mc", "Edu", "Education", "Lessons"},
                        {"btnMore_mc", "More", "MoreApps", "MoreApps"}};
  for (const Case& c : cases) {
    for (Refusal how : REFUSALS) {
      SCOPED_TRACE(std::string(c.key) + " with " + describe(how));
      if (!scene) start();
      go("Home");
      auto page = std::dynamic_pointer_cast<ZOVa_TitlePage>(scene->tempContainer);
      ASSERT_NE(page, nullptr);
      waitMs(3500);
      refuse(c.screen, how);
      const Trace before = trace();

      tap(*page->getChildByName(c.button));
      EXPECT_EQ(scene->tempContainer, page) << "the title page stays";
      EXPECT_EQ(page->parent(), scene->secondLayerContainer.get());
      const Trace after = trace();
      EXPECT_TRUE(after == before) << "before:\n" << show(before) << "\nafter:\n" << show(after);
      EXPECT_TRUE(page->bugTimer.has_value()) << "the idle timer runs on";
      EXPECT_TRUE(soundFollowsTheSwitches());

      // Everything on it still answers: the star card, the tool strip's music switch, and the entries.
      tap(*page->bugInf_mc);
      EXPECT_TRUE(page->isbugInf);
      page->tools_btn->tweenMenu();
      waitMs(500);
      tap(*page->tools_btn->music_mc);
      EXPECT_EQ(AppData::Music_Status, AppData::MUSIC_OFF);
      EXPECT_TRUE(soundFollowsTheSwitches());
      tap(*page->tools_btn->music_mc);
      EXPECT_EQ(AppData::Music_Status, AppData::MUSIC_ON);
      EXPECT_TRUE(soundFollowsTheSwitches());

      accept(c.screen);
      tap(*page->getChildByName(c.button));
      const std::string led = c.screen == std::string("SceneUnit") ? "ZOVa_SceneUnit" : c.screen;
      EXPECT_EQ(showing(), led) << "a second tap, on a key the switcher takes, leads on";
      const json logged = trace().analytics;
      ASSERT_EQ(logged.size(), before.analytics.size() + 1);
      EXPECT_EQ(logged.back()["params"], (json{{"Btn", c.btn}}));
      EXPECT_EQ(scene->keyboardPrev, "Home");
    }
  }
}

TEST_F(RefusedNavigation, ARefusedButtonLeavesTheMapAsItWasAndWorking) {
  struct Case {
    int unit;
    const char* button;  // inside the unit's clip, or the Home button
    const char* screen;
    const char* leadsTo;
  };
  const Case cases[] = {{4, "u4", "Find", "Find"},
                        {5, "pic_mc/u5", "Find", "Find"},
                        {5, "u15", "Category", "Category"},
                        {11, "u20", "ComingSoon", "ComingSoon"},
                        {6, "btnHome", "TitlePage", "ZOVa_TitlePage"}};
  for (const Case& c : cases) {
    for (Refusal how : REFUSALS) {
      SCOPED_TRACE(std::string(c.button) + " with " + describe(how));
      if (!scene) start();
      ZOVa_SceneMain::Map_PackNum = c.unit;
      go("Menu");
      auto map = std::dynamic_pointer_cast<ZOVa_SceneUnit>(scene->tempContainer);
      ASSERT_NE(map, nullptr);
      waitMs(800);
      auto button = c.button == std::string("btnHome") ? map->btnHome : find(map->vecMapU[c.unit], c.button);
      ASSERT_NE(button, nullptr);
      refuse(c.screen, how);
      const Trace before = trace();

      tap(*button);
      EXPECT_EQ(scene->tempContainer, map) << "the map stays";
      waitMs(1100);
      const Trace after = trace();
      EXPECT_TRUE(after == before) << "before:\n" << show(before) << "\nafter:\n" << show(after);
      EXPECT_DOUBLE_EQ(button->scaleX, 1) << "the pressed button is back to its size";
      EXPECT_DOUBLE_EQ(map->mapContainer->x, map->vecPackXp[c.unit]) << "the strip stands on its unit";
      EXPECT_TRUE(soundFollowsTheSwitches());

      // It still swipes, one unit back and one on, and writes the unit it settles on.
      swipe(200);
      EXPECT_EQ(map->packNum, c.unit - 1);
      EXPECT_EQ(ZOVa_SceneMain::Map_PackNum, c.unit - 1);
      swipe(-200);
      EXPECT_EQ(map->packNum, c.unit);
      EXPECT_EQ(ZOVa_SceneMain::Map_PackNum, c.unit);

      accept(c.screen);
      tap(*button);
      EXPECT_EQ(showing(), c.leadsTo) << "a second tap, on a key the switcher takes, leads on";
    }
  }
}

TEST_F(RefusedNavigation, AScreenStillShowingWhenItsNavigationComesBackListensAgain) {
  // Something heard ahead of the switcher swallows the key after the screen has torn itself down.
  auto swallow = std::make_shared<bool>(false);
  rt::Connection gate = ZOVEvent::dispatcher().addEventListener(ZOVEvent::CHANGE_PACK, [swallow](rt::Event& e) {
    if (*swallow) e.stopImmediatePropagation();
  });
  start();

  go("Home");
  auto page = std::dynamic_pointer_cast<ZOVa_TitlePage>(scene->tempContainer);
  ASSERT_NE(page, nullptr);
  waitMs(3500);
  *swallow = true;
  tap(*page->btnQuiz_mc);
  EXPECT_EQ(scene->tempContainer, page);
  EXPECT_TRUE(page->bugTimer.has_value()) << "the idle timer is started again";
  tap(*page->bugInf_mc);
  EXPECT_TRUE(page->isbugInf) << "and the page hears its buttons";
  *swallow = false;
  tap(*page->btnEnter_mc);
  auto map = std::dynamic_pointer_cast<ZOVa_SceneUnit>(scene->tempContainer);
  ASSERT_NE(map, nullptr);

  waitMs(800);
  *swallow = true;
  tap(*find(map->vecMapU[1], "u1"));
  EXPECT_EQ(scene->tempContainer, map);
  waitMs(1100);
  EXPECT_DOUBLE_EQ(map->mapContainer->x, map->vecPackXp[1]);
  swipe(-200);
  EXPECT_EQ(map->packNum, 2) << "the map hears presses again";
  tap(*map->btnHome);
  EXPECT_EQ(scene->tempContainer, map);
  waitMs(1000);
  EXPECT_DOUBLE_EQ(map->mapContainer->x, map->vecPackXp[2]) << "and settles on its unit after a swallowed Home";
  *swallow = false;
  tap(*map->btnHome);
  EXPECT_EQ(showing(), "ZOVa_TitlePage");
  gate.disconnect();
}

}  // namespace
}  // namespace durar
