#include <cmath>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "runtime/anim/Timer.hpp"
#include "tests/support/TestApp.hpp"

namespace {

class Timers : public rt::test::TestApp {
 protected:
  /// Records "tick N" and "complete" as they arrive.
  void watch(rt::Timer& timer) {
    rt::Timer* t = &timer;
    links += timer.onTick([this, t] { log.push_back("tick " + std::to_string(t->currentCount())); });
    links += timer.onComplete([this] { log.push_back("complete"); });
  }
  std::vector<std::string> log;
  rt::Connections links;
};

using Log = std::vector<std::string>;

TEST_F(Timers, TicksRepeatCountTimesThenCompletes) {
  auto timer = rt::Timer::create(app->clock(), 100, 3);
  watch(*timer);
  timer->start();
  EXPECT_TRUE(timer->running());
  app->step(99);
  EXPECT_TRUE(log.empty());
  app->step(1);
  EXPECT_EQ(log, Log{"tick 1"});
  app->step(250);
  EXPECT_EQ(log, (Log{"tick 1", "tick 2", "tick 3", "complete"}));
  EXPECT_FALSE(timer->running());
  EXPECT_EQ(timer->currentCount(), 3);
  app->step(1000);
  EXPECT_EQ(log.size(), 4u);
}

TEST_F(Timers, DueTimesDoNotDriftWithFrameLengths) {
  auto timer = rt::Timer::create(app->clock(), 100, 0);
  timer->start();
  // Steps of 70 ms reach 70, 140, 210, 280, 350: ticks are due at 100, 200, 300, not 100 after each delivery.
  std::vector<int> counts;
  for (int i = 0; i < 5; ++i) {
    app->step(70);
    counts.push_back(timer->currentCount());
  }
  EXPECT_EQ(counts, (std::vector<int>{0, 1, 2, 2, 3}));
}

TEST_F(Timers, TicksOnTheFrameItsDelayCoversDespiteRounding) {
  // Frame lengths of 1000/60 ms do not add up exactly; a delay of n frames still ticks on the n-th frame.
  for (double ms : {50.0, 100.0, 150.0, 250.0, 350.0, 1000.0, 1200.0, 2600.0}) {
    auto timer = rt::Timer::create(app->clock(), ms, 2);
    timer->start();
    std::vector<int> tickFrames;
    auto c = timer->onTick([&] { tickFrames.push_back(static_cast<int>(app->clock().frame())); });
    const int startFrame = static_cast<int>(app->clock().frame());
    while (timer->running()) app->step();
    const int n = static_cast<int>(std::lround(ms * 60 / 1000));
    EXPECT_EQ(tickFrames, (std::vector<int>{startFrame + n, startFrame + 2 * n})) << ms << " ms";
  }
}

TEST_F(Timers, OneLongFrameDeliversEveryTickInDueOrder) {
  auto fast = rt::Timer::create(app->clock(), 10, 0);
  auto slow = rt::Timer::create(app->clock(), 25, 0);
  std::vector<std::string> order;
  rt::Connections c;
  c += fast->onTick([&] { order.push_back("fast@" + std::to_string(int(app->clock().now()))); });
  c += slow->onTick([&] { order.push_back("slow"); });
  fast->start();
  slow->start();
  app->step(45);
  EXPECT_EQ(order, (Log{"fast@45", "fast@45", "slow", "fast@45", "fast@45"}));
  EXPECT_EQ(fast->currentCount(), 4);
}

TEST_F(Timers, ZeroRepeatRunsForeverAndNeverCompletes) {
  auto timer = rt::Timer::create(app->clock(), 100);
  watch(*timer);
  timer->start();
  for (int i = 0; i < 40; ++i) app->step(50);
  EXPECT_EQ(timer->currentCount(), 20);
  EXPECT_TRUE(timer->running());
  EXPECT_EQ(std::count(log.begin(), log.end(), "complete"), 0);
}

TEST_F(Timers, StopInsideItsOwnTickHandler) {
  auto timer = rt::Timer::create(app->clock(), 10, 3);
  watch(*timer);
  auto c = timer->onTick([&] {
    if (timer->currentCount() == 2) timer->stop();
  });
  timer->start();
  app->step(100);
  EXPECT_EQ(log, (Log{"tick 1", "tick 2"})) << "a stopped timer neither ticks nor completes";
  EXPECT_FALSE(timer->running());
  EXPECT_EQ(timer->currentCount(), 2);
  // Started again it goes on from its count, one delay from now.
  timer->start();
  app->step(9);
  EXPECT_EQ(log.size(), 2u);
  app->step(1);
  EXPECT_EQ(log, (Log{"tick 1", "tick 2", "tick 3", "complete"}));
}

TEST_F(Timers, HandlerThatDropsItsTimerEndsItSafely) {
  auto timer = rt::Timer::create(app->clock(), 10, 0);
  int ticks = 0;
  auto c = timer->onTick([&] {
    ++ticks;
    timer.reset();
  });
  timer->start();
  app->step(100);
  EXPECT_EQ(ticks, 1);
  app->step(100);
  EXPECT_EQ(ticks, 1);
}

TEST_F(Timers, DestroyedTimerNeverFires) {
  int ticks = 0;
  auto timer = rt::Timer::create(app->clock(), 100, 1);
  rt::Connection c = timer->onTick([&] { ++ticks; });
  timer->start();
  app->step(50);
  timer.reset();
  app->step(500);
  EXPECT_EQ(ticks, 0);
}

TEST_F(Timers, ResetAndRestart) {
  auto timer = rt::Timer::create(app->clock(), 10, 2);
  watch(*timer);
  timer->start();
  app->step(15);
  timer->reset();
  EXPECT_EQ(timer->currentCount(), 0);
  EXPECT_FALSE(timer->running());
  app->step(100);
  EXPECT_EQ(log, Log{"tick 1"});
  // A restart begins a full round; so does starting a completed timer.
  timer->start();
  app->step(20);
  EXPECT_EQ(log, (Log{"tick 1", "tick 1", "tick 2", "complete"}));
  timer->start();
  app->step(20);
  EXPECT_EQ(log, (Log{"tick 1", "tick 1", "tick 2", "complete", "tick 1", "tick 2", "complete"}));
}

TEST_F(Timers, RestartFromTheLastTickHandlerTakesTheCompletionAway) {
  auto timer = rt::Timer::create(app->clock(), 10, 1);
  watch(*timer);
  int rounds = 0;
  auto c = timer->onTick([&] {
    if (++rounds < 3) timer->start();
  });
  timer->start();
  for (int i = 0; i < 5; ++i) app->step(10);
  EXPECT_EQ(log, (Log{"tick 1", "tick 1", "tick 1", "complete"}));
}

TEST_F(Timers, ZeroDelayTicksAllOnTheNextStep) {
  auto timer = rt::Timer::create(app->clock(), 0, 3);
  watch(*timer);
  timer->start();
  EXPECT_TRUE(log.empty());
  app->step(0);
  EXPECT_EQ(log, (Log{"tick 1", "tick 2", "tick 3", "complete"}));
}

TEST_F(Timers, UsesTheRunningAppsClock) {
  auto timer = rt::Timer::create(1000, 1);
  watch(*timer);
  timer->start();
  app->step(1000);
  EXPECT_EQ(log, (Log{"tick 1", "complete"}));
}

TEST_F(Timers, MisuseThrowsLogicError) {
  struct Bad {
    double delay;
    int repeat;
  };
  const Bad cases[] = {{-1, 1}, {std::nan(""), 1}, {std::numeric_limits<double>::infinity(), 1}, {10, -1}, {0, 0}};
  for (const Bad& b : cases)
    EXPECT_THROW(rt::Timer::create(app->clock(), b.delay, b.repeat), std::logic_error) << b.delay << " " << b.repeat;
  auto timer = rt::Timer::create(app->clock(), 0, 1);
  EXPECT_THROW(timer->setRepeatCount(0), std::logic_error);
}

}  // namespace
