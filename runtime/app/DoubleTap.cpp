/*
 * Compares each tap with the one stored before it.
 */
#include "runtime/app/DoubleTap.hpp"

#include <cmath>

namespace rt {

bool DoubleTap::tap(Point at, double ms) {
  if (last_) {
    const double gap = ms - last_->ms;
    if (gap >= 0 && gap <= WITHIN_MS && std::hypot(at.x - last_->at.x, at.y - last_->at.y) <= WITHIN_PX) {
      last_.reset();
      return true;
    }
  }
  // A late or distant tap starts a new pair.
  last_ = Tap{at, ms};
  return false;
}

}  // namespace rt
