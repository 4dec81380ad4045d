#include "game/lib/display/Unavailable.hpp"

#include "runtime/display/Container.hpp"

namespace durar {

void showUnavailable(rt::DisplayObject& target, bool unavailable) {
  target.alpha = unavailable ? UNAVAILABLE_ALPHA : 1;
  target.mouseEnabled = !unavailable;
  // A clip's own parts would still hear taps and pass them on to it.
  if (auto* container = dynamic_cast<rt::Container*>(&target)) container->mouseChildren = !unavailable;
}

}  // namespace durar
