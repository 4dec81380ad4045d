#include "runtime/anim/TweenEngine.hpp"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <typeinfo>

#include "runtime/app/App.hpp"
#include "runtime/app/Log.hpp"

namespace rt {

namespace {

// Frame times add up in floating point; a tween due within this much of now counts as due.
constexpr double EPSILON_MS = 1e-6;

void checkSeconds(double value, const char* what) {
  if (!std::isfinite(value) || value < 0)
    throw std::logic_error(std::string("tween: the ") + what + " must be a finite number of seconds, 0 or more");
}

}  // namespace

TweenEngine::TweenEngine(App& app) : TweenEngine(app.clock()) {}

TweenEngine::TweenEngine(Clock& clock) : clock_(clock) {
  stepHook_ = clock_.onStep([this](double) { update(); });
}

std::shared_ptr<Tween> TweenEngine::add(std::shared_ptr<Tweenable> target, std::vector<TweenProperty> properties,
                                        TweenOptions options) {
  if (!target) throw std::logic_error("tween: the target is null; pass the object to animate");
  checkSeconds(options.duration, "duration");
  checkSeconds(options.delay, "delay");
  // Both ends from one expression each, so a tween whose delay equals another's duration starts exactly as
  // that one ends.
  const double startMs = clock_.now() + options.delay * 1000.0;
  const double endMs = startMs + options.duration * 1000.0;
  const bool startsNow = options.delay <= 0;
  auto tween = std::make_shared<Tween>(Tween::Key{}, target, std::move(properties), std::move(options), startMs, endMs);
  tweens_.push_back(tween);
  byTarget_[tween->key_].push_back(tween.get());
  if (startsNow) advance(*tween, clock_.now());
  return tween;
}

void TweenEngine::kill(const std::shared_ptr<Tween>& tween) {
  if (tween) tween->kill();
}

int TweenEngine::killTweensOf(const Tweenable* target) {
  auto it = byTarget_.find(target);
  if (it == byTarget_.end()) return 0;
  int killed = 0;
  // A dead target's address may belong to a new object by now: its old tweens are not the new one's.
  for (Tween* t : it->second) {
    if (t->active() && !t->target_.expired()) {
      t->kill();
      ++killed;
    }
  }
  return killed;
}

bool TweenEngine::isTweening(const Tweenable* target) const {
  auto it = byTarget_.find(target);
  if (it == byTarget_.end()) return false;
  return std::any_of(it->second.begin(), it->second.end(),
                     [](const Tween* t) { return t->active() && !t->target_.expired(); });
}

std::size_t TweenEngine::activeCount() const {
  return static_cast<std::size_t>(
      std::count_if(tweens_.begin(), tweens_.end(), [](const auto& t) { return t->active(); }));
}

void TweenEngine::update() {
  // A callback that steps the clock again must not run tweens inside their own update.
  if (updating_) return;
  updating_ = true;
  // A callback that throws leaves the engine able to run on the next step.
  struct Done {
    TweenEngine& engine;
    ~Done() {
      engine.tidy();
      engine.updating_ = false;
    }
  } done{*this};
  const double now = clock_.now();
  // Tweens made by callbacks during this update are appended and first advanced by the next one.
  const std::size_t count = tweens_.size();
  for (std::size_t i = 0; i < count; ++i) {
    Tween& tween = *tweens_[i];
    if (tween.active()) advance(tween, now);
  }
}

void TweenEngine::advance(Tween& tween, double nowMs) {
  std::shared_ptr<Tweenable> target = tween.target_.lock();
  if (!target || tween.ownerGone()) {
    tween.end(Tween::State::Dropped);
    return;
  }
  if (tween.state_ == Tween::State::Waiting) {
    if (nowMs < tween.startMs_ - EPSILON_MS) return;
    begin(tween, *target);
  }
  const bool done = nowMs >= tween.endMs_ - EPSILON_MS;
  const double eased = done ? 1.0 : tween.ease_((nowMs - tween.startMs_) / (tween.endMs_ - tween.startMs_));
  for (const Tween::Track& track : tween.tracks_) {
    if (!track.live) continue;
    // The end value exactly, not whatever the curve's arithmetic makes of 1.
    target->setProperty(track.name, done ? track.to : track.from + (track.to - track.from) * eased);
  }
  if (!done) return;
  target.reset();
  finish(tween);
}

void TweenEngine::begin(Tween& tween, Tweenable& target) {
  tween.state_ = Tween::State::Running;
  for (Tween::Track& track : tween.tracks_) {
    std::optional<double> value = target.getProperty(track.name);
    if (!value) {
      logOnce("tween:" + std::string(typeid(target).name()) + ":" + track.name,
              "tween: " + std::string(typeid(target).name()) + " has no property \"" + track.name +
                  "\"; that property is left alone");
      track.live = false;
      continue;
    }
    track.from = *value;
  }
  for (Tween* other : byTarget_[tween.key_]) {
    if (other == &tween || other->state_ != Tween::State::Running || other->target_.expired()) continue;
    bool lost = false;
    for (Tween::Track& theirs : other->tracks_) {
      if (!theirs.live) continue;
      for (const Tween::Track& mine : tween.tracks_) {
        if (mine.live && mine.name == theirs.name) {
          theirs.live = false;
          lost = true;
          break;
        }
      }
    }
    if (lost && std::none_of(other->tracks_.begin(), other->tracks_.end(), [](const auto& t) { return t.live; }))
      other->end(Tween::State::Replaced);
  }
}

void TweenEngine::finish(Tween& tween) {
  tween.end(Tween::State::Completed);
  std::function<void()> onComplete = std::move(tween.onComplete_);
  tween.onComplete_ = nullptr;
  if (onComplete && !tween.ownerGone()) onComplete();
}

void TweenEngine::tidy() {
  std::erase_if(tweens_, [this](const std::shared_ptr<Tween>& t) {
    if (t->active()) return false;
    auto it = byTarget_.find(t->key_);
    if (it != byTarget_.end()) {
      std::erase(it->second, t.get());
      if (it->second.empty()) byTarget_.erase(it);
    }
    return true;
  });
}

std::shared_ptr<Tween> tween(std::shared_ptr<Tweenable> target, std::vector<TweenProperty> properties,
                             TweenOptions options) {
  return App::current().service<TweenEngine>().add(std::move(target), std::move(properties), std::move(options));
}

int killTweensOf(const Tweenable* target) {
  if (!App::exists()) return 0;
  return App::current().service<TweenEngine>().killTweensOf(target);
}

}  // namespace rt
