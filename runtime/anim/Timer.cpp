#include "runtime/anim/Timer.hpp"

#include <cmath>
#include <stdexcept>

#include "runtime/app/App.hpp"

namespace rt {

namespace {

// Frame times add up in floating point (60 frames of 1000/60 ms may fall short of 1000 by a hair); a tick due
// within this much of now is delivered now, not a frame late.
constexpr double DUE_SLACK_MS = 1e-6;

}  // namespace

void Timer::check(double delayMs, int repeatCount) {
  if (!std::isfinite(delayMs) || delayMs < 0)
    throw std::logic_error("Timer: the delay must be a finite number of milliseconds, 0 or more");
  if (repeatCount < 0) throw std::logic_error("Timer: the repeat count must be 0 (for ever) or more");
  if (delayMs == 0 && repeatCount == 0)
    throw std::logic_error("Timer: a delay of 0 cannot repeat for ever; give a repeat count or a delay");
}

std::shared_ptr<Timer> Timer::create(Clock& clock, double delayMs, int repeatCount) {
  check(delayMs, repeatCount);
  return std::make_shared<Timer>(Key{}, clock, delayMs, repeatCount);
}

std::shared_ptr<Timer> Timer::create(double delayMs, int repeatCount) {
  return create(App::current().clock(), delayMs, repeatCount);
}

Timer::Timer(Key, Clock& clock, double delayMs, int repeatCount)
    : clock_(clock), delayMs_(delayMs), repeatCount_(repeatCount) {}

void Timer::start() {
  if (running_) return;
  if (repeatCount_ > 0 && currentCount_ >= repeatCount_) currentCount_ = 0;
  running_ = true;
  ++generation_;
  lastDueMs_ = clock_.now();
  schedule();
}

void Timer::stop() {
  running_ = false;
  ++generation_;
  pending_.disconnect();
}

void Timer::reset() {
  stop();
  currentCount_ = 0;
}

void Timer::setDelay(double delayMs) {
  check(delayMs, repeatCount_);
  delayMs_ = delayMs;
  if (running_) schedule();
}

void Timer::setRepeatCount(int repeatCount) {
  check(delayMs_, repeatCount);
  repeatCount_ = repeatCount;
}

Connection Timer::onTick(std::function<void()> fn) {
  return addEventListener(TIMER, [fn = std::move(fn)](Event&) { fn(); });
}

Connection Timer::onComplete(std::function<void()> fn) {
  return addEventListener(TIMER_COMPLETE, [fn = std::move(fn)](Event&) { fn(); });
}

void Timer::schedule() {
  std::weak_ptr<EventDispatcher> weak = weak_from_this();
  // Due times build on the previous due time, not on when the tick ran, so ticks never drift.
  pending_ = clock_.callAt(lastDueMs_ + delayMs_ - DUE_SLACK_MS, [weak] {
    if (auto self = weak.lock()) static_cast<Timer&>(*self).fire();
  });
}

void Timer::fire() {
  auto keepAlive = shared_from_this();
  const std::uint64_t generation = generation_;
  lastDueMs_ += delayMs_;
  ++currentCount_;
  const bool last = repeatCount_ > 0 && currentCount_ >= repeatCount_;
  if (last) running_ = false;
  else schedule();
  dispatchEvent(Event(TIMER));
  // A handler that stopped, reset or restarted the timer has taken it over.
  if (!last || generation != generation_) return;
  dispatchEvent(Event(TIMER_COMPLETE));
}

}  // namespace rt
