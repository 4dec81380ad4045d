#include "runtime/anim/Clock.hpp"

#include <algorithm>
#include <chrono>
#include <thread>

namespace rt {

Connection Clock::callAt(double dueMs, std::function<void()> fn) {
  auto slot = std::make_shared<TimedSlot>(std::move(fn));
  due_.push({dueMs, seq_++, slot});
  return Connection(slot);
}

Connection Clock::onStep(std::function<void(double)> fn) {
  auto slot = std::make_shared<detail::Slot<void(double)>>(std::move(fn));
  std::erase_if(stepHooks_, [](const auto& s) { return !s->active(); });
  stepHooks_.push_back(slot);
  return Connection(slot);
}

void Clock::step(double elapsedMs) {
  now_ += std::max(0.0, elapsedMs);
  ++frame_;
  // Frame times add up with rounding (60 frames fall a hair short of 1000 ms): what is due within a
  // microsecond of now is due now. A callback may schedule another that is already due; it runs in this step.
  while (!due_.empty() && due_.top().at <= now_ + DUE_TOLERANCE_MS) {
    auto slot = due_.top().slot;
    due_.pop();
    (*slot)();
  }
  const auto hooks = stepHooks_;
  for (const auto& hook : hooks) (*hook)(elapsedMs);
  std::erase_if(stepHooks_, [](const auto& s) { return !s->active(); });
}

double Clock::wallMs() {
  using namespace std::chrono;
  return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

void Clock::sleepUntilWallMs(double deadlineMs) {
  using namespace std::chrono;
  auto deadline = steady_clock::time_point(duration_cast<steady_clock::duration>(duration<double, std::milli>(deadlineMs)));
  std::this_thread::sleep_until(deadline);
}

}  // namespace rt
