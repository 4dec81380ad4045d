#pragma once
#include <optional>

#include "runtime/display/Geometry.hpp"

namespace rt {

/// Tells a double tap from two taps: the second of two taps close in time and place. A pair is used up when
/// it is recognised, so three quick taps are a double tap and then a first tap.
class DoubleTap {
 public:
  static constexpr double WITHIN_MS = 300, WITHIN_PX = 30;

  /// A tap at a point (stage pixels) and a time (the clock's milliseconds): true when it ends a double tap.
  bool tap(Point at, double ms);
  /// Forgets the tap before, so that the next one starts a pair.
  void reset() { last_.reset(); }

 private:
  struct Tap {
    Point at;
    double ms = 0;
  };
  std::optional<Tap> last_;
};

}  // namespace rt
