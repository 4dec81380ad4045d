#pragma once

#include "runtime/display/DisplayObject.hpp"

namespace durar {

/// How the game shows a button that cannot be used here (a language it does not offer, a link this system
/// has no way to follow): faded to this alpha, and deaf to taps, its insides too.
inline constexpr double UNAVAILABLE_ALPHA = 0.4;

/// Shows `target` as unavailable, or as usual again.
void showUnavailable(rt::DisplayObject& target, bool unavailable = true);

}  // namespace durar
