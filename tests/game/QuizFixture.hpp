#pragma once
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "game/lib/media/SoundControl.hpp"
#include "game/lib/net/TaloSharedObject.hpp"
#include "game/lib/utils/TaloTimer.hpp"
#include "game/quiz/QuizA.hpp"
#include "game/quiz/QuizResult.hpp"
#include "game/shell/AppData.hpp"
#include "game/shell/ZOVEvent.hpp"
#include "game/shell/ZOVa_SceneMain.hpp"
#include "runtime/analytics/Analytics.hpp"
#include "runtime/app/InputRouter.hpp"
#include "runtime/display/Shape.hpp"
#include "runtime/library/Library.hpp"
#include "runtime/media/Mixer.hpp"
#include "runtime/store/Store.hpp"
#include "tests/game/GameTestApp.hpp"
#include "tests/support/TestApp.hpp"

namespace durar::test {

/// A quiz level that does only what a test tells it: hand its shell a result, or go back.
class FixtureLevel : public rt::Container {
 public:
  FixtureLevel(std::string editionName, std::string levelDigit)
      : edition(std::move(editionName)), digit(std::move(levelDigit)) {
    name = "level";
    auto face = std::make_shared<rt::Shape>();
    face->graphics().beginFill(0xBDE3F2, 1);
    face->graphics().drawRect(-128, 150, 1024, 600);
    face->graphics().endFill();
    addChild(face);
  }

  /// The torn sheet of the last question, where the engine puts it: over the level's paper area.
  std::shared_ptr<rt::DisplayObject> tearSheet() {
    auto sheet = rt::App::current().service<rt::Library>().createClip("PaperBg");
    sheet->name = "sheet";
    sheet->x = -128;
    sheet->y = 150;
    addChild(sheet);
    return sheet;
  }
  /// "loadResult": passed, or with the counts of a run that was not (20 points a right answer).
  void pass() { send(QuizResult{tearSheet(), {}, {}, {}}); }
  void fail(int right) { send(QuizResult{tearSheet(), right, 5 - right, right * 20}); }
  void send(QuizResult result) {
    ZOVEvent event(ZOVEvent::LOAD_RESULT, std::move(result));
    dispatchEvent(event);
  }
  /// "backToTable" with no data, as the level's back button sends it.
  void back() {
    ZOVEvent event(ZOVEvent::BACK_TO_TABLE);
    dispatchEvent(event);
  }

  const std::string edition, digit;
  std::string className() const override { return "FixtureLevel"; }
};

/// A headless app whose art library takes the quiz's symbols from tests/fixtures/quiz-shell (ahead of the
/// built art, so the tests do not move when the real art does) and everything else from the built library.
class QuizFixture : public GameTestApp {
 protected:
  static constexpr double SCENE_X = 256;  // where the switcher puts scene x 0 on an Android stage
  static constexpr double SLIDE_MS = 700;
  /// The sheet's delay and fall over the board, and a frame to spare.
  static constexpr double SHEET_MS = 200 + 1250 + 20;

  void SetUp() override {
    assets_ = std::make_unique<rt::test::TempDir>();
    linkAssets(assets_->path());
    options.assetDir = assets_->str();
    GameTestApp::SetUp();
    navigation_ = ZOVEvent::dispatcher().addEventListener(ZOVEvent::REMOVE_QUIZ, [this](rt::Event&) {
      ++removeQuizSent;
      removeQuizSeenAfter.push_back(logged("QuizRemove").size());
    });
  }
  void TearDown() override {
    navigation_.disconnect();
    layer_.reset();
    shell.reset();
    GameTestApp::TearDown();
    assets_.reset();
  }

  /// The level maker the shells of these tests get: a fixture level for the levels an edition has.
  QuizA::LevelMaker maker() {
    return
        [this](const std::string& edition, const std::string& digit) -> std::shared_ptr<rt::DisplayObject> {
          asked.push_back(edition + "/" + digit);
          const int levels = edition == "aFree" ? 2 : edition == "a1" ? 3 : 0;
          if (digit.size() != 1 || digit[0] < '1' || digit[0] > '0' + levels) return nullptr;
          auto level = std::make_shared<FixtureLevel>(edition, digit);
          lastLevel = level;
          return level;
        };
  }

  /// A shell for the edition on a scene layer of the stage, set up.
  QuizA& open(const std::string& edition = "aFree") {
    shell = QuizA::create(edition, maker());
    scene().addChild(shell);
    return *shell;
  }
  /// A new app on the same data and asset folders, as a restart of the game; `meanwhile` runs between the
  /// two apps.
  void restart(const std::function<void()>& meanwhile = {}) {
    app->stage().removeChildren();
    layer_.reset();
    shell.reset();
    SoundControl::reset();
    TaloTimer::removeAll();
    app.reset();
    if (meanwhile) meanwhile();
    app = std::make_unique<rt::App>(rt::App::Mode::Headless, options);
  }
  /// A layer on the stage where the switcher would put its screens.
  rt::Container& scene() {
    if (!layer_) {
      layer_ = std::make_shared<rt::Container>();
      layer_->x = SCENE_X;
      app->stage().addChild(layer_);
    }
    return *layer_;
  }

  /// The level made last, while something holds it.
  std::shared_ptr<FixtureLevel> level() { return lastLevel.lock(); }

  void save(const std::string& key, const nlohmann::json& value) {
    TaloSharedObject::localSave(AppData::AppName, key, value);
  }
  /// The store's value of a key, or null.
  nlohmann::json stored(const std::string& key) {
    auto value = TaloSharedObject::localLoad(AppData::AppName, key);
    return value ? *value : nlohmann::json();
  }
  nlohmann::json storeContents() { return app->service<rt::Store>().contents(); }

  int plays(const std::string& path) {
    int n = 0;
    const nlohmann::json sound = app->service<rt::Mixer>().dump();
    for (const auto& entry : sound["log"])
      if (entry["event"] == "play" && entry["path"] == path) ++n;
    return n;
  }
  /// Every analytics call of the quiz's events, as "call event" with its parameters when it has some.
  std::vector<std::string> quizCalls() {
    std::vector<std::string> out;
    for (const auto& entry : app->service<rt::Analytics>().history()) {
      const std::string event = entry.value("event", "");
      if (event.rfind("Quiz", 0) != 0) continue;
      std::string line = entry.value("call", "") + " " + event;
      if (entry.contains("params")) line += " " + entry["params"].dump();
      out.push_back(line);
    }
    return out;
  }

  static rt::Point centreOf(const rt::DisplayObject& object) {
    rt::Rect box = object.getBounds(nullptr);
    return {box.x + box.width / 2, box.y + box.height / 2};
  }
  void tap(const rt::DisplayObject& object) { tapAt(centreOf(object)); }
  void tapAt(rt::Point p) {
    app->input().press(p);
    app->step();
    app->input().release(p);
    app->step();
  }
  /// Taps card i (from 0) of the shell's table and lets the level slide in.
  void startLevel(int index) {
    tap(*shell->table_mc->levelBtnVec.at(index));
    waitMs(SLIDE_MS);
  }
  /// Taps the board's back button and lets the table slide back.
  void leaveBoard() {
    auto* board = dynamic_cast<rt::Container*>(shell->content_mc.get());
    ASSERT_NE(board, nullptr) << "no board in front";
    auto button = board->getChildByName("previous_btn");
    ASSERT_NE(button, nullptr);
    tap(*button);
    waitMs(SLIDE_MS);
  }

  std::shared_ptr<QuizA> shell;
  std::weak_ptr<FixtureLevel> lastLevel;
  /// What the shells asked their level maker for, as "edition/digit".
  std::vector<std::string> asked;
  /// "removeQuiz" sent on the shared dispatcher, and how many "QuizRemove" were logged when each came.
  int removeQuizSent = 0;
  std::vector<std::size_t> removeQuizSeenAfter;

 private:
  /// An asset folder of links to the built one, whose library holds the fixture's symbols in place of the
  /// built art's symbols of the same names.
  static void linkAssets(const std::filesystem::path& to) {
    namespace fs = std::filesystem;
    const fs::path built = rt::test::assetDir();
    for (const char* folder : {"art", "sound"})
      if (fs::exists(built / folder)) fs::create_directory_symlink(built / folder, to / folder);
    fs::create_directory(to / "library");
    const fs::path fixture = fs::path(rt::test::sourceDir()) / "tests/fixtures/quiz-shell/quiz-shell.json";
    fs::create_symlink(fixture, to / "library" / "quiz-shell-fixture.json");
    const nlohmann::json stand = nlohmann::json::parse(std::ifstream(fixture), nullptr, false);
    ASSERT_TRUE(stand.is_object() && stand.contains("symbols"));
    for (const auto& entry : fs::directory_iterator(built / "library")) {
      if (entry.path().extension() != ".json") continue;
      nlohmann::json doc = nlohmann::json::parse(std::ifstream(entry.path()), nullptr, false);
      bool overlaps = false;
      if (doc.is_object() && doc.contains("symbols"))
        for (const auto& [name, symbol] : stand["symbols"].items())
          overlaps = doc["symbols"].erase(name) > 0 || overlaps;
      if (overlaps)
        std::ofstream(to / "library" / entry.path().filename()) << doc.dump();
      else
        fs::create_symlink(entry.path(), to / "library" / entry.path().filename());
    }
  }

  std::unique_ptr<rt::test::TempDir> assets_;
  std::shared_ptr<rt::Container> layer_;
  rt::Connection navigation_;
};

}  // namespace durar::test
