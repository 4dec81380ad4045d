/*
 * Each clock step recomputes the point from the elapsed time, offers it to the callback and ends
 * the glide once the speed left on the free axes is too low.
 */
#include "runtime/anim/Glide.hpp"

#include <cmath>

namespace rt {

double Glide::durationFor(double speed) {
  // Solves speed × e^(−t/τ) = STOP_SPEED for t: a speed of 1 gives 325 × ln 100, about 1497 ms.
  return speed > STOP_SPEED ? TIME_CONSTANT_MS * std::log(speed / STOP_SPEED) : 0;
}

void Glide::start(Point from, Point velocity, Place place) {
  stop();
  const double speed = std::hypot(velocity.x, velocity.y);
  if (!place || !std::isfinite(speed) || speed < STOP_SPEED) return;
  place_ = std::move(place);
  from_ = from;
  velocity_ = velocity;
  // An axis without velocity counts as held from the outset, so advance() keeps it at its start.
  heldX_ = velocity.x == 0;
  heldY_ = velocity.y == 0;
  startMs_ = clock_.now();
  step_ = clock_.onStep([this](double) { advance(); });
}

void Glide::stop() {
  step_.disconnect();
  place_ = nullptr;
}

void Glide::advance() {
  const double t = clock_.now() - startMs_;
  const double left = std::exp(-t / TIME_CONSTANT_MS);
  const double travelled = TIME_CONSTANT_MS * (1 - left);
  const Point wanted{heldX_ ? from_.x : from_.x + velocity_.x * travelled,
                     heldY_ ? from_.y : from_.y + velocity_.y * travelled};
  // Kept, as `place` may stop the glide.
  const Place place = place_;
  const Point put = place(wanted);
  if (!heldX_ && std::abs(put.x - wanted.x) > 1e-9) {
    heldX_ = true;
    from_.x = put.x;
  }
  if (!heldY_ && std::abs(put.y - wanted.y) > 1e-9) {
    heldY_ = true;
    from_.y = put.y;
  }
  // Held axes add nothing, so a glide held on both ends here.
  const double speed = std::hypot(heldX_ ? 0 : velocity_.x, heldY_ ? 0 : velocity_.y) * left;
  if (speed < STOP_SPEED) stop();
}

}  // namespace rt
