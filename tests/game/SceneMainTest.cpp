#include "game/shell/ZOVa_SceneMain.hpp"

#include <algorithm>
#include <stdexcept>

#include <gtest/gtest.h>

#include "game/shell/AppData.hpp"
#include "game/shell/ZOVEvent.hpp"
#include "runtime/analytics/Analytics.hpp"
#include "tests/game/GameTestApp.hpp"
#include "tests/support/TestApp.hpp"

namespace durar {
namespace {

/// A screen that only remembers what it was built with.
class TestScreen : public StageListenerSP {
 public:
  TestScreen(std::string screen, ScreenArgs a) : screenName(std::move(screen)), args(std::move(a)) {}
  std::string screenName;
  ScreenArgs args;
  bool started = false;
  std::string className() const override { return "TestScreen"; }

 protected:
  void initial() override { started = true; }
};

class SceneMain : public test::GameTestApp {
 protected:
  void SetUp() override {
    GameTestApp::SetUp();
    for (const char* name : {"Copyright", "ChooseLanguage", "TitlePage", "SceneUnit", "QuizA", "Education",
                             "MoreApps", "Find", "Category", "ComingSoon", "StickerBook"}) {
      ZOVa_SceneMain::registerScreen(name, [this, n = std::string(name)](const ScreenArgs& a) {
        ++built;
        return std::make_shared<TestScreen>(n, a);
      });
    }
    scene = std::make_shared<ZOVa_SceneMain>();
    app->stage().addChild(scene);
  }
  void TearDown() override {
    scene.reset();
    GameTestApp::TearDown();
  }

  void send(const std::string& key) {
    ZOVEvent e(ZOVEvent::CHANGE_PACK, key);
    ZOVEvent::dispatcher().dispatchEvent(e);
  }
  TestScreen& current() {
    auto* s = dynamic_cast<TestScreen*>(scene->tempContainer.get());
    EXPECT_NE(s, nullptr);
    static TestScreen none("none", {});
    return s ? *s : none;
  }
  /// "TitlePage", "TitlePage+panel", "Find D2", "Category E", or the plain screen name.
  std::string showing() {
    TestScreen& s = current();
    if (s.screenName == "TitlePage") return s.args.exitPanel ? "TitlePage+panel" : "TitlePage";
    if (s.screenName == "Find") return "Find " + s.args.levelKey;
    if (s.screenName == "Category") return "Category " + s.args.categoryLetter;
    return s.screenName;
  }
  std::vector<nlohmann::json> events() {
    std::vector<nlohmann::json> out;
    for (const auto& e : app->service<rt::Analytics>().history())
      if (e["call"] == "logEvent") out.push_back(e);
    return out;
  }

  std::shared_ptr<ZOVa_SceneMain> scene;
  int built = 0;
};

TEST_F(SceneMain, StartsWithTheOpeningClipInItsContentLayer) {
  EXPECT_EQ(showing(), "Copyright");
  EXPECT_TRUE(current().started);
  EXPECT_EQ(scene->secondLayerContainer->name, "content");
  EXPECT_EQ(scene->secondLayerContainer->numChildren(), 1);
  EXPECT_EQ(scene->aryFindPage.size(), 17u);
}

TEST_F(SceneMain, RoutesEveryKeyToItsScreen) {
  struct Step {
    const char* key;
    const char* shows;
    const char* keyboardPrev;
    int unitNum;
  };
  // One road through the game; each step starts from where the one before left off.
  const Step road[] = {
      {"ChooseLanguage", "ChooseLanguage", "ChooseLanguage", 1},
      {"Home", "TitlePage", "HomeKeyBack", 1},
      {"Menu", "SceneUnit", "Home", 1},
      {"u4", "Find D1", "Menu", 4},
      {"Next", "Find D2", "Menu", 4},
      {"Again", "Find D2", "Menu", 4},
      {"Prev", "Find D1", "Menu", 4},
      {"u5", "Find E1", "Menu", 5},
      {"u10", "Find J1", "Menu", 10},
      {"Next", "ComingSoon", "Menu", 11},
      {"u15", "Category E", "Menu", 5},
      {"u11", "Category A", "Menu", 1},
      {"u19", "Category I", "Menu", 9},
      {"u21", "ComingSoon", "Menu", 11},
      {"u1", "Find A1", "Menu", 1},
      {"Quiz", "QuizA", "Home", 1},
      {"Edu", "Education", "Home", 1},
      {"More", "MoreApps", "Home", 1},
      {"Stickers", "StickerBook", "Home", 1},
      {"Keyboard", "TitlePage", "Home", 1},
  };
  for (const Step& s : road) {
    SCOPED_TRACE(s.key);
    send(s.key);
    EXPECT_EQ(showing(), s.shows);
    EXPECT_EQ(scene->keyboardPrev, s.keyboardPrev);
    EXPECT_EQ(scene->unitNum, s.unitNum);
    EXPECT_EQ(scene->secondLayerContainer->numChildren(), 1);
    EXPECT_TRUE(current().started);
  }
}

TEST_F(SceneMain, LevelsAndCategoriesMoveTheMapAndReport) {
  send("u4");
  EXPECT_EQ(ZOVa_SceneMain::Map_PackNum, 4);
  send("Next");  // D2
  send("u15");
  EXPECT_EQ(ZOVa_SceneMain::Map_PackNum, 5);
  send("u22");
  EXPECT_EQ(ZOVa_SceneMain::Map_PackNum, 11);
  auto logged = events();
  ASSERT_EQ(logged.size(), 4u);
  EXPECT_EQ(logged[0]["event"], "FindPage");
  EXPECT_EQ(logged[0]["params"]["FindPage"], "D1");
  EXPECT_EQ(logged[1]["params"]["FindPage"], "D2");
  EXPECT_EQ(logged[2]["event"], "Category");
  EXPECT_EQ(logged[2]["params"]["Category"], "E5");
  EXPECT_EQ(logged[3]["event"], "ComingSoon");
  EXPECT_FALSE(logged[3].contains("params"));
}

TEST_F(SceneMain, AgainBuildsANewScreenWithoutMovingThePage) {
  send("u4");
  send("Next");
  auto before = scene->tempContainer;
  int page = scene->unitPage;
  send("Again");
  EXPECT_NE(scene->tempContainer, before);
  EXPECT_EQ(scene->unitPage, page);
  EXPECT_EQ(showing(), "Find D2");
}

TEST_F(SceneMain, BackKeySequences) {
  struct Case {
    const char* what;
    std::vector<const char*> keys;  // "Keyboard" is the Back key
    const char* shows;
  };
  const Case cases[] = {
      {"back on the chooser rebuilds it", {"ChooseLanguage", "Keyboard", "Keyboard"}, "ChooseLanguage"},
      {"back on the title page opens the exit panel", {"Home", "Keyboard"}, "TitlePage+panel"},
      {"and again", {"Home", "Keyboard", "Keyboard"}, "TitlePage+panel"},
      {"back on the map opens the title page", {"Home", "Menu", "Keyboard"}, "TitlePage"},
      {"back on a level opens the map", {"Home", "Menu", "u4", "Keyboard"}, "SceneUnit"},
      {"back twice from a level climbs to the title page", {"Home", "Menu", "u4", "Keyboard", "Keyboard"}, "TitlePage"},
      {"three times: the exit panel", {"Home", "Menu", "u4", "Keyboard", "Keyboard", "Keyboard"}, "TitlePage+panel"},
      {"title, play, back, play, back", {"Home", "Menu", "Keyboard", "Menu", "Keyboard"}, "TitlePage+panel"},
      {"level, back, level, back", {"Home", "Menu", "u3", "Keyboard", "u3", "Keyboard"}, "TitlePage"},
      {"back on a category opens the map", {"Home", "Menu", "u12", "Keyboard"}, "SceneUnit"},
      {"back on coming soon opens the map", {"Home", "Menu", "u20", "Keyboard"}, "SceneUnit"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    scene->keyboardPrev.clear();
    scene->keybaordPPrev.clear();
    for (const char* key : c.keys) send(key);
    EXPECT_EQ(showing(), c.shows);
  }
}

TEST_F(SceneMain, AfterTheQuizClosesBackOpensTheExitPanel) {
  send("Home");
  send("Quiz");
  ZOVEvent quit(ZOVEvent::REMOVE_QUIZ);
  ZOVEvent::dispatcher().dispatchEvent(quit);
  EXPECT_EQ(showing(), "TitlePage");
  EXPECT_EQ(scene->keyboardPrev, "HomeKeyBack");
  send("Keyboard");
  EXPECT_EQ(showing(), "TitlePage+panel");
}

TEST_F(SceneMain, KeysThatLeadNowhereKeepTheCurrentScreen) {
  send("Home");
  send("Menu");
  send("u10");  // J1, the last level
  auto level = scene->tempContainer;
  struct Case {
    const char* key;
  };
  const Case cases[] = {{"Keyboard2"}, {"zzz"}, {""}, {"u"}, {"u0"}, {"ux"}, {"u-3"}, {"Copyright2"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    send(c.key);
    EXPECT_EQ(scene->tempContainer, level);
    EXPECT_EQ(scene->keyboardPrev, "Menu");
  }
  send("Next");  // coming soon, the end of the list
  auto end = scene->tempContainer;
  int page = scene->unitPage;
  send("Next");
  EXPECT_EQ(scene->tempContainer, end) << "Next past the end of the level list";
  EXPECT_EQ(scene->unitPage, page);
  send("u1");
  send("Prev");
  EXPECT_EQ(showing(), "Find A1") << "Prev before the first level";
  EXPECT_EQ(scene->unitPage, 1);
}

TEST_F(SceneMain, BackDuringTheOpeningClipIsIgnored) {
  send("Keyboard");
  EXPECT_EQ(showing(), "Copyright");
  EXPECT_EQ(built, 1);
  send("ChooseLanguage");
  EXPECT_EQ(showing(), "ChooseLanguage");
}

TEST_F(SceneMain, AScreenNotBuiltYetLeavesTheCurrentOneInPlace) {
  send("Home");
  ZOVa_SceneMain::unregisterAll();
  ZOVa_SceneMain::registerScreen("TitlePage", [](const ScreenArgs& a) { return std::make_shared<TestScreen>("TitlePage", a); });
  auto title = scene->tempContainer;
  send("Menu");
  EXPECT_EQ(scene->tempContainer, title);
  EXPECT_EQ(scene->keyboardPrev, "HomeKeyBack");
  send("u4");
  EXPECT_EQ(scene->tempContainer, title);
  EXPECT_EQ(scene->unitNum, 1) << "state moves only with a screen that could be built";
}

TEST_F(SceneMain, AScreenThatCannotBeMadeChangesNothing) {
  struct Refusal {
    const char* what;
    ScreenFactory maker;  // empty: no maker at all
  };
  const Refusal refusals[] = {
      {"no maker", {}},
      {"a maker that returns nothing", [](const ScreenArgs&) { return std::shared_ptr<rt::DisplayObject>(); }},
      {"a maker that throws",
       [](const ScreenArgs&) -> std::shared_ptr<rt::DisplayObject> { throw std::runtime_error("broken art"); }},
  };
  struct Case {
    const char* key;
    const char* screen;
  };
  // From a level, where every kind of key can be sent and each moves some state when it is taken.
  const Case cases[] = {{"Next", "Find"},      {"Prev", "Find"},     {"Again", "Find"}, {"u5", "Find"},
                        {"u15", "Category"},   {"u21", "ComingSoon"}, {"Home", "TitlePage"},
                        {"Menu", "SceneUnit"}, {"Quiz", "QuizA"},    {"Keyboard", "SceneUnit"}};
  for (const Refusal& refusal : refusals) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.key) + " with " + refusal.what);
      send("Home");
      send("Menu");
      send("u4");
      send("Next");  // D2
      ASSERT_EQ(showing(), "Find D2");
      auto level = scene->tempContainer;
      const size_t logged = events().size();
      const int page = scene->unitPage, unit = scene->unitNum, packNum = ZOVa_SceneMain::Map_PackNum;
      const std::string back = scene->keyboardPrev, lastBack = scene->keybaordPPrev;
      if (refusal.maker) ZOVa_SceneMain::registerScreen(c.screen, refusal.maker);
      else ZOVa_SceneMain::unregisterScreen(c.screen);
      EXPECT_EQ(scene->canChange(c.key), static_cast<bool>(refusal.maker)) << "asking sees only whether a maker is there";

      ::testing::internal::CaptureStderr();
      send(c.key);
      const std::string said = ::testing::internal::GetCapturedStderr();
      EXPECT_EQ(scene->tempContainer, level);
      EXPECT_EQ(level->parent(), scene->secondLayerContainer.get()) << "the level is still in the content layer";
      EXPECT_EQ(scene->secondLayerContainer->numChildren(), 1);
      EXPECT_EQ(events().size(), logged) << "nothing reported";
      EXPECT_EQ(scene->unitPage, page);
      EXPECT_EQ(scene->unitNum, unit);
      EXPECT_EQ(ZOVa_SceneMain::Map_PackNum, packNum);
      EXPECT_EQ(scene->keyboardPrev, back);
      EXPECT_EQ(scene->keybaordPPrev, lastBack);
      EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
      EXPECT_NE(said.find(c.screen), std::string::npos) << said;

      ZOVa_SceneMain::registerScreen(c.screen, [this, n = std::string(c.screen)](const ScreenArgs& a) {
        ++built;
        return std::make_shared<TestScreen>(n, a);
      });
    }
  }
}

TEST_F(SceneMain, CanChangeSaysWhetherAKeyLeadsToAScreenWithAMaker) {
  send("Home");
  send("Menu");
  send("u10");  // J1
  ZOVa_SceneMain::unregisterScreen("Category");
  struct Case {
    const char* key;
    bool leads;
  };
  const Case cases[] = {{"Home", true},      {"Menu", true},  {"Again", true}, {"Next", true}, {"Prev", true},
                        {"u1", true},        {"u22", true},   {"Keyboard", true},
                        {"u11", false},      {"u19", false},  {"zzz", false},  {"", false},    {"u0", false}};
  const int builtBefore = built;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(scene->canChange(c.key), c.leads);
  }
  EXPECT_EQ(built, builtBefore) << "asking builds nothing";
  EXPECT_EQ(showing(), "Find J1");
  send("Next");  // coming soon, the end of the list
  EXPECT_FALSE(scene->canChange("Next"));

  auto fresh = std::make_shared<ZOVa_SceneMain>();
  EXPECT_FALSE(fresh->canChange("Keyboard")) << "no Back key is remembered before the first screen key";
}

/// A screen that leaves through the switcher's leave() when clicked, and writes down what came of it.
class LeavingScreen : public StageListenerSP {
 public:
  std::string key;
  std::vector<std::string>* journal = nullptr;

 protected:
  void initial() override {
    click = addEventListener(rt::EventType::CLICK, [this](rt::Event&) {
      auto outcome = ZOVa_SceneMain::leave(*this, key, [this] { journal->push_back("torn down"); });
      journal->push_back(outcome == ZOVa_SceneMain::Leave::Gone      ? "gone"
                         : outcome == ZOVa_SceneMain::Leave::Refused ? "refused"
                                                                     : "stayed");
    });
  }
  rt::Connection click;
};

TEST_F(SceneMain, LeaveBuildsTheNextScreenOnceAndTearsDownOnlyWhenItCan) {
  std::vector<std::string> journal;
  ZOVa_SceneMain::registerScreen("TitlePage", [&](const ScreenArgs&) {
    auto s = std::make_shared<LeavingScreen>();
    s->key = "Menu";
    s->journal = &journal;
    return s;
  });
  int made = 0;
  ZOVa_SceneMain::registerScreen("SceneUnit", [&](const ScreenArgs& a) -> std::shared_ptr<rt::DisplayObject> {
    ++made;
    return made == 1 ? nullptr : std::make_shared<TestScreen>("SceneUnit", a);
  });
  send("Home");
  auto title = scene->tempContainer;
  rt::Event click(rt::EventType::CLICK, true);
  title->dispatchEvent(click);
  EXPECT_EQ(journal, std::vector<std::string>{"refused"}) << "a maker that returns nothing is found out before the tear-down";
  EXPECT_EQ(scene->tempContainer, title);
  journal.clear();
  title->dispatchEvent(click);
  EXPECT_EQ(journal, (std::vector<std::string>{"torn down", "gone"}));
  EXPECT_EQ(made, 2) << "the screen built to check is the one shown";
  EXPECT_EQ(showing(), "SceneUnit");
  EXPECT_EQ(scene->keyboardPrev, "Home");

  // A screen that no switcher holds just tears down and sends.
  journal.clear();
  auto loose = std::make_shared<LeavingScreen>();
  loose->key = "Quiz";
  loose->journal = &journal;
  app->stage().addChild(loose);
  loose->dispatchEvent(click);
  EXPECT_EQ(journal, (std::vector<std::string>{"torn down", "gone"}));
  EXPECT_EQ(showing(), "QuizA") << "the switcher still takes the key";
}

TEST_F(SceneMain, AnOpeningClipThatCannotBeMadeLeavesTheSwitcherListening) {
  app->stage().removeChildren();
  ZOVa_SceneMain::unregisterScreen("Copyright");
  scene = std::make_shared<ZOVa_SceneMain>();
  app->stage().addChild(scene);
  EXPECT_EQ(scene->tempContainer, nullptr);
  send("ChooseLanguage");
  EXPECT_EQ(showing(), "ChooseLanguage");
}

/// A screen that navigates from its own click handler and keeps working after the dispatch returns.
class SelfLeavingScreen : public StageListenerSP {
 public:
  std::vector<std::string>* journal = nullptr;
  std::string mark = "still here";
  rt::Connection click;

 protected:
  void initial() override {
    click = addEventListener(rt::EventType::CLICK, [this](rt::Event&) {
      ZOVEvent e(ZOVEvent::CHANGE_PACK, std::string("Menu"));
      ZOVEvent::dispatcher().dispatchEvent(e);
      journal->push_back("dispatch returned: " + mark);
    });
  }
};

class SetUpRecorder : public StageListenerSP {
 public:
  std::vector<std::string>* journal = nullptr;

 protected:
  void initial() override { journal->push_back("next screen set up"); }
};

TEST_F(SceneMain, ASenderDroppedByItsOwnNavigationLivesUntilItsDispatchReturns) {
  std::vector<std::string> journal;
  ZOVa_SceneMain::registerScreen("TitlePage", [&](const ScreenArgs&) {
    auto s = std::make_shared<SelfLeavingScreen>();
    s->journal = &journal;
    return s;
  });
  ZOVa_SceneMain::registerScreen("SceneUnit", [&](const ScreenArgs&) {
    auto s = std::make_shared<SetUpRecorder>();
    s->journal = &journal;
    return s;
  });
  send("Home");
  std::weak_ptr<rt::DisplayObject> title = scene->tempContainer;
  rt::Event click(rt::EventType::CLICK, true);
  title.lock()->dispatchEvent(click);
  ASSERT_EQ(journal.size(), 2u);
  EXPECT_EQ(journal[0], "next screen set up");
  EXPECT_EQ(journal[1], "dispatch returned: still here");
  frames(1);
  EXPECT_TRUE(title.expired()) << "the old screen is released once the frame is over";
}

/// A screen with a pending clock callback that it owns.
class TimedScreen : public StageListenerSP {
 public:
  int* fired = nullptr;

 protected:
  void initial() override {
    own(rt::App::current().clock().callAfter(100, [this] { ++*fired; }));
  }
};

TEST_F(SceneMain, CallbacksOfARemovedScreenNeverFire) {
  int fired = 0;
  std::shared_ptr<rt::DisplayObject> held;
  ZOVa_SceneMain::registerScreen("TitlePage", [&](const ScreenArgs&) {
    auto s = std::make_shared<TimedScreen>();
    s->fired = &fired;
    held = s;  // someone still holds it: its callbacks must stop anyway
    return s;
  });
  send("Home");
  send("Menu");
  waitMs(500);
  EXPECT_EQ(fired, 0);
}

}  // namespace
}  // namespace durar
