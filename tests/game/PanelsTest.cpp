#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/front/PanelExit.hpp"
#include "game/front/ProductInfo.hpp"
#include "game/front/ZOVa_TitlePage.hpp"
#include "game/lib/media/SoundControl.hpp"
#include "game/lib/net/TaloSharedObject.hpp"
#include "game/shell/AppData.hpp"
#include "game/shell/ZOVEvent.hpp"
#include "runtime/analytics/Analytics.hpp"
#include "runtime/app/BuildInfo.hpp"
#include "runtime/app/InputRouter.hpp"
#include "runtime/net/UrlOpener.hpp"
#include "tests/game/GateTaps.hpp"
#include "tests/game/GameTestApp.hpp"
#include "tests/support/TestApp.hpp"

namespace durar {
namespace {

class Panels : public test::GameTestApp {
 protected:
  void SetUp() override {
    GameTestApp::SetUp();
  }
  void TearDown() override {
    GameTestApp::TearDown();
  }

  /// Puts a display object where the scene switcher puts screens (Android: scene x 0 at stage x 256).
  template <class T>
  std::shared_ptr<T> onStage(std::shared_ptr<T> object) {
    object->x = 256;
    app->stage().addChild(object);
    return object;
  }
  std::shared_ptr<ZOVa_TitlePage> titlePage(bool withExitPanel = false) {
    return onStage(ZOVa_TitlePage::create(withExitPanel));
  }
  /// A press and release at the middle of what the player sees of `object`.
  void tap(const rt::DisplayObject& object) {
    auto box = object.getBounds(nullptr);
    rt::Point middle{box.x + box.width / 2, box.y + box.height / 2};
    app->input().press(middle);
    app->input().release(middle);
  }
  /// Opens a panel the way the tool strip asks for it.
  template <class Panel>
  std::shared_ptr<Panel> openFromTools(ZOVa_TitlePage& page, const std::string& type) {
    page.tools_btn->dispatchEvent(ZOVEvent(type));
    return std::dynamic_pointer_cast<Panel>(page.topContainer);
  }
  /// Answers the gate open on `panel`, rightly or not; false when none is open.
  bool answerGate(rt::Container& panel, bool right = true) {
    auto gate = test::findGate(panel);
    if (!gate) return false;
    test::typeOnGate(*app, *gate, right ? test::rightAnswer(*gate) : test::wrongAnswer(*gate));
    return true;
  }
  std::vector<nlohmann::json> logged(const std::string& event) {
    std::vector<nlohmann::json> out;
    for (const auto& e : app->service<rt::Analytics>().history())
      if (e["call"] == "logEvent" && e["event"] == event) out.push_back(e);
    return out;
  }
};

TEST_F(Panels, ExitPanelYesAsksTheAppToExit) {
  auto page = titlePage(true);
  auto panel = std::dynamic_pointer_cast<PanelExit>(page->topContainer);
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->exitYes_btn->name, "btnYes");
  EXPECT_EQ(panel->exitYes_btn->x, PanelExit::YES_X);
  EXPECT_EQ(panel->exitYes_btn->y, PanelExit::BUTTONS_Y);
  EXPECT_FALSE(app->exitRequested());
  tap(*panel->exitYes_btn);
  EXPECT_TRUE(app->exitRequested());
  EXPECT_EQ(app->exitStatus(), 0);
}

TEST_F(Panels, ExitPanelNoLeavesTheTitlePageAsItWas) {
  auto page = titlePage();
  waitMs(3000);
  page->tools_btn->tweenMenu();
  waitMs(500);
  ASSERT_TRUE(page->tools_btn->isMenuDisplay);
  const int children = page->numChildren();

  auto panel = openFromTools<PanelExit>(*page, ZOVEvent::EXIT_DISPLAY);
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(page->getChildAt(page->numChildren() - 1), panel) << "on top of the page";
  tap(*panel->exitNo_btn);

  EXPECT_EQ(page->topContainer, nullptr);
  EXPECT_EQ(panel->parent(), nullptr);
  EXPECT_EQ(page->numChildren(), children);
  EXPECT_TRUE(page->tools_btn->isMenuDisplay) << "the tool strip stays open";
  EXPECT_FALSE(app->exitRequested());
  tap(*panel->exitYes_btn);
  EXPECT_FALSE(app->exitRequested()) << "a closed panel takes no taps";
}

TEST_F(Panels, ExitPanelSpeaksTheCurrentLanguage) {
  for (const std::string lang : {"en", "tc", "sc"}) {
    SCOPED_TRACE(lang);
    AppData::LANGUAGE = lang;
    PanelExit panel;
    EXPECT_EQ(panel.areYouSureExit_mc->currentLabel(), lang);
    for (const auto& button : {panel.exitYes_btn, panel.exitNo_btn}) {
      auto word = button->getChildAs<rt::Clip>("word_mc");
      ASSERT_NE(word, nullptr);
      EXPECT_EQ(word->currentLabel(), lang);
    }
    EXPECT_EQ(panel.getChildAt(0)->name, "bg") << "the menu background lies behind everything";
    EXPECT_EQ(panel.getChildAt(0)->x, -256);
  }
}

TEST_F(Panels, ExitAnswersStandApartForAThumb) {
  // The two answers stand where the panel puts them, 150 apart; what is drawn and what takes a tap must
  // leave at least 20 px between them, in every language.
  for (const std::string lang : {"en", "tc", "sc"}) {
    SCOPED_TRACE(lang);
    AppData::LANGUAGE = lang;
    auto panel = onStage(std::make_shared<PanelExit>());
    const rt::Rect yes = panel->exitYes_btn->getBounds(nullptr), no = panel->exitNo_btn->getBounds(nullptr);
    EXPECT_GE(no.left() - yes.right(), 20) << "drawn: Yes ends at " << yes.right() << ", No starts at " << no.left();
    EXPECT_GE(yes.width, 90) << "a child's target";
    // Along the line of the faces and of the words, nothing between the two takes a tap.
    const double middle = (panel->exitYes_btn->x + panel->exitNo_btn->x) / 2 + panel->x;
    for (double y : {500.0, 590.0}) {
      for (double dx = -10; dx <= 10; dx += 2) {
        rt::Point p{middle + dx, y};
        EXPECT_FALSE(panel->exitYes_btn->hitTestPoint(p)) << p.x << "," << p.y;
        EXPECT_FALSE(panel->exitNo_btn->hitTestPoint(p)) << p.x << "," << p.y;
      }
      EXPECT_TRUE(panel->exitYes_btn->hitTestPoint({middle - 75, y})) << "Yes takes taps across its word";
      EXPECT_TRUE(panel->exitNo_btn->hitTestPoint({middle + 75, y})) << "No takes taps across its word";
    }
    app->stage().removeChild(*panel);
  }
}

TEST_F(Panels, APanelWithoutATitlePageTakesItselfOff) {
  auto holder = onStage(std::make_shared<rt::Container>());
  auto panel = std::make_shared<PanelExit>();
  holder->addChild(panel);
  tap(*panel->exitNo_btn);
  EXPECT_EQ(panel->parent(), nullptr);
}

/// A store with progress in the game's area and a value of another area that must survive a clear.
class ProductInfoCode : public Panels {
 protected:
  void SetUp() override {
    Panels::SetUp();
    seed();
  }
  void seed() {
    std::vector<bool> passed(17, true);
    TaloSharedObject::localSave(AppData::AppName, "LevelPassAry", passed);
    TaloSharedObject::localSave(AppData::AppName, "PromptInt", 0);
    TaloSharedObject::localSave(AppData::AppName, "LV1Click", true);
    TaloSharedObject::localSave(OTHER_AREA, "Keep", "me");
  }
  bool gameStoreEmpty() {
    for (const char* key : {"LevelPassAry", "PromptInt", "LV1Click"})
      if (TaloSharedObject::localLoad(AppData::AppName, key)) return false;
    return true;
  }
  static inline const std::string OTHER_AREA = "DURAR-other";
};

TEST_F(ProductInfoCode, RightAndWrongSequences) {
  struct Case {
    std::string code;
    std::vector<int> taps;  // flowers 1 to 3, in order
    std::vector<std::string> digits;  // info_PD after each tap
    bool clears;
  };
  const Case cases[] = {
      {"231", {2, 3, 1}, {"2", "23", "231"}, true},
      {"231", {1, 2, 3}, {"1", "12", "123"}, false},
      {"231", {3, 2, 1}, {"3", "32", "321"}, false},
      {"231", {2, 1, 3}, {"2", "21", "213"}, false},
      // A flower counts once: its second tap adds nothing.
      {"231", {2, 2, 3, 1}, {"2", "2", "23", "231"}, true},
      // After three taps the flowers are dead.
      {"231", {1, 2, 3, 2, 3, 1}, {"1", "12", "123", "123", "123", "123"}, false},
      {"312", {3, 1, 2}, {"3", "31", "312"}, true},
      // A code the flowers cannot make never clears.
      {"", {2, 3, 1}, {"2", "23", "231"}, false},
      {"1123", {1, 2, 3}, {"1", "12", "123"}, false},
  };
  for (const auto& c : cases) {
    std::string taps;
    for (int t : c.taps) taps += std::to_string(t);
    SCOPED_TRACE("code '" + c.code + "' taps " + taps);
    seed();
    auto panel = onStage(std::make_shared<ProductInfo>(ProductInfo::Settings{c.code, "https://a.example/", ""}));
    EXPECT_EQ(panel->info_PD, "");
    const std::shared_ptr<rt::SimpleButton> flowers[] = {panel->info_Dp1, panel->info_Dp2, panel->info_Dp3};
    for (size_t i = 0; i < c.taps.size(); ++i) {
      tap(*flowers[c.taps[i] - 1]);
      EXPECT_EQ(panel->info_PD, c.digits[i]) << "after tap " << i + 1;
      const bool last = i + 1 == c.taps.size();
      if (!(last && c.clears)) {
        EXPECT_EQ(panel->info_Dp->text(), "") << "emptied after tap " << i + 1;
      }
    }
    // The right code asks the grown-ups first; a wrong order asks nothing.
    EXPECT_FALSE(gameStoreEmpty());
    EXPECT_EQ(answerGate(*panel), c.clears);
    EXPECT_EQ(gameStoreEmpty(), c.clears);
    if (c.clears) {
      EXPECT_EQ(panel->info_Dp->text(), ProductInfo::systemLine());
    }
    EXPECT_EQ(TaloSharedObject::localLoad(OTHER_AREA, "Keep").value_or(nullptr), "me") << "only the game's area";
    app->stage().removeChildren();
  }
}

TEST_F(ProductInfoCode, TheBuildsCodeClearsTheStoreAndTheNextTitlePageShowsNoStars) {
  EXPECT_EQ(ProductInfo::Settings::ofBuild().code, "231") << "the default of the clearCode setting";
  auto before = titlePage();
  EXPECT_EQ(before->starGet, 30);
  app->stage().removeChildren();

  auto page = titlePage();
  auto panel = openFromTools<ProductInfo>(*page, ZOVEvent::INFO_DISPLAY);
  ASSERT_NE(panel, nullptr);
  tap(*panel->info_Dp2);
  tap(*panel->info_Dp3);
  tap(*panel->info_Dp1);
  EXPECT_EQ(panel->info_Dp->text(), "{  Name:DURAR |  Ver:1.0.3 |  OS:Android |  L:en |    }");
  ASSERT_TRUE(answerGate(*panel));
  EXPECT_TRUE(gameStoreEmpty());
  tap(*panel->btnClose);
  app->stage().removeChildren();

  auto after = titlePage();
  EXPECT_EQ(after->starGet, 0);
  EXPECT_EQ(after->star_txt->text(), "0/30");
}

TEST_F(ProductInfoCode, TheResetWaitsForTheGrownUpsAnswer) {
  enum class Then { Right, Wrong, Close, GateOff };
  struct Case {
    const char* what;
    Then then;
    bool clears;
  };
  const Case cases[] = {
      {"the right answer clears", Then::Right, true},
      {"a wrong answer keeps everything", Then::Wrong, false},
      {"closing the gate keeps everything", Then::Close, false},
      {"without the gate the code clears at once", Then::GateOff, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    seed();
    const bool gateOn = c.then != Then::GateOff;
    auto panel = onStage(std::make_shared<ProductInfo>(ProductInfo::Settings{"231", "https://a.example/", "", gateOn}));
    tap(*panel->info_Dp2);
    tap(*panel->info_Dp3);
    tap(*panel->info_Dp1);
    auto gate = test::findGate(*panel);
    EXPECT_EQ(gate != nullptr, gateOn);
    if (gate) {
      EXPECT_FALSE(gameStoreEmpty()) << "nothing is erased before the answer";
      EXPECT_EQ(gate->reason(), ParentGate::Reason::Reset);
      EXPECT_TRUE(gate->getChildByName("reset_txt")->visible) << "the gate says what will be lost";
      if (c.then == Then::Close) tap(*gate->close_btn);
      else test::typeOnGate(*app, *gate, c.then == Then::Right ? test::rightAnswer(*gate) : test::wrongAnswer(*gate));
      EXPECT_EQ(test::findGate(*panel), nullptr);
    }
    EXPECT_EQ(gameStoreEmpty(), c.clears);
    EXPECT_EQ(TaloSharedObject::localLoad(OTHER_AREA, "Keep").value_or(nullptr), "me");
    // The panel is as it was: its close button still closes it.
    tap(*panel->btnClose);
    EXPECT_EQ(panel->parent(), nullptr);
    app->stage().removeChildren();
  }
}

TEST_F(Panels, AWrongAnswerOrCloseOpensNoLink) {
  for (bool close : {false, true}) {
    SCOPED_TRACE(close ? "close" : "wrong answer");
    auto panel = onStage(std::make_shared<ProductInfo>(
        ProductInfo::Settings{"231", "https://web.example/quindle/", "https://friend.example/page"}));
    tap(*panel->taloLink_btn);
    auto gate = test::findGate(*panel);
    ASSERT_NE(gate, nullptr);
    EXPECT_EQ(gate->reason(), ParentGate::Reason::Leave);
    if (close) tap(*gate->close_btn);
    else test::typeOnGate(*app, *gate, test::wrongAnswer(*gate));
    EXPECT_TRUE(app->service<rt::UrlOpener>().history().empty());
    EXPECT_EQ(test::findGate(*panel), nullptr);
    app->stage().removeChildren();
  }
}

TEST_F(Panels, ClosingForgetsTheTappedDigits) {
  auto page = titlePage();
  auto panel = openFromTools<ProductInfo>(*page, ZOVEvent::INFO_DISPLAY);
  ASSERT_NE(panel, nullptr);
  tap(*panel->info_Dp2);
  tap(*panel->info_Dp3);
  tap(*panel->btnClose);
  EXPECT_EQ(page->topContainer, nullptr);
  EXPECT_EQ(panel->parent(), nullptr);
  tap(*panel->info_Dp1);
  EXPECT_EQ(panel->info_PD, "23") << "a closed panel takes no taps";

  auto again = openFromTools<ProductInfo>(*page, ZOVEvent::INFO_DISPLAY);
  ASSERT_NE(again, nullptr);
  EXPECT_NE(again, panel);
  EXPECT_EQ(again->info_PD, "");
}

TEST_F(Panels, SystemLine) {
  AppData::OperatingSystem = "iOS";
  AppData::LANGUAGE = "tc";
  EXPECT_EQ(ProductInfo::systemLine(), "{  Name:DURAR |  Ver:1.0.3 |  OS:iOS |  L:tc |    }");
}

// On iOS the links show as unavailable (LinksOut).
TEST_F(Panels, LinksAreLoggedAndOpenedOnAndroid) {
  struct Case {
    std::string os;
    std::string button;
    std::string analytics;
    std::string url;  // empty: nothing opened
  };
  const ProductInfo::Settings settings{"231", "https://web.example/quindle/", "https://friend.example/page"};
  const Case cases[] = {
      {"Android", "taloLink_btn", "WebSide", settings.webLink},
      {"Android", "olenLink_btn", "MrOlen", settings.creditLink},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.os + " " + c.button);
    AppData::OperatingSystem = c.os;
    auto panel = onStage(std::make_shared<ProductInfo>(settings));
    const auto opened = app->service<rt::UrlOpener>().history().size();
    const auto logs = logged("UrlLink").size();
    tap(*panel->getChildByName(c.button));
    EXPECT_EQ(app->service<rt::UrlOpener>().history().size(), opened) << "nothing opens before the gate";
    // Only a link that leaves the game asks the grown-ups.
    EXPECT_EQ(answerGate(*panel), !c.url.empty());
    auto events = logged("UrlLink");
    ASSERT_EQ(events.size(), logs + 1);
    EXPECT_EQ(events.back()["params"], (nlohmann::json{{"Url", c.analytics}}));
    const auto& urls = app->service<rt::UrlOpener>().history();
    if (c.url.empty()) {
      EXPECT_EQ(urls.size(), opened);
    } else {
      ASSERT_EQ(urls.size(), opened + 1);
      EXPECT_EQ(urls.back()["url"], c.url);
      EXPECT_EQ(urls.back()["opened"], true);
    }
    app->stage().removeChildren();
  }
}

TEST_F(Panels, LinksOutsideTheAllowListAreRefused) {
  auto panel = onStage(std::make_shared<ProductInfo>(
      ProductInfo::Settings{"231", "javascript:alert(1)", "file:///etc/passwd", false}));
  tap(*panel->taloLink_btn);
  tap(*panel->olenLink_btn);
  const auto& urls = app->service<rt::UrlOpener>().history();
  ASSERT_EQ(urls.size(), 2u);
  EXPECT_EQ(urls[0]["opened"], false);
  EXPECT_EQ(urls[1]["opened"], false);
  EXPECT_EQ(logged("UrlLink").size(), 2u) << "the taps are still logged";
}

TEST_F(Panels, TheBuildsLinksAreOpened) {
  EXPECT_TRUE(ProductInfo::Settings::ofBuild().parentGate) << "the build's gate is on by default";
  auto panel = onStage(std::make_shared<ProductInfo>());
  tap(*panel->taloLink_btn);
  ASSERT_TRUE(answerGate(*panel));
  tap(*panel->olenLink_btn);
  ASSERT_TRUE(answerGate(*panel));
  const auto& urls = app->service<rt::UrlOpener>().history();
  ASSERT_EQ(urls.size(), 2u);
  EXPECT_EQ(urls[0]["url"], rt::BuildInfo::compiled().value("webLink"));
  EXPECT_EQ(urls[1]["url"], rt::BuildInfo::compiled().value("creditLink"));
}

TEST_F(Panels, ProductInfoLayoutAndLanguage) {
  struct Case {
    std::string os, screenWidth, lang;
    double closeX, viewRight;  // the visible strip's right edge in scene coordinates
  };
  const Case cases[] = {
      {"Android", "", "en", ProductInfo::CLOSE_X_WIDE, 1024},
      {"iOS", AppData::SCREEN_WIDTH_I5, "tc", ProductInfo::CLOSE_X_WIDE, 1024},
      {"iOS", "", "sc", ProductInfo::CLOSE_X_NARROW, 896},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.os + " " + c.screenWidth);
    AppData::OperatingSystem = c.os;
    AppData::ScreenWidth = c.screenWidth;
    AppData::LANGUAGE = c.lang;
    ProductInfo panel;
    EXPECT_EQ(panel.btnClose->name, "btnClose");
    EXPECT_EQ(panel.btnClose->x, c.closeX);
    EXPECT_EQ(panel.btnClose->y, ProductInfo::CLOSE_Y);
    // Standing where the layout puts close buttons, its face still keeps out of the view's outer 40 px.
    const rt::Rect face = panel.btnClose->getBounds(&panel);
    EXPECT_LE(face.right(), c.viewRight - 40);
    EXPECT_GE(face.top(), 40);
    EXPECT_GE(face.width, 90) << "a child's fingertip";
    EXPECT_EQ(panel.getChildAt(0)->name, "bg");
    EXPECT_EQ(panel.getChildAs<rt::TextField>("appName_txt")->text(), "DURAR");
    EXPECT_EQ(panel.getChildAs<rt::TextField>("version_txt")->text(), AppData::AppVersion);
    EXPECT_EQ(panel.getChildAs<rt::Clip>("infoText_mc")->currentLabel(), c.lang);
  }
}

}  // namespace
}  // namespace durar
