#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/find/Find.hpp"
#include "game/find/FindScreens.hpp"
#include "game/find/ZOVa_SceneUnit.hpp"
#include "game/front/FrontScreens.hpp"
#include "game/front/ZOVa_TitlePage.hpp"
#include "tests/game/FindPlayFixture.hpp"

namespace durar {
namespace {

/// A screen the switcher may build that is not under test here.
class StandIn : public StageListenerSP {
 public:
  explicit StandIn(std::string n) : screenName(std::move(n)) {}
  std::string screenName;
  std::string className() const override { return "StandIn"; }
};

/// The real switcher with the real levels, map and title page.
class FindNavigation : public test::FindPlayFixture {
 protected:
  void SetUp() override {
    FindPlayFixture::SetUp();
    registerAll();
  }
  void registerAll(bool comingSoon = true) {
    for (const char* name : {"Copyright", "QuizA", "Education", "MoreApps", "Category", "ComingSoon"})
      if (comingSoon || std::string(name) != "ComingSoon")
        ZOVa_SceneMain::registerScreen(name, [n = std::string(name)](const ScreenArgs&) { return std::make_shared<StandIn>(n); });
    registerFrontScreens();
    registerFindScreens();
  }
  void start() {
    scene = std::make_shared<ZOVa_SceneMain>();
    scene->x = SCENE_X;
    app->stage().addChild(scene);
  }
  void go(const std::string& key) { ZOVEvent::dispatcher().dispatchEvent(ZOVEvent(ZOVEvent::CHANGE_PACK, key)); }
  /// The level showing now, with the fixture's handles pointed at it; null when something else shows.
  Find* level() {
    auto* find = dynamic_cast<Find*>(scene->tempContainer.get());
    if (find) {
      screen = std::static_pointer_cast<Find>(scene->tempContainer);
      content = find->content;
      view = content ? content->imageContainer : nullptr;
    }
    return find;
  }
  std::string showingKey() {
    Find* find = level();
    return find && find->content && find->content->findInf ? find->content->findInf->frameName : "";
  }
  std::string standIn() const {
    auto* s = dynamic_cast<StandIn*>(scene->tempContainer.get());
    return s ? s->screenName : "";
  }
  /// A tap on a page arrow once the level's arrows have come to rest.
  void turn(const std::shared_ptr<rt::DisplayObject>& arrow) {
    waitMs(Find_Content::PAGE_REST_MS + rt::Clock::FRAME_MS);
    tapOn(arrow);
  }
  void leaveByArrowPanel(const char* button) {
    pressOn(content->arrowTools->getChildByName("btnArrow"));
    waitMs(600);
    pressOn(content->arrowTools->getChildByName(button));
  }

  std::shared_ptr<ZOVa_SceneMain> scene;
};

TEST_F(FindNavigation, NextAndPrevAcrossAUnitsLastLevelMoveTheUnit) {
  start();
  go("u3");
  ASSERT_EQ(showingKey(), "C1");
  EXPECT_EQ(scene->unitNum, 3);
  EXPECT_EQ(ZOVa_SceneMain::Map_PackNum, 3);
  turn(content->btnPageNext);
  ASSERT_EQ(showingKey(), "D1");
  EXPECT_EQ(scene->unitNum, 4);
  EXPECT_EQ(ZOVa_SceneMain::Map_PackNum, 4);
  waitMs(600);
  tapOn(content->btnPagePrev);
  ASSERT_EQ(showingKey(), "C1");
  EXPECT_EQ(scene->unitNum, 3);
  EXPECT_EQ(ZOVa_SceneMain::Map_PackNum, 3);
  EXPECT_EQ(plays(Find_Content::PAGE_SOUND), 2);
  std::vector<std::string> pages;
  for (const auto& params : logged("FindPage")) pages.push_back(params.value("FindPage", ""));
  EXPECT_EQ(pages, (std::vector<std::string>{"C1", "D1", "C1"}));
  EXPECT_EQ(scene->keyboardPrev, "Menu");
}

TEST_F(FindNavigation, AQuickSecondTapOnAPageArrowSkipsNoLevel) {
  struct Step {
    const char* name;
    bool next;
    double afterMs;  // since the tap before, which opened the level showing
    const char* shows;
  };
  const double REST = Find_Content::PAGE_REST_MS + rt::Clock::FRAME_MS;
  start();
  go("u2");
  ASSERT_EQ(showingKey(), "B1");
  // Each tap comes where the one before was: on the new level's arrow.
  for (const Step& t : {Step{"next", true, REST, "C1"}, Step{"next again quickly", true, 120, "C1"},
                        Step{"previous", false, REST, "B1"}, Step{"previous again quickly", false, 120, "B1"},
                        Step{"next once the arrows rest", true, REST, "C1"},
                        Step{"and again once they rest", true, REST, "D1"}}) {
    SCOPED_TRACE(t.name);
    waitMs(t.afterMs);
    tapOn(t.next ? content->btnPageNext : content->btnPagePrev);
    EXPECT_EQ(showingKey(), t.shows);
  }
}

TEST_F(FindNavigation, NextWalksEveryLevelAndFromJ1AsksForComingSoonWhichIsRefusedUntilItExists) {
  ZOVa_SceneMain::unregisterScreen("ComingSoon");
  start();
  go("u1");
  for (const FindLevel& row : FindLevelTable::LEVELS) {
    SCOPED_TRACE(std::string(row.key));
    ASSERT_EQ(showingKey(), row.key);
    EXPECT_EQ(scene->unitNum, row.unit);
    EXPECT_EQ(ZOVa_SceneMain::Map_PackNum, row.unit);
    EXPECT_EQ(scene->unitPage, row.soNum);
    if (row.soNum < FindLevelTable::LEVEL_COUNT) turn(content->btnPageNext);
  }
  // "Next" from J1 leads to the coming-soon screen, which is not there: the level stays and keeps working.
  Find* j1 = level();
  turn(content->btnPageNext);
  EXPECT_EQ(level(), j1);
  EXPECT_FALSE(content->tornDown());
  EXPECT_EQ(scene->unitNum, 10);
  EXPECT_EQ(scene->unitPage, 15);
  EXPECT_NE(SoundControl::musicChannel(), nullptr) << "its music plays on";
  startPlay();
  EXPECT_NE(content->btnPrompt, nullptr) << "play starts as usual";

  registerAll();
  turn(content->btnPageNext);
  EXPECT_EQ(standIn(), "ComingSoon");
  EXPECT_EQ(scene->unitNum, 11);
  EXPECT_EQ(ZOVa_SceneMain::Map_PackNum, 11);
}

TEST_F(FindNavigation, AgainIsANewVisitOfTheSameLevel) {
  start();
  go("u4");
  ASSERT_EQ(showingKey(), "D1");
  Find* first = level();
  startPlay();
  tapOn(content->btnPrompt);
  waitMs(1500 + 4100);
  ASSERT_TRUE(view->tapsOpen());
  tapAt(creature());
  ASSERT_TRUE(content->levelEnded());
  waitMs(600 + 2500 + 2700);
  ASSERT_NE(content->btnAgain, nullptr);
  tapOn(content->btnAgain);
  ASSERT_EQ(showingKey(), "D1");
  EXPECT_NE(level(), first) << "a new screen";
  EXPECT_EQ(scene->unitPage, 4) << "the page does not move";
  EXPECT_EQ(scene->unitNum, 4);
  EXPECT_EQ(logged("FindPage").size(), 2u);
  EXPECT_TRUE(content->findInf->levelPass) << "the pass stored in the last visit";
  startPlay();
  EXPECT_EQ(content->btnPrompt->alpha, 1) << "the hint works again";
  tapOn(content->btnPrompt);
  EXPECT_EQ(stored("PromptInt"), 1);
}

TEST_F(FindNavigation, APassShowsAtOnceOnTheMapAndTheTitlePageAndAfterARestart) {
  start();
  go("u3");
  ASSERT_EQ(showingKey(), "C1");
  startPlay();
  tapAt(creature());
  waitMs(700);
  leaveByArrowPanel("menu_btn");
  auto map = std::dynamic_pointer_cast<ZOVa_SceneUnit>(scene->tempContainer);
  ASSERT_NE(map, nullptr) << "Menu opens the map";
  EXPECT_EQ(map->packNum, 3) << "on the level's unit";
  EXPECT_EQ(map->vecMapU[3]->getChildAs<rt::Clip>("rate_mc")->currentLabel(), "f100");
  EXPECT_NE(SoundControl::musicChannel(), nullptr);

  go("Home");
  auto title = std::dynamic_pointer_cast<ZOVa_TitlePage>(scene->tempContainer);
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->star_txt->text(), "1/30");

  go("u4");
  ASSERT_EQ(showingKey(), "D1");
  startPlay();
  tapAt(creature());
  waitMs(700);
  leaveByArrowPanel("home_btn");
  title = std::dynamic_pointer_cast<ZOVa_TitlePage>(scene->tempContainer);
  ASSERT_NE(title, nullptr) << "Home opens the title page";
  EXPECT_EQ(title->star_txt->text(), "2/30");

  restart();
  registerAll();
  start();
  go("Home");
  title = std::dynamic_pointer_cast<ZOVa_TitlePage>(scene->tempContainer);
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->star_txt->text(), "2/30");
  go("Menu");
  map = std::dynamic_pointer_cast<ZOVa_SceneUnit>(scene->tempContainer);
  ASSERT_NE(map, nullptr);
  EXPECT_EQ(map->vecMapU[4]->getChildAs<rt::Clip>("rate_mc")->currentLabel(), "f33");
}

TEST_F(FindNavigation, TheBackKeyTakesTheLevelDownWithNothingLeftRunning) {
  start();
  go("u6");
  ASSERT_EQ(showingKey(), "F1");
  auto visit = content;
  startPlay();
  tapAt(creature());
  waitMs(600 + 2500 + 300);  // the stars are out
  go("Keyboard");
  EXPECT_NE(std::dynamic_pointer_cast<ZOVa_SceneUnit>(scene->tempContainer), nullptr) << "Back opens the map";
  EXPECT_TRUE(visit->tornDown());
  const int stars = plays(Find_Content::STAR_SOUND);
  waitMs(6000);
  EXPECT_EQ(plays(Find_Content::STAR_SOUND), stars);
  EXPECT_EQ(TaloTimer::runningCount(), 0u);
}

}  // namespace
}  // namespace durar
