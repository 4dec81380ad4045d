#include "game/shell/Copyright.hpp"

#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/shell/AppData.hpp"
#include "app/Screens.hpp"
#include "game/shell/ZOVEvent.hpp"
#include "game/shell/ZOVa_SceneMain.hpp"
#include "runtime/display/TextField.hpp"
#include "runtime/library/Library.hpp"
#include "runtime/render/Renderer.hpp"
#include "tests/game/GameTestApp.hpp"
#include "tests/support/TestApp.hpp"

namespace durar {
namespace {

class CopyrightClip : public test::GameTestApp {
 protected:
  void SetUp() override {
    GameTestApp::SetUp();
    registerScreens();
    listening = ZOVEvent::dispatcher().addEventListener(ZOVEvent::CHANGE_PACK, [this](rt::Event& e) {
      sent.push_back(static_cast<ZOVEvent&>(e).dataString());
      sentOnFrame.push_back(watched ? watched->currentFrame() : 0);
    });
  }
  void TearDown() override {
    listening.disconnect();
    watched.reset();
    GameTestApp::TearDown();
  }
  /// A clip made and started as the switcher's maker does, on the stage.
  std::shared_ptr<Copyright> startOnStage(std::shared_ptr<Copyright> clip) {
    clip->gotoAndPlay(1);
    app->stage().addChild(clip);
    watched = clip;
    return clip;
  }

  rt::Connection listening;
  std::vector<std::string> sent;
  std::vector<int> sentOnFrame;
  std::shared_ptr<Copyright> watched;
};

TEST_F(CopyrightClip, SwitcherPlaysItFromFrameOneAndItHandsOverAtFrame60Once) {
  auto scene = std::make_shared<ZOVa_SceneMain>();
  app->stage().addChild(scene);
  watched = std::dynamic_pointer_cast<Copyright>(scene->tempContainer);
  ASSERT_NE(watched, nullptr) << "the switcher opens with the registered opening clip";
  EXPECT_EQ(watched->symbolName, "Copyright");
  EXPECT_GE(watched->totalFrames(), Copyright::HANDOFF_FRAME);
  EXPECT_EQ(watched->currentFrame(), 1);
  EXPECT_TRUE(watched->isPlaying());

  frames(Copyright::HANDOFF_FRAME - 2);
  EXPECT_EQ(watched->currentFrame(), Copyright::HANDOFF_FRAME - 1);
  EXPECT_TRUE(sent.empty()) << "nothing before frame 60";

  frames(1);
  ASSERT_EQ(sent, std::vector<std::string>{"ChooseLanguage"});
  EXPECT_EQ(sentOnFrame.front(), Copyright::HANDOFF_FRAME);
  EXPECT_EQ(watched->currentFrame(), Copyright::HANDOFF_FRAME);
  EXPECT_FALSE(watched->isPlaying()) << "it stops where it hands over";

  frames(2 * watched->totalFrames());
  EXPECT_EQ(sent.size(), 1u) << "and never sends again";
  EXPECT_EQ(watched->currentFrame(), Copyright::HANDOFF_FRAME);
  scene.reset();
}

TEST_F(CopyrightClip, WithoutItsArtItStillHandsOverAtFrame60) {
  // A clip of no symbol has one frame: it is run out to the handoff all the same.
  auto clip = startOnStage(std::make_shared<Copyright>());
  frames(Copyright::HANDOFF_FRAME - 2);
  EXPECT_TRUE(sent.empty());
  frames(1);
  EXPECT_EQ(sent, std::vector<std::string>{"ChooseLanguage"});
  EXPECT_EQ(sentOnFrame, std::vector<int>{Copyright::HANDOFF_FRAME});
}

TEST_F(CopyrightClip, TakenOffTheStageItNeverHandsOver) {
  auto clip = startOnStage(Copyright::create());
  frames(30);
  app->stage().removeChild(*clip);
  clip->gotoAndStop(Copyright::HANDOFF_FRAME);
  frames(60);
  EXPECT_TRUE(sent.empty()) << "a screen that left holds no frame script";
}

/// The title card in each language: the logo grows in, the ladybird hops onto the last letter, the copyright
/// line fades in, and all of it has settled by the handoff. DURAR_SHOT_DIR keeps the pictures.
TEST_F(CopyrightClip, ArtSettlesByTheHandoffInEachLanguage) {
  rt::Library& lib = app->service<rt::Library>();
  const char* shotDir = std::getenv("DURAR_SHOT_DIR");
  struct Case {
    const char* lang;
    const char* line;
  };
  for (const Case& c : {Case{"en", "© 2026 DURAR"}, Case{"tc", "© 2026 DURAR 版權所有"}, Case{"sc", "© 2026 DURAR 版权所有"}}) {
    SCOPED_TRACE(c.lang);
    lib.setLanguage(c.lang);
    auto clip = Copyright::create();
    app->stage().addChild(clip);
    auto logo = clip->getChildByName("logo_mc");
    auto line = clip->getChildAs<rt::Container>("copyright_mc");
    ASSERT_NE(logo, nullptr);
    ASSERT_NE(line, nullptr);
    auto text = line->getChildAs<rt::TextField>("copyright_txt");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text(), c.line);
    EXPECT_GE(text->format().size, 28);
    EXPECT_LE(text->textWidth(), text->boxWidth()) << "the line fits its pill";

    auto shot = [&](int frame) {
      clip->gotoAndStop(frame);
      app->render();
      auto picture = app->renderer().snapshot();
      if (picture && shotDir)
        rt::savePng(*picture, std::string(shotDir) + "/copyright-" + c.lang + "-" + std::to_string(frame) + ".png");
      return picture;
    };
    auto first = shot(1);
    EXPECT_LT(logo->alpha, 0.05);
    EXPECT_EQ(line->alpha, 0);
    EXPECT_EQ(clip->getChildByName("ladybird_mc"), nullptr) << "the ladybird comes after the logo";
    shot(30);
    shot(50);
    auto ladybird = clip->getChildByName("ladybird_mc");
    ASSERT_NE(ladybird, nullptr);
    const double hopTop = ladybird->y;
    auto last = shot(Copyright::HANDOFF_FRAME);
    EXPECT_LT(hopTop, ladybird->y - 20) << "a hop up from where it sits";
    EXPECT_DOUBLE_EQ(logo->scaleX, 1);
    EXPECT_DOUBLE_EQ(logo->alpha, 1);
    EXPECT_DOUBLE_EQ(line->alpha, 1);
    EXPECT_DOUBLE_EQ(ladybird->scaleX, ladybird->scaleY) << "landed, not squashed";

    ASSERT_NE(first, nullptr);
    ASSERT_NE(last, nullptr);
    // The stem of the red D: sky before the logo grows in, ladybird red once it has.
    std::uint32_t skyThere = first->pixel(185, 305), stem = last->pixel(185, 305);
    EXPECT_GT((skyThere & 0xFF), 0xD0u) << "sky blue at frame 1";
    EXPECT_GT((stem >> 16) & 0xFF, 0xB0u) << "red at frame 60";
    EXPECT_LT(stem & 0xFF, 0x60u) << "red at frame 60";
    app->stage().removeChild(*clip);
  }
}

}  // namespace
}  // namespace durar
