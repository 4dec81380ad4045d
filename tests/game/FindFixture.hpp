#pragma once
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "game/lib/media/SoundControl.hpp"
#include "game/lib/net/TaloSharedObject.hpp"
#include "game/lib/utils/TaloTimer.hpp"
#include "game/shell/AppData.hpp"
#include "game/shell/FindLevelTable.hpp"
#include "game/shell/ZOVEvent.hpp"
#include "game/shell/ZOVa_SceneMain.hpp"
#include "runtime/analytics/Analytics.hpp"
#include "runtime/app/InputRouter.hpp"
#include "runtime/library/Library.hpp"
#include "runtime/media/Mixer.hpp"
#include "tests/game/GameTestApp.hpp"
#include "tests/support/TestApp.hpp"

namespace durar::test {

/// A headless app for the hidden-object levels: the built art, with stand-ins (tests/fixtures/find) for the
/// level art that the library does not hold yet, and the navigation the screens send written down.
class FindFixture : public GameTestApp {
 protected:
  static constexpr double SCENE_X = 256;  // where the switcher puts scene x 0 on an Android stage

  void SetUp() override {
    GameTestApp::SetUp();
    loadStandIns();
    listenForNavigation();
  }
  void TearDown() override {
    navigation_.disconnect();
    GameTestApp::TearDown();
  }

  /// A new app on the same data folder, as a restart of the game.
  void restart() {
    navigation_.disconnect();
    app->stage().removeChildren();
    SoundControl::reset();
    TaloTimer::removeAll();
    app.reset();
    app = std::make_unique<rt::App>(rt::App::Mode::Headless, options);
    AppData::LANGUAGE = "en";
    loadStandIns();
    listenForNavigation();
  }

  /// A layer where the switcher puts its screens, on the stage.
  std::shared_ptr<rt::Container> sceneLayer() {
    auto layer = std::make_shared<rt::Container>();
    layer->x = SCENE_X;
    app->stage().addChild(layer);
    return layer;
  }

  /// The store's value of a key, or null.
  nlohmann::json stored(const std::string& key) {
    auto value = TaloSharedObject::localLoad(AppData::AppName, key);
    return value ? *value : nlohmann::json();
  }
  /// A pass array of 17 flags with the given slots passed.
  static nlohmann::json passArray(std::initializer_list<int> slots) {
    nlohmann::json flags = nlohmann::json::array();
    for (int i = 0; i < FindLevelTable::PASS_SLOTS; ++i) flags.push_back(false);
    for (int slot : slots) flags[slot] = true;
    return flags;
  }

  int plays(const std::string& path) {
    int n = 0;
    const nlohmann::json dump = app->service<rt::Mixer>().dump();
    for (const auto& entry : dump["log"])
      if (entry["event"] == "play" && entry["path"] == path) ++n;
    return n;
  }
  /// Plays of every sound whose path starts with `prefix`.
  int playsStartingWith(const std::string& prefix) {
    int n = 0;
    const nlohmann::json dump = app->service<rt::Mixer>().dump();
    for (const auto& entry : dump["log"])
      if (entry["event"] == "play" && entry["path"].get<std::string>().rfind(prefix, 0) == 0) ++n;
    return n;
  }

  void tapAt(rt::Point p) {
    app->input().press(p);
    app->input().release(p);
  }
  /// The centre of an object's box on the stage.
  static rt::Point centreOf(const rt::DisplayObject& object) {
    rt::Rect box = object.getBounds(nullptr);
    return {box.x + box.width / 2, box.y + box.height / 2};
  }
  /// A stage point inside `area`'s box where a press reaches something inside `area` (or, with
  /// `inside` false, reaches `viewer` but nothing inside `area`); fails the test when there is none.
  rt::Point pointWhere(const rt::DisplayObject& area, const std::function<bool(const rt::DisplayObject*)>& wanted,
                       double step = 3) {
    return pointWhere(area, [&](const rt::DisplayObject* t, rt::Point) { return wanted(t); }, step);
  }
  rt::Point pointWhere(const rt::DisplayObject& area,
                       const std::function<bool(const rt::DisplayObject*, rt::Point)>& wanted, double step = 3) {
    rt::Rect box = area.getBounds(nullptr);
    for (double y = box.y + step / 2; y < box.y + box.height; y += step)
      for (double x = box.x + step / 2; x < box.x + box.width; x += step) {
        if (x < 0 || y < 0 || x >= 1280 || y >= 768) continue;
        auto target = app->stage().findTarget({x, y});
        if (wanted(target.get(), {x, y})) return {x, y};
      }
    ADD_FAILURE() << "no point of '" << area.name << "' is what the test wants";
    return {box.x, box.y};
  }
  /// Whether `object` is `ancestor` or inside it.
  static bool within(const rt::DisplayObject* object, const rt::DisplayObject& ancestor) {
    for (auto* node = object; node; node = node->parent())
      if (node == &ancestor) return true;
    return false;
  }

  /// The keys the screens sent as "changePack", in order.
  std::vector<std::string> sent;

 private:
  /// Only the stand-ins for what the built art lacks: the real art, where there is some, is what the tests use.
  void loadStandIns() {
    auto& library = app->service<rt::Library>();
    std::ifstream in(rt::test::sourceDir() + "/tests/fixtures/find/find-levels.json");
    nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
    ASSERT_TRUE(doc.is_object() && doc.contains("symbols"));
    for (auto it = doc["symbols"].begin(); it != doc["symbols"].end();) {
      if (library.has(it.key())) it = doc["symbols"].erase(it);
      else ++it;
    }
    const std::string path = dataDir->str() + "/find-stand-ins.json";
    std::ofstream(path) << doc.dump();
    ASSERT_TRUE(library.loadFile(path));
  }
  void listenForNavigation() {
    navigation_ = ZOVEvent::dispatcher().addEventListener(ZOVEvent::CHANGE_PACK, [this](rt::Event& e) {
      sent.push_back(static_cast<ZOVEvent&>(e).dataString());
    });
  }
  rt::Connection navigation_;
};

}  // namespace durar::test
