#include "game/front/FrontScreens.hpp"

#include "game/front/ZOVa_ChooseLanguage.hpp"
#include "game/shell/ZOVa_SceneMain.hpp"

namespace durar {

void registerFrontScreens() {
  ZOVa_SceneMain::registerScreen("ChooseLanguage", [](const ScreenArgs&) { return ZOVa_ChooseLanguage::create(); });
}

}  // namespace durar
