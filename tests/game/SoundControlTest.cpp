#include "game/lib/media/SoundControl.hpp"

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/lib/utils/TaloTimer.hpp"
#include "runtime/display/Container.hpp"
#include "runtime/media/Mixer.hpp"
#include "runtime/media/Sound.hpp"
#include "tests/support/TestApp.hpp"

namespace durar {
namespace {

const std::string TRACK = "sound/common/Music_BGM_TaloBugMix.mp3";
const std::string OTHER_TRACK = "sound/common/Music_BGM_QuizAF.mp3";
const std::string SHORT_EFFECT = "sound/common/Effect_button2.mp3";
const std::string LONG_EFFECT = "sound/common/Effect_Claps.mp3";
const std::string TEAR = "sound/common/Effect_RippingPaper.mp3";
const std::string MISSING = "sound/common/Effect_NoSuchSound.mp3";

class GameSound : public rt::test::TestApp {
 protected:
  void SetUp() override {
    TestApp::SetUp();
    SoundControl::reset();
    TaloTimer::removeAll();
    completes = SoundControl::dispatcher().addEventListener(SoundControl::EFFECT_COMPLETE,
                                                            [this](rt::Event&) { ++effectCompletes; });
  }
  void TearDown() override {
    completes.disconnect();
    SoundControl::reset();
    TaloTimer::removeAll();
    TestApp::TearDown();
  }

  rt::Mixer& mixer() { return app->service<rt::Mixer>(); }
  double lengthMs(const std::string& path) { return rt::Sound::load(path)->lengthMs(); }
  std::vector<std::string> playingPaths() {
    std::vector<std::string> out;
    for (const auto& channel : mixer().playing()) out.push_back(channel->path());
    return out;
  }
  /// How many times the mixer started the file.
  int plays(const std::string& path) {
    int n = 0;
    const nlohmann::json dump = mixer().dump();
    for (const auto& entry : dump["log"])
      if (entry["event"] == "play" && entry["path"] == path) ++n;
    return n;
  }
  std::shared_ptr<rt::Container> screenOnStage() {
    auto screen = std::make_shared<rt::Container>();
    app->stage().addChild(screen);
    return screen;
  }

  int effectCompletes = 0;
  rt::Connection completes;
};

TEST_F(GameSound, ANewTrackReplacesTheOldAndLoopsUntilStopped) {
  SoundControl::playMusic(TRACK);
  auto first = SoundControl::musicChannel();
  ASSERT_TRUE(first);
  EXPECT_EQ(first->loops(), rt::Sound::FOREVER);
  EXPECT_EQ(first->volume(), 1);

  SoundControl::playMusic(OTHER_TRACK);
  EXPECT_EQ(first->state(), rt::SoundChannel::State::Stopped);
  EXPECT_EQ(playingPaths(), std::vector<std::string>{OTHER_TRACK});
  waitMs(lengthMs(OTHER_TRACK) * 1.5);
  EXPECT_TRUE(SoundControl::musicChannel()->playing()) << "music ended instead of looping";

  SoundControl::stopMusic();
  EXPECT_FALSE(SoundControl::musicChannel());
  EXPECT_TRUE(playingPaths().empty());
}

TEST_F(GameSound, DelayedMusicStopsTheTrackAtOnceAndStartsAfterItsDelay) {
  SoundControl::playMusic(TRACK);
  SoundControl::playMusic(OTHER_TRACK, 300);
  EXPECT_TRUE(playingPaths().empty());
  waitMs(300 - rt::Clock::FRAME_MS);
  EXPECT_TRUE(playingPaths().empty());
  frames(1);
  EXPECT_EQ(playingPaths(), std::vector<std::string>{OTHER_TRACK});

  SoundControl::playMusic(TRACK, 300);
  SoundControl::stopMusic();
  waitMs(1000);
  EXPECT_TRUE(playingPaths().empty()) << "a stop let a waiting track start";
}

TEST_F(GameSound, TheMusicSwitchFadesTheCurrentTrackOverTwoSeconds) {
  struct Case {
    const char* what;
    bool startOff;
    void (*toggle)(bool);
    double from, to;
  };
  const Case cases[] = {
      {"a track started with music off is silent and fades in", true, SoundControl::musicOn, 0, 1},
      {"a playing track fades out", false, SoundControl::musicOff, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SoundControl::reset();
    if (c.startOff) SoundControl::musicOff();
    SoundControl::playMusic(TRACK);
    auto channel = SoundControl::musicChannel();
    EXPECT_EQ(channel->volume(), c.from);
    c.toggle(true);
    EXPECT_EQ(SoundControl::musicST(), c.to) << "the setting waits for the fade";
    EXPECT_EQ(channel->volume(), c.from);
    waitMs(1000);
    EXPECT_GT(channel->volume(), 0);
    EXPECT_LT(channel->volume(), 1);
    waitMs(1000);
    EXPECT_EQ(channel->volume(), c.to);
  }
}

TEST_F(GameSound, ATrackStartedDuringAFadeOutStartsSilent) {
  SoundControl::playMusic(TRACK);
  SoundControl::musicOff();
  SoundControl::playMusic(OTHER_TRACK);
  auto channel = SoundControl::musicChannel();
  EXPECT_EQ(channel->volume(), 0);
  waitMs(2500);
  EXPECT_EQ(channel->volume(), 0);
  EXPECT_EQ(playingPaths(), std::vector<std::string>{OTHER_TRACK});

  SoundControl::musicOn();
  SoundControl::playMusic(TRACK);
  EXPECT_EQ(SoundControl::musicChannel()->volume(), 1);
}

TEST_F(GameSound, DeactivationSilencesEverythingAtOnceAndActivationFadesMusicBack) {
  // As the game's lifecycle handler does.
  auto deactivate = app->addEventListener(rt::EventType::DEACTIVATE, [](rt::Event&) {
    SoundControl::musicOff(false);
    SoundControl::effectOff();
  });
  auto activate = app->addEventListener(rt::EventType::ACTIVATE, [](rt::Event&) {
    SoundControl::musicOn();
    SoundControl::effectOn();
  });
  SoundControl::musicOff(false);
  SoundControl::playMusic(TRACK);
  SoundControl::musicOn();  // fading in
  SoundControl::playEffect(LONG_EFFECT);
  SoundControl::playEffects(TEAR);
  SoundControl::playEffects(TEAR);  // the first one plays on beside it
  waitMs(500);
  ASSERT_EQ(mixer().playing().size(), 4u);

  app->setActive(false);
  for (const auto& channel : mixer().playing()) EXPECT_EQ(channel->volume(), 0) << channel->path();
  waitMs(2000);
  EXPECT_EQ(SoundControl::musicChannel()->volume(), 0) << "the fade in went on after deactivation";

  app->setActive(true);
  EXPECT_EQ(SoundControl::soundEffectChannel()->volume(), 1) << "effects come back without a fade";
  waitMs(1000);
  EXPECT_GT(SoundControl::musicChannel()->volume(), 0);
  EXPECT_LT(SoundControl::musicChannel()->volume(), 1);
}

TEST_F(GameSound, AMainEffectCutsTheOneBeforeWhileTheSecondChannelRunsBeside) {
  SoundControl::playEffect(LONG_EFFECT);
  auto first = SoundControl::soundEffectChannel();
  SoundControl::playEffect(SHORT_EFFECT);
  EXPECT_EQ(first->state(), rt::SoundChannel::State::Stopped);

  SoundControl::playEffect(LONG_EFFECT);
  SoundControl::playEffects(TEAR);
  auto tear = SoundControl::soundEffectsChannel();
  SoundControl::playEffects(TEAR);
  EXPECT_NE(SoundControl::soundEffectsChannel(), tear);
  EXPECT_TRUE(tear->playing()) << "a second-channel effect stopped the one before";
  EXPECT_EQ(playingPaths(), (std::vector<std::string>{LONG_EFFECT, TEAR, TEAR}));
}

TEST_F(GameSound, ADelayedEffectCutsTheCurrentOneAtOnceAndStartsAfterItsDelay) {
  SoundControl::playEffect(LONG_EFFECT);
  auto current = SoundControl::soundEffectChannel();
  waitMs(200);
  SoundControl::playEffect(SHORT_EFFECT, 500);
  EXPECT_EQ(current->state(), rt::SoundChannel::State::Stopped);
  waitMs(500 - rt::Clock::FRAME_MS);
  EXPECT_TRUE(playingPaths().empty());
  frames(1);
  EXPECT_EQ(playingPaths(), std::vector<std::string>{SHORT_EFFECT});

  // A newer effect is the one the player hears: the waiting one never starts.
  SoundControl::playEffect(LONG_EFFECT, 500);
  SoundControl::playEffect(SHORT_EFFECT);
  waitMs(1000);
  EXPECT_EQ(plays(LONG_EFFECT), 1);
}

TEST_F(GameSound, EffectsSwitchedOffWhilePlayingFallSilentAtOnce) {
  SoundControl::playEffect(LONG_EFFECT);
  SoundControl::playEffects(TEAR);
  waitMs(200);
  SoundControl::effectOff();
  EXPECT_EQ(SoundControl::soundEffectChannel()->volume(), 0);
  EXPECT_EQ(SoundControl::soundEffectsChannel()->volume(), 0);
  SoundControl::playEffect(SHORT_EFFECT);
  EXPECT_EQ(SoundControl::soundEffectChannel()->volume(), 0) << "a later effect started audible";
  SoundControl::effectOn();
  EXPECT_EQ(SoundControl::soundEffectChannel()->volume(), 1);
  EXPECT_EQ(SoundControl::soundEffectsChannel()->volume(), 1);
}

TEST_F(GameSound, EffectCompleteOnlyForAnEffectThatPlaysToItsEnd) {
  struct Case {
    const char* what;
    int loops;
    std::function<void()> after100ms;
    int events;
  };
  const Case cases[] = {
      {"plays to its end", 0, [] {}, 1},
      {"plays to the end of its loops", 3, [] {}, 1},
      {"stopped", 0, [] { SoundControl::stopEffect(); }, 0},
      {"cut by a newer effect that is stopped in turn", 0,
       [] {
         SoundControl::playEffect(LONG_EFFECT);
         SoundControl::stopEffect();
       },
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SoundControl::reset();
    effectCompletes = 0;
    int called = 0;
    SoundControl::playEffect(SHORT_EFFECT, 0, c.loops, [&] { ++called; });
    waitMs(100);
    c.after100ms();
    const double end = lengthMs(SHORT_EFFECT) * std::max(c.loops, 1);
    waitMs(end - 100 - 2 * rt::Clock::FRAME_MS);
    EXPECT_EQ(effectCompletes, 0) << "ended early";
    waitMs(3000);
    EXPECT_EQ(effectCompletes, c.events);
    EXPECT_EQ(called, c.events);
  }
}

TEST_F(GameSound, ACutEffectSendsNothingWhileTheNewOneSendsItsOwnEnd) {
  int called = 0;
  SoundControl::playEffect(SHORT_EFFECT, 0, 0, [&] { ++called; });
  waitMs(100);
  SoundControl::playEffect(LONG_EFFECT);
  waitMs(1000);
  EXPECT_EQ(effectCompletes, 0);
  waitMs(lengthMs(LONG_EFFECT));
  EXPECT_EQ(effectCompletes, 1);
  EXPECT_EQ(called, 1) << "the callback is remembered for the next effect";
}

TEST_F(GameSound, ThrowingCallbacksAndListenersAreDropped) {
  int called = 0, second = 0;
  auto throwing = SoundControl::dispatcher().addEventListener(
      SoundControl::EFFECT_COMPLETE, [](rt::Event&) { throw std::runtime_error("listener"); });
  SoundControl::playEffect(SHORT_EFFECT, 0, 0, [&] {
    ++called;
    throw 7;
  });
  EXPECT_NO_THROW(waitMs(1000));
  EXPECT_EQ(called, 1);
  EXPECT_EQ(effectCompletes, 1);

  SoundControl::playEffect(SHORT_EFFECT);
  EXPECT_NO_THROW(waitMs(1000));
  EXPECT_EQ(called, 2) << "the callback was forgotten after its call";

  SoundControl::playEffect(SHORT_EFFECT, 0, 0, [&] { ++second; });
  waitMs(1000);
  EXPECT_EQ(called, 2);
  EXPECT_EQ(second, 1);
}

TEST_F(GameSound, NothingFiresIntoARemovedScreen) {
  struct Case {
    const char* what;
    std::function<void(rt::DisplayObject* owner, int& called)> start;
    bool removeScreen;
    std::string path;
    int plays, called;
  };
  const Case cases[] = {
      {"an effect's callback",
       [](rt::DisplayObject* o, int& n) {
         SoundControl::playEffect(
             SHORT_EFFECT, 0, 0, [&n] { ++n; }, o);
       },
       true, SHORT_EFFECT, 1, 0},
      {"a delayed effect",
       [](rt::DisplayObject* o, int& n) {
         SoundControl::playEffect(
             SHORT_EFFECT, 100, 0, [&n] { ++n; }, o);
       },
       true, SHORT_EFFECT, 0, 0},
      {"a delayed track", [](rt::DisplayObject* o, int&) { SoundControl::playMusic(TRACK, 100, o); }, true,
       TRACK, 0, 0},
      {"a delayed second-channel effect",
       [](rt::DisplayObject* o, int&) { SoundControl::playEffects(TEAR, 100, o); }, true, TEAR, 0, 0},
      {"a delayed effect of a screen that stays",
       [](rt::DisplayObject* o, int& n) {
         SoundControl::playEffect(
             SHORT_EFFECT, 100, 0, [&n] { ++n; }, o);
       },
       false, SHORT_EFFECT, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SoundControl::reset();
    int before = plays(c.path);
    int called = 0;
    auto screen = screenOnStage();
    c.start(screen.get(), called);
    waitMs(50);
    if (c.removeScreen) app->stage().removeChild(*screen);
    waitMs(1000);
    EXPECT_EQ(plays(c.path) - before, c.plays);
    EXPECT_EQ(called, c.called);
    app->stage().removeChildren();
  }
}

TEST_F(GameSound, AScreenTakenAwayByAnEffectCompleteListenerGetsNoCallback) {
  auto screen = screenOnStage();
  auto takeAway = SoundControl::dispatcher().addEventListener(
      SoundControl::EFFECT_COMPLETE, [this, &screen](rt::Event&) { app->stage().removeChild(*screen); });
  int called = 0;
  SoundControl::playEffect(
      SHORT_EFFECT, 0, 0, [&] { ++called; }, screen.get());
  waitMs(1000);
  EXPECT_EQ(effectCompletes, 1);
  EXPECT_EQ(called, 0);
}

TEST_F(GameSound, AFileThatCannotBeLoadedPlaysNothing) {
  int called = 0;
  SoundControl::playMusic(MISSING);
  EXPECT_FALSE(SoundControl::musicChannel());
  EXPECT_NO_THROW(SoundControl::musicOff());

  SoundControl::playEffect(LONG_EFFECT);
  SoundControl::playEffects(TEAR);
  auto tear = SoundControl::soundEffectsChannel();
  SoundControl::playEffect(MISSING, 0, 0, [&] { ++called; });
  SoundControl::playEffects(MISSING);
  EXPECT_FALSE(SoundControl::soundEffectChannel());
  EXPECT_EQ(SoundControl::soundEffectsChannel(), tear);
  EXPECT_EQ(playingPaths(), std::vector<std::string>{TEAR});
  waitMs(3000);
  EXPECT_EQ(effectCompletes, 0);
  EXPECT_EQ(called, 0);
}

TEST_F(GameSound, StopAllSoundStopsEveryPlayAndEveryWaitingOne) {
  SoundControl::playMusic(TRACK);
  SoundControl::playEffects(TEAR);
  SoundControl::playEffects(TEAR);
  SoundControl::playEffect(LONG_EFFECT, 300);
  SoundControl::playEffects(TEAR, 300);
  SoundControl::stopAllSound();
  EXPECT_TRUE(playingPaths().empty());
  waitMs(1000);
  EXPECT_TRUE(playingPaths().empty());
  EXPECT_EQ(plays(LONG_EFFECT), 0);
}

TEST_F(GameSound, AnOwnerNotYetHeldByASharedPointerIsRefused) {
  SoundControl::playEffect(LONG_EFFECT);
  rt::Container notShared;
  EXPECT_THROW(SoundControl::playEffect(
                   SHORT_EFFECT, 0, 0, [] {}, &notShared),
               std::logic_error);
  EXPECT_TRUE(SoundControl::soundEffectChannel()->playing()) << "a refused call changed the sound";
}

}  // namespace
}  // namespace durar
