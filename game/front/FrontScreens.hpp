#pragma once

namespace durar {

/// Registers the front screens' makers with the scene switcher.
void registerFrontScreens();

}  // namespace durar
