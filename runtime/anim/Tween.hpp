#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/anim/Easing.hpp"
#include "runtime/anim/Tweenable.hpp"

namespace rt {

class TweenEngine;

/// One property of a tween and the value it goes to.
struct TweenProperty {
  std::string name;
  double to = 0;
};

/// How a tween runs. Times are in seconds.
struct TweenOptions {
  double duration = 0.5;
  /// Time before the tween starts; it reads its start values and takes over its properties only then.
  double delay = 0;
  /// A curve of the Easing table; "default" is easeOutCubic.
  std::string ease = "default";
  /// Runs once, after the final values are set. Not run for a tween that was killed, replaced or dropped.
  std::function<void()> onComplete{};
  /// When set, the tween lives no longer than this object: once it is gone the tween stops without a call.
  std::weak_ptr<const void> owner{};
};

/// A handle to a tween made by TweenEngine::add (or rt::tween). The engine keeps the tween running whether or
/// not the handle is kept; the handle only lets its holder watch or kill it.
class Tween {
  struct Key {};

 public:
  enum class State {
    Waiting,    // in its delay
    Running,    // writing its properties
    Completed,  // reached its end values and ran onComplete
    Killed,     // stopped by kill() or killTweensOf
    Replaced,   // every property was taken over by a newer tween
    Dropped,    // its target or its owner went away
  };

  Tween(Key, std::weak_ptr<Tweenable> target, std::vector<TweenProperty> properties, TweenOptions options,
        double startMs, double endMs);

  State state() const { return state_; }
  /// Waiting or running.
  bool active() const { return state_ == State::Waiting || state_ == State::Running; }
  /// Stops the tween where it is, without onComplete. No effect once it has ended.
  void kill();
  /// Whether the tween still writes (or, waiting, will write) this property.
  bool animates(std::string_view property) const;
  /// The target, or null once it is gone.
  std::shared_ptr<Tweenable> target() const { return target_.lock(); }
  /// Start and end in the clock's milliseconds.
  double startMs() const { return startMs_; }
  double endMs() const { return endMs_; }

 private:
  friend class TweenEngine;
  struct Track {
    std::string name;
    double from = 0, to = 0;
    bool live = true;
  };
  void end(State why);
  bool ownerGone() const { return hasOwner_ && owner_.expired(); }

  std::weak_ptr<Tweenable> target_;
  const Tweenable* key_;
  std::vector<Track> tracks_;
  Easing::Function ease_;
  std::function<void()> onComplete_;
  std::weak_ptr<const void> owner_;
  bool hasOwner_;
  double startMs_, endMs_;
  State state_ = State::Waiting;
};

}  // namespace rt
