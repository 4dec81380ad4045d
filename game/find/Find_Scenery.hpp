#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/display/Clip.hpp"
#include "runtime/display/Geometry.hpp"

namespace durar {

/// The things in a level's picture that answer a tap with a short movement and a soft sound of their own: a
/// ladybird opens its wing cases, a snail pulls in, a flower nods, a leaf drops its dewdrop, water ripples, a
/// twig springs, a seed head lets its seeds go.
///
/// The layer is the art's `Find_Scenery` at the level's frame; each child is one thing, a clip named by its
/// kind and a number (`ladybird2`) whose frame 1 is rest and whose later frames play the movement, with an
/// invisible `hit` where a finger finds it. The picture view asks it only about taps that found no creature.
class Find_Scenery {
 public:
  static inline const std::string SYMBOL = "Find_Scenery";

  /// The layer of the level `frameName`, from the art library; an empty clip when the art has none.
  explicit Find_Scenery(const std::string& frameName);

  /// Plays the thing under a stage point, with its sound; true when a thing was there. A thing still moving
  /// takes the tap without starting over.
  bool answerAt(rt::Point stagePoint);

  /// The topmost thing whose hit area holds a stage point, or null.
  std::shared_ptr<rt::Clip> thingAt(rt::Point stagePoint) const;
  /// The things on the level's frame.
  std::vector<std::shared_ptr<rt::Clip>> things() const;
  /// Whether a thing is in the middle of its movement.
  static bool moving(const rt::Clip& thing);
  /// The sound of a thing by its instance name (the kind before the number); empty for a kind not known.
  static std::string soundFor(std::string_view thingName);

  /// Lies over the picture, under the overlay and the hit areas; it takes no taps itself.
  std::shared_ptr<rt::Clip> layer;
};

}  // namespace durar
