#include "game/lib/media/SoundControl.hpp"

#include <optional>
#include <utility>
#include <vector>

#include "game/lib/utils/StageOwner.hpp"
#include "game/lib/utils/TaloTimer.hpp"
#include "runtime/anim/TweenEngine.hpp"
#include "runtime/app/App.hpp"
#include "runtime/media/Mixer.hpp"
#include "runtime/media/Sound.hpp"

namespace durar {

namespace {

constexpr double FADE_SECONDS = 2;

struct Remembered {
  std::function<void()> fn;
  StageOwner owner;
};

struct Sounds {
  std::shared_ptr<rt::SoundChannel> music, effect, effects;
  // Second-channel effects that a newer one replaced; they play on, and the effect switch still reaches them.
  std::vector<std::weak_ptr<rt::SoundChannel>> earlierEffects;
  double musicST = 1, soundEffectST = 1;
  std::shared_ptr<Remembered> callback;
  rt::Connection effectEnd;
  std::optional<TaloTimer> pendingMusic, pendingEffect;
  std::vector<TaloTimer> pendingEffects;
};

Sounds& sounds() {
  static Sounds s;
  return s;
}

template <typename F>
void dropErrors(F&& fn) {
  try {
    fn();
  } catch (const std::exception&) {
  } catch (...) {
  }
}

std::shared_ptr<rt::SoundChannel> start(const std::string& path, int loops, double volume) {
  auto sound = rt::Sound::load(path);
  if (!sound->loaded()) return nullptr;
  return sound->play(loops, volume);
}

TaloTimer later(double delay, rt::DisplayObject* owner, std::function<void()> fn) {
  return TaloTimer(nullptr, {}, std::move(fn), {}, delay, 1, owner);
}

void cancel(std::optional<TaloTimer>& pending) {
  if (pending) pending->removeTaloTimerListener();
  pending.reset();
}

void startMusic(const std::string& path) {
  Sounds& s = sounds();
  s.music = start(path, rt::Sound::FOREVER, s.musicST);
}

void effectEnded() {
  Sounds& s = sounds();
  s.effectEnd.disconnect();
  // Taken before the event: a listener may remember a newer callback or take the owner away meanwhile.
  std::shared_ptr<Remembered> callback = s.callback;
  dropErrors([] { SoundControl::dispatcher().dispatchEvent(rt::Event(SoundControl::EFFECT_COMPLETE)); });
  if (callback && callback->fn && callback->owner.live()) {
    std::function<void()> fn = callback->fn;
    dropErrors(fn);
  }
}

void startEffect(const std::string& path, int loops) {
  Sounds& s = sounds();
  s.effectEnd.disconnect();
  if (s.effect) s.effect->stop();
  s.effect = start(path, loops, s.soundEffectST);
  if (s.effect)
    s.effectEnd = s.effect->addEventListener(rt::SoundChannel::COMPLETE, [](rt::Event&) { effectEnded(); });
}

void startEffects(const std::string& path) {
  Sounds& s = sounds();
  auto channel = start(path, 1, s.soundEffectST);
  if (!channel) return;
  std::erase_if(s.earlierEffects, [](const auto& weak) { return weak.expired(); });
  if (s.effects) s.earlierEffects.push_back(s.effects);
  s.effects = std::move(channel);
}

void setMusic(double volume, bool fade) {
  Sounds& s = sounds();
  s.musicST = volume;
  if (!s.music) return;
  if (fade) {
    rt::tween(s.music, {{"volume", volume}}, {.duration = FADE_SECONDS, .ease = "default"});
  } else {
    rt::killTweensOf(s.music.get());
    s.music->setVolume(volume);
  }
}

void setEffects(double volume) {
  Sounds& s = sounds();
  s.soundEffectST = volume;
  if (s.effect) s.effect->setVolume(volume);
  if (s.effects) s.effects->setVolume(volume);
  for (const auto& weak : s.earlierEffects)
    if (auto channel = weak.lock()) channel->setVolume(volume);
}

}  // namespace

void SoundControl::playMusic(const std::string& path, double delay, rt::DisplayObject* owner) {
  stopMusic();
  if (delay == 0) return startMusic(path);
  sounds().pendingMusic = later(delay, owner, [path] { startMusic(path); });
}

void SoundControl::stopMusic() {
  Sounds& s = sounds();
  cancel(s.pendingMusic);
  if (!s.music) return;
  rt::killTweensOf(s.music.get());
  s.music->stop();
  s.music.reset();
}

void SoundControl::musicOn(bool fade) {
  setMusic(1, fade);
}

void SoundControl::musicOff(bool fade) {
  setMusic(0, fade);
}

void SoundControl::playEffect(const std::string& path, double delay, int loops,
                              std::function<void()> callback, rt::DisplayObject* owner) {
  Sounds& s = sounds();
  std::shared_ptr<Remembered> remembered;
  if (callback) {
    // Made first: an owner that is refused leaves everything as it was.
    remembered = std::make_shared<Remembered>();
    remembered->fn = std::move(callback);
    remembered->owner = StageOwner(owner, [weak = std::weak_ptr<Remembered>(remembered)] {
      Sounds& now = sounds();
      if (now.callback && now.callback == weak.lock()) now.callback.reset();
    });
  }
  stopEffect();
  if (remembered) s.callback = std::move(remembered);
  if (delay == 0) return startEffect(path, loops);
  s.pendingEffect = later(delay, owner, [path, loops] { startEffect(path, loops); });
}

void SoundControl::stopEffect() {
  Sounds& s = sounds();
  cancel(s.pendingEffect);
  s.effectEnd.disconnect();
  if (!s.effect) return;
  s.effect->stop();
  s.effect.reset();
}

void SoundControl::effectOn() {
  setEffects(1);
}

void SoundControl::effectOff() {
  setEffects(0);
}

void SoundControl::playEffects(const std::string& path, double delay, rt::DisplayObject* owner) {
  if (delay == 0) return startEffects(path);
  Sounds& s = sounds();
  std::erase_if(s.pendingEffects, [](const TaloTimer& t) { return !t.running(); });
  s.pendingEffects.push_back(later(delay, owner, [path] { startEffects(path); }));
}

void SoundControl::stopEffects() {
  Sounds& s = sounds();
  for (auto& pending : s.pendingEffects) pending.removeTaloTimerListener();
  s.pendingEffects.clear();
  for (const auto& weak : s.earlierEffects)
    if (auto channel = weak.lock()) channel->stop();
  s.earlierEffects.clear();
  if (s.effects) s.effects->stop();
  s.effects.reset();
}

void SoundControl::stopAllSound() {
  stopMusic();
  stopEffect();
  stopEffects();
  rt::App::current().service<rt::Mixer>().stopAll();
}

rt::EventDispatcher& SoundControl::dispatcher() {
  static const std::shared_ptr<rt::EventDispatcher> shared = std::make_shared<rt::EventDispatcher>();
  return *shared;
}

std::shared_ptr<rt::SoundChannel> SoundControl::musicChannel() {
  return sounds().music;
}
std::shared_ptr<rt::SoundChannel> SoundControl::soundEffectChannel() {
  return sounds().effect;
}
std::shared_ptr<rt::SoundChannel> SoundControl::soundEffectsChannel() {
  return sounds().effects;
}
double SoundControl::musicST() {
  return sounds().musicST;
}
double SoundControl::soundEffectST() {
  return sounds().soundEffectST;
}

void SoundControl::reset() {
  Sounds& s = sounds();
  // No tween is killed here: the app may be gone already, and a tween lets go of a channel that is dropped.
  for (auto* pending : {&s.pendingMusic, &s.pendingEffect}) cancel(*pending);
  for (auto& pending : s.pendingEffects) pending.removeTaloTimerListener();
  s.pendingEffects.clear();
  s.effectEnd.disconnect();
  for (auto* channel : {&s.music, &s.effect, &s.effects}) {
    if (*channel) (*channel)->stop();
    channel->reset();
  }
  for (const auto& weak : s.earlierEffects)
    if (auto channel = weak.lock()) channel->stop();
  s.earlierEffects.clear();
  s.callback.reset();
  s.musicST = 1;
  s.soundEffectST = 1;
}

}  // namespace durar
