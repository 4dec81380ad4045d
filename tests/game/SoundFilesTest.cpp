// Every sound the game plays is made by the build, and each is the kind of sound its screen expects.
#include <gtest/gtest.h>

#include "runtime/media/Sound.hpp"
#include "tests/support/TestApp.hpp"

namespace {

struct Track {
  const char* path;
  bool music;
};

const Track kGameSounds[] = {
    {"sound/common/Music_BGM_TaloBugMix.mp3", true},  {"sound/common/Music_BGM_QuizAF.mp3", true},
    {"sound/common/Music_BGM_Cicada1.mp3", true},     {"sound/common/Music_BGM_Cicada2.mp3", true},
    {"sound/common/Music_BGM_Bird1.mp3", true},       {"sound/common/Music_BGM_Bird2.mp3", true},
    {"sound/common/Music_BGM_Frog2.mp3", true},       {"sound/common/Music_BGM_Frog3.mp3", true},
    {"sound/common/Music_BGM_FrogAndInsect.mp3", true}, {"sound/common/btnEffect.mp3", false},
    {"sound/common/Effect_button2.mp3", false},       {"sound/common/Effect_button1.mp3", false},
    {"sound/common/Effect_tools.mp3", false},         {"sound/common/Effect_HeartBeat.mp3", false},
    {"sound/common/Effect_Right.mp3", false},         {"sound/common/Effect_Bell.mp3", false},
    {"sound/common/Effect_Right2.mp3", false},        {"sound/common/Effect_PagesFlick.mp3", false},
    {"sound/common/Effect_Snore1.mp3", false},        {"sound/common/Effect_Snore2.mp3", false},
    {"sound/common/Effect_Snore3.mp3", false},        {"sound/common/Effect_Claps.mp3", false},
    {"sound/common/Effect_AnswerRight.mp3", false},   {"sound/common/Effect_Wrong2.mp3", false},
    {"sound/common/Effect_RippingPaper.mp3", false},  {"sound/common/Effect_Ladybird.mp3", false},
    {"sound/common/Effect_Snail.mp3", false},         {"sound/common/Effect_Flower.mp3", false},
    {"sound/common/Effect_Dewdrop.mp3", false},       {"sound/common/Effect_Ripple.mp3", false},
    {"sound/common/Effect_Twig.mp3", false},          {"sound/common/Effect_Seeds.mp3", false},
};

class GameSoundFiles : public rt::test::TestApp {};

TEST_F(GameSoundFiles, EveryPathExistsAndIsOfItsKind) {
  for (const Track& t : kGameSounds) {
    SCOPED_TRACE(t.path);
    auto sound = rt::Sound::load(t.path);
    ASSERT_TRUE(sound && sound->loaded());
    if (t.music) {
      EXPECT_GE(sound->lengthMs(), 30000) << "music loops run 30 to 60 s";
      EXPECT_LE(sound->lengthMs(), 60000);
    } else {
      EXPECT_GT(sound->lengthMs(), 0);
      EXPECT_LT(sound->lengthMs(), 2000) << "effects are short";
    }
  }
}

}  // namespace
