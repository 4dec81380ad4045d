#pragma once
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "app/Screens.hpp"
#include "game/lib/media/SoundControl.hpp"
#include "game/lib/utils/TaloTimer.hpp"
#include "game/shell/AppData.hpp"
#include "game/shell/Main.hpp"
#include "game/shell/ZOVEvent.hpp"
#include "game/shell/ZOVa_SceneMain.hpp"
#include "runtime/anim/Clock.hpp"
#include "runtime/app/App.hpp"
#include "runtime/app/InputRouter.hpp"
#include "runtime/display/Container.hpp"

namespace bench {

/// The first shown object of a name under `root`, depth first, not looking inside hidden ones; null when none.
inline std::shared_ptr<rt::DisplayObject> findShown(const std::shared_ptr<rt::DisplayObject>& root,
                                                    const std::string& name) {
  auto* container = dynamic_cast<rt::Container*>(root.get());
  if (!container) return nullptr;
  for (const auto& child : container->children()) {
    if (!child->visible) continue;
    if (child->name == name) return child;
    if (auto found = findShown(child, name)) return found;
  }
  return nullptr;
}

/// Resident memory of the process in MiB.
inline double residentMib() {
  long pages = 0, resident = 0;
  if (FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1 << 20);
}

/// A headless app on the built assets with its store in a fresh temp folder `dataName`, and the game-wide
/// state fresh, in English; the game itself is not started (the caller builds the screens it measures).
inline std::unique_ptr<rt::App> openGameApp(const std::string& dataName) {
  rt::Options options;
  options.dataDir = (std::filesystem::temp_directory_path() / dataName).string();
  std::filesystem::remove_all(options.dataDir);
  options.assetDir = DURAR_BENCH_ASSET_DIR;
  auto app = std::make_unique<rt::App>(rt::App::Mode::Headless, options);
  durar::AppData::reset();
  durar::AppData::LANGUAGE = "en";
  durar::SoundControl::reset();
  durar::TaloTimer::removeAll();
  durar::ZOVa_SceneMain::unregisterAll();
  return app;
}

/// Runs `frame` for `ms` of game time, a frame at a time.
inline void wait(double ms, const std::function<void()>& frame) {
  for (double t = 0; t < ms; t += rt::Clock::FRAME_MS) frame();
}

/// A press and a release at the middle of `object`, each followed by a frame, as a finger taps.
inline void tap(rt::App& app, const rt::DisplayObject& object, const std::function<void()>& frame) {
  const rt::Rect box = object.getBounds(nullptr);
  const rt::Point p{box.x + box.width / 2, box.y + box.height / 2};
  app.input().press(p);
  frame();
  app.input().release(p);
  frame();
}

/// The whole game started on the built assets with fresh game-wide state and an empty data folder (a temp
/// folder of `dataName`), in English, drawn in software (or as DURAR_BENCH_RENDERER says: auto), in a window (SDL's offscreen driver) or headless;
/// the house ads point at a closed port, so no banner picture comes and nothing waits. `beforeStart` runs
/// once the screens are registered. Everything is undone and the folder removed at the end.
class GameRun {
 public:
  GameRun(bool window, const std::string& dataName, const std::function<void()>& beforeStart = {})
      : dataDir_((std::filesystem::temp_directory_path() / dataName).string()) {
    clearGameState();
    durar::registerScreens();
    if (beforeStart) beforeStart();
    std::filesystem::remove_all(dataDir_);
    rt::Options options;
    options.headless = !window;
    options.dataDir = dataDir_;
    options.assetDir = DURAR_BENCH_ASSET_DIR;
    options.adsUrl = "http://127.0.0.1:1/zovAD.xml";
    options.lang = "en";
    const char* renderer = std::getenv("DURAR_BENCH_RENDERER");
    options.renderer = renderer && *renderer ? renderer : "software";
    app_ = std::make_unique<rt::App>(window ? rt::App::Mode::Window : rt::App::Mode::Headless, options);
    main_ = durar::Main::start(*app_);
  }
  ~GameRun() {
    main_.reset();
    app_->stage().removeChildren();
    app_.reset();
    clearGameState();
    std::filesystem::remove_all(dataDir_);
  }
  GameRun(const GameRun&) = delete;
  GameRun& operator=(const GameRun&) = delete;

  rt::App& app() { return *app_; }
  /// Sends a navigation key to the switcher, as a screen does.
  static void go(const std::string& key) {
    durar::ZOVEvent::dispatcher().dispatchEvent(durar::ZOVEvent(durar::ZOVEvent::CHANGE_PACK, key));
  }

 private:
  static void clearGameState() {
    durar::AppData::reset();
    durar::SoundControl::reset();
    durar::TaloTimer::removeAll();
    durar::ZOVa_SceneMain::unregisterAll();
  }

  std::string dataDir_;
  std::unique_ptr<rt::App> app_;
  std::shared_ptr<durar::Main> main_;
};

}  // namespace bench
