#pragma once
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "runtime/display/Geometry.hpp"

namespace rt {
class App;
class DisplayObject;
}  // namespace rt

namespace durar::monkey {

/// Plays random input at a running app: taps (mostly on what the screen offers to tap, found by walking the
/// display tree for objects that listen to the pointer), double taps, drags, zooms, Back keys, the app going
/// to the background and back, and pauses, each followed by a few frames of virtual time. The same seed
/// gives the same events on the same game.
class Monkey {
 public:
  Monkey(rt::App& app, std::uint64_t seed);

  /// Sends one event and runs the frames after it; returns what it did, for a trace ("tap 412 230").
  std::string next();

  /// Points of the stage, inside the device's view, where a tap lands on an object that listens for the
  /// pointer: one point per such object (its own or a child under the point), front to back.
  std::vector<rt::Point> buttonPoints();

 private:
  rt::Point anywhere();
  rt::Point aButton();
  /// Runs frames until the app asks to exit; false once it has.
  bool frames(int n);
  std::string tap(rt::Point p);
  int between(int lo, int hi);
  void collect(const std::shared_ptr<rt::DisplayObject>& node, std::vector<rt::Point>& out);

  rt::App& app_;
  std::mt19937_64 random_;
  rt::Rect view_;
  bool carryOn_ = false;
  int stretchLeft_ = 0;
};

}  // namespace durar::monkey
