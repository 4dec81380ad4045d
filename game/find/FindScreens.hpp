#pragma once

namespace durar {

/// Registers the makers of the hidden-object game's screens (the unit map "SceneUnit") with the switcher.
void registerFindScreens();

}  // namespace durar
