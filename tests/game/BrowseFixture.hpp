#pragma once
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/Screens.hpp"
#include "game/browse/BitmapScroller.hpp"
#include "game/lib/media/SoundControl.hpp"
#include "game/lib/utils/TaloTimer.hpp"
#include "game/shell/AppData.hpp"
#include "game/shell/ZOVEvent.hpp"
#include "game/shell/ZOVa_SceneMain.hpp"
#include "runtime/analytics/Analytics.hpp"
#include "runtime/app/InputRouter.hpp"
#include "runtime/net/UrlOpener.hpp"
#include "tests/game/GameTestApp.hpp"
#include "tests/support/TestApp.hpp"

namespace durar::test {

/// The game's real screens under a real switcher on an Android stage, for the browsing screens.
class BrowseFixture : public GameTestApp {
 protected:
  static constexpr double SCENE_X = 256;  // where the switcher's scene x 0 lies on an Android stage
  static constexpr int SETTLE_FRAMES = 2000;

  void SetUp() override {
    GameTestApp::SetUp();
    registerScreens();
  }
  void TearDown() override {
    scene.reset();
    GameTestApp::TearDown();
  }

  /// A switcher on the stage, showing the screen of `key`.
  template <class Screen>
  std::shared_ptr<Screen> open(const std::string& key) {
    if (!scene) {
      scene = std::make_shared<ZOVa_SceneMain>();
      scene->x = SCENE_X;
      app->stage().addChild(scene);
    }
    go(key);
    return std::dynamic_pointer_cast<Screen>(scene->tempContainer);
  }
  void go(const std::string& key) { ZOVEvent::dispatcher().dispatchEvent(ZOVEvent(ZOVEvent::CHANGE_PACK, key)); }
  std::string showing() const { return scene && scene->tempContainer ? scene->tempContainer->className() : "nothing"; }

  static rt::Point centre(const rt::DisplayObject& object) {
    const rt::Rect b = object.getBounds(nullptr);
    return {b.x + b.width / 2, b.y + b.height / 2};
  }
  void tap(const rt::DisplayObject& object) {
    const rt::Point p = centre(object);
    app->input().press(p);
    app->step();
    app->input().release(p);
    app->step();
  }
  /// Pressed at `from`, moved by dy in even steps one a frame, and lifted there.
  void drag(rt::Point from, double dy, int steps = 12) {
    app->input().press(from);
    for (int i = 1; i <= steps; ++i) {
      app->step();
      app->input().move({from.x, from.y + dy * i / steps});
    }
    app->input().release({from.x, from.y + dy});
    app->step();
  }
  /// Runs frames until the scroller's strip is at rest; false if it never is.
  bool settle(const BitmapScroller& scroller) {
    for (int i = 0; i < SETTLE_FRAMES; ++i) {
      if (!scroller.following() && !scroller.rebounding()) return true;
      app->step();
    }
    return false;
  }

  /// The "UrlLink" events logged so far, by their parameters.
  std::vector<nlohmann::json> urlLinks() {
    std::vector<nlohmann::json> out;
    for (const auto& entry : app->service<rt::Analytics>().history())
      if (entry.value("call", "") == "logEvent" && entry.value("event", "") == "UrlLink")
        out.push_back(entry.value("params", nlohmann::json::object()));
    return out;
  }
  const nlohmann::json& urls() { return app->service<rt::UrlOpener>().history(); }

  std::shared_ptr<ZOVa_SceneMain> scene;
};

}  // namespace durar::test
