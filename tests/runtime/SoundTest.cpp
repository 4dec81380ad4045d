#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "runtime/anim/TweenEngine.hpp"
#include "runtime/media/Mixer.hpp"
#include "runtime/media/Sound.hpp"
#include "runtime/media/SoundChannel.hpp"
#include "runtime/media/SoundDecoder.hpp"
#include "tests/support/TestApp.hpp"

namespace {

using rt::Sound;
using rt::SoundChannel;

// The game's sound list: every one of these must be built.
const std::vector<std::string> kMusic = {
    "Music_BGM_TaloBugMix", "Music_BGM_QuizAF", "Music_BGM_Cicada1",  "Music_BGM_Cicada2",       "Music_BGM_Bird1",
    "Music_BGM_Bird2",      "Music_BGM_Frog2",  "Music_BGM_Frog3",    "Music_BGM_FrogAndInsect",
};
const std::vector<std::string> kEffects = {
    "btnEffect",        "Effect_button2", "Effect_button1",    "Effect_tools",       "Effect_HeartBeat",
    "Effect_Right",     "Effect_Bell",    "Effect_Right2",     "Effect_PagesFlick",  "Effect_Snore1",
    "Effect_Snore2",    "Effect_Snore3",  "Effect_Claps",      "Effect_AnswerRight", "Effect_Wrong2",
    "Effect_RippingPaper",
};

std::string soundPath(const std::string& name) { return "sound/common/" + name + ".mp3"; }

/// The loop length a music score asks for: bars * meter beats at its tempo.
double scoreSeconds(const std::string& name) {
  std::ifstream in(rt::test::sourceDir() + "/tools/sound/scores/" + name + ".txt");
  double tempo = 0, meter = 4, bars = 0;
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::string key;
    words >> key;
    if (key == "tempo") words >> tempo;
    if (key == "meter") words >> meter;
    if (key == "bars") words >> bars;
  }
  if (tempo <= 0 || bars <= 0) throw std::runtime_error("no tempo or bars in the score of " + name);
  return bars * meter * 60.0 / tempo;
}

/// Counts a channel's "soundComplete" events and the virtual time of the last one.
struct EndCounter {
  int count = 0;
  double at = -1;
  rt::Connection connection;
  EndCounter(SoundChannel& channel, rt::App& app) {
    connection = channel.addEventListener(SoundChannel::COMPLETE, [this, &app](rt::Event&) {
      ++count;
      at = app.clock().now();
    });
  }
};

class SoundTest : public rt::test::TestApp {
 protected:
  rt::Mixer& mixer() { return app->service<rt::Mixer>(); }
  nlohmann::json log() { return app->dumpSections()["sound"]["log"]; }
  std::vector<std::string> events() {
    std::vector<std::string> out;
    for (const auto& e : log()) out.push_back(e["event"].get<std::string>() + ":" + std::to_string(e["id"].get<int>()));
    return out;
  }
};

TEST_F(SoundTest, HeadlessUsesTheVirtualBackend) { EXPECT_STREQ(mixer().backendName(), "virtual"); }

TEST_F(SoundTest, LengthsComeFromTheRealFiles) {
  for (const auto& name : kMusic) {
    auto sound = mixer().sound(soundPath(name));
    ASSERT_TRUE(sound->loaded()) << name;
    EXPECT_NEAR(sound->lengthMs(), scoreSeconds(name) * 1000, 5) << name;
    EXPECT_GE(sound->lengthMs(), 30000) << name;
    EXPECT_LE(sound->lengthMs(), 60000) << name;
  }
  for (const auto& name : kEffects) {
    auto sound = mixer().sound(soundPath(name));
    ASSERT_TRUE(sound->loaded()) << name;
    EXPECT_GT(sound->lengthMs(), 50) << name;
    EXPECT_LT(sound->lengthMs(), 2000) << name;
  }
  // Cached by path: one Sound for one file.
  EXPECT_EQ(mixer().sound(soundPath("Effect_Bell")), mixer().sound(soundPath("Effect_Bell")));
}

TEST_F(SoundTest, EndArrivesOnceWhenThePlayReachesItsEnd) {
  auto sound = mixer().sound(soundPath("Effect_Bell"));
  auto channel = sound->play();
  EndCounter ends(*channel, *app);
  waitMs(sound->lengthMs() - 20);
  EXPECT_EQ(ends.count, 0);
  EXPECT_TRUE(channel->playing());
  EXPECT_NEAR(channel->position(), app->clock().now(), 1e-9);
  waitMs(40);
  EXPECT_EQ(ends.count, 1);
  // Delivered in the first frame at or after the real end, not before.
  EXPECT_GE(ends.at, sound->lengthMs());
  EXPECT_LT(ends.at, sound->lengthMs() + rt::Clock::FRAME_MS + 1e-9);
  EXPECT_EQ(channel->state(), SoundChannel::State::Ended);
  waitMs(3000);
  EXPECT_EQ(ends.count, 1);
  EXPECT_EQ(events(), (std::vector<std::string>{"play:1", "end:1"}));
}

TEST_F(SoundTest, NoEndAfterAStop) {
  auto sound = mixer().sound(soundPath("Effect_Claps"));
  auto channel = sound->play(3);
  EndCounter ends(*channel, *app);
  waitMs(500);
  channel->stop();
  double frozen = channel->position();
  channel->stop();  // twice is harmless
  waitMs(sound->lengthMs() * 4);
  EXPECT_EQ(ends.count, 0);
  EXPECT_EQ(channel->state(), SoundChannel::State::Stopped);
  EXPECT_DOUBLE_EQ(channel->position(), frozen);
  EXPECT_TRUE(mixer().playing().empty());
  EXPECT_EQ(events(), (std::vector<std::string>{"play:1", "stop:1"}));
}

TEST_F(SoundTest, StopInsideAnotherChannelsEndHandler) {
  // Two sounds ending in the same frame: the first one's handler stops the second, which then never ends.
  auto a = mixer().play(soundPath("Effect_button2"));
  auto b = mixer().play(soundPath("Effect_button2"));
  EndCounter endsB(*b, *app);
  auto stopper = a->addEventListener(SoundChannel::COMPLETE, [&](rt::Event&) { b->stop(); });
  waitMs(1000);
  EXPECT_EQ(a->state(), SoundChannel::State::Ended);
  EXPECT_EQ(b->state(), SoundChannel::State::Stopped);
  EXPECT_EQ(endsB.count, 0);
}

TEST_F(SoundTest, LoopsCountTotalPlays) {
  auto sound = mixer().sound(soundPath("Effect_button1"));
  const double len = sound->lengthMs();
  struct Case {
    int loops;
    int plays;
  };
  for (Case c : {Case{0, 1}, Case{1, 1}, Case{3, 3}}) {
    double start = app->clock().now();
    auto channel = sound->play(c.loops);
    EndCounter ends(*channel, *app);
    EXPECT_EQ(channel->loops(), c.plays);
    waitMs(len * c.plays - 30);
    EXPECT_EQ(ends.count, 0) << "loops " << c.loops;
    waitMs(60);
    EXPECT_EQ(ends.count, 1) << "loops " << c.loops;
    EXPECT_NEAR(ends.at - start, len * c.plays, rt::Clock::FRAME_MS + 1e-6) << "loops " << c.loops;
  }
}

TEST_F(SoundTest, ForeverLoopsUntilStoppedAndItsPositionWraps) {
  auto sound = mixer().sound(soundPath("Effect_button1"));
  auto channel = sound->play(Sound::FOREVER, 0.5);
  EndCounter ends(*channel, *app);
  waitMs(sound->lengthMs() * 20 + 100);
  EXPECT_EQ(ends.count, 0);
  EXPECT_TRUE(channel->playing());
  EXPECT_LT(channel->position(), sound->lengthMs());
  EXPECT_NEAR(channel->position(), std::fmod(app->clock().now(), sound->lengthMs()), 1e-6);
  channel->stop();
  EXPECT_EQ(ends.count, 0);
}

TEST_F(SoundTest, ThreeChannelsPlayAtOnceAndEndOnTheirOwn) {
  auto music = mixer().play(soundPath("Music_BGM_QuizAF"), Sound::FOREVER, 0.6);
  auto bell = mixer().play(soundPath("Effect_Bell"));
  auto click = mixer().play(soundPath("Effect_button2"));
  EndCounter bellEnds(*bell, *app), clickEnds(*click, *app);
  EXPECT_EQ(mixer().playing().size(), 3u);
  waitMs(500);
  EXPECT_EQ(clickEnds.count, 1);
  EXPECT_EQ(bellEnds.count, 0);
  EXPECT_EQ(mixer().playing().size(), 2u);
  waitMs(2000);
  EXPECT_EQ(bellEnds.count, 1);
  ASSERT_EQ(mixer().playing().size(), 1u);
  EXPECT_EQ(mixer().playing()[0], music);
  EXPECT_EQ(events(), (std::vector<std::string>{"play:1", "play:2", "play:3", "end:3", "end:2"}));
}

TEST_F(SoundTest, ADroppedChannelPlaysOnToItsEnd) {
  mixer().play(soundPath("Effect_Right"));
  ASSERT_EQ(mixer().playing().size(), 1u);
  waitMs(2100);
  EXPECT_TRUE(mixer().playing().empty());
  EXPECT_EQ(events(), (std::vector<std::string>{"play:1", "end:1"}));
}

TEST_F(SoundTest, VolumeIsClampedTweenableAndLogged) {
  auto channel = mixer().play(soundPath("Music_BGM_Bird1"), Sound::FOREVER, 0.8);
  rt::Tweenable& t = *channel;
  EXPECT_DOUBLE_EQ(*t.getProperty("volume"), 0.8);
  frames(6);
  EXPECT_TRUE(t.setProperty("volume", 0.25));
  EXPECT_DOUBLE_EQ(channel->volume(), 0.25);
  channel->setVolume(3.0);
  EXPECT_DOUBLE_EQ(channel->volume(), 1.0);
  channel->setVolume(-1.0);
  EXPECT_DOUBLE_EQ(channel->volume(), 0.0);
  channel->setVolume(0.0);  // no change, no log line
  EXPECT_FALSE(t.setProperty("pan", 1));
  EXPECT_FALSE(t.getProperty("pan").has_value());
  EXPECT_THROW(channel->setVolume(std::nan("")), std::logic_error);

  std::vector<double> volumes;
  for (const auto& e : log())
    if (e["event"] == "volume") {
      volumes.push_back(e["volume"].get<double>());
      EXPECT_NEAR(e["t"].get<double>(), 6 * rt::Clock::FRAME_MS, 0.001);
    }
  EXPECT_EQ(volumes, (std::vector<double>{0.25, 1.0, 0.0}));
}

TEST_F(SoundTest, ATweenFadesTheMusicOut) {
  auto music = mixer().play(soundPath("Music_BGM_Cicada1"), Sound::FOREVER, 1.0);
  bool faded = false;
  app->service<rt::TweenEngine>().add(music, {{"volume", 0}},
                                      {.duration = 0.5, .ease = "linear", .onComplete = [&] { music->stop(); faded = true; }});
  waitMs(250);
  EXPECT_NEAR(music->volume(), 0.5, 0.05);
  waitMs(300);
  EXPECT_TRUE(faded);
  EXPECT_EQ(music->volume(), 0);
  EXPECT_EQ(music->state(), SoundChannel::State::Stopped);
  // Each step of the fade went to the backend and into the log, going down all the way.
  double last = 1.0;
  int steps = 0;
  for (const auto& e : log())
    if (e["event"] == "volume") {
      EXPECT_LT(e["volume"].get<double>(), last);
      last = e["volume"].get<double>();
      ++steps;
    }
  EXPECT_GE(steps, 25);
  EXPECT_EQ(last, 0);
}

TEST_F(SoundTest, MissingFilePlaysNothingLogsOnceAndEnds) {
  testing::internal::CaptureStderr();
  auto sound = mixer().sound("sound/common/NoSuchSound.mp3");
  auto again = mixer().sound("sound/common/NoSuchSound.mp3");
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(sound, again);
  EXPECT_FALSE(sound->loaded());
  EXPECT_EQ(sound->lengthMs(), 0);
  auto first = err.find("NoSuchSound.mp3");
  ASSERT_NE(first, std::string::npos) << err;
  EXPECT_EQ(err.find("NoSuchSound.mp3", first + 1), std::string::npos) << err;

  // A silent play still ends, so code that waits for the end moves on.
  auto channel = sound->play(Sound::FOREVER);
  EndCounter ends(*channel, *app);
  frames(3);
  EXPECT_EQ(ends.count, 1);
}

TEST_F(SoundTest, DumpSectionShowsPlayingChannelsAndTheLog) {
  auto music = mixer().play(soundPath("Music_BGM_Frog2"), Sound::FOREVER, 0.5);
  frames(30);
  auto click = mixer().play(soundPath("Effect_button2"));
  frames(30);
  music->setVolume(0.3);
  auto bell = mixer().play(soundPath("Effect_Bell"));
  bell->stop();

  nlohmann::json sound = app->dumpSections()["sound"];
  EXPECT_EQ(sound["backend"], "virtual");
  ASSERT_EQ(sound["playing"].size(), 1u);
  const auto& p = sound["playing"][0];
  EXPECT_EQ(p["path"], soundPath("Music_BGM_Frog2"));
  EXPECT_EQ(p["volume"], 0.3);
  EXPECT_EQ(p["loops"], Sound::FOREVER);
  EXPECT_EQ(p["startedAt"], 0);
  EXPECT_NEAR(p["position"].get<double>(), 60 * rt::Clock::FRAME_MS, 0.001);

  const double clickEnd =
      std::ceil((500 + mixer().sound(soundPath("Effect_button2"))->lengthMs()) / rt::Clock::FRAME_MS - 1e-6) *
      rt::Clock::FRAME_MS;
  std::vector<std::string> lines;
  for (const auto& e : sound["log"]) {
    std::ostringstream line;
    line << e["event"].get<std::string>() << " " << e["path"].get<std::string>() << " @" << std::lround(e["t"].get<double>());
    lines.push_back(line.str());
  }
  EXPECT_EQ(lines, (std::vector<std::string>{
                       "play sound/common/Music_BGM_Frog2.mp3 @0",
                       "play sound/common/Effect_button2.mp3 @500",
                       "end sound/common/Effect_button2.mp3 @" + std::to_string(std::lround(clickEnd)),
                       "volume sound/common/Music_BGM_Frog2.mp3 @1000",
                       "play sound/common/Effect_Bell.mp3 @1000",
                       "stop sound/common/Effect_Bell.mp3 @1000",
                   }));
  EXPECT_EQ(sound["log"][0]["loops"], Sound::FOREVER);
  EXPECT_EQ(sound["log"][0]["volume"], 0.5);
  EXPECT_EQ(sound["dropped"], 0);
}

TEST_F(SoundTest, AChannelOutlivingTheAppIsInert) {
  auto channel = mixer().play(soundPath("Effect_Bell"));
  auto sound = mixer().sound(soundPath("Effect_Bell"));
  app.reset();
  channel->stop();
  channel->setVolume(0.5);
  EXPECT_EQ(channel->state(), SoundChannel::State::Stopped);
  auto late = sound->play();
  EXPECT_FALSE(late->playing());
}

TEST_F(SoundTest, ListenerDroppedWithItsConnection) {
  auto channel = mixer().play(soundPath("Effect_button2"));
  int calls = 0;
  {
    auto c = channel->addEventListener(SoundChannel::COMPLETE, [&](rt::Event&) { ++calls; });
  }
  waitMs(500);
  EXPECT_EQ(channel->state(), SoundChannel::State::Ended);
  EXPECT_EQ(calls, 0);
}

// The SDL_mixer backend itself, on SDL's dummy driver, which plays in real time without a sound card.
class SdlSoundTest : public rt::test::TestApp {
 protected:
  void SetUp() override {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    TestApp::SetUp();
    mixer = std::make_unique<rt::Mixer>(*app, rt::Mixer::Backend::Sdl);
    if (std::string(mixer->backendName()) != "sdl") GTEST_SKIP() << "no SDL audio device, not even the dummy one";
  }
  void TearDown() override {
    mixer.reset();
    TestApp::TearDown();
  }
  /// Steps the app (virtual time) while real time passes, until `done` or `limitMs` of real time.
  template <typename Pred>
  void pumpUntil(Pred done, double limitMs = 5000) {
    double start = rt::Clock::wallMs();
    while (!done() && rt::Clock::wallMs() - start < limitMs) {
      frames(1);
      SDL_Delay(5);
    }
  }
  std::unique_ptr<rt::Mixer> mixer;
};

TEST_F(SdlSoundTest, EndsArriveOnTheLoopOnceAndNeverAfterAStop) {
  auto sound = mixer->sound(soundPath("btnEffect"));
  ASSERT_TRUE(sound->loaded());
  auto stopped = mixer->play(soundPath("Effect_Bell"));
  auto twice = sound->play(2);
  auto once = sound->play();
  const auto loopThread = std::this_thread::get_id();
  bool onLoop = true;
  int stoppedEnds = 0;
  EndCounter twiceEnds(*twice, *app), onceEnds(*once, *app);
  auto check = once->addEventListener(SoundChannel::COMPLETE, [&](rt::Event&) { onLoop = std::this_thread::get_id() == loopThread; });
  auto stoppedListener = stopped->addEventListener(SoundChannel::COMPLETE, [&](rt::Event&) { ++stoppedEnds; });
  stopped->stop();
  double start = rt::Clock::wallMs();
  pumpUntil([&] { return twiceEnds.count > 0; });
  double took = rt::Clock::wallMs() - start;
  EXPECT_EQ(onceEnds.count, 1);
  EXPECT_EQ(twiceEnds.count, 1);
  EXPECT_TRUE(onLoop);
  // Two plays take twice the length in real time (the dummy device paces itself), give or take its buffers.
  EXPECT_GT(took, sound->lengthMs() * 2 - 150);
  pumpUntil([] { return false; }, 600);  // a while longer: nothing more arrives
  EXPECT_EQ(onceEnds.count, 1);
  EXPECT_EQ(twiceEnds.count, 1);
  EXPECT_EQ(stoppedEnds, 0);
  EXPECT_TRUE(mixer->playing().empty());
}

TEST_F(SdlSoundTest, MusicNothingPlaysIsLetGoPastTheIdleBoundAndDecodedAgainWhenPlayed) {
  auto first = mixer->sound(soundPath("Music_BGM_Bird1"));
  auto second = mixer->sound(soundPath("Music_BGM_Bird2"));
  const double length = first->lengthMs();
  ASSERT_GT(length, 10000) << "a music loop of some seconds";
  mixer->play(soundPath("Music_BGM_Bird1"), rt::Sound::FOREVER)->stop();
  mixer->play(soundPath("Music_BGM_Bird2"), rt::Sound::FOREVER)->stop();
  EXPECT_FALSE(first->decoded()) << "the least recently played goes past the bound";
  EXPECT_TRUE(second->decoded());
  EXPECT_LE(mixer->decodedBytes(), rt::Mixer::IDLE_SOUND_BYTES);

  // Played again, it is decoded again and plays as before; a sound playing is never let go.
  auto channel = first->play(rt::Sound::FOREVER);
  EXPECT_TRUE(first->decoded());
  EXPECT_TRUE(first->loaded());
  EXPECT_DOUBLE_EQ(first->lengthMs(), length);
  mixer->setIdleSoundBytes(0);
  EXPECT_TRUE(first->decoded());
  EXPECT_FALSE(second->decoded());
  frames(3);
  EXPECT_EQ(channel->state(), rt::SoundChannel::State::Playing);
  channel->stop();
  EXPECT_FALSE(first->decoded());
}

TEST_F(SdlSoundTest, SoundsQueuedAheadAreDecodedInIdleTimeAndKeptBeforeOthers) {
  auto first = mixer->sound(soundPath("Music_BGM_Bird1"));
  auto second = mixer->sound(soundPath("Music_BGM_Bird2"));
  ASSERT_FALSE(first->decoded()) << "let go past the idle bound";
  mixer->preload({soundPath("Effect_Bell")});
  mixer->preload({soundPath("Music_BGM_Bird1"), soundPath("btnEffect")});
  EXPECT_EQ(mixer->preloadsQueued(), 2u) << "a new list takes the place of the one before";
  app->runIdle(rt::Mixer::PRELOAD_SLICE_MS / 2);
  EXPECT_EQ(mixer->preloadsQueued(), 2u) << "too little idle time to start a decoding";
  app->runIdle(60000);
  EXPECT_EQ(mixer->preloadsQueued(), 0u);
  EXPECT_TRUE(first->decoded()) << "a sound let go is decoded again ahead";
  EXPECT_FALSE(second->decoded()) << "the one not queued goes first past the bound";
  EXPECT_TRUE(mixer->sound(soundPath("btnEffect"))->decoded());
  EXPECT_LE(mixer->decodedBytes(), rt::Mixer::IDLE_SOUND_BYTES);
  auto channel = first->play();
  EXPECT_EQ(channel->state(), rt::SoundChannel::State::Playing);
  channel->stop();
}

TEST_F(SdlSoundTest, ManyChannelsAtOnce) {
  std::vector<std::shared_ptr<SoundChannel>> channels;
  for (int i = 0; i < 20; ++i) channels.push_back(mixer->play(soundPath("Effect_button2"), 1, 0.2));
  EXPECT_EQ(mixer->playing().size(), 20u);
  pumpUntil([&] { return mixer->playing().empty(); });
  for (auto& c : channels) EXPECT_EQ(c->state(), SoundChannel::State::Ended);
}

// The files as the runtime decodes them (SDL_mixer): gapless loops and effects that start at once.
struct Decoded {
  rt::SoundDecoder::Pcm pcm;
  double rms(std::size_t from, std::size_t count) const {
    double sum = 0;
    const std::size_t frames = pcm.frames();
    for (std::size_t i = 0; i < count; ++i)
      for (int c = 0; c < pcm.channels; ++c) {
        double s = pcm.samples[((from + i) % frames) * pcm.channels + c] / 32768.0;
        sum += s * s;
      }
    return std::sqrt(sum / double(count * pcm.channels));
  }
  int peak() const {
    int p = 0;
    for (auto s : pcm.samples) p = std::max(p, std::abs(int(s)));
    return p;
  }
};

Decoded decode(rt::SoundDecoder& decoder, const std::string& name) {
  std::string error;
  auto pcm = decoder.decode(rt::test::assetDir() + "/" + soundPath(name), error);
  if (!pcm) throw std::runtime_error(name + ": " + error);
  return Decoded{std::move(*pcm)};
}

double dB(double x) { return 20 * std::log10(std::max(x, 1e-9)); }

TEST(SoundFiles, MusicLoopsWithoutAGap) {
  rt::SoundDecoder decoder;
  for (const auto& name : kMusic) {
    Decoded d = decode(decoder, name);
    ASSERT_EQ(d.pcm.rate, 44100);
    const std::size_t n = d.pcm.frames();
    // The encoder's delay and padding are gone: the decoded loop is the score's length.
    EXPECT_NEAR(double(n) / d.pcm.rate, scoreSeconds(name), 0.003) << name;
    // Neither end is silent padding.
    const std::size_t ms10 = 441;
    EXPECT_GT(dB(d.rms(0, ms10)), -45) << name << " starts silent";
    EXPECT_GT(dB(d.rms(n - ms10, ms10)), -45) << name << " ends silent";
    // Across the loop point the level does not dip: 20 ms round the join against the 200 ms on either side.
    const double seam = d.rms(n - 441, 882);
    const double before = d.rms(n - 441 - 8820, 8820), after = d.rms(441, 8820);
    EXPECT_GT(dB(seam), dB(std::min(before, after)) - 10) << name << ": the level dips at the join";
    // And no click: the step from the last sample to the first is like the steps inside the track.
    double steps = 0;
    for (std::size_t i = 1; i < n; ++i) steps += std::abs(d.pcm.samples[i * 2] - d.pcm.samples[(i - 1) * 2]);
    const double meanStep = steps / double(n - 1);
    const double joinStep = std::abs(d.pcm.samples[0] - d.pcm.samples[(n - 1) * 2]);
    EXPECT_LT(joinStep, 8 * meanStep + 64) << name;
  }
}

TEST(SoundFiles, EffectsStartAtOnceAndNothingClips) {
  rt::SoundDecoder decoder;
  const int ceiling = int(32768 * std::pow(10, -1.0 / 20));  // -1 dBFS
  for (const auto& name : kEffects) {
    Decoded d = decode(decoder, name);
    std::size_t first = 0;
    while (first < d.pcm.samples.size() && std::abs(int(d.pcm.samples[first])) < 104) ++first;  // -50 dBFS
    EXPECT_LT(double(first / 2) / d.pcm.rate, 0.005) << name << " has leading silence";
    EXPECT_LT(d.peak(), ceiling) << name;
  }
  for (const auto& name : kMusic) EXPECT_LT(decode(decoder, name).peak(), ceiling) << name;
}

TEST(SoundFiles, DecoderReportsAFileItCannotRead) {
  rt::SoundDecoder decoder;
  rt::test::TempDir dir;
  std::ofstream(dir.path() / "bad.mp3") << "this is not audio";
  std::string error;
  EXPECT_FALSE(decoder.decode((dir.path() / "bad.mp3").string(), error));
  EXPECT_FALSE(error.empty());
  error.clear();
  EXPECT_FALSE(decoder.decode((dir.path() / "absent.mp3").string(), error));
  EXPECT_FALSE(error.empty());
}

}  // namespace
