#include "runtime/anim/Emitter.hpp"

#include <cmath>
#include <stdexcept>

#include "runtime/app/App.hpp"

namespace rt {

std::shared_ptr<Emitter> Emitter::create(App& app, EmitterOptions options) {
  return create(app.clock(), app.randomEngine(), options);
}

std::shared_ptr<Emitter> Emitter::create(Clock& clock, std::mt19937_64& random, EmitterOptions options) {
  if (!std::isfinite(options.unitsPerSecond) || options.unitsPerSecond <= 0)
    throw std::logic_error("Emitter: unitsPerSecond must be a positive number of time units per second");
  return std::make_shared<Emitter>(Key{}, clock, random, options);
}

Emitter::Emitter(Key, Clock& clock, std::mt19937_64& random, EmitterOptions options)
    : clock_(clock), random_(random), options_(options) {
  view_->name = "particles";
  view_->mouseEnabled = false;
  view_->mouseChildren = false;
}

Emitter& Emitter::addInitializer(ParticleInitializer initializer) {
  if (!initializer) throw std::logic_error("Emitter::addInitializer: the initialiser is empty");
  initializers_.push_back(std::move(initializer));
  return *this;
}

Emitter& Emitter::addAction(ParticleAction action) {
  if (!action) throw std::logic_error("Emitter::addAction: the action is empty");
  actions_.push_back(std::move(action));
  return *this;
}

Emitter& Emitter::setLook(ParticleLook look) {
  look_ = std::move(look);
  return *this;
}

void Emitter::setRate(double perUnit) {
  if (!std::isfinite(perUnit) || perUnit < 0)
    throw std::logic_error("Emitter::setRate: the rate must be 0 (off) or a positive number per time unit");
  rate_ = perUnit;
  if (rate_ == 0) owed_ = 0;
}

void Emitter::burst(int count) {
  if (count > 0) spawn(count);
}

void Emitter::start() {
  if (running()) return;
  std::weak_ptr<EventDispatcher> weak = weak_from_this();
  stepHook_ = clock_.onStep([weak](double elapsedMs) {
    if (auto self = weak.lock()) {
      auto& emitter = static_cast<Emitter&>(*self);
      emitter.update(elapsedMs / 1000.0 * emitter.options_.unitsPerSecond);
    }
  });
}

void Emitter::stop() { stepHook_.disconnect(); }

double Emitter::random() { return std::uniform_real_distribution<double>(0.0, 1.0)(random_); }

void Emitter::spawn(int count) {
  // Births during a step wait in born_, so that no action's particle moves in memory under it.
  auto& into = updating_ ? born_ : particles_;
  for (int i = 0; i < count && particles_.size() + born_.size() < options_.maxParticles; ++i) {
    Particle p;
    for (const auto& init : initializers_) init(*this, p);
    if (look_) {
      if ((p.view = look_(p))) {
        int depth = view_->numChildren();
        if (options_.randomDepth) depth = std::min(depth, static_cast<int>(random() * (depth + 1)));
        view_->addChildAt(p.view, depth);
      }
    }
    mirror(p);
    into.push_back(std::move(p));
    emitted_ = true;
  }
}

void Emitter::update(double dt) {
  if (!(dt > 0)) return;
  // Held for the whole step: an action or a "removed" handler may drop the last outside reference.
  auto keepAlive = shared_from_this();
  if (rate_ > 0) {
    owed_ += rate_ * dt;
    double whole = std::floor(owed_);
    owed_ -= whole;
    spawn(static_cast<int>(std::min(whole, static_cast<double>(options_.maxParticles))));
  }
  {
    // Births and clears from actions and "removed" handlers wait until the particle list is settled.
    updating_ = true;
    struct Done {
      bool& flag;
      ~Done() { flag = false; }
    } done{updating_};
    for (Particle& p : particles_) {
      for (const auto& action : actions_) {
        if (p.dead) break;
        action(*this, p, dt);
      }
    }
    std::size_t kept = 0;
    for (std::size_t i = 0; i < particles_.size(); ++i) {
      if (particles_[i].dead) {
        release(particles_[i]);
        continue;
      }
      mirror(particles_[i]);
      if (kept != i) particles_[kept] = std::move(particles_[i]);
      ++kept;
    }
    particles_.resize(kept);
  }
  // Particles burst by an action first move on the next step.
  for (Particle& p : born_) particles_.push_back(std::move(p));
  born_.clear();
  // Empty for good: the last particle has died (now or while the rate was still on) and no more are coming.
  if (emitted_ && particles_.empty() && born_.empty() && rate_ == 0) {
    emitted_ = false;
    if (options_.removeWhenEmpty) {
      stop();
      if (Container* parent = view_->parent()) parent->removeChild(*view_);
    }
    dispatchEvent(Event(EMPTY));
  }
}

void Emitter::clear() {
  for (Particle& p : born_) release(p);
  born_.clear();
  emitted_ = false;
  if (updating_) {
    // In the middle of a step: the step removes them when it tidies up.
    for (Particle& p : particles_) p.dead = true;
    return;
  }
  for (Particle& p : particles_) release(p);
  particles_.clear();
}

void Emitter::mirror(Particle& p) const {
  if (!p.view) return;
  p.view->x = p.x;
  p.view->y = p.y;
  p.view->rotation = p.rotation;
  p.view->scaleX = p.view->scaleY = p.scale;
  if (options_.mirrorAlpha) p.view->alpha = p.alpha;
}

void Emitter::release(Particle& p) {
  if (!p.view) return;
  if (Container* parent = p.view->parent(); parent == view_.get()) parent->removeChild(*p.view);
  p.view.reset();
}

}  // namespace rt
