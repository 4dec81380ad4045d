#pragma once
#include <functional>

#include "runtime/anim/Clock.hpp"
#include "runtime/anim/Easing.hpp"
#include "runtime/events/Connection.hpp"

namespace rt {

/// A movement that a tween of fixed properties cannot make: on every clock step for a while it hands an
/// eased progress from 0 to 1 to a function, which works out the positions itself (and may hold them in
/// bounds). The last step hands exactly 1.
class Motion {
 public:
  using Step = std::function<void(double eased)>;

  explicit Motion(Clock& clock) : clock_(clock) {}
  Motion(const Motion&) = delete;
  Motion& operator=(const Motion&) = delete;

  /// Starts over `ms` milliseconds with a curve of the Easing table, replacing a motion under way; 0 ms steps
  /// to the end at once.
  void start(double ms, std::string_view ease, Step step);
  /// Stops where it is.
  void stop();
  /// Steps to the end at once.
  void finish();
  bool active() const { return tick_.connected(); }

 private:
  void advance(bool toEnd);

  Clock& clock_;
  Step step_;
  Easing::Function ease_ = nullptr;
  double startMs_ = 0, ms_ = 0;
  Connection tick_;
};

}  // namespace rt
