#pragma once
#include "runtime/display/Container.hpp"
#include "runtime/display/DisplayObject.hpp"

namespace durar {

/// Closes an overlay panel through the title page that opened it (its parent's removeTopContainer()). A
/// panel with any other parent takes itself off that parent, with one log line.
void closePanel(rt::DisplayObject& panel);

/// Puts the full-screen menu background ("AFMenuBg", named "bg") behind everything else of an overlay panel.
void addMenuBackground(rt::Container& panel);

}  // namespace durar
