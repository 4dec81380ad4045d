#include "game/shell/AppData.hpp"

namespace durar {

void AppData::reset() {
  AppVersion = "1.0.3";
  AppName = "DURAR";
  OperatingSystem = "Android";
  OperatingSystemMove = -256;
  ScreenWidth.clear();
  LANG_Vec = {"en", "tc", "sc"};
  LANGUAGE.clear();
  Stage_Width = Stage_Height = 0;
  QuizContentName.clear();
  QuizCurrentLV.clear();
  Music_Status = MUSIC_ON;
  Effect_Status = EFFECT_ON;
}

}  // namespace durar
