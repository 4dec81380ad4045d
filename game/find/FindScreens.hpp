#pragma once

namespace durar {

/// Registers the makers of the hidden-object game's screens (the unit map "SceneUnit", the levels "Find").
void registerFindScreens();

}  // namespace durar
