#pragma once
#include <vector>

#include "runtime/anim/Emitter.hpp"
#include "runtime/anim/Zone.hpp"

/// Ready-made initialisers and actions for Emitter. Ranges are uniform; times are in the emitter's units, angles
/// in degrees.
namespace rt::particles {

/// Birth place: a point of the zone.
ParticleInitializer position(Zone zone);
/// Velocity: a point of the zone read as a vector (Zone::sector for a speed range in a cone of directions).
ParticleInitializer velocity(Zone zone);
/// Velocity of a speed in [minSpeed, maxSpeed) in a direction in [minAngle, maxAngle).
ParticleInitializer velocity(double minSpeed, double maxSpeed, double minAngle = -180, double maxAngle = 180);
/// Lifetime in [min, max).
ParticleInitializer life(double min, double max);
ParticleInitializer scale(double min, double max);
ParticleInitializer rotation(double min, double max);
/// Turning speed in degrees per unit, in [min, max).
ParticleInitializer spin(double min, double max);
ParticleInitializer alpha(double min, double max);
/// One of the colours (0xRRGGBB), each as likely.
ParticleInitializer color(std::vector<unsigned> colors);
/// A colour mixed between two, channel by channel.
ParticleInitializer colorBetween(unsigned from, unsigned to);
/// Each particle's look is `look()` (the factory may ignore the particle).
ParticleLook lookOf(std::function<std::shared_ptr<DisplayObject>()> look);

/// Position follows velocity.
ParticleAction move();
/// Adds (ax, ay) per unit to the velocity; gravity(g) pulls down.
ParticleAction accelerate(double ax, double ay);
ParticleAction gravity(double g);
/// Slows by `k` of the speed per unit (0.1: a tenth per unit).
ParticleAction friction(double k);
/// Life runs down (not below 0) and age up.
ParticleAction age();
/// A particle whose life has run out dies (its look is taken off); one with no lifetime is left alone.
ParticleAction death();
/// Alpha goes from `from` × baseAlpha at birth to `to` × baseAlpha at death, with the energy left.
ParticleAction fade(double from = 1, double to = 0);
/// Scale goes from `from` × baseScale at birth to `to` × baseScale at death, with the energy left.
ParticleAction scaleOverLife(double from, double to);
/// Rotation turns by spin per unit.
ParticleAction spin();
/// Rotation points along the velocity, plus `offset` degrees (90 for art drawn pointing up).
ParticleAction rotateToDirection(double offset = 0);

}  // namespace rt::particles
