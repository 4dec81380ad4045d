#pragma once
#include <cstdint>
#include <functional>
#include <memory>

#include "runtime/anim/Clock.hpp"
#include "runtime/events/EventDispatcher.hpp"

namespace rt {

/// Ticks every `delay` milliseconds of clock time, `repeatCount` times (0: for ever), sending "timer" on each
/// tick and "timerComplete" after the last.
///
/// Made by Timer::create and owned by whoever holds the shared_ptr: the clock holds it weakly, so a timer
/// that is dropped while pending never fires again. Ticks are due at start + n × delay, never drifting with
/// frame lengths; a frame that covers several delays delivers each of its ticks, in order. A handler may
/// stop, reset, restart or drop its own timer.
class Timer : public EventDispatcher {
  struct Key {};

 public:
  static constexpr const char* TIMER = "timer";
  static constexpr const char* TIMER_COMPLETE = "timerComplete";

  /// A stopped timer on `clock`. Throws std::logic_error for a negative or non-finite delay, a negative repeat
  /// count, or a delay of 0 that repeats for ever.
  static std::shared_ptr<Timer> create(Clock& clock, double delayMs, int repeatCount = 0);
  /// A stopped timer on the running app's clock.
  static std::shared_ptr<Timer> create(double delayMs, int repeatCount = 0);

  Timer(Key, Clock& clock, double delayMs, int repeatCount);
  ~Timer() override = default;

  /// Starts ticking, the first tick one delay from now. No effect while running; a completed timer starts a new
  /// round from a count of 0.
  void start();
  /// Stops ticking; the count stays.
  void stop();
  /// Stops and sets the count back to 0.
  void reset();

  bool running() const { return running_; }
  /// Ticks delivered since the last reset.
  int currentCount() const { return currentCount_; }
  double delay() const { return delayMs_; }
  int repeatCount() const { return repeatCount_; }
  /// Changes the delay; a running timer's next tick becomes due one new delay after its previous one.
  void setDelay(double delayMs);
  /// Changes the number of ticks; a running timer that has already reached it completes on its next tick.
  void setRepeatCount(int repeatCount);

  /// Shorthands for listening to ticks and to completion.
  Connection onTick(std::function<void()> fn);
  Connection onComplete(std::function<void()> fn);

 private:
  void schedule();
  void fire();
  static void check(double delayMs, int repeatCount);

  Clock& clock_;
  double delayMs_;
  int repeatCount_;
  int currentCount_ = 0;
  bool running_ = false;
  double lastDueMs_ = 0;
  // Changes with every start, stop and reset, so a tick can tell that its handler took the timer over.
  std::uint64_t generation_ = 0;
  Connection pending_;
};

}  // namespace rt
