#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <queue>
#include <vector>

#include "runtime/events/Connection.hpp"

namespace rt {

/// The one source of time. The app moves it forward once a frame: by the real time passed in a window, by
/// exactly one frame under the headless driver. Everything that waits (timers, tweens, sound ends) reads it.
class Clock {
 public:
  static constexpr double FRAME_MS = 1000.0 / 60.0;
  /// How close to now a due time counts as reached.
  static constexpr double DUE_TOLERANCE_MS = 1e-6;

  /// Milliseconds since the clock started.
  double now() const { return now_; }
  /// Number of frames stepped so far.
  std::uint64_t frame() const { return frame_; }

  /// Runs `fn` once when the clock reaches `dueMs` (at once on the next step if that is already past).
  /// Callbacks fire in order of due time, then in the order they were scheduled.
  Connection callAt(double dueMs, std::function<void()> fn);
  Connection callAfter(double delayMs, std::function<void()> fn) { return callAt(now_ + delayMs, std::move(fn)); }
  /// Runs `fn(elapsedMs)` on every step, after the due callbacks, in the order registered.
  Connection onStep(std::function<void(double)> fn);

  /// Moves time forward by `elapsedMs` (0 or more) and runs what became due, then the step hooks.
  void step(double elapsedMs);

  /// Monotonic real time in milliseconds, for the app's frame pacing and real-time bounds only.
  static double wallMs();
  /// Sleeps until wallMs() reaches `deadlineMs` (returns at once when it is past), to a fraction of a
  /// millisecond and without spinning.
  static void sleepUntilWallMs(double deadlineMs);

 private:
  using TimedSlot = detail::Slot<void()>;
  struct Due {
    double at;
    std::uint64_t seq;
    std::shared_ptr<TimedSlot> slot;
    bool operator>(const Due& o) const { return at != o.at ? at > o.at : seq > o.seq; }
  };
  double now_ = 0;
  std::uint64_t frame_ = 0;
  std::uint64_t seq_ = 0;
  std::priority_queue<Due, std::vector<Due>, std::greater<>> due_;
  std::vector<std::shared_ptr<detail::Slot<void(double)>>> stepHooks_;
};

}  // namespace rt
