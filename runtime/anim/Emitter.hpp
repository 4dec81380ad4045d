#pragma once
#include <cstddef>
#include <functional>
#include <memory>
#include <random>
#include <vector>

#include "runtime/anim/Clock.hpp"
#include "runtime/anim/Particle.hpp"
#include "runtime/display/Container.hpp"
#include "runtime/events/EventDispatcher.hpp"

namespace rt {

class App;
class Emitter;

/// Sets up a newborn particle, in the order added.
using ParticleInitializer = std::function<void(Emitter&, Particle&)>;
/// Changes a particle over `dt` time units, in the order added; later actions skip a particle that died.
using ParticleAction = std::function<void(Emitter&, Particle&, double dt)>;
/// Makes the display object that shows a particle, after the initialisers ran.
using ParticleLook = std::function<std::shared_ptr<DisplayObject>(const Particle&)>;

struct EmitterOptions {
  /// Emitter time units per second of clock time (rates, velocities and lives are per unit).
  double unitsPerSecond = 1;
  /// Each new particle's display object goes to a random depth among the view's children, not on top.
  bool randomDepth = false;
  /// Copy the particle's alpha to its display object (position, rotation and scale are always copied).
  bool mirrorAlpha = true;
  /// When the last particle dies and nothing more is to come (steady rate 0), take the view off its parent and
  /// stop, before "emitterEmpty" goes out (it goes out either way).
  bool removeWhenEmpty = false;
  /// No more particles than this live at once; further births are skipped.
  std::size_t maxParticles = 10000;
};

/// A particle system: initialisers make particles, actions change them every step, a counter decides how many
/// are born (a burst now, a steady rate), and each particle is shown by a child of view().
///
/// Made by Emitter::create and owned by whoever holds the shared_ptr; the clock holds it weakly, so dropping it
/// stops it (the view keeps its last picture until it is dropped too). Random numbers come from the app's
/// engine, so a run with the same seed gives the same particles.
class Emitter : public EventDispatcher {
  struct Key {};

 public:
  /// Sent by the step on which the emitter is left with no particle and a steady rate of 0.
  static constexpr const char* EMPTY = "emitterEmpty";

  static std::shared_ptr<Emitter> create(App& app, EmitterOptions options = {});
  static std::shared_ptr<Emitter> create(Clock& clock, std::mt19937_64& random, EmitterOptions options = {});
  Emitter(Key, Clock& clock, std::mt19937_64& random, EmitterOptions options);
  ~Emitter() override = default;

  Emitter& addInitializer(ParticleInitializer initializer);
  Emitter& addAction(ParticleAction action);
  Emitter& setLook(ParticleLook look);

  /// Particles born per time unit from now on; 0 switches the emitter off (those alive live on).
  void setRate(double perUnit);
  double rate() const { return rate_; }
  /// Makes `count` particles now.
  void burst(int count);

  /// Steps with the clock from now on, by the clock's elapsed time × unitsPerSecond.
  void start();
  /// No more steps from the clock; particles stay where they are.
  void stop();
  bool running() const { return stepHook_.connected(); }
  /// One step of `dt` time units: births at the steady rate, then every action on every particle, then the
  /// dead are removed and the living are copied into their display objects.
  void update(double dt);
  /// Removes every particle at once; this is not the emitter running empty (no "emitterEmpty").
  void clear();

  /// The container that holds one display object per particle; add it where the particles should show.
  const std::shared_ptr<Container>& view() const { return view_; }
  const std::vector<Particle>& particles() const { return particles_; }
  std::size_t count() const { return particles_.size(); }
  const EmitterOptions& options() const { return options_; }

  /// A uniform number in [0, 1) from the app's engine, for initialisers and actions.
  double random();
  /// A uniform number in [min, max).
  double random(double min, double max) { return min + (max - min) * random(); }

 private:
  void spawn(int count);
  void mirror(Particle& p) const;
  void release(Particle& p);

  Clock& clock_;
  std::mt19937_64& random_;
  EmitterOptions options_;
  std::shared_ptr<Container> view_ = std::make_shared<Container>();
  std::vector<ParticleInitializer> initializers_;
  std::vector<ParticleAction> actions_;
  ParticleLook look_;
  std::vector<Particle> particles_;
  std::vector<Particle> born_;
  bool updating_ = false;
  bool emitted_ = false;  // particles were born since the emitter was last empty for good
  double rate_ = 0;
  double owed_ = 0;  // the fraction of a particle the steady rate has built up
  Connection stepHook_;
};

}  // namespace rt
