// The coming-soon screen through a real scene switcher, with the built art and the real unit map: its pages,
// the promotion behind the grown-ups' question, the drawn track, and the way back to the map.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "game/browse/ComingSoon.hpp"
#include "game/find/FindScreens.hpp"
#include "game/find/ZOVa_SceneUnit.hpp"
#include "game/lib/media/SoundControl.hpp"
#include "game/lib/utils/TaloTimer.hpp"
#include "game/shell/AnalyticsEventType.hpp"
#include "game/shell/AppData.hpp"
#include "game/shell/ZOVEvent.hpp"
#include "game/shell/ZOVa_SceneMain.hpp"
#include "runtime/analytics/Analytics.hpp"
#include "runtime/app/InputRouter.hpp"
#include "runtime/library/Library.hpp"
#include "runtime/media/Mixer.hpp"
#include "runtime/net/UrlOpener.hpp"
#include "tests/game/GameTestApp.hpp"
#include "tests/game/GateTaps.hpp"
#include "tests/support/TestApp.hpp"

namespace durar {
namespace {

/// A screen that only says which maker built it.
class StandIn : public StageListenerSP {
 public:
  explicit StandIn(std::string screen) : screenName(std::move(screen)) {}
  std::string screenName;
  std::string className() const override { return "StandIn"; }
};

class ComingSoonTest : public test::GameTestApp {
 protected:
  void SetUp() override {
    GameTestApp::SetUp();
    for (const char* name : {"Copyright", "Find", "TitlePage"})
      ZOVa_SceneMain::registerScreen(name, [n = std::string(name)](const ScreenArgs&) { return std::make_shared<StandIn>(n); });
    registerFindScreens();
    ZOVa_SceneMain::registerScreen("ComingSoon", [](const ScreenArgs&) { return std::make_shared<ComingSoon>(); });
    mapMaker = [](const ScreenArgs&) { return std::make_shared<ZOVa_SceneUnit>(); };
  }
  void TearDown() override {
    scene.reset();
    GameTestApp::TearDown();
  }

  /// The switcher on the stage, as the game puts it, in a language and on a system.
  void start(const std::string& language = "en", const std::string& os = "Android", const std::string& width = "") {
    AppData::LANGUAGE = language;
    AppData::OperatingSystem = os;
    AppData::ScreenWidth = width;
    app->service<rt::Library>().setLanguage(language);
    scene = std::make_shared<ZOVa_SceneMain>();
    scene->x = os == "Android" ? 256 : 128;
    app->stage().addChild(scene);
  }
  static void go(const std::string& key) { ZOVEvent::dispatcher().dispatchEvent(ZOVEvent(ZOVEvent::CHANGE_PACK, key)); }
  /// The coming-soon screen opened from the map's last unit.
  std::shared_ptr<ComingSoon> open() {
    if (!scene) start();
    go("u20");
    auto screen = std::dynamic_pointer_cast<ComingSoon>(scene->tempContainer);
    EXPECT_NE(screen, nullptr) << "u20 opens the coming-soon screen";
    return screen;
  }

  void tap(const rt::DisplayObject& object) {
    rt::Rect b = object.getBounds(nullptr);
    const rt::Point p{b.x + b.width / 2, b.y + b.height / 2};
    app->input().press(p);
    app->step();
    app->input().release(p);
  }
  /// Taps an arrow as the player does, where its face shows.
  void turn(ComingSoon& screen, const std::string& arrow) {
    tap(arrow == "pageNext" ? *screen.btnPageNext : *screen.btnPagePrev);
  }
  std::string music() const {
    auto channel = SoundControl::musicChannel();
    return channel ? channel->path() : "";
  }
  int musicPlays() {
    int n = 0;
    const nlohmann::json sound = app->service<rt::Mixer>().dump();
    for (const auto& entry : sound["log"])
      if (entry["event"] == "play" && entry["path"].get<std::string>().rfind("sound/common/Music_BGM_", 0) == 0) ++n;
    return n;
  }
  std::string showing() const {
    if (auto* standIn = dynamic_cast<StandIn*>(scene->tempContainer.get())) return standIn->screenName;
    return scene->tempContainer ? scene->tempContainer->className() : "nothing";
  }
  const nlohmann::json& opened() { return app->service<rt::UrlOpener>().history(); }

  ScreenFactory mapMaker;
  std::shared_ptr<ZOVa_SceneMain> scene;
};

TEST_F(ComingSoonTest, PagesWalkForwardToTheLastAndBackWithTheirArrowsPromotionAndFigure) {
  struct Step {
    const char* arrow;  // null: as the screen opens
    int page;
    bool next, prev;
    int pro;
    bool moving;
  };
  const Step walk[] = {{nullptr, 1, true, false, 1, false},  {"pageNext", 2, true, true, 1, false},
                       {"pageNext", 3, true, true, 1, false}, {"pageNext", 4, false, true, 2, true},
                       {"pagePrev", 3, true, true, 1, false}};
  for (const char* language : {"en", "tc", "sc"}) {
    SCOPED_TRACE(language);
    app->stage().removeChildren();
    scene.reset();
    start(language);
    auto screen = open();
    ASSERT_NE(screen, nullptr);
    std::vector<const rt::Clip*> texts;
    for (const Step& step : walk) {
      SCOPED_TRACE(step.arrow ? step.arrow : "opening");
      if (step.arrow) turn(*screen, step.arrow);
      frames(20);
      EXPECT_EQ(screen->pageNum, step.page);
      EXPECT_EQ(screen->currentFrame(), step.page) << "the screen shows the page's frame";
      EXPECT_FALSE(screen->isPlaying());
      EXPECT_EQ(screen->btnPageNext->visible, step.next);
      EXPECT_EQ(screen->btnPagePrev->visible, step.prev);
      ASSERT_TRUE(screen->txt_mc && screen->pro_mc && screen->monkey2_mc);
      EXPECT_EQ(screen->getChildByName("txt_mc").get(), screen->txt_mc.get()) << "the page's own words";
      EXPECT_EQ(screen->txt_mc->currentLabel(), language);
      EXPECT_EQ(screen->pro_mc->currentFrame(), step.pro);
      EXPECT_EQ(screen->monkey2_mc->isPlaying(), step.moving);
      if (step.moving) EXPECT_GT(screen->monkey2_mc->currentFrame(), 2) << "the figure runs from frame 2 on";
      else EXPECT_EQ(screen->monkey2_mc->currentFrame(), 1);
      texts.push_back(screen->txt_mc.get());
    }
    EXPECT_NE(texts[0], texts[1]);
    EXPECT_NE(texts[2], texts[3]);
  }
}

TEST_F(ComingSoonTest, TheHandlerHoldsThePageInsideOneToFour) {
  auto screen = open();
  ASSERT_NE(screen, nullptr);
  struct Case {
    const char* arrow;
    int times, page;
  } cases[] = {{"pagePrev", 2, 1}, {"pageNext", 6, 4}, {"pagePrev", 1, 3}, {"pagePrev", 5, 1}, {"pageNext", 1, 2}};
  for (const Case& c : cases) {
    for (int i = 0; i < c.times; ++i) screen->btnPrevNextHandler(c.arrow);
    EXPECT_EQ(screen->pageNum, c.page) << c.times << " x " << c.arrow;
    EXPECT_EQ(screen->currentFrame(), c.page);
  }
  // A tap where a hidden arrow would be turns nothing.
  screen->btnPrevNextHandler("pagePrev");
  tap(*screen->btnPagePrev);
  EXPECT_EQ(screen->pageNum, 1);
}

TEST_F(ComingSoonTest, ThePromotionOpensTheFullEditionBehindTheGateOnAndroidOnly) {
  enum class Answer { Right, Wrong };
  struct Case {
    const char* os;
    const char* width;
    int frame;
    bool asks;
    Answer answer;
    bool opens;
  } cases[] = {{"Android", "", ComingSoon::PRO_TAPPABLE, true, Answer::Right, true},
               {"Android", "", ComingSoon::PRO_TAPPABLE, true, Answer::Wrong, false},
               {"iOS", "", ComingSoon::PRO_SHOWN, false, Answer::Right, false},
               {"iOS", "screenWidthI5", ComingSoon::PRO_SHOWN, false, Answer::Right, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.os) + " " + c.width + (c.answer == Answer::Right ? " right" : " wrong"));
    app->stage().removeChildren();
    scene.reset();
    start("en", c.os, c.width);
    auto screen = open();
    ASSERT_NE(screen, nullptr);
    const std::size_t before = opened().size();
    tap(*screen->pro_mc);
    EXPECT_EQ(test::findGate(*screen), nullptr) << "the coming-soon badge of page 1 is no link";
    for (int i = 0; i < 3; ++i) turn(*screen, "pageNext");
    ASSERT_EQ(screen->pageNum, 4);
    EXPECT_EQ(screen->pro_mc->currentFrame(), c.frame);
    tap(*screen->pro_mc);
    auto gate = test::findGate(*screen);
    EXPECT_EQ(gate != nullptr, c.asks);
    if (gate) {
      EXPECT_TRUE(opened().size() == before) << "nothing opens before the answer";
      test::typeOnGate(*app, *gate, c.answer == Answer::Right ? test::rightAnswer(*gate) : test::wrongAnswer(*gate));
      EXPECT_EQ(test::findGate(*screen), nullptr);
    }
    ASSERT_EQ(opened().size(), before + (c.opens ? 1 : 0));
    if (c.opens) {
      EXPECT_EQ(opened().back()["url"], ComingSoon::fullEditionLink());
      EXPECT_EQ(ComingSoon::fullEditionLink().rfind("market://details?id=", 0), 0u);
    }
    EXPECT_EQ(showing(), "ComingSoon") << "the screen stays after the promotion";
  }
}

TEST_F(ComingSoonTest, OnceShownOnAndroidThePromotionAnswersUntilTheScreenCloses) {
  auto screen = open();
  ASSERT_NE(screen, nullptr);
  for (int i = 0; i < 3; ++i) turn(*screen, "pageNext");
  for (int i = 0; i < 3; ++i) turn(*screen, "pagePrev");
  ASSERT_EQ(screen->pageNum, 1);
  EXPECT_EQ(screen->pro_mc->currentFrame(), ComingSoon::PRO_BADGE);
  tap(*screen->pro_mc);
  auto gate = test::findGate(*screen);
  ASSERT_NE(gate, nullptr);
  test::typeOnGate(*app, *gate, test::rightAnswer(*gate));
  ASSERT_EQ(opened().size(), 1u);
  EXPECT_EQ(opened().back()["url"], ComingSoon::fullEditionLink());
}

TEST_F(ComingSoonTest, TheTrackIsDrawnFromTheSeedAndStaysWhilePagesTurn) {
  start();
  auto visit = [this](std::uint64_t seed) {
    app->randomEngine().seed(seed);
    go("u20");
    auto screen = std::dynamic_pointer_cast<ComingSoon>(scene->tempContainer);
    EXPECT_NE(screen, nullptr);
    if (!screen) return 0;
    EXPECT_EQ(music(), ComingSoon::musicPath(screen->trackDraw));
    return screen->trackDraw;
  };
  std::map<int, int> count;
  constexpr int SEEDS = 700;
  for (std::uint64_t seed = 1; seed <= SEEDS; ++seed) ++count[visit(seed)];
  // Seven tracks a seventh of the time each: 100 of 700, with a loose bound (about three standard deviations).
  ASSERT_EQ(count.size(), ComingSoon::TRACKS.size());
  for (const auto& [draw, n] : count) {
    EXPECT_GE(draw, 1);
    EXPECT_LE(draw, 7);
    EXPECT_GT(n, 70) << ComingSoon::musicPath(draw);
    EXPECT_LT(n, 130) << ComingSoon::musicPath(draw);
  }
  for (std::uint64_t seed : {3u, 41u, 600u}) EXPECT_EQ(visit(seed), visit(seed)) << "seed " << seed;

  auto screen = std::dynamic_pointer_cast<ComingSoon>(scene->tempContainer);
  ASSERT_NE(screen, nullptr);
  const std::string track = music();
  const int plays = musicPlays();
  for (const char* arrow : {"pageNext", "pageNext", "pageNext", "pagePrev", "pagePrev"}) {
    turn(*screen, arrow);
    frames(10);
  }
  EXPECT_EQ(music(), track);
  EXPECT_EQ(musicPlays(), plays) << "no track starts while the pages turn";
  EXPECT_EQ(ComingSoon::musicPath(1), "sound/common/Music_BGM_Bird1.mp3");
  EXPECT_EQ(ComingSoon::musicPath(7), "sound/common/Music_BGM_FrogAndInsect.mp3");
}

TEST_F(ComingSoonTest, CloseFromAnyPageOpensTheMapOnTheComingSoonUnit) {
  for (int page = 1; page <= ComingSoon::PAGES; ++page) {
    SCOPED_TRACE("page " + std::to_string(page));
    ZOVa_SceneMain::Map_PackNum = 3;
    auto screen = open();
    ASSERT_NE(screen, nullptr);
    for (int i = 1; i < page; ++i) turn(*screen, "pageNext");
    ASSERT_EQ(screen->pageNum, page);
    tap(*screen->btnClose);
    auto map = std::dynamic_pointer_cast<ZOVa_SceneUnit>(scene->tempContainer);
    ASSERT_NE(map, nullptr) << "the close button leads to the map";
    EXPECT_EQ(map->packNum, 11);
    EXPECT_EQ(ZOVa_SceneMain::Map_PackNum, 11);
    EXPECT_EQ(music(), ZOVa_SceneUnit::MUSIC);
    EXPECT_EQ(screen->parent(), nullptr);
    EXPECT_EQ(screen->getChildByName("pro_mc"), nullptr);
    EXPECT_EQ(screen->getChildByName("monkey2_mc"), nullptr);
    // The screen taken away answers nothing more.
    const std::size_t urls = opened().size();
    screen->pro_mc->dispatchEvent(rt::Event(rt::EventType::CLICK));
    screen->btnClose->dispatchEvent(rt::Event(rt::EventType::CLICK));
    EXPECT_EQ(opened().size(), urls);
    EXPECT_EQ(scene->tempContainer, map);
  }
}

TEST_F(ComingSoonTest, ARefusedCloseLeavesTheScreenWorking) {
  auto screen = open();
  ASSERT_NE(screen, nullptr);
  turn(*screen, "pageNext");
  turn(*screen, "pageNext");
  turn(*screen, "pageNext");
  ZOVa_SceneMain::unregisterScreen("SceneUnit");
  tap(*screen->btnClose);
  ASSERT_EQ(scene->tempContainer, screen) << "nowhere to go: the screen stays";
  EXPECT_EQ(screen->pageNum, 4);
  EXPECT_EQ(screen->currentFrame(), 4);
  EXPECT_EQ(screen->getChildByName("pro_mc"), screen->pro_mc);
  EXPECT_EQ(screen->getChildByName("monkey2_mc"), screen->monkey2_mc);
  EXPECT_TRUE(screen->monkey2_mc->isPlaying());
  // Arrows and promotion still answer.
  turn(*screen, "pagePrev");
  EXPECT_EQ(screen->pageNum, 3);
  turn(*screen, "pageNext");
  tap(*screen->pro_mc);
  auto gate = test::findGate(*screen);
  ASSERT_NE(gate, nullptr);
  test::typeOnGate(*app, *gate, test::wrongAnswer(*gate));
  ZOVa_SceneMain::registerScreen("SceneUnit", mapMaker);
  tap(*screen->btnClose);
  EXPECT_NE(std::dynamic_pointer_cast<ZOVa_SceneUnit>(scene->tempContainer), nullptr);
}

TEST_F(ComingSoonTest, ReachedFromTheLastUnitAndAfterTheLastLevel) {
  struct Case {
    const char* name;
    std::vector<std::string> keys;
  } cases[] = {{"the map's u20", {"Menu", "u20"}},
               {"the map's u21", {"Menu", "u21"}},
               {"Next after J1", {"u10", "Next"}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    app->stage().removeChildren();
    scene.reset();
    start();
    const std::size_t events = app->service<rt::Analytics>().history().size();
    for (const auto& key : c.keys) go(key);
    EXPECT_EQ(showing(), "ComingSoon");
    EXPECT_EQ(scene->unitNum, 11);
    EXPECT_EQ(ZOVa_SceneMain::Map_PackNum, 11);
    int logged = 0;
    const auto history = app->service<rt::Analytics>().history();
    for (std::size_t i = events; i < history.size(); ++i)
      if (history[i].value("event", "") == AnalyticsEventType::COMING_SOON) ++logged;
    EXPECT_EQ(logged, 1);
    // The Back key climbs to the map, without the close button.
    go("Keyboard");
    EXPECT_EQ(showing(), "ZOVa_SceneUnit");
  }
}

}  // namespace
}  // namespace durar
