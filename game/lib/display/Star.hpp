#pragma once
#include <memory>
#include <vector>

#include "runtime/anim/Tween.hpp"
#include "runtime/display/Clip.hpp"
#include "runtime/display/Container.hpp"
#include "runtime/events/Connection.hpp"

namespace durar {

/// The stars a level is worth, shown when it is found: the big star picture grows in over a turning glow,
/// two bursts of sparkles fly out above it, and both fade out larger. Starts at once when made; leaving the
/// display tree stops every tween of it (the bursts stop themselves).
class Star : public rt::Container {
  struct Key {};

 public:
  /// Where glow and stars stand, and the two bursts.
  static constexpr double CENTRE_X = 384, CENTRE_Y = 384;
  static constexpr double BURST_Y = 150, BURST_LEFT_X = 200, BURST_RIGHT_X = 600;
  static constexpr double BURST_MS = 1200;

  /// A display of `count` stars (1 to 3, held inside that range).
  static std::shared_ptr<Star> create(int count);
  Star(Key, int count);

  std::shared_ptr<rt::Container> starContainer;
  std::shared_ptr<rt::DisplayObject> starSmall;
  std::shared_ptr<rt::Clip> starBig;

  /// Tweens still to run or running.
  bool animating() const;

  std::string className() const override { return "Star"; }

 private:
  void start();
  void fadeOut();
  void finish();
  std::shared_ptr<rt::Tween> keep(std::shared_ptr<rt::Tween> tween);
  void stopTweens();

  int count_;
  std::vector<std::shared_ptr<rt::Tween>> tweens_;
  rt::Connection removed_;
};

}  // namespace durar
