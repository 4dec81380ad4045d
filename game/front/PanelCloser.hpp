#pragma once
#include "runtime/display/DisplayObject.hpp"

namespace durar {

/// Closes an overlay panel through the title page that opened it (its parent's removeTopContainer()). A
/// panel with any other parent takes itself off that parent, with one log line.
void closePanel(rt::DisplayObject& panel);

}  // namespace durar
