#pragma once
#include <memory>
#include <string>

#include "runtime/anim/Clock.hpp"
#include "runtime/anim/Emitter.hpp"

namespace durar {

/// The sparkle particles of a burst: born at the origin, flung out in every direction at 5.9 to 9.1 px per
/// time unit, pulled down by 0.15 px per unit per unit, living 30 to 70 units, shrinking over their last 45,
/// each shown by a new instance of the display class turned along its flight.
class SprinkleEmitter {
 public:
  static constexpr double MIN_SPEED = 5.9, MAX_SPEED = 9.1;
  static constexpr double MIN_LIFE = 30, MAX_LIFE = 70;
  /// Life below which a particle shrinks, linearly to nothing.
  static constexpr double FULL_SCALE_LIFE = 45;
  static constexpr double GRAVITY = 0.15;

  /// An emitter that is stepped by hand (update) on `clock`, with the art library's `displayClass`.
  SprinkleEmitter(rt::Clock& clock, std::string displayClass);

  const std::shared_ptr<rt::Emitter>& emitter() const { return emitter_; }
  const std::string& displayClass() const { return displayClass_; }

 private:
  std::string displayClass_;
  std::shared_ptr<rt::Emitter> emitter_;
};

}  // namespace durar
