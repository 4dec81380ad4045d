#pragma once
#include <memory>

namespace rt {

class DisplayObject;

/// One particle of an Emitter, in the space of the emitter's view. Time is in the emitter's units.
struct Particle {
  double x = 0, y = 0;
  /// Velocity, per time unit.
  double vx = 0, vy = 0;
  /// Degrees, and degrees per time unit.
  double rotation = 0, spin = 0;
  /// What the look shows now, and what the initialisers set (scale and fade actions work relative to these).
  double scale = 1, baseScale = 1;
  double alpha = 1, baseAlpha = 1;
  /// Time left, and the whole life it started with; 0 lifetime means it lives until an action kills it.
  double life = 0, lifetime = 0;
  /// Time since birth.
  double age = 0;
  /// 0xRRGGBB, for looks that draw in the particle's colour.
  unsigned color = 0xFFFFFF;
  bool dead = false;
  /// The display object that shows it, a child of the emitter's view (null without a look).
  std::shared_ptr<DisplayObject> view;

  /// Life left as a fraction of the lifetime: 1 at birth, 0 at death (1 for a particle with no lifetime).
  double energy() const { return lifetime > 0 ? life / lifetime : 1.0; }
};

}  // namespace rt
