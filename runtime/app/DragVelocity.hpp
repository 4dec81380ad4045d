#pragma once
#include <deque>

#include "runtime/display/Geometry.hpp"

namespace rt {

/// The speed of a finger at the end of a drag, from where it was over the last WINDOW_MS: a finger that
/// came to rest before it lifted has none, whatever it did before.
class DragVelocity {
 public:
  static constexpr double WINDOW_MS = 100;

  /// Starts a new drag at a point and time (the clock's milliseconds).
  void start(Point at, double ms);
  /// Where the finger is at a time; samples older than the window are let go.
  void add(Point at, double ms);
  /// Pixels per millisecond over the window that ends at `ms`; zero with fewer than two samples in it.
  Point at(double ms) const;

 private:
  struct Sample {
    Point at;
    double ms = 0;
  };
  std::deque<Sample> samples_;
};

}  // namespace rt
