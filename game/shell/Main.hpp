#pragma once
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "game/lib/display/RokDrawRect.hpp"
#include "game/shell/ZOVa_SceneMain.hpp"
#include "runtime/display/Container.hpp"
#include "runtime/events/Connection.hpp"

namespace rt {
class App;
}

namespace durar {

/// The game's root object, made once at launch with the stage available: fixes the global state, starts the
/// services, creates the scene switcher masked to the visible strip, answers the app's activate, deactivate
/// and exiting events, and (on Android) turns the Back key into navigation.
class Main : public rt::Container {
 public:
  Main();
  std::string className() const override { return "Main"; }

  /// Starts the game on a running app: colours the stage with the sky, puts Main on the stage (which starts the
  /// opening clip) and announces the launch's activation.
  static std::shared_ptr<Main> start(rt::App& app);

  std::shared_ptr<ZOVa_SceneMain> sceneMain;
  std::shared_ptr<RokDrawRect> maskAll;

  /// The analytics key of the running system: Android's, iOS's, or empty for any other.
  std::string currentAnalyticsKey() const;

 private:
  void operatingSystemSetting();
  void serviceStart();
  void initial();
  void eventHandler(rt::Event& event);
  void keyboardHandler(rt::Event& event);

  /// The global state record and the switcher's memory, for the headless driver's dump.
  nlohmann::json stateRecord() const;

  std::string androidKey_, iosKey_;
  rt::Connections appListeners_;
  rt::Connection stateSection_;
};

}  // namespace durar
