#pragma once
#include <functional>

#include "runtime/anim/Clock.hpp"
#include "runtime/display/Geometry.hpp"
#include "runtime/events/Connection.hpp"

namespace rt {

/// Carries a point on after a fling and slows it exponentially to a stop, as a photo viewer lets a picture
/// go. Its path is a function of clock time (not of frame lengths): from p0 with velocity v0 it stands at
/// p0 + v0·τ·(1 − e^(−t/τ)) after t ms. Each step the point is handed to `place`, which may hold it back (at
/// a bound) and says where it put it; an axis held back stops there.
class Glide {
 public:
  /// τ: the speed falls to 1/e in this time.
  static constexpr double TIME_CONSTANT_MS = 325;
  /// Below this speed (pixels per millisecond) the glide has stopped.
  static constexpr double STOP_SPEED = 0.01;

  using Place = std::function<Point(Point wanted)>;

  explicit Glide(Clock& clock) : clock_(clock) {}
  Glide(const Glide&) = delete;
  Glide& operator=(const Glide&) = delete;

  /// Starts from `from` at `velocity` (pixels per millisecond), replacing a glide under way. A speed below
  /// STOP_SPEED does not start one.
  void start(Point from, Point velocity, Place place);
  void stop();
  bool active() const { return step_.connected(); }
  /// How long a glide from this speed lasts at most, in milliseconds.
  static double durationFor(double speed);

 private:
  void advance();

  Clock& clock_;
  Place place_;
  Point from_, velocity_;
  bool heldX_ = false, heldY_ = false;
  double startMs_ = 0;
  Connection step_;
};

}  // namespace rt
