#pragma once

namespace durar {

/// Registers the maker of every screen with the scene switcher; the game calls it once at start, before the
/// switcher is added to the stage.
void registerShellScreens();

}  // namespace durar
