#include "game/lib/utils/TaloTimer.hpp"

#include <stdexcept>
#include <unordered_map>
#include <utility>

#include "game/lib/utils/StageOwner.hpp"
#include "runtime/anim/Timer.hpp"
#include "runtime/app/App.hpp"

namespace durar {

namespace detail {

struct TaloTimerState : std::enable_shared_from_this<TaloTimerState> {
  using Method = TaloTimer::Method;
  Method timerMethod, timerCompleteMethod;
  std::any timerValue, timerCompleteValue;
  // Remembered apart from the functions, which removal drops: removing twice is not the misuse.
  bool builtWithMethod = false;
  std::shared_ptr<rt::Timer> timer;
  rt::Connection tick, complete;
  StageOwner owner;

  void onTick();
  void onComplete();
  void stop();
};

}  // namespace detail

namespace {

using State = detail::TaloTimerState;

// The app's running timers. Made as an app service, so timers die with the app that runs their clock.
class Registry {
 public:
  explicit Registry(rt::App&) {}
  void keep(const std::shared_ptr<State>& state) { states_.emplace(state.get(), state); }
  void release(const State* state) { states_.erase(state); }
  std::unordered_map<const State*, std::shared_ptr<State>> take() { return std::exchange(states_, {}); }
  std::size_t size() const { return states_.size(); }

 private:
  std::unordered_map<const State*, std::shared_ptr<State>> states_;
};

Registry* registry() {
  return rt::App::exists() ? &rt::App::current().service<Registry>() : nullptr;
}

bool isNull(const std::any& value) {
  return !value.has_value() || value.type() == typeid(std::nullptr_t);
}

void callDroppingErrors(const TaloTimer::Method& method, const std::any& value) {
  // A copy, so that a callback that removes its own timer does not destroy itself while it runs.
  TaloTimer::Method fn = method;
  if (!fn) return;
  try {
    fn(value);
  } catch (const std::exception&) {
  } catch (...) {
  }
}

}  // namespace

TaloTimer::TaloTimer(Method timerMethod, std::any timerValue, Method timerCompleteMethod,
                     std::any timerCompleteValue, double delay, int repeatCount, rt::DisplayObject* owner)
    : state_(std::make_shared<State>()) {
  State& s = *state_;
  s.timer = rt::Timer::create(delay, repeatCount);
  s.timerMethod = std::move(timerMethod);
  s.timerCompleteMethod = std::move(timerCompleteMethod);
  if (!isNull(timerValue)) s.timerValue = std::move(timerValue);
  if (!isNull(timerCompleteValue)) s.timerCompleteValue = std::move(timerCompleteValue);
  s.builtWithMethod = s.timerMethod || s.timerCompleteMethod;

  std::weak_ptr<State> weak = state_;
  s.owner = StageOwner(owner, [weak] {
    if (auto self = weak.lock()) self->stop();
  });
  if (s.timerMethod)
    s.tick = s.timer->onTick([weak] {
      if (auto self = weak.lock()) self->onTick();
    });
  // Completion is always heard, also for a tick-only timer: that is when the app lets go of it.
  s.complete = s.timer->onComplete([weak] {
    if (auto self = weak.lock()) self->onComplete();
  });
  registry()->keep(state_);
  s.timer->start();
}

void detail::TaloTimerState::onTick() {
  auto keep = shared_from_this();
  if (!owner.live()) return stop();
  callDroppingErrors(timerMethod, timerValue);
}

void detail::TaloTimerState::onComplete() {
  auto keep = shared_from_this();
  if (!owner.live()) return stop();
  if (Registry* r = registry()) r->release(this);
  // A tick-only timer just stays where its last tick left it.
  if (timerMethod && !timerCompleteMethod) return;
  tick.disconnect();
  complete.disconnect();
  timer->reset();
  callDroppingErrors(timerCompleteMethod, timerCompleteValue);
}

void detail::TaloTimerState::stop() {
  auto keep = shared_from_this();
  timer->stop();
  tick.disconnect();
  complete.disconnect();
  timerMethod = nullptr;
  timerCompleteMethod = nullptr;
  owner = StageOwner();
  if (Registry* r = registry()) r->release(this);
}

void TaloTimer::removeTaloTimerListener() {
  if (!state_->builtWithMethod) throw std::logic_error("喂~你根本沒設TimerEvent的處理函式呀!! ");
  state_->stop();
}

bool TaloTimer::running() const {
  return state_->timer->running();
}

int TaloTimer::currentCount() const {
  return state_->timer->currentCount();
}

void TaloTimer::removeAll() {
  Registry* r = registry();
  if (!r) return;
  for (auto& [key, state] : r->take()) state->stop();
}

std::size_t TaloTimer::runningCount() {
  Registry* r = registry();
  return r ? r->size() : 0;
}

}  // namespace durar
