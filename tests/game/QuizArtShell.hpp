#pragma once
#include <memory>

#include <gtest/gtest.h>

#include "game/shell/ZOVEvent.hpp"
#include "runtime/app/InputRouter.hpp"
#include "runtime/display/Clip.hpp"
#include "runtime/events/Connection.hpp"
#include "runtime/library/Library.hpp"
#include "tests/game/GameTestApp.hpp"

namespace durar::test {

/// The game's own quiz art: the shell's garden and paper, its table slid away as while a level plays, for a
/// level added over it where the shell puts it. Counts the shell's results and its ways back to the table.
class QuizArtShell : public GameTestApp {
 protected:
  static constexpr double kSceneX = 256;  // where the switcher puts scene x 0 on an Android stage

  void SetUp() override {
    GameTestApp::SetUp();
    shell = app->service<rt::Library>().createClip("QuizA");
    shell->x = kSceneX;
    if (auto table = shell->getChildByName("table_mc")) table->x = -1280;
    app->stage().addChild(shell);
    listeners += shell->addEventListener(ZOVEvent::LOAD_RESULT, [this](rt::Event&) { ++results; });
    listeners += shell->addEventListener(ZOVEvent::BACK_TO_TABLE, [this](rt::Event&) { ++backs; });
  }
  void TearDown() override {
    listeners.clear();
    GameTestApp::TearDown();
  }

  static rt::Point centreOf(const rt::DisplayObject& object) {
    const rt::Rect box = object.getBounds(nullptr);
    return {box.x + box.width / 2, box.y + box.height / 2};
  }
  void touch(rt::Point at) {
    app->input().press(at);
    app->input().release(at);
  }
  /// A tap in the middle of `object`, which must take it there.
  void tap(const rt::DisplayObject& object) {
    const rt::Point at = centreOf(object);
    for (auto* hit = app->stage().findTarget(at).get();; hit = hit->parent()) {
      ASSERT_TRUE(hit) << "the middle of '" << object.name << "' does not take a touch";
      if (hit == &object) break;
    }
    touch(at);
  }

  std::shared_ptr<rt::Clip> shell;
  rt::Connections listeners;
  int results = 0, backs = 0;
};

}  // namespace durar::test
