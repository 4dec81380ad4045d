#include "game/lib/display/ParentGate.hpp"

#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "runtime/app/BuildInfo.hpp"
#include "runtime/display/Shape.hpp"
#include "runtime/display/SimpleButton.hpp"
#include "runtime/display/TextField.hpp"
#include "tests/game/GateTaps.hpp"
#include "tests/support/TestApp.hpp"

namespace durar {
namespace {

using test::findGate;
using test::rightAnswer;
using test::tapMiddle;
using test::typeOnGate;
using test::wrongAnswer;
using test::wrongFirstDigit;

/// A screen where the switcher puts one (scene x 0 at stage x 256), with a button of its own under where the
/// gate's card comes, and a count of the presses that reach it.
class Gate : public rt::test::TestApp {
 protected:
  void SetUp() override {
    TestApp::SetUp();
    buildScreen();
  }
  void TearDown() override {
    app->stage().removeChildren();
    TestApp::TearDown();
  }
  void buildScreen() {
    screen = std::make_shared<rt::Container>();
    screen->x = 256;
    app->stage().addChild(screen);
    auto face = std::make_shared<rt::Shape>();
    face->graphics().beginFill(0xF5C400);
    face->graphics().drawRect(0, 0, 200, 200);
    button = std::make_shared<rt::SimpleButton>(face);
    button->x = 284;
    button->y = 284;
    screen->addChild(button);
    clicks = presses = 0;
    listeners += button->addEventListener(rt::EventType::CLICK, [this](rt::Event&) { ++clicks; });
    listeners += screen->addEventListener(rt::EventType::MOUSE_DOWN, [this](rt::Event&) { ++presses; });
  }
  std::shared_ptr<ParentGate> ask(ParentGate::Reason reason = ParentGate::Reason::Leave, const std::string& lang = "en",
                                  bool on = true) {
    return ParentGate::ask(*screen, reason, lang, on, [this] { ++passed; });
  }

  std::shared_ptr<rt::Container> screen;
  std::shared_ptr<rt::SimpleButton> button;
  rt::Connections listeners;
  int clicks = 0, presses = 0, passed = 0;
};

TEST_F(Gate, OnlyTheRightAnswerRunsTheActionAndTheScreenIsAsItWasAfter) {
  enum class Do { Right, Wrong, WrongFirstDigit, Close, OneDigitThenClose };
  struct Case {
    const char* what;
    Do action;
    int passes;
  };
  const Case cases[] = {
      {"the right answer", Do::Right, 1},
      {"a wrong answer", Do::Wrong, 0},
      {"the right last digit after a wrong first one", Do::WrongFirstDigit, 0},
      {"the close button", Do::Close, 0},
      {"the first digit, then close", Do::OneDigitThenClose, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    passed = clicks = presses = 0;
    auto gate = ask();
    ASSERT_NE(gate, nullptr);
    EXPECT_EQ(gate->parent(), screen.get());
    EXPECT_EQ(screen->getChildAt(screen->numChildren() - 1), gate) << "on top of the screen";

    // Modal: the screen's own button and its press handler hear nothing while the gate is open.
    tapMiddle(*app, *button);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(presses, 0);
    EXPECT_EQ(passed, 0);

    switch (c.action) {
      case Do::Right: typeOnGate(*app, *gate, rightAnswer(*gate)); break;
      case Do::Wrong: typeOnGate(*app, *gate, wrongAnswer(*gate)); break;
      case Do::WrongFirstDigit: typeOnGate(*app, *gate, wrongFirstDigit(*gate)); break;
      case Do::Close: tapMiddle(*app, *gate->close_btn); break;
      case Do::OneDigitThenClose:
        typeOnGate(*app, *gate, rightAnswer(*gate).substr(0, 1));
        EXPECT_NE(gate->parent(), nullptr) << "one digit of two does not end the gate";
        tapMiddle(*app, *gate->close_btn);
        break;
    }
    EXPECT_EQ(passed, c.passes);
    EXPECT_EQ(gate->parent(), nullptr) << "the gate is gone";
    EXPECT_EQ(findGate(*screen), nullptr);

    // The gate is gone for good: its keys do nothing more, and the screen takes taps again.
    typeOnGate(*app, *gate, rightAnswer(*gate));
    EXPECT_EQ(passed, c.passes);
    clicks = presses = 0;  // those taps may land on the button where the keys stood
    tapMiddle(*app, *button);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(presses, 1);
  }
}

TEST_F(Gate, TappingAtRandomPassesOneTimeInAHundred) {
  // Every two-key sequence on the same sum: exactly one opens the way.
  const ParentGate::Sum sum{47, 8};
  int passes = 0;
  for (int first = 0; first < 10; ++first)
    for (int second = 0; second < 10; ++second) {
      auto gate = std::make_shared<ParentGate>(ParentGate::Reason::Leave, "en", sum, [&] { ++passes; });
      screen->addChild(gate);
      typeOnGate(*app, *gate, std::to_string(first) + std::to_string(second));
      EXPECT_EQ(gate->parent(), nullptr) << "two digits always end the gate";
    }
  EXPECT_EQ(passes, 1);
}

TEST_F(Gate, WithTheSettingOffTheActionRunsAtOnce) {
  EXPECT_TRUE(ParentGate::onInBuild()) << "the gate is on unless the build turns it off";
  EXPECT_EQ(ask(ParentGate::Reason::Reset, "en", false), nullptr);
  EXPECT_EQ(passed, 1);
  EXPECT_EQ(findGate(*screen), nullptr);
}

TEST_F(Gate, SumsComeFromTheSeedAndTheGatesOrdinal) {
  std::set<int> answers;
  std::set<std::pair<int, int>> firstSums;
  for (std::uint64_t seed = 1; seed <= 300; ++seed)
    for (int ordinal = 1; ordinal <= 3; ++ordinal) {
      const ParentGate::Sum s = ParentGate::sumFor(seed, ordinal);
      ASSERT_GE(s.a, 11);
      ASSERT_LE(s.a, 79);
      ASSERT_GE(s.b, 2);
      ASSERT_LE(s.b, 9);
      answers.insert(s.answer());
      if (ordinal == 1) firstSums.insert({s.a, s.b});
      const ParentGate::Sum again = ParentGate::sumFor(seed, ordinal);
      EXPECT_EQ(again.a, s.a);
      EXPECT_EQ(again.b, s.b);
    }
  EXPECT_GT(answers.size(), 60u) << "answers from 13 to 88, first digits 1 to 8";
  EXPECT_GT(firstSums.size(), 150u) << "the seed picks the sum";

  // In an app, the k-th gate asks sumFor(seed, k), whatever else drew random numbers before.
  for (int k = 1; k <= 3; ++k) {
    for (int i = 0; i < k * 7; ++i) app->random();
    auto gate = ask();
    ASSERT_NE(gate, nullptr);
    const ParentGate::Sum expected = ParentGate::sumFor(options.seed, k);
    EXPECT_EQ(gate->sum().a, expected.a) << "gate " << k;
    EXPECT_EQ(gate->sum().b, expected.b) << "gate " << k;
    EXPECT_EQ(gate->sum_txt->text(), std::to_string(expected.a) + " + " + std::to_string(expected.b) + " = ??");
    typeOnGate(*app, *gate, rightAnswer(*gate).substr(0, 1));
    EXPECT_EQ(gate->sum_txt->text(),
              std::to_string(expected.a) + " + " + std::to_string(expected.b) + " = " + rightAnswer(*gate).substr(0, 1) + "?");
    tapMiddle(*app, *gate->close_btn);
  }
}

TEST_F(Gate, ASecondAskWhileOneIsOpenIsDropped) {
  auto first = ask();
  auto second = ask();
  EXPECT_EQ(first, second);
  int gates = 0;
  for (int i = 0; i < screen->numChildren(); ++i) gates += screen->getChildAt(i)->name == "parentGate";
  EXPECT_EQ(gates, 1);
  typeOnGate(*app, *first, rightAnswer(*first));
  EXPECT_EQ(passed, 1) << "the dropped ask's action never runs";
}

TEST_F(Gate, TheCardSaysWhatIsAtStakeInEachLanguage) {
  struct Case {
    std::string lang;
    ParentGate::Reason reason;
    std::string title, stake;
  };
  const Case cases[] = {
      {"en", ParentGate::Reason::Leave, "For grown-ups", "This opens a page outside the game."},
      {"tc", ParentGate::Reason::Leave, "家長專用", "這會打開遊戲以外的網頁。"},
      {"sc", ParentGate::Reason::Leave, "家长专用", "这会打开游戏以外的网页。"},
      {"en", ParentGate::Reason::Reset, "For grown-ups", "All stars and progress will be erased."},
      {"tc", ParentGate::Reason::Reset, "家長專用", "所有星星和進度都會被清除。"},
      {"sc", ParentGate::Reason::Reset, "家长专用", "所有星星和进度都会被清除。"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lang + (c.reason == ParentGate::Reason::Leave ? " leave" : " reset"));
    auto gate = ask(c.reason, c.lang);
    ASSERT_NE(gate, nullptr);
    EXPECT_EQ(gate->currentLabel(), c.lang);
    EXPECT_EQ(gate->getChildAs<rt::TextField>("title_txt")->text(), c.title);
    const char* shown = c.reason == ParentGate::Reason::Leave ? "leave_txt" : "reset_txt";
    const char* hidden = c.reason == ParentGate::Reason::Leave ? "reset_txt" : "leave_txt";
    EXPECT_EQ(gate->getChildAs<rt::TextField>(shown)->text(), c.stake);
    EXPECT_TRUE(gate->getChildByName(shown)->visible);
    EXPECT_FALSE(gate->getChildByName(hidden)->visible);
    for (int d = 0; d < 10; ++d) {
      auto face = std::dynamic_pointer_cast<rt::Container>(gate->keys[d]->upState());
      ASSERT_NE(face, nullptr);
      EXPECT_EQ(face->getChildAs<rt::TextField>("digit_txt")->text(), std::to_string(d));
      EXPECT_EQ(gate->keys[d]->name, "key_" + std::to_string(d));
    }
    tapMiddle(*app, *gate->close_btn);
  }
}

TEST_F(Gate, TheVeilCoversTheDevicesViewAndTheCardFitsInIt) {
  const rt::Rect views[] = {{0, 0, 1280, 768}, {-128, 0, 1280, 768}, {128, 0, 1024, 768}};
  for (const rt::Rect& view : views) {
    SCOPED_TRACE(std::to_string(view.x) + " " + std::to_string(view.width));
    options.view = view;
    app->stage().removeChildren();
    listeners.clear();
    screen.reset();
    button.reset();
    app.reset();
    app = std::make_unique<rt::App>(rt::App::Mode::Headless, options);
    buildScreen();
    auto gate = ask();
    ASSERT_NE(gate, nullptr);
    const rt::Rect veil = gate->veil->getBounds(nullptr);
    EXPECT_NEAR(veil.x, view.x, 0.5);
    EXPECT_NEAR(veil.y, view.y, 0.5);
    EXPECT_NEAR(veil.width, view.width, 0.5);
    EXPECT_NEAR(veil.height, view.height, 0.5);
    std::vector<std::shared_ptr<rt::DisplayObject>> parts{gate->close_btn, gate->getChildByName("card")};
    for (const auto& key : gate->keys) parts.push_back(key);
    for (const auto& part : parts) {
      const rt::Rect box = part->getBounds(nullptr);
      EXPECT_GE(box.x, view.x) << part->name;
      EXPECT_LE(box.x + box.width, view.x + view.width) << part->name;
      EXPECT_GE(box.y, 0) << part->name;
      EXPECT_LE(box.y + box.height, 768) << part->name;
      if (part != gate->getChildByName("card")) {
        EXPECT_GE(box.width, 90) << part->name << " is big enough for a finger";
      }
    }
  }
}

}  // namespace
}  // namespace durar
