#include "app/Screens.hpp"

#include "game/find/FindScreens.hpp"
#include "game/front/FrontScreens.hpp"
#include "game/shell/AppData.hpp"
#include "game/shell/Copyright.hpp"
#include "game/shell/ZOVa_SceneMain.hpp"

namespace durar {

void registerScreens() {
  ZOVa_SceneMain::registerScreen("Copyright", [](const ScreenArgs&) {
    auto clip = Copyright::create();
    clip->x = AppData::FULL_SCREEN_X;
    clip->gotoAndPlay(1);
    return clip;
  });
  registerFrontScreens();
  registerFindScreens();
}

}  // namespace durar
