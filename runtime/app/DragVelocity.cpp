#include "runtime/app/DragVelocity.hpp"

#include <cmath>

namespace rt {

void DragVelocity::start(Point at, double ms) {
  samples_.clear();
  add(at, ms);
}

void DragVelocity::add(Point at, double ms) {
  if (!std::isfinite(at.x) || !std::isfinite(at.y) || !std::isfinite(ms)) return;
  samples_.push_back({at, ms});
  // One sample older than the window stays, in case a later one is still in it.
  while (samples_.size() > 2 && samples_[1].ms < ms - WINDOW_MS) samples_.pop_front();
}

Point DragVelocity::at(double ms) const {
  const Sample* oldest = nullptr;
  const Sample* newest = nullptr;
  for (const Sample& s : samples_) {
    if (s.ms < ms - WINDOW_MS || s.ms > ms) continue;
    if (!oldest) oldest = &s;
    newest = &s;
  }
  if (!oldest || newest == oldest || !(newest->ms > oldest->ms)) return {};
  const double dt = newest->ms - oldest->ms;
  return {(newest->at.x - oldest->at.x) / dt, (newest->at.y - oldest->at.y) / dt};
}

}  // namespace rt
