#include "game/shell/Screens.hpp"

#include "game/shell/Copyright.hpp"
#include "game/shell/ZOVa_SceneMain.hpp"

namespace durar {

void registerShellScreens() {
  ZOVa_SceneMain::registerScreen("Copyright", [](const ScreenArgs&) {
    auto clip = Copyright::create();
    clip->gotoAndPlay(1);
    return clip;
  });
}

}  // namespace durar
