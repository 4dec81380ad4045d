#pragma once
#include "runtime/display/Clip.hpp"
#include "runtime/display/Container.hpp"
#include "runtime/events/Connection.hpp"

namespace durar {

/// Base of every screen: `initial()` builds the screen's content once, when it is first added to the
/// display tree (after its constructor, so a screen can be made and configured before it starts).
///
/// Callbacks a screen registers through `own()` (timers, tweens, sound ends, listeners on shared
/// dispatchers) are released the moment the screen leaves the display tree, so nothing fires into a screen
/// that was taken away, even while something else still holds it.
template <typename Base>
class StageListener : public Base {
 public:
  StageListener() {
    added_ = this->addEventListener(rt::EventType::ADDED_TO_STAGE, [this](rt::Event& e) { addedToStageHandler(e); });
  }

  /// Keeps a callback's handle until the screen leaves the display tree.
  void own(rt::Connection connection) { owned_.add(std::move(connection)); }

 protected:
  /// Builds the screen; runs once.
  virtual void initial() {}

  void addedToStageHandler(rt::Event&) {
    added_.disconnect();
    removed_ = this->addEventListener(rt::EventType::REMOVED_FROM_STAGE,
                                      [this](rt::Event& e) { removedFromStageHandler(e); });
    initial();
  }

  void removedFromStageHandler(rt::Event&) {
    removed_.disconnect();
    owned_.clear();
  }

 private:
  rt::Connection added_, removed_;
  rt::Connections owned_;
};

/// A screen that is a plain container.
using StageListenerSP = StageListener<rt::Container>;
/// A screen that is a clip with frames.
using StageListenerMC = StageListener<rt::Clip>;

}  // namespace durar
