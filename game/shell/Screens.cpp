#include "game/shell/Screens.hpp"

#include "game/find/FindScreens.hpp"
#include "game/front/FrontScreens.hpp"
#include "game/shell/Copyright.hpp"
#include "game/shell/ZOVa_SceneMain.hpp"

namespace durar {

void registerShellScreens() {
  ZOVa_SceneMain::registerScreen("Copyright", [](const ScreenArgs&) {
    auto clip = Copyright::create();
    // Full-screen art is drawn for the whole stage, whose left edge is at scene x -256.
    clip->x = -256;
    clip->gotoAndPlay(1);
    return clip;
  });
  registerFrontScreens();
  registerFindScreens();
}

}  // namespace durar
