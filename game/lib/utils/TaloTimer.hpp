#pragma once
#include <any>
#include <concepts>
#include <cstddef>
#include <functional>
#include <memory>
#include <type_traits>

#include "runtime/display/DisplayObject.hpp"

namespace durar {

namespace detail {
struct TaloTimerState;
}

/// A timer that starts itself and calls a function, with an optional value, on each tick, at completion, or
/// both: `TaloTimer(nullptr, {}, [this] { next(); }, {}, 3000, 1, this);` waits 3 s once.
///
/// A caller may fire and forget: a running timer is kept alive by the app until it completes or is removed.
/// The handle is a cheap copy of the same timer. With an owner, the callbacks run only while the owner is
/// alive and on the stage; once it is dropped or leaves the stage the timer stops for good without a call.
/// Errors thrown by the callbacks are caught and dropped.
class TaloTimer {
 public:
  /// A function of no argument, or of one `const std::any&`. A no-argument function ignores the value; a
  /// one-argument function gets an empty value when the timer's value is null.
  class Method {
   public:
    Method() = default;
    Method(std::nullptr_t) {}
    template <typename F>
    requires(!std::same_as<std::remove_cvref_t<F>, Method> &&
             (std::invocable<F&> || std::invocable<F&, const std::any&>)) Method(F fn) {
      if constexpr (std::invocable<F&, const std::any&>)
        withValue_ = std::move(fn);
      else
        plain_ = std::move(fn);
    }

    explicit operator bool() const { return plain_ || withValue_; }
    void operator()(const std::any& value) const {
      if (withValue_)
        withValue_(value);
      else if (plain_)
        plain_();
    }

   private:
    std::function<void()> plain_;
    std::function<void(const std::any&)> withValue_;
  };

  /// Starts a timer of `delay` ms that ticks `repeatCount` times (0: for ever). `timerMethod` runs on each
  /// tick with `timerValue`; `timerCompleteMethod` at completion with `timerCompleteValue`, after the timer
  /// is reset. A value that is empty (or holds nullptr) is null. A timer with only a tick function stops
  /// after its last tick without being reset. Throws std::logic_error for a bad delay or repeat count, or an
  /// owner not held by a std::shared_ptr.
  TaloTimer(Method timerMethod, std::any timerValue, Method timerCompleteMethod, std::any timerCompleteValue,
            double delay, int repeatCount = 0, rt::DisplayObject* owner = nullptr);

  /// Stops the timer and drops its callbacks; none is called again. Throws std::logic_error when the timer
  /// was built with neither a tick nor a completion function.
  void removeTaloTimerListener();

  /// Whether the timer is ticking.
  bool running() const;
  /// Ticks since the timer started or was last reset.
  int currentCount() const;

  /// Stops every running timer of the app without calling anything (for a fresh start, as tests need).
  static void removeAll();
  /// How many timers the app keeps alive because they are still running.
  static std::size_t runningCount();

 private:
  std::shared_ptr<detail::TaloTimerState> state_;
};

}  // namespace durar
