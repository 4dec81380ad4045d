#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "runtime/app/InputRouter.hpp"
#include "runtime/display/Shape.hpp"
#include "runtime/display/SimpleButton.hpp"
#include "runtime/display/Stage.hpp"

namespace {

using rt::Point;
using rt::SimpleButton;

std::shared_ptr<rt::Shape> square(const std::string& name, double x, double y, double size) {
  auto s = std::make_shared<rt::Shape>();
  s->graphics().beginFill(0xf5c400);
  s->graphics().drawRect(x, y, size, size);
  s->name = name;
  return s;
}

/// A button at (100, 100) on a stage: every state draws 0..100 square; the hit area is 0..100 too.
struct Fixture {
  std::shared_ptr<rt::Stage> stage = std::make_shared<rt::Stage>();
  rt::InputRouter input{*stage};
  std::shared_ptr<SimpleButton> button;
  std::vector<std::string> events;
  rt::Connections listening;

  explicit Fixture(bool withOverAndDown = true) {
    button = std::make_shared<SimpleButton>(square("up", 0, 0, 100), withOverAndDown ? square("over", 0, 0, 100) : nullptr,
                                            withOverAndDown ? square("down", 0, 0, 100) : nullptr);
    button->name = "btn";
    button->x = button->y = 100;
    stage->addChild(button);
    for (const char* type : {rt::EventType::MOUSE_DOWN, rt::EventType::MOUSE_UP, rt::EventType::CLICK})
      listening += button->addEventListener(type, [this](rt::Event& e) {
        events.push_back(e.type() + (e.target() == button.get() ? "" : "@child"));
      });
  }
  /// The name of the state object shown now.
  std::string shown() const { return button->numChildren() == 1 ? button->getChildAt(0)->name : "?"; }
};

constexpr Point kInside{150, 150};
constexpr Point kOutside{400, 400};

TEST(Button, ShowsEachStateThroughThePointer) {
  Fixture f;
  struct Step {
    const char* action;
    Point at;
    const char* shown;
  };
  const Step steps[] = {
      {"move", kOutside, "up"},   {"move", kInside, "over"},     {"press", kInside, "down"},
      {"move", kOutside, "up"},   {"move", kInside, "down"},     {"release", kInside, "over"},
      {"move", kOutside, "up"},   {"press", kInside, "down"},    {"move", kOutside, "up"},
      {"release", kOutside, "up"}, {"move", kInside, "over"},
  };
  int n = 0;
  for (const Step& s : steps) {
    std::string action = s.action;
    if (action == "move") f.input.move(s.at);
    else if (action == "press") f.input.press(s.at);
    else f.input.release(s.at);
    EXPECT_EQ(f.shown(), s.shown) << "step " << n << ": " << action;
    ++n;
  }
  // One click: the release outside after the second press is none. Events target the button itself.
  EXPECT_EQ(f.events, (std::vector<std::string>{"mouseDown", "mouseUp", "click", "mouseDown"}));
}

TEST(Button, MissingStatesFallBackToTheUpState) {
  Fixture f(false);
  f.input.move(kInside);
  EXPECT_EQ(f.shown(), "up");
  f.input.press(kInside);
  EXPECT_EQ(f.shown(), "up");
  EXPECT_EQ(f.button->state(), SimpleButton::State::Down);
}

TEST(Button, HitStateDecidesWhereThePointerTakes) {
  Fixture f;
  // A hit area wider than the face, to the right only: 0..300 x 0..100 in the button's space.
  auto hit = std::make_shared<rt::Shape>();
  hit->graphics().beginFill(0);
  hit->graphics().drawRect(0, 0, 300, 100);
  f.button->setHitState(hit);
  f.button->scaleX = 0.5;  // the hit area follows the button's transform: stage x 100..250

  struct Probe {
    Point at;
    bool hits;
  };
  const Probe probes[] = {{{120, 150}, true}, {{240, 150}, true}, {{260, 150}, false}, {{90, 150}, false}};
  for (const Probe& p : probes) {
    auto target = f.stage->findTarget(p.at);
    EXPECT_EQ(target == f.button, p.hits) << p.at.x << "," << p.at.y;
  }
  EXPECT_EQ(hit->parent(), nullptr) << "the hit state is never on the display list";
  EXPECT_EQ(f.shown(), "up");

  // A hit state that is also the shown state works in place.
  f.button->setHitState(f.button->upState());
  EXPECT_EQ(f.stage->findTarget({120, 150}), f.button);
  EXPECT_NE(f.stage->findTarget({180, 150}), f.button);
}

TEST(Button, DisabledButtonStaysUp) {
  Fixture f;
  f.button->setEnabled(false);
  f.input.move(kInside);
  f.input.press(kInside);
  EXPECT_EQ(f.shown(), "up");
  f.button->setEnabled(true);
  EXPECT_EQ(f.shown(), "down");
}

TEST(Button, LeavingTheStageForgetsPressAndHover) {
  Fixture f;
  f.input.press(kInside);
  f.stage->removeChild(*f.button);
  f.stage->addChild(f.button);
  EXPECT_EQ(f.shown(), "up");
  nlohmann::json out;
  f.button->describe(out);
  EXPECT_EQ(out["class"], "SimpleButton");
  EXPECT_EQ(out["state"], "up");
}

}  // namespace
