#include "game/shell/Main.hpp"

#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "app/Screens.hpp"
#include "game/lib/display/Palette.hpp"
#include "game/lib/media/SoundControl.hpp"
#include "runtime/render/Renderer.hpp"
#include "game/lib/utils/TaloTimer.hpp"
#include "game/shell/AppData.hpp"
#include "game/shell/ZOVEvent.hpp"
#include "runtime/analytics/Analytics.hpp"
#include "runtime/display/Bitmap.hpp"
#include "runtime/app/BuildInfo.hpp"
#include "runtime/library/Library.hpp"
#include "runtime/library/StartPictures.hpp"
#include "runtime/media/Mixer.hpp"
#include "runtime/media/SoundChannel.hpp"
#include "runtime/store/Store.hpp"
#include "game/front/ZOVa_TitlePage.hpp"
#include "tests/support/TestApp.hpp"

namespace durar {
namespace {

/// A fresh game on a headless app for a given system and screen.
class GameStart : public rt::test::TestApp {
 protected:
  void start(const std::string& os, int screenHeight = 0) {
    options.os = os;
    options.screenHeight = screenHeight;
    TestApp::SetUp();
    registerScreens();
    game = Main::start(*app);
  }
  void SetUp() override {
    AppData::reset();
    SoundControl::reset();
    ZOVa_SceneMain::unregisterAll();
  }
  void TearDown() override {
    game.reset();
    if (app) app->stage().removeChildren();
    SoundControl::reset();
    ZOVa_SceneMain::unregisterAll();
    TestApp::TearDown();
  }
  std::vector<std::string> calls() {
    std::vector<std::string> out;
    for (const auto& e : app->service<rt::Analytics>().history()) out.push_back(e["call"]);
    return out;
  }
  int navigations(const std::string& key) {
    return static_cast<int>(std::count(sent.begin(), sent.end(), key));
  }
  void recordNavigation() {
    spy = ZOVEvent::dispatcher().addEventListener(ZOVEvent::CHANGE_PACK, [this](rt::Event& e) {
      sent.push_back(static_cast<ZOVEvent&>(e).dataString());
    });
  }

  std::shared_ptr<Main> game;
  std::vector<std::string> sent;
  rt::Connection spy;
};

TEST_F(GameStart, LayoutBySystemAndScreen) {
  struct Case {
    const char* os;
    int screenHeight;
    double sceneX;
    const char* screenWidth;
    bool wide;
  };
  const Case cases[] = {
      {"Android", 0, 256, "", true},
      {"iOS", 1136, 128, "screenWidthI5", true},
      {"iOS", 960, 128, "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.os) + " " + std::to_string(c.screenHeight));
    SetUp();
    start(c.os, c.screenHeight);
    EXPECT_EQ(AppData::OperatingSystem, c.os);
    EXPECT_DOUBLE_EQ(game->sceneMain->x, c.sceneX);
    EXPECT_EQ(AppData::ScreenWidth, c.screenWidth);
    EXPECT_EQ(AppData::wideLayout(), c.wide);
    EXPECT_EQ(AppData::Stage_Height, 768);
    // In the scene's own space the mask covers -256 to 1024 on every system.
    rt::Rect inScene = game->maskAll->getBounds(game->sceneMain.get());
    EXPECT_DOUBLE_EQ(inScene.x, -256);
    EXPECT_DOUBLE_EQ(inScene.right(), 1024);
    EXPECT_EQ(game->sceneMain->mask(), game->maskAll);
    EXPECT_EQ(game->sceneMain->tempContainer->className(), "Copyright");
    TearDown();
  }
}

TEST_F(GameStart, BackKeyNavigatesOnAndroidOnly) {
  struct Case {
    const char* os;
    int key;
    int keyboardNavigations;
    bool leaves;
  };
  const Case cases[] = {
      {"Android", rt::Keyboard::BACK, 1, false},
      {"Android", rt::Keyboard::BACKSPACE, 1, false},
      {"Android", 32, 0, false},
      {"iOS", rt::Keyboard::BACK, 0, true},
      {"iOS", rt::Keyboard::BACKSPACE, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.os) + " key " + std::to_string(c.key));
    SetUp();
    start(c.os);
    recordNavigation();
    app->keyDown(c.key);
    EXPECT_EQ(navigations("Keyboard"), c.keyboardNavigations);
    EXPECT_EQ(app->exitRequested(), c.leaves) << "an unanswered Back leaves the app";
    sent.clear();
    TearDown();
  }
}

TEST_F(GameStart, AnalyticsSessionsFollowTheLifecycle) {
  struct Case {
    const char* os;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {"Android", {"startSession", "endSession", "startSession", "endSession"}},
      {"iOS", {"startSession", "startSession"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.os);
    SetUp();
    start(c.os);
    app->setActive(false);
    app->setActive(true);
    app->exit(0);
    EXPECT_EQ(calls(), c.expected);
    auto first = app->service<rt::Analytics>().history()[0];
    const auto& build = rt::BuildInfo::compiled();
    std::string key = build.value(std::string(c.os) == "Android" ? "analyticsKeyAndroid" : "analyticsKeyIOS");
    EXPECT_EQ(key.size(), 20u);
    EXPECT_EQ(first["key"], rt::BuildInfo::masked(key)) << "the system's key, masked in the dump";
    EXPECT_TRUE(app->keepAwake());
    TearDown();
  }
}

TEST_F(GameStart, SoundFollowsTheUsersSwitchesAcrossDeactivation) {
  start("Android");
  SoundControl::playMusic("sound/common/Music_BGM_TaloBugMix.mp3");
  auto music = SoundControl::musicChannel();
  ASSERT_TRUE(music);
  waitMs(2100);
  EXPECT_DOUBLE_EQ(music->volume(), 1);

  app->setActive(false);
  EXPECT_DOUBLE_EQ(music->volume(), 0) << "deactivation silences at once";
  EXPECT_DOUBLE_EQ(SoundControl::soundEffectST(), 0);
  app->setActive(true);
  waitMs(1000);
  EXPECT_GT(music->volume(), 0);
  EXPECT_LT(music->volume(), 1);
  waitMs(1100);
  EXPECT_DOUBLE_EQ(music->volume(), 1) << "music on comes back over two seconds";
  EXPECT_DOUBLE_EQ(SoundControl::soundEffectST(), 1) << "effects on come back at once";

  // The player switched both off: leaving and coming back keeps them off.
  AppData::Music_Status = AppData::MUSIC_OFF;
  AppData::Effect_Status = AppData::EFFECT_OFF;
  SoundControl::musicOff();
  SoundControl::effectOff();
  waitMs(2100);
  app->setActive(false);
  app->setActive(true);
  waitMs(2100);
  EXPECT_DOUBLE_EQ(music->volume(), 0);
  EXPECT_DOUBLE_EQ(SoundControl::soundEffectST(), 0);
  EXPECT_EQ(AppData::Music_Status, AppData::MUSIC_OFF) << "deactivation never changes the switches";
}

TEST_F(GameStart, SkyShowsWhereNoScreenDraws) {
  struct Case {
    const char* os;
    int screenHeight;
  };
  for (const Case& c : {Case{"Android", 0}, Case{"iOS", 1136}, Case{"iOS", 1536}}) {
    SCOPED_TRACE(std::string(c.os) + " " + std::to_string(c.screenHeight));
    SetUp();
    start(c.os, c.screenHeight);
    // A screen fading out shows what lies behind it: nothing but the stage.
    game->sceneMain->visible = false;
    app->render();
    auto shot = app->renderer().snapshot();
    ASSERT_NE(shot, nullptr);
    const int w = shot->pixelWidth(), h = shot->pixelHeight();
    for (auto [px, py] : {std::pair{0, 0}, std::pair{w / 2, h / 2}, std::pair{w - 1, h - 1}})
      EXPECT_EQ(shot->pixel(px, py), 0xFF000000u | palette::SKY) << px << "," << py;
    TearDown();
  }
}

TEST_F(GameStart, StateRecordIsInTheDump) {
  start("Android");
  auto state = app->dumpSections()["state"];
  EXPECT_EQ(state["AppData"]["AppName"], "DURAR");
  EXPECT_EQ(state["AppData"]["AppVersion"], "1.0.3");
  EXPECT_EQ(state["sceneMain"]["screen"], "Copyright");
  EXPECT_EQ(state["sceneMain"]["Map_PackNum"], 1);
}

TEST_F(GameStart, TheMapIsDecodedAheadOnTheTitlePageAndNothingIsDecodedOnReturns) {
  start("Android");
  auto& library = app->service<rt::Library>();
  auto go = [this](const char* key) {
    ZOVEvent::dispatcher().dispatchEvent(ZOVEvent(ZOVEvent::CHANGE_PACK, std::string(key)));
    frames(2);
  };
  go("Home");
  EXPECT_GT(library.preloadsQueued(), 0u) << "the title page queues the map's pictures";
  frames(30);
  EXPECT_GT(library.preloadsQueued(), 0u) << "a headless run has no idle time of its own";
  app->runIdle(60000);
  EXPECT_EQ(library.preloadsQueued(), 0u);
  const auto decoded = library.pictures().decodes();

  go("Menu");
  EXPECT_EQ(library.pictures().decodes(), decoded) << "the map opens on pictures decoded ahead";
  EXPECT_EQ(library.preloadsQueued(), 0u) << "the title page's pictures are still in memory";
  for (const char* key : {"Home", "Menu", "Home"}) {
    SCOPED_TRACE(key);
    go(key);
    EXPECT_EQ(library.pictures().decodes(), decoded);
  }
}

TEST_F(GameStart, TheTitlePageIsDecodedAheadOnTheLanguageChooser) {
  start("Android");
  auto& library = app->service<rt::Library>();
  auto go = [this](const char* key) {
    ZOVEvent::dispatcher().dispatchEvent(ZOVEvent(ZOVEvent::CHANGE_PACK, std::string(key)));
    frames(2);
  };
  auto& mixer = app->service<rt::Mixer>();
  go("ChooseLanguage");
  EXPECT_GT(library.preloadsQueued(), 0u) << "the chooser queues the title page's pictures";
  EXPECT_EQ(mixer.preloadsQueued(), 1u) << "and its music";
  EXPECT_FALSE(app->hasService<rt::Store>());
  app->runIdle(60000);
  EXPECT_EQ(library.preloadsQueued(), 0u);
  EXPECT_EQ(mixer.preloadsQueued(), 0u);
  EXPECT_TRUE(app->hasService<rt::Store>()) << "the store opens before the title page reads it";
  const auto decoded = library.pictures().decodes();
  const auto soundBytes = mixer.decodedBytes();
  go("Home");
  EXPECT_EQ(library.pictures().decodes(), decoded) << "the title page opens on pictures decoded ahead";
  ASSERT_FALSE(mixer.playing().empty());
  EXPECT_EQ(mixer.playing().front()->path(), ZOVa_TitlePage::MUSIC);
  EXPECT_EQ(mixer.decodedBytes(), soundBytes) << "its music plays decoded ahead";
}

TEST_F(GameStart, TheShippedStartListIsWhatTheFirstScreenShows) {
  // A first start decodes the game's own list while its window opens: a picture missing from it is decoded
  // before the first frame, one too many costs a decode for nothing.
  start("Android");
  rt::StartPictures shipped(dataDir->str() + "/no-list-yet.txt", rt::test::assetDir());
  ASSERT_FALSE(shipped.listed().empty());
  frames(1);
  const auto& pictures = app->service<rt::Library>().pictures();
  for (const std::string& path : shipped.listed()) EXPECT_TRUE(pictures.holds(path, 1)) << path;
  EXPECT_EQ(pictures.decodes(), shipped.listed().size()) << "the first frame shows only what is on the list";
}

/// Every picture shown under `root` that was read from a file whose path ends with `tail`.
std::vector<std::weak_ptr<rt::BitmapData>> picturesOf(const rt::DisplayObject& root, const std::string& tail) {
  std::vector<std::weak_ptr<rt::BitmapData>> found;
  std::function<void(const rt::DisplayObject&)> walk = [&](const rt::DisplayObject& o) {
    if (auto* bitmap = dynamic_cast<const rt::Bitmap*>(&o); bitmap && bitmap->bitmapData()) {
      const std::string& source = bitmap->bitmapData()->source();
      if (source.size() >= tail.size() && source.compare(source.size() - tail.size(), tail.size(), tail) == 0)
        found.push_back(bitmap->bitmapData());
    }
    if (auto* container = dynamic_cast<const rt::Container*>(&o))
      for (const auto& child : container->children()) walk(*child);
  };
  walk(root);
  return found;
}

TEST_F(GameStart, ALevelsPicturesGoWhenTheLevelIsLeft) {
  start("Android");
  auto& library = app->service<rt::Library>();
  auto go = [this](const char* key) {
    ZOVEvent::dispatcher().dispatchEvent(ZOVEvent(ZOVEvent::CHANGE_PACK, std::string(key)));
    frames(2);
  };
  go("Menu");
  auto mapPictures = picturesOf(app->stage(), "/find/map/card.png");
  ASSERT_FALSE(mapPictures.empty()) << "the map shows its cards";
  go("U1");
  auto levelPicture = picturesOf(app->stage(), "/zoom/find/a1.png");
  ASSERT_EQ(levelPicture.size(), 1u) << "A1 shows its picture";
  EXPECT_TRUE(mapPictures.front().expired()) << "the map's cards went with the map";
  const std::string path = levelPicture.front().lock()->source();
  EXPECT_TRUE(library.pictures().holds(path, 2));

  go("Next");
  EXPECT_TRUE(levelPicture.front().expired()) << "B1 is shown: nothing of A1's picture is left";
  EXPECT_FALSE(library.pictures().holds(path, 2));
  EXPECT_EQ(picturesOf(app->stage(), "/zoom/find/b1.png").size(), 1u);
  go("Menu");
  EXPECT_LT(library.pictures().bytes(), std::size_t{24} << 20) << "the map holds none of the levels' pictures";
}

}  // namespace
}  // namespace durar
