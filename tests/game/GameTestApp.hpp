#pragma once
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/lib/media/SoundControl.hpp"
#include "game/lib/utils/TaloTimer.hpp"
#include "game/shell/AppData.hpp"
#include "game/shell/ZOVa_SceneMain.hpp"
#include "runtime/analytics/Analytics.hpp"
#include "tests/support/TestApp.hpp"

namespace durar::test {

/// A test app whose game-wide state (AppData in English, sound, timers, registered screens, the map's unit)
/// starts fresh and is cleared again, with the stage, when the test ends. Every fixture of the game's tests
/// starts from here, so that no test sees what another left behind.
class GameTestApp : public rt::test::TestApp {
 protected:
  void SetUp() override {
    TestApp::SetUp();
    AppData::reset();
    AppData::LANGUAGE = "en";
    SoundControl::reset();
    TaloTimer::removeAll();
    ZOVa_SceneMain::unregisterAll();
    ZOVa_SceneMain::Map_PackNum = 1;
  }
  void TearDown() override {
    app->stage().removeChildren();
    ZOVa_SceneMain::unregisterAll();
    SoundControl::reset();
    TaloTimer::removeAll();
    ZOVa_SceneMain::Map_PackNum = 1;
    TestApp::TearDown();
  }

  /// The parameters of every logged analytics event of one name, in order.
  std::vector<nlohmann::json> logged(const std::string& event) {
    std::vector<nlohmann::json> out;
    for (const auto& entry : app->service<rt::Analytics>().history())
      if (entry.value("call", "") == "logEvent" && entry.value("event", "") == event)
        out.push_back(entry.value("params", nlohmann::json::object()));
    return out;
  }
};

}  // namespace durar::test
