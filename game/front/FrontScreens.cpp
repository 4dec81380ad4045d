#include "game/front/FrontScreens.hpp"

#include "game/front/ZOVa_ChooseLanguage.hpp"
#include "game/front/ZOVa_TitlePage.hpp"
#include "game/shell/ZOVa_SceneMain.hpp"

namespace durar {

void registerFrontScreens() {
  ZOVa_SceneMain::registerScreen("ChooseLanguage", [](const ScreenArgs&) { return ZOVa_ChooseLanguage::create(); });
  ZOVa_SceneMain::registerScreen("TitlePage", [](const ScreenArgs& a) { return ZOVa_TitlePage::create(a.exitPanel); });
}

}  // namespace durar
