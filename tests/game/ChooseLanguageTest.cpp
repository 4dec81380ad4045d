#include "game/front/ZOVa_ChooseLanguage.hpp"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/lib/media/SoundControl.hpp"
#include "game/shell/AppData.hpp"
#include "app/Screens.hpp"
#include "game/shell/ZOVEvent.hpp"
#include "game/shell/ZOVa_SceneMain.hpp"
#include "runtime/analytics/Analytics.hpp"
#include "runtime/app/InputRouter.hpp"
#include "runtime/library/Library.hpp"
#include "tests/support/TestApp.hpp"

namespace durar {
namespace {

using Langs = std::vector<std::string>;

class ChooseLanguage : public rt::test::TestApp {
 protected:
  void SetUp() override {
    TestApp::SetUp();
    AppData::reset();
    SoundControl::reset();
    ZOVa_SceneMain::unregisterAll();
    registerScreens();
    listening = ZOVEvent::dispatcher().addEventListener(ZOVEvent::CHANGE_PACK, [this](rt::Event& e) {
      sent.push_back(static_cast<ZOVEvent&>(e).dataString());
      sentAtMs.push_back(app->clock().now());
    });
  }
  void TearDown() override {
    listening.disconnect();
    scene.reset();
    app->stage().removeChildren();
    ZOVa_SceneMain::unregisterAll();
    SoundControl::reset();
    TestApp::TearDown();
  }

  /// A chooser placed as the scene switcher places its screens.
  std::shared_ptr<ZOVa_ChooseLanguage> onStage() {
    auto chooser = ZOVa_ChooseLanguage::create();
    chooser->x = 256;
    app->stage().addChild(chooser);
    return chooser;
  }
  /// A press and release at the middle of what the player sees of `object`.
  void tap(const rt::DisplayObject& object) {
    auto box = object.getBounds(nullptr);
    rt::Point middle{box.x + box.width / 2, box.y + box.height / 2};
    app->input().press(middle);
    app->input().release(middle);
  }
  void tap(const std::shared_ptr<ZOVa_ChooseLanguage>& chooser, const std::string& buttonName) {
    auto button = chooser->getChildByName(buttonName);
    ASSERT_NE(button, nullptr) << buttonName;
    tap(*button);
  }
  std::vector<nlohmann::json> logged(const std::string& event) {
    std::vector<nlohmann::json> out;
    for (const auto& e : app->service<rt::Analytics>().history())
      if (e["call"] == "logEvent" && e["event"] == event) out.push_back(e);
    return out;
  }

  rt::Connection listening;
  std::vector<std::string> sent;
  std::vector<double> sentAtMs;
  std::shared_ptr<ZOVa_SceneMain> scene;
};

TEST_F(ChooseLanguage, AChoiceStandsFirstAndTheOthersKeepTheirCircularOrder) {
  struct Case {
    Langs before;
    std::string button;
    Langs after;
  };
  const Case cases[] = {
      {{"en", "tc", "sc"}, "en_btn", {"en", "tc", "sc"}},
      {{"en", "tc", "sc"}, "tc_btn", {"tc", "sc", "en"}},
      {{"en", "tc", "sc"}, "sc_btn", {"sc", "en", "tc"}},
      // Built again in the same run: the list is already turned and turns on from there.
      {{"sc", "en", "tc"}, "tc_btn", {"tc", "sc", "en"}},
      {{"tc", "sc", "en"}, "tc_btn", {"tc", "sc", "en"}},
      {{"tc", "sc", "en"}, "en_btn", {"en", "tc", "sc"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.button + " from " + c.before[0] + c.before[1] + c.before[2]);
    AppData::LANG_Vec = c.before;
    auto chooser = onStage();
    tap(chooser, c.button);
    EXPECT_EQ(AppData::LANG_Vec, c.after);
    EXPECT_EQ(AppData::LANGUAGE, c.after.front());
    EXPECT_EQ(app->service<rt::Library>().language(), c.after.front()) << "art made from now on is in that language";
    app->stage().removeChild(*chooser);
  }
}

TEST_F(ChooseLanguage, PutFirstLeavesAListWithoutTheCodeAlone) {
  Langs langs{"en", "tc"};
  ZOVa_ChooseLanguage::putFirst(langs, "sc");
  EXPECT_EQ(langs, (Langs{"en", "tc"}));
  Langs empty;
  ZOVa_ChooseLanguage::putFirst(empty, "en");
  EXPECT_TRUE(empty.empty());
}

TEST_F(ChooseLanguage, ATapMarksTheChoicePlaysItsSoundAndLogsItAtOnce) {
  auto chooser = onStage();
  ASSERT_NE(chooser->chosen_bg, nullptr);
  EXPECT_FALSE(chooser->chosen_bg->visible) << "no mark before a choice";

  tap(chooser, "tc_btn");
  EXPECT_TRUE(chooser->chosen_bg->visible);
  EXPECT_EQ(chooser->chosen_bg->x, chooser->tc_btn->x);
  EXPECT_EQ(chooser->chosen_bg->y, chooser->tc_btn->y);
  EXPECT_LT(chooser->getChildIndex(*chooser->chosen_bg), chooser->getChildIndex(*chooser->tc_btn))
      << "the mark sits behind the button";

  auto effect = SoundControl::soundEffectChannel();
  ASSERT_NE(effect, nullptr);
  EXPECT_EQ(effect->path(), ZOVa_ChooseLanguage::TAP_SOUND);

  auto events = logged("ChooseLanguage");
  ASSERT_EQ(events.size(), 1u) << "sent at the tap, before the fade ends";
  EXPECT_EQ(events[0]["params"], (nlohmann::json{{"Language", "tc"}}));
  EXPECT_TRUE(sent.empty());
}

TEST_F(ChooseLanguage, FadesOutAndSendsHomeOneSecondAfterTheTap) {
  auto chooser = onStage();
  const double tappedAt = app->clock().now();
  tap(chooser, "sc_btn");

  waitMs(ZOVa_ChooseLanguage::FADE_DELAY * 1000 - 20);
  EXPECT_DOUBLE_EQ(chooser->alpha, 1) << "the fade waits 0.4 s";
  waitMs(300);
  EXPECT_GT(chooser->alpha, 0);
  EXPECT_LT(chooser->alpha, 1);
  EXPECT_TRUE(sent.empty());

  waitMs(400);
  ASSERT_EQ(sent, std::vector<std::string>{"Home"});
  EXPECT_DOUBLE_EQ(chooser->alpha, 0);
  EXPECT_NEAR(sentAtMs[0] - tappedAt, 1000, rt::Clock::FRAME_MS);

  waitMs(2000);
  EXPECT_EQ(sent.size(), 1u) << "once";
}

TEST_F(ChooseLanguage, OnlyTheFirstTapCounts) {
  auto chooser = onStage();
  tap(chooser, "tc_btn");
  waitMs(500);
  tap(chooser, "en_btn");
  tap(chooser, "sc_btn");
  EXPECT_EQ(AppData::LANGUAGE, "tc");
  EXPECT_EQ(AppData::LANG_Vec, (Langs{"tc", "sc", "en"}));
  EXPECT_EQ(chooser->chosen_bg->y, chooser->tc_btn->y);
  EXPECT_EQ(logged("ChooseLanguage").size(), 1u);
  waitMs(1500);
  EXPECT_EQ(sent, std::vector<std::string>{"Home"});
}

TEST_F(ChooseLanguage, TheLanguagesNotOfferedAreFadedAndNeverReact) {
  auto chooser = onStage();
  for (const auto& code : ZOVa_ChooseLanguage::DIMMED) {
    SCOPED_TRACE(code);
    auto button = chooser->getChildByName(code + "_btn");
    ASSERT_NE(button, nullptr);
    EXPECT_DOUBLE_EQ(button->alpha, ZOVa_ChooseLanguage::DIMMED_ALPHA);
    tap(*button);
  }
  EXPECT_FALSE(chooser->chosen_bg->visible);
  EXPECT_TRUE(AppData::LANGUAGE.empty());
  EXPECT_TRUE(logged("ChooseLanguage").empty());
  waitMs(1500);
  EXPECT_TRUE(sent.empty());
  for (const auto& code : ZOVa_ChooseLanguage::OFFERED)
    EXPECT_DOUBLE_EQ(chooser->getChildByName(code + "_btn")->alpha, 1) << code;
}

TEST_F(ChooseLanguage, ABackKeyDuringTheFadeRebuildsTheChooserAndTheOldFadeSendsNothing) {
  int titlePages = 0;
  ZOVa_SceneMain::registerScreen("TitlePage", [&titlePages](const ScreenArgs&) {
    ++titlePages;
    return std::make_shared<rt::Container>();
  });
  scene = std::make_shared<ZOVa_SceneMain>();
  app->stage().addChild(scene);
  ZOVEvent::dispatcher().dispatchEvent(ZOVEvent(ZOVEvent::CHANGE_PACK, std::string("ChooseLanguage")));
  auto first = std::dynamic_pointer_cast<ZOVa_ChooseLanguage>(scene->tempContainer);
  ASSERT_NE(first, nullptr);

  tap(first, "tc_btn");
  waitMs(600);
  ASSERT_LT(first->alpha, 1) << "fading";
  sent.clear();
  ZOVEvent::dispatcher().dispatchEvent(ZOVEvent(ZOVEvent::CHANGE_PACK, std::string("Keyboard")));
  auto second = std::dynamic_pointer_cast<ZOVa_ChooseLanguage>(scene->tempContainer);
  ASSERT_NE(second, nullptr);
  ASSERT_NE(second, first) << "Back on the chooser builds a fresh one";

  // The old chooser is still held here, so only its leaving the stage can silence its fade.
  waitMs(2000);
  EXPECT_EQ(sent, std::vector<std::string>{"Keyboard"}) << "no Home from the chooser that was taken away";
  EXPECT_EQ(titlePages, 0);
  EXPECT_EQ(scene->tempContainer, second);
  EXPECT_DOUBLE_EQ(second->alpha, 1);

  tap(second, "en_btn");
  EXPECT_EQ(AppData::LANG_Vec, (Langs{"en", "tc", "sc"})) << "turned on from the first choice";
  waitMs(1100);
  EXPECT_EQ(sent, (std::vector<std::string>{"Keyboard", "Home"}));
  EXPECT_EQ(titlePages, 1);
}

TEST_F(ChooseLanguage, WithoutATitlePageToGoToTheChooserStaysAndTakesAChoiceLater) {
  scene = std::make_shared<ZOVa_SceneMain>();
  app->stage().addChild(scene);
  ZOVEvent::dispatcher().dispatchEvent(ZOVEvent(ZOVEvent::CHANGE_PACK, std::string("ChooseLanguage")));
  auto chooser = std::dynamic_pointer_cast<ZOVa_ChooseLanguage>(scene->tempContainer);
  ASSERT_NE(chooser, nullptr);
  sent.clear();

  // No maker: the tap is refused before anything changes.
  ZOVa_SceneMain::unregisterScreen("TitlePage");
  tap(chooser, "tc_btn");
  waitMs(1500);
  EXPECT_TRUE(sent.empty());
  EXPECT_TRUE(AppData::LANGUAGE.empty());
  EXPECT_EQ(AppData::LANG_Vec, (Langs{"en", "tc", "sc"}));
  EXPECT_TRUE(logged("ChooseLanguage").empty());
  EXPECT_FALSE(chooser->chosen_bg->visible);
  EXPECT_DOUBLE_EQ(chooser->alpha, 1);

  // A maker that returns nothing is only found out when the fade ends: the chooser comes back.
  ZOVa_SceneMain::registerScreen("TitlePage", [](const ScreenArgs&) { return std::shared_ptr<rt::DisplayObject>(); });
  tap(chooser, "sc_btn");
  waitMs(1100);
  EXPECT_EQ(scene->tempContainer, chooser);
  EXPECT_DOUBLE_EQ(chooser->alpha, 1);
  EXPECT_FALSE(chooser->chosen_bg->visible);

  int titlePages = 0;
  ZOVa_SceneMain::registerScreen("TitlePage", [&titlePages](const ScreenArgs&) {
    ++titlePages;
    return std::make_shared<rt::Container>();
  });
  tap(chooser, "en_btn");
  EXPECT_EQ(AppData::LANGUAGE, "en");
  waitMs(1100);
  EXPECT_EQ(titlePages, 1);
  EXPECT_NE(scene->tempContainer, chooser);
  EXPECT_EQ(scene->keyboardPrev, "HomeKeyBack");
}

TEST_F(ChooseLanguage, TheSwitcherBuildsItForItsKey) {
  ASSERT_TRUE(ZOVa_SceneMain::hasScreen("ChooseLanguage"));
  scene = std::make_shared<ZOVa_SceneMain>();
  app->stage().addChild(scene);
  ZOVEvent::dispatcher().dispatchEvent(ZOVEvent(ZOVEvent::CHANGE_PACK, std::string("ChooseLanguage")));
  auto chooser = std::dynamic_pointer_cast<ZOVa_ChooseLanguage>(scene->tempContainer);
  ASSERT_NE(chooser, nullptr);
  EXPECT_EQ(chooser->symbolName, "ZOVa_ChooseLanguage");
  for (const auto& code : ZOVa_ChooseLanguage::OFFERED) EXPECT_NE(chooser->getChildByName(code + "_btn"), nullptr);
}

}  // namespace
}  // namespace durar
