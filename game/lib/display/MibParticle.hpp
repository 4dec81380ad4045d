#pragma once
#include <memory>
#include <optional>
#include <string>

#include "game/lib/display/SprinkleEmitter.hpp"
#include "game/lib/utils/TaloTimer.hpp"
#include "runtime/display/Container.hpp"
#include "runtime/events/Connection.hpp"

namespace durar {

/// A burst of sparkles that removes itself: from the moment it enters the display tree it emits one
/// particle a frame for `playSec` ms, lets them die out for twice as long, and takes itself off its parent.
/// Leaving the tree earlier stops it for good: nothing of it runs afterwards.
class MibParticle : public rt::Container {
  struct Key {};

 public:
  /// Emitter time units per display frame, and particles per unit while emitting.
  static constexpr double UNITS_PER_FRAME = 2, RATE = 0.5;

  /// A burst at (x, y), added to `parent` at once.
  static std::shared_ptr<MibParticle> create(rt::Container& parent, const std::string& image, double x, double y,
                                             double playSec);
  MibParticle(Key, std::string image, double playSec);

  std::string image;
  double playSec;
  /// The sparkles while the burst runs.
  std::shared_ptr<SprinkleEmitter> emitter;

  /// Whether new particles are still being born.
  bool emitting() const { return emitter && emitter->emitter()->rate() > 0; }

  std::string className() const override { return "MibParticle"; }

 private:
  void begin();
  void stopEmitting();
  void finish();
  void leave();

  bool started_ = false;
  std::optional<TaloTimer> timer_;
  rt::Connection added_, removed_, frame_;
};

}  // namespace durar
