#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "runtime/anim/TweenEngine.hpp"
#include "runtime/display/DisplayObject.hpp"
#include "tests/support/TestApp.hpp"

namespace {

using State = rt::Tween::State;

/// A game object with its own named property, as a sound channel has "volume".
class Gauge : public rt::Tweenable {
 public:
  std::optional<double> getProperty(std::string_view p) const override {
    if (p == "level") return level;
    return std::nullopt;
  }
  bool setProperty(std::string_view p, double v) override {
    if (p != "level") return false;
    level = v;
    return true;
  }
  double level = 0;
};

class Tweens : public rt::test::TestApp {
 protected:
  void SetUp() override {
    TestApp::SetUp();
    obj = std::make_shared<rt::DisplayObject>();
  }
  rt::TweenEngine& engine() { return app->service<rt::TweenEngine>(); }
  std::shared_ptr<rt::DisplayObject> obj;
  std::vector<std::string> calls;
};

TEST_F(Tweens, EasesFromTheStartValueToTheEndValue) {
  obj->x = 20;
  auto t = rt::tween(obj, {{"x", 120}, {"alpha", 0}}, {.duration = 0.5, .ease = "linear"});
  app->step(125);
  EXPECT_DOUBLE_EQ(obj->x, 45);
  EXPECT_DOUBLE_EQ(obj->alpha, 0.75);
  auto gauge = std::make_shared<Gauge>();
  rt::tween(gauge, {{"level", 1}}, {.duration = 0.25, .ease = "easeInQuad"});
  app->step(125);
  EXPECT_DOUBLE_EQ(obj->x, 70);
  EXPECT_DOUBLE_EQ(gauge->level, 0.25);
  app->step(250);
  EXPECT_EQ(obj->x, 120);
  EXPECT_EQ(obj->alpha, 0);
  EXPECT_EQ(t->state(), State::Completed);
  EXPECT_FALSE(engine().isTweening(obj.get()));
}

TEST_F(Tweens, EndsOnTheFrameItsDurationCoversDespiteRounding) {
  // Frame lengths of 1000/60 ms do not add up exactly; a tween of n frames still ends on its n-th frame.
  for (double seconds : {0.1, 0.15, 0.2, 0.3, 0.35, 0.7, 1.2, 2.05}) {
    auto t = rt::tween(obj, {{"x", 1}}, {.duration = seconds});
    int frames = 0;
    while (t->active() && frames < 1000) {
      app->step();
      ++frames;
    }
    EXPECT_EQ(frames, static_cast<int>(std::lround(seconds * 60))) << seconds << " s at clock " << app->clock().now();
  }
}

TEST_F(Tweens, KeepsRunningWhenTheHandleIsDropped) {
  bool done = false;
  rt::tween(obj, {{"y", 10}}, {.duration = 0.1, .onComplete = [&] { done = true; }});
  waitMs(100);
  app->step();
  EXPECT_TRUE(done);
  EXPECT_EQ(obj->y, 10);
}

TEST_F(Tweens, ReadsTheStartValueWhenItStartsAfterItsDelay) {
  auto t = rt::tween(obj, {{"x", 100}}, {.duration = 0.2, .delay = 0.2, .ease = "linear"});
  app->step(100);
  EXPECT_EQ(t->state(), State::Waiting);
  obj->x = 50;
  app->step(200);
  EXPECT_DOUBLE_EQ(obj->x, 75);
}

TEST_F(Tweens, NewTweenTakesOverThePropertyAndTheOldOneNeverCompletes) {
  auto old = rt::tween(obj, {{"x", 100}}, {.duration = 1, .ease = "linear", .onComplete = [&] { calls.push_back("old"); }});
  app->step(500);
  auto next = rt::tween(obj, {{"x", 0}}, {.duration = 0.5, .ease = "linear", .onComplete = [&] { calls.push_back("new"); }});
  EXPECT_EQ(old->state(), State::Replaced);
  app->step(250);
  EXPECT_DOUBLE_EQ(obj->x, 25);
  app->step(1000);
  EXPECT_EQ(obj->x, 0);
  EXPECT_EQ(calls, std::vector<std::string>{"new"});
}

TEST_F(Tweens, PartlyReplacedTweenKeepsItsOtherPropertiesAndCompletes) {
  auto both = rt::tween(obj, {{"x", 100}, {"alpha", 0}}, {.duration = 1, .ease = "linear",
                                                           .onComplete = [&] { calls.push_back("both"); }});
  app->step(500);
  rt::tween(obj, {{"x", -100}}, {.duration = 0.5, .ease = "linear"});
  EXPECT_FALSE(both->animates("x"));
  EXPECT_TRUE(both->animates("alpha"));
  app->step(500);
  EXPECT_EQ(obj->x, -100);
  EXPECT_EQ(obj->alpha, 0);
  EXPECT_EQ(calls, std::vector<std::string>{"both"});
}

TEST_F(Tweens, DelayedTweenTakesOverOnlyWhenItStarts) {
  auto first = rt::tween(obj, {{"x", 100}}, {.duration = 1, .ease = "linear"});
  auto later = rt::tween(obj, {{"x", 0}}, {.duration = 0.5, .delay = 0.5, .ease = "linear"});
  app->step(250);
  EXPECT_TRUE(first->animates("x"));
  EXPECT_DOUBLE_EQ(obj->x, 25);
  app->step(250);
  EXPECT_EQ(first->state(), State::Replaced);
  EXPECT_EQ(later->state(), State::Running);
  app->step(250);
  EXPECT_DOUBLE_EQ(obj->x, 25);  // from 50, half way down to 0
}

TEST_F(Tweens, OlderDelayedTweenTakesOverFromANewerRunningOneWhenItStarts) {
  auto delayed = rt::tween(obj, {{"x", 100}}, {.duration = 0.5, .delay = 0.5, .ease = "linear"});
  auto running = rt::tween(obj, {{"x", 50}}, {.duration = 1, .ease = "linear"});
  app->step(250);
  EXPECT_EQ(delayed->state(), State::Waiting);
  EXPECT_DOUBLE_EQ(obj->x, 12.5);
  app->step(250);
  EXPECT_EQ(running->state(), State::Replaced);
  app->step(500);
  EXPECT_EQ(obj->x, 100);
  EXPECT_EQ(delayed->state(), State::Completed);
}

TEST_F(Tweens, DelayedChainMadeAtOncePlaysInOrder) {
  // A press: grow to 1.15 over 0.15 s, then shrink back over 0.15 s, both made in the same frame.
  rt::tween(obj, {{"scaleX", 1.15}}, {.duration = 0.15, .ease = "easeOutQuad", .onComplete = [&] {
                                        calls.push_back("grown " + std::to_string(obj->scaleX));
                                      }});
  rt::tween(obj, {{"scaleX", 1}}, {.duration = 0.15, .delay = 0.15, .ease = "easeInQuad",
                                   .onComplete = [&] { calls.push_back("back " + std::to_string(obj->scaleX)); }});
  std::vector<double> seen;
  for (int i = 0; i < 24; ++i) {
    app->step();
    seen.push_back(obj->scaleX);
  }
  auto peak = std::max_element(seen.begin(), seen.end());
  EXPECT_DOUBLE_EQ(*peak, 1.15);
  EXPECT_TRUE(std::is_sorted(seen.begin(), peak + 1)) << "grows first";
  EXPECT_TRUE(std::is_sorted(peak, seen.end(), std::greater<>())) << "then shrinks";
  EXPECT_EQ(seen.back(), 1);
  EXPECT_EQ(calls, (std::vector<std::string>{"grown 1.150000", "back 1.000000"}));
}

TEST_F(Tweens, TargetGoneStopsQuietly) {
  auto t = rt::tween(obj, {{"x", 100}}, {.duration = 1, .onComplete = [&] { calls.push_back("done"); }});
  app->step(100);
  obj.reset();
  app->step(2000);
  EXPECT_EQ(t->state(), State::Dropped);
  EXPECT_EQ(t->target(), nullptr);
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(engine().activeCount(), 0u);
}

TEST_F(Tweens, OwnerGoneMeansNoCallback) {
  auto screen = std::make_shared<int>(0);
  auto t = rt::tween(obj, {{"x", 100}}, {.duration = 0.2, .onComplete = [&] { calls.push_back("done"); }, .owner = screen});
  auto kept = rt::tween(obj, {{"y", 100}}, {.duration = 0.2, .onComplete = [&] { calls.push_back("kept"); },
                                            .owner = screen});
  app->step(100);
  double xThen = obj->x;
  kept->kill();
  screen.reset();
  app->step(500);
  EXPECT_EQ(t->state(), State::Dropped);
  EXPECT_EQ(obj->x, xThen) << "an ownerless tween writes no more";
  EXPECT_TRUE(calls.empty());
}

TEST_F(Tweens, CompletionRunsAfterTheFinalValueInOrderOfMaking) {
  auto other = std::make_shared<rt::DisplayObject>();
  auto record = [&](const char* who) {
    return [&, who] { calls.push_back(std::string(who) + " " + std::to_string(int(obj->x)) + " " + std::to_string(int(other->x))); };
  };
  rt::tween(obj, {{"x", 100}}, {.duration = 0.2, .onComplete = record("a")});
  rt::tween(other, {{"x", 50}}, {.duration = 0.2, .onComplete = record("b")});
  app->step(200);
  // Tweens update in the order they were made: the first calls back before the second has moved this step.
  EXPECT_EQ(calls, (std::vector<std::string>{"a 100 0", "b 100 50"}));
}

TEST_F(Tweens, CallbackMayStartTheNextTweenOfTheSameProperty) {
  rt::tween(obj, {{"x", 100}}, {.duration = 0.1, .ease = "linear", .onComplete = [&] {
                                  calls.push_back("out");
                                  rt::tween(obj, {{"x", 0}}, {.duration = 0.1, .ease = "linear",
                                                              .onComplete = [&] { calls.push_back("back"); }});
                                }});
  app->step(100);
  EXPECT_EQ(obj->x, 100);
  app->step(50);
  EXPECT_DOUBLE_EQ(obj->x, 50);
  app->step(50);
  EXPECT_EQ(obj->x, 0);
  EXPECT_EQ(calls, (std::vector<std::string>{"out", "back"}));
}

TEST_F(Tweens, ThrowingCallbackLeavesTheEngineRunning) {
  rt::tween(obj, {{"x", 1}}, {.duration = 0.1, .onComplete = [] { throw std::runtime_error("boom"); }});
  auto other = rt::tween(obj, {{"y", 10}}, {.duration = 0.2, .ease = "linear"});
  EXPECT_THROW(app->step(100), std::runtime_error);
  app->step(100);
  EXPECT_EQ(obj->y, 10);
  EXPECT_EQ(other->state(), State::Completed);
}

TEST_F(Tweens, KillAndKillTweensOfStopWithoutCallback) {
  auto other = std::make_shared<rt::DisplayObject>();
  auto a = rt::tween(obj, {{"x", 100}}, {.duration = 1, .ease = "linear", .onComplete = [&] { calls.push_back("a"); }});
  auto b = rt::tween(obj, {{"y", 100}}, {.duration = 1, .delay = 2, .onComplete = [&] { calls.push_back("b"); }});
  auto c = rt::tween(other, {{"x", 100}}, {.duration = 1, .onComplete = [&] { calls.push_back("c"); }});
  auto d = rt::tween(other, {{"y", 100}}, {.duration = 1, .onComplete = [&] { calls.push_back("d"); }});
  app->step(500);
  EXPECT_EQ(rt::killTweensOf(obj), 2);
  engine().kill(d);
  EXPECT_EQ(a->state(), State::Killed);
  EXPECT_EQ(b->state(), State::Killed);
  app->step(3000);
  EXPECT_DOUBLE_EQ(obj->x, 50);
  EXPECT_EQ(obj->y, 0);
  EXPECT_EQ(calls, std::vector<std::string>{"c"});
  EXPECT_EQ(rt::killTweensOf(obj), 0);
}

TEST_F(Tweens, ZeroDurationSetsAtOnceAfterItsDelay) {
  auto now = rt::tween(obj, {{"x", 7}}, {.duration = 0, .onComplete = [&] { calls.push_back("now"); }});
  EXPECT_EQ(obj->x, 7);
  EXPECT_EQ(now->state(), State::Completed);
  EXPECT_EQ(calls, std::vector<std::string>{"now"});
  rt::tween(obj, {{"y", 3}}, {.duration = 0, .delay = 0.1});
  app->step(50);
  EXPECT_EQ(obj->y, 0);
  app->step(50);
  EXPECT_EQ(obj->y, 3);
}

TEST_F(Tweens, UnknownPropertyIsLoggedAndTheRestStillTweens) {
  testing::internal::CaptureStderr();
  bool done = false;
  rt::tween(obj, {{"wobble", 1}, {"x", 10}}, {.duration = 0.1, .onComplete = [&] { done = true; }});
  app->step(100);
  std::string log = testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find("wobble"), std::string::npos) << log;
  EXPECT_EQ(obj->x, 10);
  EXPECT_TRUE(done);
}

TEST_F(Tweens, MisuseThrowsLogicError) {
  EXPECT_THROW(rt::tween(nullptr, {{"x", 1}}), std::logic_error);
  EXPECT_THROW(rt::tween(obj, {{"x", 1}}, {.duration = -1}), std::logic_error);
  EXPECT_THROW(rt::tween(obj, {{"x", 1}}, {.duration = 1, .delay = std::nan("")}), std::logic_error);
}

TEST(TweenEngine, RunsOnAnyClock) {
  rt::Clock clock;
  rt::TweenEngine engine(clock);
  auto gauge = std::make_shared<Gauge>();
  engine.add(gauge, {{"level", 2}}, {.duration = 1, .ease = "linear"});
  clock.step(250);
  EXPECT_DOUBLE_EQ(gauge->level, 0.5);
  clock.step(750);
  EXPECT_EQ(gauge->level, 2);
  EXPECT_EQ(engine.activeCount(), 0u);
}

}  // namespace
