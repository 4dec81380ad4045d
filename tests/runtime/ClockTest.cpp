#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "runtime/anim/Clock.hpp"

namespace {

using Log = std::vector<std::string>;

TEST(Clock, DueCallbacksRunByTimeThenBySchedulingOrder) {
  rt::Clock clock;
  Log log;
  rt::Connections keep;
  struct Item {
    const char* name;
    double at;
  };
  for (Item i : {Item{"a30", 30}, Item{"b10", 10}, Item{"c30", 30}, Item{"d10", 10}, Item{"e0", 0}, Item{"f10", 10}})
    keep += clock.callAt(i.at, [&log, i] { log.push_back(i.name); });
  struct Step {
    double elapsed;
    Log expected;
  };
  for (const Step& s : {Step{0, {"e0"}}, Step{9.5, {"e0"}}, Step{0.5, {"e0", "b10", "d10", "f10"}},
                        Step{100, {"e0", "b10", "d10", "f10", "a30", "c30"}}}) {
    clock.step(s.elapsed);
    EXPECT_EQ(log, s.expected) << "at " << clock.now();
  }
}

TEST(Clock, CallbackScheduledWhileSteppingRunsInTheSameStepWhenDue) {
  rt::Clock clock;
  clock.step(100);
  Log log;
  rt::Connections keep;
  keep += clock.callAfter(10, [&] {
    log.push_back("first");
    keep += clock.callAt(50, [&] { log.push_back("past"); });
    keep += clock.callAfter(0, [&] { log.push_back("now"); });
    keep += clock.callAfter(1, [&] { log.push_back("later"); });
  });
  clock.step(16);
  EXPECT_EQ(log, (Log{"first", "past", "now"}));
  clock.step(16);
  EXPECT_EQ(log, (Log{"first", "past", "now", "later"}));
}

TEST(Clock, DisconnectedCallbacksNeverRun) {
  rt::Clock clock;
  Log log;
  rt::Connection dropped = clock.callAt(5, [&] { log.push_back("dropped"); });
  rt::Connection victim;
  rt::Connection killer = clock.callAt(10, [&] {
    log.push_back("killer");
    victim.disconnect();
  });
  victim = clock.callAt(10, [&] { log.push_back("victim"); });
  { rt::Connection scoped = clock.callAt(1, [&] { log.push_back("scoped"); }); }
  dropped.disconnect();
  clock.step(20);
  EXPECT_EQ(log, Log{"killer"});
  EXPECT_FALSE(killer.connected()) << "a one-shot callback is gone once it has run";
}

TEST(Clock, StepHooksRunAfterDueCallbacksInRegistrationOrder) {
  rt::Clock clock;
  Log log;
  std::vector<double> elapsed;
  rt::Connection late, second;
  rt::Connection timer = clock.callAt(10, [&] { log.push_back("timer"); });
  rt::Connection first = clock.onStep([&](double ms) {
    log.push_back("first");
    elapsed.push_back(ms);
    if (!late.connected()) late = clock.onStep([&](double) { log.push_back("late"); });
  });
  second = clock.onStep([&](double) {
    log.push_back("second");
    second.disconnect();
  });
  rt::Connection third = clock.onStep([&](double) { log.push_back("third"); });
  clock.step(10);
  EXPECT_EQ(log, (Log{"timer", "first", "second", "third"})) << "a hook added during a step starts next step";
  log.clear();
  third.disconnect();
  clock.step(rt::Clock::FRAME_MS);
  EXPECT_EQ(log, (Log{"first", "late"}));
  EXPECT_EQ(elapsed, (std::vector<double>{10, rt::Clock::FRAME_MS}));
}

TEST(Clock, TimeNeverGoesBackAndFramesCount) {
  rt::Clock clock;
  clock.step(50);
  clock.step(-20);
  EXPECT_DOUBLE_EQ(clock.now(), 50);
  EXPECT_EQ(clock.frame(), 2u);
  bool ran = false;
  rt::Connection c = clock.callAfter(0, [&] { ran = true; });
  EXPECT_FALSE(ran) << "nothing runs outside a step";
  clock.step(0);
  EXPECT_TRUE(ran);
}

}  // namespace
