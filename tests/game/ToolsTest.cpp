#include "game/front/Tools.hpp"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/lib/media/SoundControl.hpp"
#include "game/lib/utils/TaloTimer.hpp"
#include "game/shell/AppData.hpp"
#include "game/shell/ZOVEvent.hpp"
#include "runtime/app/InputRouter.hpp"
#include "tests/game/GameTestApp.hpp"
#include "tests/support/TestApp.hpp"

namespace durar {
namespace {

const std::vector<std::string> NEWS = {ZOVEvent::MUSIC_ON,  ZOVEvent::MUSIC_OFF,       ZOVEvent::EFFECT_ON,
                                       ZOVEvent::EFFECT_OFF, ZOVEvent::INFO_DISPLAY,    ZOVEvent::LANGUAGE_CHANGE,
                                       ZOVEvent::EXIT_DISPLAY};

/// A strip in a scene laid out as the title page lays it out, with a parent that writes down what the strip
/// tells it.
class ToolStrip : public test::GameTestApp {
 protected:
  void SetUp() override {
    GameTestApp::SetUp();
    scene = std::make_shared<rt::Container>();
    scene->x = 256;
    app->stage().addChild(scene);
    for (const auto& type : NEWS)
      listeners.add(scene->addEventListener(type, [this, type](rt::Event&) { heard.push_back(type); }));
  }
  void TearDown() override {
    listeners.clear();
    GameTestApp::TearDown();
  }
  std::shared_ptr<Tools> build(bool android = true) {
    auto tools = Tools::create(AppData::LANG_Vec, android);
    tools->x = -198;
    tools->y = 690;
    scene->addChild(tools);
    return tools;
  }
  static rt::Point centre(const rt::DisplayObject& object) {
    rt::Rect b = object.getBounds(nullptr);
    return {b.x + b.width / 2, b.y + b.height / 2};
  }
  void tap(const rt::DisplayObject& object) {
    rt::Point p = centre(object);
    app->input().press(p);
    app->input().release(p);
  }
  void openColumn(Tools& tools) {
    tap(*tools.begin_btn);
    waitMs(500);
  }

  std::shared_ptr<rt::Container> scene;
  rt::Connections listeners;
  std::vector<std::string> heard;
};

TEST_F(ToolStrip, SetsItselfUpFromTheLanguageAndTheMusicSwitch) {
  struct Case {
    std::vector<std::string> langs;
    std::string language;  // AppData::LANGUAGE before
    std::string music;
    bool android;
    int currentLang;
    std::string shownLabel;
    std::string languageAfter;
    bool languageToolShown;  // when the column opens
    int musicFrame;
  };
  const Case cases[] = {
      {{"en", "tc", "sc"}, "", AppData::MUSIC_ON, true, 0, "en", "en", true, 1},
      {{"tc", "sc", "en"}, "tc", AppData::MUSIC_ON, true, 0, "tc", "tc", true, 1},
      {{"sc", "en", "tc"}, "tc", AppData::MUSIC_OFF, false, 2, "tc", "tc", true, 2},
      {{"sc"}, "", AppData::MUSIC_ON, true, 0, "sc", "sc", false, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.langs.front() + " " + c.language + " " + c.music);
    AppData::LANG_Vec = c.langs;
    AppData::LANGUAGE = c.language;
    AppData::Music_Status = c.music;
    auto tools = build(c.android);
    EXPECT_EQ(tools->currentLang, c.currentLang);
    EXPECT_EQ(tools->language_mc->currentLabel(), c.shownLabel);
    EXPECT_FALSE(tools->language_mc->isPlaying()) << "set up on its label, not played";
    EXPECT_EQ(AppData::LANGUAGE, c.languageAfter);
    EXPECT_EQ(tools->music_mc->currentFrame(), c.musicFrame);
    EXPECT_EQ(tools->isMusicOff, c.musicFrame == 2);
    EXPECT_FALSE(tools->isMenuDisplay);
    for (const auto& tool : {tools->music_mc, tools->language_mc}) EXPECT_FALSE(tool->visible) << "the column starts shut";
    EXPECT_FALSE(tools->info_btn->visible);
    EXPECT_FALSE(tools->exit_btn->visible);
    EXPECT_FALSE(tools->arrow_mc->visible);
    EXPECT_FALSE(tools->arrow_mc->isPlaying());
    openColumn(*tools);
    EXPECT_EQ(tools->language_mc->visible, c.languageToolShown);
    scene->removeChild(*tools);
  }
}

TEST_F(ToolStrip, OpensAndShutsItsColumn) {
  struct Case {
    const char* what;
    std::vector<std::string> langs;
    bool android;
    bool exitShown, languageShown;
    double exitY;
  };
  const Case cases[] = {
      {"android", {"en", "tc", "sc"}, true, true, true, -460},
      {"ios", {"en", "tc", "sc"}, false, false, true, -460},
      {"one language", {"en"}, true, true, false, -345},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    AppData::LANG_Vec = c.langs;
    AppData::LANGUAGE.clear();
    auto tools = build(c.android);
    openColumn(*tools);
    EXPECT_TRUE(tools->isMenuDisplay);
    EXPECT_TRUE(tools->music_mc->visible);
    EXPECT_TRUE(tools->info_btn->visible);
    EXPECT_EQ(tools->language_mc->visible, c.languageShown);
    EXPECT_EQ(tools->exit_btn->visible, c.exitShown);
    EXPECT_DOUBLE_EQ(tools->music_mc->y, -115);
    EXPECT_DOUBLE_EQ(tools->info_btn->y, -230);
    if (c.languageShown) {
      EXPECT_DOUBLE_EQ(tools->language_mc->y, -345);
      EXPECT_TRUE(tools->arrow_mc->visible);
      EXPECT_TRUE(tools->arrow_mc->isPlaying()) << "the arrow hints at the language tool";
    }
    EXPECT_DOUBLE_EQ(tools->exit_btn->y, c.exitY);

    // Halfway through shutting, the tools are still sliding down and showing.
    tap(*tools->begin_btn);
    EXPECT_FALSE(tools->isMenuDisplay);
    EXPECT_FALSE(tools->arrow_mc->visible);
    EXPECT_FALSE(tools->arrow_mc->isPlaying());
    waitMs(200);
    EXPECT_TRUE(tools->music_mc->visible);
    EXPECT_LT(tools->music_mc->y, 0);
    waitMs(300);
    for (const auto& tool : std::vector<std::shared_ptr<rt::DisplayObject>>{tools->music_mc, tools->info_btn,
                                                                            tools->language_mc, tools->exit_btn}) {
      EXPECT_DOUBLE_EQ(tool->y, 0) << tool->name;
      EXPECT_FALSE(tool->visible) << tool->name << " hides once it is back on the open button";
    }
    EXPECT_TRUE(heard.empty()) << "opening and shutting tells the parent nothing";
    scene->removeChild(*tools);
  }
}

TEST_F(ToolStrip, ReopeningWhileShuttingKeepsTheToolsShowing) {
  auto tools = build();
  openColumn(*tools);
  tools->tweenMenu();
  waitMs(200);
  tools->tweenMenu();
  waitMs(500);
  EXPECT_TRUE(tools->music_mc->visible) << "the shutting tween that would hide it was taken over";
  EXPECT_DOUBLE_EQ(tools->music_mc->y, -115);
}

TEST_F(ToolStrip, MusicToolSwitchesMusicAndEffectsTogether) {
  auto tools = build();
  openColumn(*tools);

  tap(*tools->music_mc);
  EXPECT_EQ(heard, (std::vector<std::string>{"musicOff", "effectOff"}));
  EXPECT_EQ(tools->music_mc->currentFrame(), 2);
  EXPECT_TRUE(tools->isMusicOff);
  EXPECT_EQ(SoundControl::musicST(), 0);
  EXPECT_EQ(SoundControl::soundEffectST(), 0);
  EXPECT_EQ(AppData::Music_Status, AppData::MUSIC_ON) << "the strip leaves the switches' record to the page";

  heard.clear();
  tap(*tools->music_mc);
  EXPECT_EQ(heard, (std::vector<std::string>{"musicOn", "effectOn"}));
  EXPECT_EQ(tools->music_mc->currentFrame(), 1);
  EXPECT_FALSE(tools->isMusicOff);
  EXPECT_EQ(SoundControl::musicST(), 1);
  EXPECT_EQ(SoundControl::soundEffectST(), 1);
}

TEST_F(ToolStrip, BuiltWithMusicOffItsFirstPressTurnsSoundOn) {
  AppData::Music_Status = AppData::MUSIC_OFF;
  SoundControl::musicOff(false);
  SoundControl::effectOff();
  auto tools = build();
  openColumn(*tools);
  tap(*tools->music_mc);
  EXPECT_EQ(heard, (std::vector<std::string>{"musicOn", "effectOn"}));
  EXPECT_EQ(SoundControl::musicST(), 1);
  EXPECT_EQ(SoundControl::soundEffectST(), 1);
}

TEST_F(ToolStrip, LanguageToolCyclesFromTheChosenLanguageInTheListsOrder) {
  // As the chooser leaves the list after "tc" was chosen from en, tc, sc.
  AppData::LANG_Vec = {"tc", "sc", "en"};
  AppData::LANGUAGE = "tc";
  auto tools = build();
  openColumn(*tools);
  std::vector<std::string> seen;
  for (int press = 0; press < 3; ++press) {
    tap(*tools->language_mc);
    seen.push_back(AppData::LANGUAGE);
    EXPECT_EQ(tools->language_mc->currentLabel(), AppData::LANGUAGE);
    EXPECT_TRUE(tools->language_mc->isPlaying());
    frames(40);
    EXPECT_FALSE(tools->language_mc->isPlaying()) << "its animation stops at the end of its language's frames";
    EXPECT_EQ(tools->language_mc->currentLabel(), AppData::LANGUAGE);
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"sc", "en", "tc"}));
  EXPECT_EQ(heard, (std::vector<std::string>(3, "languageChange")));
  EXPECT_EQ(tools->currentLang, 0);
}

TEST_F(ToolStrip, InformationAndExitToolsTellTheParent) {
  auto tools = build();
  openColumn(*tools);
  tap(*tools->info_btn);
  tap(*tools->exit_btn);
  EXPECT_EQ(heard, (std::vector<std::string>{"infoDisplay", "exitDisplay"}));
}

TEST_F(ToolStrip, PressGrowsAToolAndReleaseOrLeavingShrinksItBack) {
  auto tools = build();
  openColumn(*tools);
  auto& input = app->input();
  for (const auto& tool : std::vector<std::shared_ptr<rt::DisplayObject>>{tools->begin_btn, tools->music_mc,
                                                                          tools->info_btn, tools->language_mc}) {
    SCOPED_TRACE(tool->name);
    rt::Point p = centre(*tool);
    input.press(p);
    waitMs(200);
    EXPECT_NEAR(tool->scaleX, 1.15, 1e-9);
    EXPECT_NEAR(tool->scaleY, 1.15, 1e-9);
    input.release(p);
    waitMs(150);
    EXPECT_NEAR(tool->scaleX, 1, 1e-9);
    // A tap toggles begin_btn's column: put it back for the next tool.
    if (tool == tools->begin_btn) {
      tools->tweenMenu();
      waitMs(500);
    }
  }
  heard.clear();

  // Pressed, then dragged off before release: it shrinks back and nothing is chosen.
  const bool musicOffBefore = tools->isMusicOff;
  rt::Point onMusic = centre(*tools->music_mc);
  input.press(onMusic);
  waitMs(200);
  EXPECT_NEAR(tools->music_mc->scaleX, 1.15, 1e-9);
  input.move({onMusic.x + 400, onMusic.y});
  waitMs(150);
  EXPECT_NEAR(tools->music_mc->scaleX, 1, 1e-9);
  input.release({onMusic.x + 400, onMusic.y});
  EXPECT_TRUE(heard.empty());
  EXPECT_EQ(tools->isMusicOff, musicOffBefore);
}

TEST_F(ToolStrip, SingleButtonToolsTakeTheClicksOfTheirParts) {
  auto tools = build();
  openColumn(*tools);
  rt::Point p = centre(*tools->language_mc->getChildByName("face"));
  auto target = app->stage().findTarget(p);
  EXPECT_EQ(target, tools->language_mc) << "its word, face and arrow are not targets of their own";
}

}  // namespace
}  // namespace durar
