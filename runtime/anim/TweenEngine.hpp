#pragma once
#include <cstddef>
#include <memory>
#include <unordered_map>
#include <vector>

#include "runtime/anim/Clock.hpp"
#include "runtime/anim/Tween.hpp"
#include "runtime/events/Connection.hpp"

namespace rt {

class App;

/// Runs every tween of an app, once per clock step, in the order the tweens were made.
///
/// A tween holds its target weakly and ends quietly when the target is gone. When a tween starts (at once, or
/// after its delay) it reads its start values and takes its properties over from any running tween of the same
/// target; a tween left with no property is Replaced and never completes. So tweens made together with
/// staggered delays play one after another. Callbacks may make and kill tweens, also of the same target.
class TweenEngine {
 public:
  /// The app's engine (App::service<TweenEngine>()), stepped by the app's clock.
  explicit TweenEngine(App& app);
  /// An engine on any clock.
  explicit TweenEngine(Clock& clock);
  TweenEngine(const TweenEngine&) = delete;
  TweenEngine& operator=(const TweenEngine&) = delete;

  /// Tweens `target`'s properties to the given values. A tween with no delay starts now; one of duration 0 sets
  /// its values and completes when it starts (so, with no delay either, before this call returns). Throws
  /// std::logic_error for a null target or a negative or non-finite duration or delay.
  std::shared_ptr<Tween> add(std::shared_ptr<Tweenable> target, std::vector<TweenProperty> properties,
                             TweenOptions options = {});
  /// Kills the tween (see Tween::kill). A null handle is ignored.
  void kill(const std::shared_ptr<Tween>& tween);
  /// Kills every active tween of `target`, waiting or running, without their onComplete. Returns how many.
  int killTweensOf(const Tweenable* target);
  /// Whether `target` has an active tween.
  bool isTweening(const Tweenable* target) const;
  /// Active tweens, of all targets.
  std::size_t activeCount() const;

  /// Advances every tween to the clock's present time; the clock calls this on each step.
  void update();

 private:
  void advance(Tween& tween, double nowMs);
  void begin(Tween& tween, Tweenable& target);
  void finish(Tween& tween);
  void tidy();

  Clock& clock_;
  // In order of making; ended tweens are removed after each update.
  std::vector<std::shared_ptr<Tween>> tweens_;
  // The tweens of each target, for takeover and killTweensOf without a scan of every tween.
  std::unordered_map<const Tweenable*, std::vector<Tween*>> byTarget_;
  bool updating_ = false;
  Connection stepHook_;
};

/// Tweens on the running app's engine: rt::tween(obj, {{"x", 100}, {"alpha", 0}}, {.duration = 0.5}).
std::shared_ptr<Tween> tween(std::shared_ptr<Tweenable> target, std::vector<TweenProperty> properties,
                             TweenOptions options = {});
/// Kills every tween of `target` on the running app's engine; returns how many.
int killTweensOf(const Tweenable* target);
inline int killTweensOf(const std::shared_ptr<Tweenable>& target) { return killTweensOf(target.get()); }

}  // namespace rt
