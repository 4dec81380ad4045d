#pragma once
#include <memory>
#include <string>

#include "runtime/display/DisplayObject.hpp"
#include "runtime/events/Connection.hpp"

namespace durar {

/// How a clip used as a button answers a press: it grows to `scale` over `growSeconds`, and shrinks back to
/// its resting scale over `shrinkSeconds` when the press ends on it or the pointer leaves it.
struct PressStyle {
  double scale = 1.15;
  double growSeconds = 0.15;
  double shrinkSeconds = 0.1;
  std::string ease = "linear";
};

/// The pressed look of a display object that has no down state of its own (a clip used as a button). Listens
/// for presses on `target` for as long as the returned handle lives; its tweens live no longer than `owner`.
/// A press that slides off shrinks back too, so the look never sticks.
rt::Connection pressFeedback(const std::shared_ptr<rt::DisplayObject>& target, PressStyle style,
                             std::weak_ptr<const void> owner);

}  // namespace durar
