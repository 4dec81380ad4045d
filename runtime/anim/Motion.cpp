/*
 * Turns elapsed clock time into eased progress for a callback, disconnecting before the last call
 * so that the callback can start the next motion.
 */
#include "runtime/anim/Motion.hpp"

#include <algorithm>
#include <cmath>

namespace rt {

void Motion::start(double ms, std::string_view ease, Step step) {
  stop();
  if (!step) return;
  step_ = std::move(step);
  ease_ = Easing::get(ease);
  startMs_ = clock_.now();
  ms_ = std::isfinite(ms) ? std::max(0.0, ms) : 0;
  tick_ = clock_.onStep([this](double) { advance(false); });
  if (ms_ == 0) advance(true);
}

void Motion::stop() {
  tick_.disconnect();
  step_ = nullptr;
}

void Motion::finish() {
  if (active()) advance(true);
}

void Motion::advance(bool toEnd) {
  // 50 ms into a 200 ms motion gives 0.25; a zero length never reaches the division.
  const double t = toEnd || ms_ == 0 ? 1 : std::clamp((clock_.now() - startMs_) / ms_, 0.0, 1.0);
  const Step step = step_;
  if (t >= 1) stop();
  step(t >= 1 ? 1.0 : ease_(t));
}

}  // namespace rt
