#pragma once

namespace durar {

/// Registers the maker of every screen with the scene switcher; called once at start, before the game's
/// entry object is made.
void registerScreens();

}  // namespace durar
