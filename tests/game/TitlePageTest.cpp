#include "game/front/ZOVa_TitlePage.hpp"

#include <cmath>
#include <cstdlib>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/front/FrontScreens.hpp"
#include "game/front/PanelExit.hpp"
#include "game/front/ProductInfo.hpp"
#include "game/lib/media/SoundControl.hpp"
#include "game/lib/net/TaloSharedObject.hpp"
#include "game/lib/utils/TaloTimer.hpp"
#include "game/shell/AppData.hpp"
#include "game/shell/ZOVEvent.hpp"
#include "game/shell/ZOVa_SceneMain.hpp"
#include "runtime/analytics/Analytics.hpp"
#include "runtime/app/InputRouter.hpp"
#include "runtime/library/Library.hpp"
#include "runtime/media/Mixer.hpp"
#include "runtime/render/Renderer.hpp"
#include "tests/game/GameTestApp.hpp"
#include "tests/support/TestApp.hpp"

namespace durar {
namespace {

using nlohmann::json;

/// A pass array of 17 flags with the given store numbers passed.
json passed(std::initializer_list<int> levels) {
  json flags = json::array();
  for (int i = 0; i < ZOVa_TitlePage::PASS_ARRAY_SIZE; ++i) flags.push_back(false);
  for (int level : levels) flags[level] = true;
  return flags;
}

/// The title page in a scene placed as the switcher places it, with the navigation it sends written down.
class TitlePage : public test::GameTestApp {
 protected:
  void SetUp() override {
    GameTestApp::SetUp();
    navigation = ZOVEvent::dispatcher().addEventListener(ZOVEvent::CHANGE_PACK, [this](rt::Event& e) {
      sent.push_back(static_cast<ZOVEvent&>(e).dataString());
    });
  }
  void TearDown() override {
    navigation.disconnect();
    GameTestApp::TearDown();
  }

  void useSystem(const std::string& os, const std::string& screenWidth = "") {
    AppData::OperatingSystem = os;
    AppData::OperatingSystemMove = os == "Android" ? -256 : -128;
    AppData::ScreenWidth = screenWidth;
  }
  std::shared_ptr<ZOVa_TitlePage> build(bool openAndroidExit = false) {
    scene = std::make_shared<rt::Container>();
    scene->x = -AppData::OperatingSystemMove;
    app->stage().addChild(scene);
    auto page = ZOVa_TitlePage::create(openAndroidExit);
    scene->addChild(page);
    return page;
  }
  /// Built, with its entrance over.
  std::shared_ptr<ZOVa_TitlePage> settled(bool openAndroidExit = false) {
    auto page = build(openAndroidExit);
    waitMs(3500);
    return page;
  }
  static rt::Point centre(const rt::DisplayObject& object) {
    rt::Rect b = object.getBounds(nullptr);
    return {b.x + b.width / 2, b.y + b.height / 2};
  }
  void tap(const rt::DisplayObject& object) { tapAt(centre(object)); }
  void tapAt(rt::Point p) {
    app->input().press(p);
    app->input().release(p);
  }
  json analyticsEvents() {
    json events = json::array();
    for (const auto& entry : app->service<rt::Analytics>().history())
      if (entry.value("call", "") == "logEvent") events.push_back(entry);
    return events;
  }
  int plays(const std::string& path) {
    int n = 0;
    const json dump = app->service<rt::Mixer>().dump();
    for (const auto& entry : dump["log"])
      if (entry["event"] == "play" && entry["path"] == path) ++n;
    return n;
  }
  /// Which of the five idle animations is running now: 1-3 the creatures, 4 the girl, 5 the sparkle, 0 none.
  static int stirring(const ZOVa_TitlePage& page) {
    const std::shared_ptr<rt::Clip> clips[5] = {page.bug_mc[0], page.bug_mc[1], page.bug_mc[2], page.girl_mc, page.starIcon_mc};
    int found = 0;
    for (int i = 0; i < 5; ++i)
      if (clips[i]->isPlaying()) found = found ? -1 : i + 1;
    return found;
  }

  std::shared_ptr<rt::Container> scene;
  rt::Connection navigation;
  std::vector<std::string> sent;
};

TEST_F(TitlePage, StarTotalAndRankTitleComeFromTheStoredPasses) {
  struct Case {
    const char* what;
    std::optional<json> stored;
    int stars;
    int rank;
  };
  json longArray = passed({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15});
  for (int i = 0; i < 5; ++i) longArray.push_back(true);
  json nonBooleans = passed({});
  nonBooleans[1] = 1;
  nonBooleans[2] = "true";
  nonBooleans[3] = nullptr;
  nonBooleans[4] = json::object();
  nonBooleans[10] = true;
  const Case cases[] = {
      {"nothing stored", std::nullopt, 0, 1},
      {"some", passed({1, 2, 5}), 4, 1},
      {"9 stars", passed({1, 2, 3, 5, 6, 7}), 9, 1},
      {"10 stars", passed({1, 2, 3, 4, 5, 6, 7}), 10, 2},
      {"25 stars", passed({1, 2, 3, 4, 6, 7, 8, 9, 11, 12, 13, 14, 15}), 25, 2},
      {"26 stars", passed({5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}), 26, 3},
      {"all", passed({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}), 30, 3},
      {"only the unused ends", passed({0, 16}), 0, 1},
      {"short", json::array({false, true, true}), 2, 1},
      {"long", longArray, 30, 3},
      {"not a list", json("all of them"), 0, 1},
      {"an object", json{{"1", true}}, 0, 1},
      {"non-booleans", nonBooleans, 3, 1},
      {"empty", json::array(), 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TaloSharedObject::clearSO(AppData::AppName);
    if (c.stored) TaloSharedObject::localSave(AppData::AppName, "LevelPassAry", *c.stored);
    auto page = build();
    EXPECT_EQ(page->starGet, c.stars);
    EXPECT_EQ(page->starTotal, 30);
    EXPECT_EQ(page->star_txt->text(), std::to_string(c.stars) + "/30");
    EXPECT_EQ(page->titleName_mc->currentFrame(), c.rank);
    auto lang = page->titleName_mc->getChildAs<rt::Clip>("lang");
    ASSERT_NE(lang, nullptr);
    EXPECT_EQ(lang->currentLabel(), "en");
    app->stage().removeChild(*scene);
  }
}

TEST_F(TitlePage, PassArraysOfAnyShapeReadAsSeventeenFlags) {
  EXPECT_EQ(ZOVa_TitlePage::readPassArray(std::nullopt), std::vector<bool>(17, false));
  EXPECT_EQ(ZOVa_TitlePage::readPassArray(json(42)), std::vector<bool>(17, false));
  std::vector<bool> shortOne = ZOVa_TitlePage::readPassArray(json::array({true, false, true}));
  ASSERT_EQ(shortOne.size(), 17u);
  EXPECT_TRUE(shortOne[0]);
  EXPECT_TRUE(shortOne[2]);
  EXPECT_FALSE(shortOne[16]) << "padded with not passed";
  json tooLong = json::array();
  for (int i = 0; i < 40; ++i) tooLong.push_back(true);
  EXPECT_EQ(ZOVa_TitlePage::readPassArray(tooLong).size(), 17u);
  EXPECT_EQ(ZOVa_TitlePage::starsOf(std::vector<bool>(3, true)), 2) << "a short list counts what it has";
}

TEST_F(TitlePage, RandomPickIsAlwaysOneToN) {
  struct Case {
    double fraction;
    int pick;
  };
  const Case cases[] = {{0.0, 1},    {1e-12, 1},   {0.19999, 1}, {0.2, 2}, {0.5, 3}, {0.79999, 4},
                        {0.8, 5},    {0.999999, 5}, {1.0, 5},     {-0.5, 1}, {std::nan(""), 1},
                        {std::numeric_limits<double>::infinity(), 5}};
  for (const Case& c : cases) EXPECT_EQ(ZOVa_TitlePage::pickOneTo(5, c.fraction), c.pick) << c.fraction;
  EXPECT_EQ(ZOVa_TitlePage::pickOneTo(1, 0.0), 1);
  EXPECT_EQ(ZOVa_TitlePage::pickOneTo(1, 0.99), 1);
  EXPECT_THROW(ZOVa_TitlePage::pickOneTo(0, 0.5), std::logic_error);
}

TEST_F(TitlePage, IdleTimerStirsOneThingEveryFourSecondsAndNeverTheSparkleWhileTheCardIsOpen) {
  auto page = settled();
  // Ticks come at 4 s, 8 s, ... after the build; the entrance took 3.5 s of that.
  waitMs(500);
  std::vector<int> picks;
  for (int tick = 0; tick < 40; ++tick) {
    frames(1);
    const int pick = page->rrNum;
    ASSERT_GE(pick, 1);
    ASSERT_LE(pick, 5);
    EXPECT_EQ(stirring(*page), pick) << "tick " << tick << ": the picked animation, and only it, runs";
    picks.push_back(pick);
    waitMs(4000 - 1000.0 / 60);
  }
  for (int choice = 1; choice <= 5; ++choice)
    EXPECT_NE(std::find(picks.begin(), picks.end(), choice), picks.end()) << choice << " is picked now and then";

  tap(*page->bugInf_mc);
  ASSERT_TRUE(page->isbugInf);
  bool sawFive = false;
  for (int tick = 0; tick < 40; ++tick) {
    waitMs(4000);
    if (page->rrNum == 5) {
      sawFive = true;
      EXPECT_FALSE(page->starIcon_mc->isPlaying()) << "no sparkle while the card is open";
    }
  }
  EXPECT_TRUE(sawFive);
}

TEST_F(TitlePage, IdleAnimationsComeBackToRest) {
  auto page = settled();
  page->bugTimer->removeTaloTimerListener();
  for (const auto& clip : {page->bug_mc[0], page->bug_mc[1], page->bug_mc[2], page->girl_mc, page->starIcon_mc}) {
    SCOPED_TRACE(clip->name);
    EXPECT_GT(clip->totalFrames(), 30);
    EXPECT_LE(clip->totalFrames(), 180) << "short: no more than 3 s";
    clip->gotoAndPlay(2);
    frames(clip->totalFrames());
    EXPECT_EQ(clip->currentFrame(), 1);
    EXPECT_FALSE(clip->isPlaying());
  }
}

TEST_F(TitlePage, CreaturesSlideInAndFadeInOnTheirBackgrounds) {
  auto page = build();
  struct Place {
    double fromX, fromY, toX, toY;
  };
  const Place places[3] = {{-265, -156, -71, 104}, {-375, 885, -107, 581}, {345, 978, 436, 668}};
  for (int i = 0; i < 3; ++i) {
    EXPECT_DOUBLE_EQ(page->bgBug_mc[i]->x, places[i].fromX);
    EXPECT_DOUBLE_EQ(page->bgBug_mc[i]->y, places[i].fromY);
    EXPECT_EQ(page->bug_mc[i]->alpha, 0);
  }
  waitMs(400);
  EXPECT_EQ(page->btnEnter_mc->x, 1380) << "Play waits 0.5 s";
  waitMs(1000);
  EXPECT_DOUBLE_EQ(page->bgBug_mc[0]->x, places[0].fromX) << "the first one waits 1.5 s";
  EXPECT_LT(page->btnMore_mc->x, 1380) << "More Apps is on its way after 1.4 s";
  waitMs(2100);
  for (int i = 0; i < 3; ++i) {
    EXPECT_DOUBLE_EQ(page->bgBug_mc[i]->x, places[i].toX);
    EXPECT_DOUBLE_EQ(page->bgBug_mc[i]->y, places[i].toY);
    EXPECT_DOUBLE_EQ(page->bug_mc[i]->alpha, 1);
  }
  EXPECT_EQ(plays(ZOVa_TitlePage::MUSIC), 1) << "the title music starts with the page";
}

TEST_F(TitlePage, LaysItselfOutForEachSystem) {
  struct Case {
    const char* os;
    const char* screenWidth;
    double versionX, cardX, cardY, entryX, toolsX, toolsY;
    bool exitTool;
    double openCardX;
  };
  const Case cases[] = {
      {"Android", "", -256, 1024, 44, 1024, -198, 690, true, 333},
      {"iOS", "screenWidthI5", -256, 1024, 60, 1024, -198, 705, false, 333},
      {"iOS", "", -128, 895, 60, 896, -65, 705, false, 205},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.os) + " " + c.screenWidth);
    useSystem(c.os, c.screenWidth);
    auto page = settled();
    EXPECT_DOUBLE_EQ(page->version_mc->x, c.versionX);
    EXPECT_EQ(page->version_mc->currentLabel(), "Lite");
    EXPECT_DOUBLE_EQ(page->bugInf_mc->x, c.cardX);
    EXPECT_DOUBLE_EQ(page->bugInf_mc->y, c.cardY);
    for (const auto& entry : {page->btnEnter_mc, page->btnQuiz_mc, page->btnEdu_mc, page->btnMore_mc}) {
      EXPECT_DOUBLE_EQ(entry->x, c.entryX) << entry->name;
      EXPECT_EQ(page->getChildIndex(*entry) > page->getChildIndex(*page->findTitlePage), true) << "over the art";
    }
    EXPECT_DOUBLE_EQ(page->tools_btn->x, c.toolsX);
    EXPECT_DOUBLE_EQ(page->tools_btn->y, c.toolsY);
    EXPECT_EQ(page->tools_btn->isAndroid, c.exitTool);
    EXPECT_EQ(page->getChildIndex(*page->tools_btn), page->numChildren() - 1) << "the strip is on top";

    // The entries and the open button sit inside the layout's visible strip, clear of its outer 40 px.
    const double left = AppData::leftEdge() - AppData::OperatingSystemMove;
    const double right = AppData::rightEdge() - AppData::OperatingSystemMove;
    for (const auto& shown : std::vector<std::shared_ptr<rt::DisplayObject>>{page->btnEnter_mc, page->btnMore_mc, page->tools_btn->begin_btn}) {
      rt::Rect b = shown->getBounds(nullptr);
      EXPECT_GE(b.left(), left + 40) << shown->name;
      EXPECT_LE(b.right(), right - 40) << shown->name;
    }

    // Shut, the card shows its tab at the edge and nothing of the rank title.
    rt::Rect card = page->bugInf_mc->getBounds(nullptr);
    EXPECT_GE(card.right(), right) << "the tab comes out of the edge";
    EXPECT_GE(card.left(), right - 300) << "only the tab shows";
    EXPECT_LE(card.left(), right - 200) << "a tab big enough to pull";
    EXPECT_GE(page->titleName_mc->getBounds(nullptr).left(), right) << "the rank title waits off the edge";

    const int soundsBefore = plays(ZOVa_TitlePage::BUTTON_SOUND);
    tap(*page->bugInf_mc);
    waitMs(1100);
    EXPECT_DOUBLE_EQ(page->bugInf_mc->x, c.openCardX);
    EXPECT_TRUE(page->isbugInf);
    // Open, all of the card is inside the view, clear of its outer 40 px.
    card = page->bugInf_mc->getBounds(nullptr);
    EXPECT_GE(card.left(), left + 40);
    EXPECT_LE(card.right(), right - 40);
    tap(*page->bugInf_mc);
    waitMs(1100);
    EXPECT_DOUBLE_EQ(page->bugInf_mc->x, AppData::wideLayout() ? 1024 : 895);
    EXPECT_FALSE(page->isbugInf);
    EXPECT_EQ(plays(ZOVa_TitlePage::BUTTON_SOUND), soundsBefore + 2) << "each slide plays the button sound";
    EXPECT_TRUE(sent.empty());
    app->stage().removeChild(*scene);
    SoundControl::reset();
  }
}

TEST_F(TitlePage, ArtIsComposedInEveryLayout) {
  struct Case {
    const char* os;
    const char* screenWidth;
  };
  const Case cases[] = {{"Android", ""}, {"iOS", "screenWidthI5"}, {"iOS", ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.os) + " " + c.screenWidth);
    useSystem(c.os, c.screenWidth);
    auto page = settled();
    page->tools_btn->tweenMenu();
    waitMs(500);
    // The arrow at the far end of its nudge.
    page->tools_btn->arrow_mc->gotoAndStop(24);
    const double left = AppData::leftEdge() - AppData::OperatingSystemMove;
    const double right = AppData::rightEdge() - AppData::OperatingSystemMove;
    auto inside = [&](const rt::DisplayObject& shown) {
      rt::Rect b = shown.getBounds(nullptr);
      EXPECT_GE(b.left(), left) << shown.name << " is cut by the left edge";
      EXPECT_LE(b.right(), right) << shown.name << " is cut by the right edge";
      EXPECT_GE(b.top(), 0) << shown.name;
    };
    auto apart = [](const rt::DisplayObject& a, const rt::DisplayObject& b) {
      rt::Rect both = a.getBounds(nullptr).intersected(b.getBounds(nullptr));
      EXPECT_TRUE(both.empty()) << a.name << " and " << b.name << " overlap by " << both.width << " x " << both.height;
    };
    for (const auto& creature : {page->bug_mc[0], page->bug_mc[1], page->bug_mc[2], page->girl_mc}) inside(*creature);
    inside(*page->unitTitle_mc);

    std::vector<std::shared_ptr<rt::DisplayObject>> tools{page->tools_btn->music_mc, page->tools_btn->info_btn,
                                                          page->tools_btn->language_mc, page->tools_btn->begin_btn};
    if (page->tools_btn->exit_btn->visible) tools.push_back(page->tools_btn->exit_btn);
    for (const auto& tool : tools) {
      for (const auto& covered : {page->bug_mc[1], page->bug_mc[2], page->girl_mc}) apart(*tool, *covered);
      apart(*tool, *page->unitTitle_mc);
    }
    apart(*page->tools_btn->arrow_mc, *page->unitTitle_mc);
    for (const auto& entry : {page->btnEnter_mc, page->btnQuiz_mc, page->btnEdu_mc, page->btnMore_mc}) {
      apart(*entry, *page->unitTitle_mc);
      apart(*entry, *page->bug_mc[2]);
    }
    // The entries stand 20 px apart, so that a thumb finds one at a time.
    const auto entries = {page->btnEnter_mc, page->btnQuiz_mc, page->btnEdu_mc, page->btnMore_mc};
    const rt::DisplayObject* above = nullptr;
    for (const auto& entry : entries) {
      if (above) {
        EXPECT_GE(entry->getBounds(nullptr).top() - above->getBounds(nullptr).bottom(), 20) << entry->name;
      }
      above = entry.get();
    }
    app->stage().removeChild(*scene);
    SoundControl::reset();
  }
}

TEST_F(TitlePage, EntriesAndTheStarCardLookPressedWithinAFrame) {
  auto page = settled();
  auto& input = app->input();
  for (const auto& button : std::vector<std::shared_ptr<rt::Clip>>{page->btnEnter_mc, page->btnQuiz_mc, page->btnEdu_mc,
                                                                   page->btnMore_mc, page->bugInf_mc}) {
    SCOPED_TRACE(button->name);
    const rt::Point p = centre(*button);
    input.press(p);
    frames(1);
    EXPECT_GT(button->scaleX, 1.02) << "the next frame already shows the press";
    EXPECT_DOUBLE_EQ(button->scaleX, button->scaleY);
    // Slid off before release: it settles back and nothing is chosen.
    input.move({p.x, 20});
    waitMs(200);
    EXPECT_DOUBLE_EQ(button->scaleX, 1);
    input.release({p.x, 20});
  }
  EXPECT_TRUE(sent.empty());
  EXPECT_FALSE(page->isbugInf);

  // A whole tap on the card: it swells, settles, and slides open.
  const rt::Point onCard = centre(*page->bugInf_mc);
  input.press(onCard);
  frames(1);
  EXPECT_GT(page->bugInf_mc->scaleX, 1.02);
  input.release(onCard);
  waitMs(1100);
  EXPECT_DOUBLE_EQ(page->bugInf_mc->scaleX, 1);
  EXPECT_TRUE(page->isbugInf);

  // An entry tapped: pressed on the way, and the page still leaves.
  const rt::Point onPlay = centre(*page->btnEnter_mc);
  input.press(onPlay);
  frames(1);
  EXPECT_GT(page->btnEnter_mc->scaleX, 1.02);
  input.release(onPlay);
  EXPECT_EQ(sent, std::vector<std::string>{"Menu"});
}

TEST_F(TitlePage, EntriesLogSendTheirKeyAndReleaseThePage) {
  struct Case {
    const char* button;
    const char* btn;
    const char* key;
  };
  const Case cases[] = {{"btnEnter_mc", "Play", "Menu"},
                        {"btnQuiz_mc", "Quiz", "Quiz"},
                        {"btnEdu_mc", "Lessons", "Edu"},
                        {"btnMore_mc", "MoreApps", "More"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    sent.clear();
    auto page = settled();
    const int soundsBefore = plays(ZOVa_TitlePage::BUTTON_SOUND);
    const size_t eventsBefore = analyticsEvents().size();
    auto button = page->getChildAs<rt::Clip>(c.button);
    ASSERT_NE(button, nullptr);
    tap(*button);
    EXPECT_EQ(sent, std::vector<std::string>{c.key});
    EXPECT_EQ(plays(ZOVa_TitlePage::BUTTON_SOUND), soundsBefore + 1);
    json events = analyticsEvents();
    ASSERT_EQ(events.size(), eventsBefore + 1);
    EXPECT_EQ(events.back()["event"], "TitlePageBtn");
    EXPECT_EQ(events.back()["params"], (json{{"Btn", c.btn}}));
    EXPECT_FALSE(page->bugTimer.has_value()) << "the idle timer is stopped and dropped before leaving";

    // Released: nothing on it answers any more, even while it is still on the stage.
    tap(*page->btnQuiz_mc);
    tap(*page->bugInf_mc);
    ZOVEvent news(ZOVEvent::MUSIC_OFF);
    page->tools_btn->dispatchEvent(news);
    EXPECT_EQ(sent.size(), 1u);
    EXPECT_FALSE(page->isbugInf);
    EXPECT_EQ(AppData::Music_Status, AppData::MUSIC_ON);
    const int rest = page->rrNum;
    waitMs(12000);
    EXPECT_EQ(page->rrNum, rest) << "no idle animation after leaving";
    app->stage().removeChild(*scene);
  }
}

TEST_F(TitlePage, ToolStripSwitchesSetTheGlobalRecord) {
  auto page = settled();
  auto& tools = *page->tools_btn;
  tools.tweenMenu();
  waitMs(500);
  const int before = plays(ZOVa_TitlePage::BUTTON_SOUND);

  tap(*tools.music_mc);
  EXPECT_EQ(AppData::Music_Status, AppData::MUSIC_OFF);
  EXPECT_EQ(AppData::Effect_Status, AppData::EFFECT_OFF);
  EXPECT_EQ(SoundControl::musicST(), 0);
  EXPECT_EQ(SoundControl::soundEffectST(), 0);
  EXPECT_EQ(plays(ZOVa_TitlePage::BUTTON_SOUND), before + 2) << "one button sound per piece of news, silent now";
  ASSERT_NE(SoundControl::soundEffectChannel(), nullptr);
  EXPECT_EQ(SoundControl::soundEffectChannel()->volume(), 0);

  tap(*tools.music_mc);
  EXPECT_EQ(AppData::Music_Status, AppData::MUSIC_ON);
  EXPECT_EQ(AppData::Effect_Status, AppData::EFFECT_ON);
  EXPECT_EQ(SoundControl::musicST(), 1);
  EXPECT_EQ(SoundControl::soundEffectST(), 1);

  // A new page reads the switch again: its music tool shows the current choice.
  tap(*tools.music_mc);
  app->stage().removeChild(*scene);
  auto next = settled();
  EXPECT_EQ(next->tools_btn->music_mc->currentFrame(), 2);
}

TEST_F(TitlePage, InformationAndExitToolsOpenTheirPanelsOnTop) {
  auto page = settled();
  auto& tools = *page->tools_btn;
  tools.tweenMenu();
  waitMs(500);

  tap(*tools.info_btn);
  ASSERT_NE(std::dynamic_pointer_cast<ProductInfo>(page->topContainer), nullptr);
  EXPECT_EQ(page->getChildIndex(*page->topContainer), page->numChildren() - 1);
  json events = analyticsEvents();
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.back()["params"], (json{{"Btn", "ProductInfo"}}));
  page->removeTopContainer();
  EXPECT_EQ(page->topContainer, nullptr);

  tap(*tools.exit_btn);
  auto panel = std::dynamic_pointer_cast<PanelExit>(page->topContainer);
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->parent(), page.get());
  tap(*panel->exitNo_btn);
  EXPECT_EQ(page->topContainer, nullptr);
  EXPECT_EQ(panel->parent(), nullptr) << "No takes the panel off through removeTopContainer";
  EXPECT_TRUE(tools.isMenuDisplay) << "and leaves the page as it was, its open tool strip included";
  EXPECT_TRUE(sent.empty());
}

TEST_F(TitlePage, OniOSTheStripHasNoExitAndThePageDoesNotHearIt) {
  useSystem("iOS");
  auto page = settled();
  page->tools_btn->tweenMenu();
  waitMs(500);
  EXPECT_FALSE(page->tools_btn->exit_btn->visible);
  EXPECT_DOUBLE_EQ(page->tools_btn->language_mc->y, -345);
  ZOVEvent exit(ZOVEvent::EXIT_DISPLAY);
  page->tools_btn->dispatchEvent(exit);
  EXPECT_EQ(page->topContainer, nullptr);
}

TEST_F(TitlePage, LanguageChangeShowsTheSameRankInTheNewLanguage) {
  TaloSharedObject::localSave(AppData::AppName, "LevelPassAry", passed({1, 2, 3, 4, 5, 6, 7, 8}));  // 12 stars
  auto page = settled();
  ASSERT_EQ(page->titleName_mc->currentFrame(), 2);
  page->tools_btn->tweenMenu();
  waitMs(500);
  const char* expected[] = {"tc", "sc", "en"};
  for (const char* lang : expected) {
    SCOPED_TRACE(lang);
    tap(*page->tools_btn->language_mc);
    EXPECT_EQ(AppData::LANGUAGE, lang);
    for (const auto& entry : {page->btnEnter_mc, page->btnQuiz_mc, page->btnEdu_mc, page->btnMore_mc})
      EXPECT_EQ(entry->currentLabel(), lang) << entry->name;
    EXPECT_EQ(page->titleName_mc->currentFrame(), 2) << "the rank the stars earn";
    EXPECT_EQ(page->titleName_mc->getChildAs<rt::Clip>("lang")->currentLabel(), lang);
    EXPECT_EQ(page->unitTitle_mc->currentLabel(), lang);
    EXPECT_DOUBLE_EQ(page->unitTitle_mc->x, 230);
    EXPECT_DOUBLE_EQ(page->unitTitle_mc->alpha, 0);
    waitMs(2100);
    EXPECT_DOUBLE_EQ(page->unitTitle_mc->x, 208);
    EXPECT_DOUBLE_EQ(page->unitTitle_mc->y, 370);
    EXPECT_DOUBLE_EQ(page->unitTitle_mc->alpha, 1);
  }
}

TEST_F(TitlePage, LeavingTheStageByAnyPathStopsTheIdleTimer) {
  auto page = settled();
  const std::size_t running = TaloTimer::runningCount();
  app->stage().removeChild(*scene);
  EXPECT_FALSE(page->bugTimer.has_value());
  EXPECT_EQ(TaloTimer::runningCount(), running - 1);
  const int rest = page->rrNum;
  waitMs(12000);
  EXPECT_EQ(page->rrNum, rest);
}

TEST_F(TitlePage, SwitcherBuildsItForHomeAndWithTheExitPanelForHomeKeyBack) {
  ZOVa_SceneMain::unregisterAll();
  // The switcher opens with the opening clip; a plain one stands in for it here.
  ZOVa_SceneMain::registerScreen("Copyright", [](const ScreenArgs&) { return std::make_shared<rt::Clip>(); });
  registerFrontScreens();
  auto switcher = std::make_shared<ZOVa_SceneMain>();
  app->stage().addChild(switcher);
  for (const char* key : {"Home", "HomeKeyBack"}) {
    SCOPED_TRACE(key);
    ZOVEvent go(ZOVEvent::CHANGE_PACK, std::string(key == std::string("Home") ? "Home" : "Keyboard"));
    ZOVEvent::dispatcher().dispatchEvent(go);
    auto page = std::dynamic_pointer_cast<ZOVa_TitlePage>(switcher->tempContainer);
    ASSERT_NE(page, nullptr);
    if (key == std::string("Home")) {
      EXPECT_EQ(page->topContainer, nullptr);
      continue;
    }
    auto panel = std::dynamic_pointer_cast<PanelExit>(page->topContainer);
    ASSERT_NE(panel, nullptr) << "Back on the title page opens it with the exit panel";
    EXPECT_EQ(page->getChildIndex(*panel), page->numChildren() - 1);
    // The entrance runs on underneath.
    waitMs(3500);
    EXPECT_DOUBLE_EQ(page->bgBug_mc[2]->y, 668);
    EXPECT_DOUBLE_EQ(page->btnMore_mc->x, 1024);
    tap(*panel->exitNo_btn);
    EXPECT_EQ(page->topContainer, nullptr);
  }
  app->stage().removeChild(*switcher);
}

/// The page in each language, with the strip open, the card open, and on a narrow iOS screen. Every caption
/// must fit its box. DURAR_SHOT_DIR keeps the pictures.
TEST_F(TitlePage, ArtInEachLanguageAndLayout) {
  const char* shotDir = std::getenv("DURAR_SHOT_DIR");
  TaloSharedObject::localSave(AppData::AppName, "LevelPassAry", passed({1, 2, 3, 4, 5, 6, 7, 8}));
  auto shot = [&](const std::string& name) {
    app->render();
    auto picture = app->renderer().snapshot();
    ASSERT_NE(picture, nullptr);
    if (shotDir) rt::savePng(*picture, std::string(shotDir) + "/title-" + name + ".png");
  };
  struct Case {
    const char* lang;
    const char* os;
    const char* screenWidth;
    const char* name;
  };
  const Case cases[] = {{"en", "Android", "", "en"},
                        {"tc", "Android", "", "tc"},
                        {"sc", "Android", "", "sc"},
                        {"tc", "iOS", "", "ios-narrow-tc"},
                        {"en", "iOS", "screenWidthI5", "ios-wide-en"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    useSystem(c.os, c.screenWidth);
    AppData::LANGUAGE = c.lang;
    app->service<rt::Library>().setLanguage(c.lang);
    auto page = settled();
    for (const auto& entry : {page->btnEnter_mc, page->btnQuiz_mc, page->btnEdu_mc, page->btnMore_mc}) {
      auto caption = entry->getChildAs<rt::TextField>("caption");
      ASSERT_NE(caption, nullptr) << entry->name;
      EXPECT_FALSE(caption->text().empty());
      EXPECT_GE(caption->format().size, 40);
      EXPECT_LE(caption->textWidth(), caption->boxWidth()) << entry->name << " \"" << caption->text() << "\"";
    }
    for (int rank = 1; rank <= 3; ++rank) {
      page->titleName_mc->gotoAndStop(rank);
      auto lang = page->titleName_mc->getChildAs<rt::Clip>("lang");
      lang->gotoAndStop(c.lang);
      auto words = lang->getChildAs<rt::TextField>("name");
      ASSERT_NE(words, nullptr);
      EXPECT_LE(words->textWidth(), words->boxWidth()) << words->text();
    }
    page->titleName_mc->gotoAndStop(2);
    page->titleName_mc->getChildAs<rt::Clip>("lang")->gotoAndStop(c.lang);
    shot(c.name);
    page->tools_btn->tweenMenu();
    tap(*page->bugInf_mc);
    waitMs(1200);
    shot(std::string(c.name) + "-open");
    app->stage().removeChild(*scene);
    SoundControl::reset();
  }
}

}  // namespace
}  // namespace durar
