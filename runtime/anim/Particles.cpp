/*
 * Builds the closures an Emitter runs on its particles. Initialisers draw from the emitter's
 * random numbers and write a newborn's fields; actions then change those fields step by step. Both
 * keep only their settings, captured by value, so all changing state lives in the Particle. Order
 * matters among actions: age() before death() lets a particle die in the step its life runs out,
 * and fade() and scaleOverLife() read the energy that age() lowers.
 */
#include "runtime/anim/Particles.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

namespace rt::particles {

namespace {

// When given, base keeps the birth value, because fade() and scaleOverLife() overwrite the field
// itself on each step.
ParticleInitializer ranged(double min, double max, double Particle::*field, double Particle::*base = nullptr) {
  return [=](Emitter& e, Particle& p) {
    double v = e.random(min, max);
    p.*field = v;
    if (base) p.*base = v;
  };
}

/// A point drawn from a zone into a pair of fields (two draws, in order: the same sequence for the same seed).
ParticleInitializer pointInZone(Zone zone, double Particle::*xField, double Particle::*yField) {
  return [=](Emitter& e, Particle& p) {
    // Drawn in its own statement because C++ leaves the evaluation order of function arguments
    // unspecified.
    double u = e.random();
    Point at = zone.at(u, e.random());
    p.*xField = at.x;
    p.*yField = at.y;
  };
}

}  // namespace

ParticleInitializer position(Zone zone) { return pointInZone(zone, &Particle::x, &Particle::y); }

ParticleInitializer velocity(Zone zone) { return pointInZone(zone, &Particle::vx, &Particle::vy); }

ParticleInitializer velocity(double minSpeed, double maxSpeed, double minAngle, double maxAngle) {
  return [=](Emitter& e, Particle& p) {
    double speed = e.random(minSpeed, maxSpeed);
    double angle = e.random(minAngle, maxAngle) * std::numbers::pi / 180.0;
    p.vx = speed * std::cos(angle);
    p.vy = speed * std::sin(angle);
  };
}

// life(0, 0) passes the check and gives a lifetime of 0, which death() ignores.
ParticleInitializer life(double min, double max) {
  if (min < 0 || max < min) throw std::logic_error("particles::life: give 0 <= min <= max");
  return [=](Emitter& e, Particle& p) { p.life = p.lifetime = e.random(min, max); };
}

ParticleInitializer scale(double min, double max) { return ranged(min, max, &Particle::scale, &Particle::baseScale); }
ParticleInitializer rotation(double min, double max) { return ranged(min, max, &Particle::rotation); }
ParticleInitializer spin(double min, double max) { return ranged(min, max, &Particle::spin); }
ParticleInitializer alpha(double min, double max) { return ranged(min, max, &Particle::alpha, &Particle::baseAlpha); }

ParticleInitializer color(std::vector<unsigned> colors) {
  if (colors.empty()) throw std::logic_error("particles::color: give at least one colour");
  return [colors = std::move(colors)](Emitter& e, Particle& p) {
    auto i = static_cast<std::size_t>(e.random() * static_cast<double>(colors.size()));
    // Three colours and a draw of 0.7 give 2.1, so index 2; the cap covers a product that rounds
    // up to the size.
    p.color = colors[std::min(i, colors.size() - 1)];
  };
}

ParticleInitializer colorBetween(unsigned from, unsigned to) {
  return [=](Emitter& e, Particle& p) {
    // One draw serves all three channels, so the result lies on the straight blend between the two
    // colours.
    double t = e.random();
    unsigned out = 0;
    for (int shift : {16, 8, 0}) {
      double a = (from >> shift) & 0xFF, b = (to >> shift) & 0xFF;
      out |= static_cast<unsigned>(std::lround(a + (b - a) * t)) << shift;
    }
    p.color = out;
  };
}

ParticleLook lookOf(std::function<std::shared_ptr<DisplayObject>()> look) {
  return [look = std::move(look)](const Particle&) { return look(); };
}

ParticleAction move() {
  return [](Emitter&, Particle& p, double dt) {
    p.x += p.vx * dt;
    p.y += p.vy * dt;
  };
}

ParticleAction accelerate(double ax, double ay) {
  return [=](Emitter&, Particle& p, double dt) {
    p.vx += ax * dt;
    p.vy += ay * dt;
  };
}

ParticleAction gravity(double g) { return accelerate(0, g); }

ParticleAction friction(double k) {
  return [=](Emitter&, Particle& p, double dt) {
    // With k 0.1 and dt 1, 0.9 of the velocity stays; without the floor, k * dt above 1 would
    // reverse it.
    double keep = std::max(0.0, 1 - k * dt);
    p.vx *= keep;
    p.vy *= keep;
  };
}

ParticleAction age() {
  return [](Emitter&, Particle& p, double dt) {
    p.life = std::max(0.0, p.life - dt);
    p.age += dt;
  };
}

ParticleAction death() {
  return [](Emitter&, Particle& p, double) {
    // Without the lifetime test, particles meant to live on would die at once, as their life is 0
    // from the start.
    if (p.lifetime > 0 && p.life <= 0) p.dead = true;
  };
}

ParticleAction fade(double from, double to) {
  // fade(1, 0) with baseAlpha 0.8 and a quarter of the life left gives 0.2.
  return [=](Emitter&, Particle& p, double) { p.alpha = p.baseAlpha * (to + (from - to) * p.energy()); };
}

ParticleAction scaleOverLife(double from, double to) {
  return [=](Emitter&, Particle& p, double) { p.scale = p.baseScale * (to + (from - to) * p.energy()); };
}

ParticleAction spin() {
  return [](Emitter&, Particle& p, double dt) { p.rotation += p.spin * dt; };
}

ParticleAction rotateToDirection(double offset) {
  return [=](Emitter&, Particle& p, double) {
    // A particle at rest has no direction, so it keeps its last rotation instead of snapping to
    // the offset.
    if (p.vx != 0 || p.vy != 0) p.rotation = std::atan2(p.vy, p.vx) * 180.0 / std::numbers::pi + offset;
  };
}

}  // namespace rt::particles
