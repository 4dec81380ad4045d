#include "game/find/FindScreens.hpp"

#include "game/find/ZOVa_SceneUnit.hpp"
#include "game/shell/ZOVa_SceneMain.hpp"

namespace durar {

void registerFindScreens() {
  ZOVa_SceneMain::registerScreen("SceneUnit", [](const ScreenArgs&) { return std::make_shared<ZOVa_SceneUnit>(); });
}

}  // namespace durar
