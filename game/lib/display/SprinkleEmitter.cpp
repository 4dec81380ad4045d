#include "game/lib/display/SprinkleEmitter.hpp"

#include <algorithm>

#include "runtime/anim/Particles.hpp"
#include "runtime/app/App.hpp"
#include "runtime/library/Library.hpp"

namespace durar {

SprinkleEmitter::SprinkleEmitter(rt::Clock& clock, std::string displayClass) : displayClass_(std::move(displayClass)) {
  namespace p = rt::particles;
  rt::App& app = rt::App::current();
  emitter_ = rt::Emitter::create(clock, app.randomEngine(), {.randomDepth = true, .mirrorAlpha = false});
  emitter_->addInitializer(p::position(rt::Zone::point(0, 0)))
      .addInitializer(p::velocity(rt::Zone::disc(0, 0, MAX_SPEED, MIN_SPEED)))
      .addInitializer(p::life(MIN_LIFE, MAX_LIFE))
      .addAction(p::age())
      .addAction(p::death())
      .addAction([](rt::Emitter&, rt::Particle& particle, double) {
        particle.scale = std::min(1.0, particle.life / FULL_SCALE_LIFE);
      })
      .addAction(p::gravity(GRAVITY))
      .addAction(p::move())
      .addAction(p::rotateToDirection(90));
  const std::string look = displayClass_;
  emitter_->setLook([look](const rt::Particle&) { return rt::App::current().service<rt::Library>().create(look); });
}

}  // namespace durar
