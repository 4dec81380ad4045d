#include "game/find/FindScreens.hpp"

#include "game/find/Find.hpp"
#include "game/find/Find_Inf_AF.hpp"
#include "game/find/ZOVa_SceneUnit.hpp"
#include "game/shell/ZOVa_SceneMain.hpp"

namespace durar {

void registerFindScreens() {
  ZOVa_SceneMain::registerScreen("SceneUnit", [](const ScreenArgs&) { return std::make_shared<ZOVa_SceneUnit>(); });
  ZOVa_SceneMain::registerScreen("Find", [](const ScreenArgs& a) {
    return std::make_shared<Find>(std::make_shared<Find_Inf_AF>(a.levelKey));
  });
}

}  // namespace durar
