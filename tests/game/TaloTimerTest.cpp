#include "game/lib/utils/TaloTimer.hpp"

#include <cmath>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "runtime/display/Container.hpp"
#include "tests/support/TestApp.hpp"

namespace durar {
namespace {

class TaloTimers : public rt::test::TestApp {
 protected:
  void SetUp() override {
    TestApp::SetUp();
    TaloTimer::removeAll();
  }
  void TearDown() override {
    TaloTimer::removeAll();
    TestApp::TearDown();
  }

  /// A screen on the stage, as a timer's owner.
  std::shared_ptr<rt::Container> screenOnStage() {
    auto screen = std::make_shared<rt::Container>();
    app->stage().addChild(screen);
    return screen;
  }

  std::vector<std::string> calls;
  /// Records its value: "name" for none, "name:text" for a string, "name:n" for an int.
  TaloTimer::Method recorder(std::string name) {
    return [this, name](const std::any& value) {
      if (!value.has_value())
        calls.push_back(name);
      else if (const auto* s = std::any_cast<std::string>(&value))
        calls.push_back(name + ":" + *s);
      else if (const auto* n = std::any_cast<int>(&value))
        calls.push_back(name + ":" + std::to_string(*n));
      else
        calls.push_back(name + ":?");
    };
  }
};

TEST_F(TaloTimers, OneShotCallsItsCompletionWithItsValueOrNone) {
  struct Case {
    const char* what;
    std::any value;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {"no value", {}, {"done"}},
      {"nullptr counts as no value", nullptr, {"done"}},
      {"a text", std::string("sound/common/Effect_Claps.mp3"), {"done:sound/common/Effect_Claps.mp3"}},
      {"a number", 7, {"done:7"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    calls.clear();
    TaloTimer(nullptr, {}, recorder("done"), c.value, 500, 1);
    waitMs(500 - rt::Clock::FRAME_MS);
    EXPECT_TRUE(calls.empty()) << "fired a frame early";
    frames(1);
    EXPECT_EQ(calls, c.expected);
    waitMs(2000);
    EXPECT_EQ(calls.size(), 1u);
  }
}

TEST_F(TaloTimers, AFunctionOfNoArgumentIsCalledWithoutTheValue) {
  int plain = 0;
  TaloTimer(
      nullptr, {}, [&] { ++plain; }, std::string("ignored"), 100, 1);
  TaloTimer([&] { ++plain; }, {}, nullptr, {}, 100, 2);
  waitMs(300);
  EXPECT_EQ(plain, 3);
}

TEST_F(TaloTimers, AForgottenTimerLivesUntilItCompletes) {
  int done = 0;
  TaloTimer(
      nullptr, {}, [&] { ++done; }, {}, 3000, 1);
  EXPECT_EQ(TaloTimer::runningCount(), 1u);
  waitMs(2000);
  EXPECT_EQ(TaloTimer::runningCount(), 1u);
  waitMs(1000);
  EXPECT_EQ(done, 1);
  EXPECT_EQ(TaloTimer::runningCount(), 0u) << "the app still holds a completed timer";
}

TEST_F(TaloTimers, RepeatingTimerNeverCompletes) {
  TaloTimer timer(recorder("tick"), std::string("bug"), recorder("done"), {}, 4000, 0);
  waitMs(20000);
  EXPECT_EQ(calls, std::vector<std::string>(5, "tick:bug"));
  EXPECT_TRUE(timer.running());
  EXPECT_EQ(TaloTimer::runningCount(), 1u);
  timer.removeTaloTimerListener();
  EXPECT_FALSE(timer.running());
  EXPECT_EQ(TaloTimer::runningCount(), 0u);
}

TEST_F(TaloTimers, CountedTickOnlyTimerStopsAfterItsLastTick) {
  TaloTimer timer(recorder("tick"), {}, nullptr, {}, 100, 3);
  waitMs(1000);
  EXPECT_EQ(calls, std::vector<std::string>(3, "tick"));
  EXPECT_FALSE(timer.running());
  EXPECT_EQ(timer.currentCount(), 3) << "a tick-only timer is not reset at its end";
  EXPECT_EQ(TaloTimer::runningCount(), 0u);
  EXPECT_NO_THROW(timer.removeTaloTimerListener());
  waitMs(1000);
  EXPECT_EQ(calls.size(), 3u);
}

TEST_F(TaloTimers, TicksThenCompletionOnAResetTimer) {
  TaloTimer timer(recorder("tick"), 1, recorder("done"), 2, 250, 2);
  waitMs(1000);
  EXPECT_EQ(calls, (std::vector<std::string>{"tick:1", "tick:1", "done:2"}));
  EXPECT_FALSE(timer.running());
  EXPECT_EQ(timer.currentCount(), 0);
}

TEST_F(TaloTimers, NothingArrivesAfterRemoval) {
  struct Case {
    const char* what;
    bool tick, complete;
    int repeatCount;
    double removeAtMs;
  };
  const Case cases[] = {
      {"one-shot before it is due", false, true, 1, 200},
      {"repeating after two ticks", true, false, 0, 250},
      {"counted with completion, between ticks", true, true, 3, 150},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    calls.clear();
    TaloTimer timer(c.tick ? recorder("tick") : nullptr, {}, c.complete ? recorder("done") : nullptr, {}, 100,
                    c.repeatCount);
    waitMs(c.removeAtMs);
    auto before = calls;
    timer.removeTaloTimerListener();
    waitMs(1000);
    EXPECT_EQ(calls, before);
    EXPECT_FALSE(timer.running());
    EXPECT_EQ(TaloTimer::runningCount(), 0u);
    EXPECT_NO_THROW(timer.removeTaloTimerListener()) << "removing twice is harmless";
  }
}

TEST_F(TaloTimers, ATickMayRemoveItsOwnTimer) {
  int ticks = 0;
  std::optional<TaloTimer> timer;
  timer.emplace(
      [&] {
        ++ticks;
        timer->removeTaloTimerListener();
      },
      std::any{}, [&] { ADD_FAILURE() << "completion after removal"; }, std::any{}, 100, 1);
  waitMs(500);
  EXPECT_EQ(ticks, 1);
}

TEST_F(TaloTimers, ThrowingCallbacksAreDroppedAndLeaveTheTimerResetAndSilent) {
  struct Case {
    const char* what;
    TaloTimer::Method thrower;
  };
  const Case cases[] = {
      {"a standard exception", [] { throw std::runtime_error("boom"); }},
      {"anything else", [] { throw 42; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    int ticks = 0;
    TaloTimer ticking(
        [&](const std::any&) {
          ++ticks;
          if (ticks == 1) throw std::runtime_error("tick");
        },
        {}, nullptr, {}, 100, 3);
    TaloTimer completing(nullptr, {}, c.thrower, {}, 100, 1);
    EXPECT_NO_THROW(waitMs(500));
    EXPECT_EQ(ticks, 3) << "a tick that threw stopped the ticks after it";
    EXPECT_FALSE(completing.running());
    EXPECT_EQ(completing.currentCount(), 0);
    EXPECT_EQ(TaloTimer::runningCount(), 0u);
  }
}

TEST_F(TaloTimers, RemovingATimerWithoutFunctionsIsTheOneMisuse) {
  TaloTimer timer(nullptr, {}, nullptr, {}, 100, 1);
  EXPECT_NO_THROW(waitMs(300)) << "a timer without functions runs out silently";
  try {
    timer.removeTaloTimerListener();
    FAIL() << "no error";
  } catch (const std::logic_error& e) {
    EXPECT_STREQ(e.what(), "喂~你根本沒設TimerEvent的處理函式呀!! ");
  }
}

TEST_F(TaloTimers, AnOwnedTimerStopsSilentlyOnceItsScreenIsGone) {
  struct Case {
    const char* what;
    void (*leave)(std::shared_ptr<rt::Container>& screen);
    bool fires;
    bool dropsScreen = false;
  };
  const Case cases[] = {
      {"screen stays", [](std::shared_ptr<rt::Container>&) {}, true},
      {"screen taken off the stage but still held",
       [](std::shared_ptr<rt::Container>& s) { s->parent()->removeChild(*s); }, false},
      {"screen taken off and dropped",
       [](std::shared_ptr<rt::Container>& s) {
         s->parent()->removeChild(*s);
         s.reset();
       },
       false, true},
      {"the screen's parent taken off",
       [](std::shared_ptr<rt::Container>& s) {
         auto* parent = s->parent();
         parent->parent()->removeChild(*parent);
       },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto holder = screenOnStage();
    auto screen = std::make_shared<rt::Container>();
    holder->addChild(screen);
    int calledWhileOff = 0, called = 0;
    auto check = [&, raw = screen.get()] {
      ++called;
      if (!raw->stage()) ++calledWhileOff;
    };
    // The callback holds the screen, as a screen's own lambda would: the timer must still let go of it.
    TaloTimer(check, {}, nullptr, {}, 100, 0, screen.get());
    TaloTimer(
        nullptr, {}, [check, screen] { check(); }, {}, 300, 1, screen.get());
    std::weak_ptr<rt::Container> watch = screen;
    waitMs(150);
    c.leave(screen);
    if (!c.fires) {
      EXPECT_EQ(TaloTimer::runningCount(), 0u) << "a removed screen's timers are let go at once";
    }
    if (c.dropsScreen) {
      EXPECT_TRUE(watch.expired()) << "a timer kept a dropped screen alive";
    }
    waitMs(500);
    EXPECT_EQ(calledWhileOff, 0);
    // With the screen: the tick before, five after and the one-shot; without: the tick before only.
    EXPECT_EQ(called, c.fires ? 1 + 5 + 1 : 1);
    TaloTimer::removeAll();
    app->stage().removeChildren();
  }
}

TEST_F(TaloTimers, AnOwnerOffTheStageGetsNoCall) {
  auto screen = std::make_shared<rt::Container>();  // made, never added
  int called = 0;
  TaloTimer(
      nullptr, {}, [&] { ++called; }, {}, 100, 1, screen.get());
  waitMs(500);
  EXPECT_EQ(called, 0);
  EXPECT_EQ(TaloTimer::runningCount(), 0u);
}

TEST_F(TaloTimers, AnOwnerNotYetHeldByASharedPointerIsRefused) {
  rt::Container notShared;
  EXPECT_THROW(TaloTimer(
                   nullptr, {}, [] {}, {}, 100, 1, &notShared),
               std::logic_error);
  EXPECT_EQ(TaloTimer::runningCount(), 0u);
}

TEST_F(TaloTimers, RemoveAllStopsEveryTimerWithoutACall) {
  TaloTimer(nullptr, {}, recorder("a"), {}, 100, 1);
  TaloTimer(recorder("b"), {}, nullptr, {}, 100, 0);
  TaloTimer::removeAll();
  EXPECT_EQ(TaloTimer::runningCount(), 0u);
  waitMs(500);
  EXPECT_TRUE(calls.empty());
}

TEST_F(TaloTimers, BadDelaysAreRefused) {
  for (double delay : {-1.0, std::nan("")})
    EXPECT_THROW(TaloTimer(
                     nullptr, {}, [] {}, {}, delay, 1),
                 std::logic_error);
  EXPECT_THROW(TaloTimer([] {}, {}, nullptr, {}, 0, 0), std::logic_error);
}

}  // namespace
}  // namespace durar
