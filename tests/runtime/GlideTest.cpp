/*
 * Checks rt::Glide, which carries a point on with a slowing speed, and rt::Motion, which hands out
 * eased progress from 0 to 1. Both are moved only by an rt::Clock that the tests step by hand, so
 * no real time passes and the expected positions can be computed. The callbacks given to start
 * record what they receive. A glide's callback also returns where the point was really placed,
 * which is how a bound makes itself felt.
 */
#include "runtime/anim/Glide.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "runtime/anim/Motion.hpp"

namespace {

constexpr double TAU = rt::Glide::TIME_CONSTANT_MS;

/// Where a free glide stands after t ms.
rt::Point freeAt(rt::Point from, rt::Point v, double t) {
  // The speed decays exponentially, so the distance is its integral: after one time constant about
  // 63 % of the whole way v * TAU is done.
  const double travelled = TAU * (1 - std::exp(-t / TAU));
  return {from.x + v.x * travelled, from.y + v.y * travelled};
}

/// Steps the clock by the given frame lengths in turn until `ms` have passed.
void run(rt::Clock& clock, double ms, std::vector<double> frames) {
  // The last step is cut to what is left: 500 ms in frames of 5, 40 and 11 ends with 5, 40 and 7.
  // The small threshold keeps rounding remains from adding another step.
  for (std::size_t i = 0; ms > 1e-9; ++i) {
    const double step = std::min(ms, frames[i % frames.size()]);
    clock.step(step);
    ms -= step;
  }
}

TEST(Glide, FollowsItsCurveWhateverTheFramesAndStops) {
  const rt::Point from{100, 200}, v{1.5, -0.5};
  // An even 60 Hz rhythm, an uneven one and very long frames must all give the same position at
  // 500 ms.
  for (const std::vector<double>& frames : {std::vector<double>{1000.0 / 60}, {5, 40, 11}, {250}}) {
    SCOPED_TRACE(frames.front());
    rt::Clock clock;
    rt::Glide glide(clock);
    rt::Point at = from;
    int steps = 0;
    glide.start(from, v, [&](rt::Point wanted) {
      at = wanted;
      ++steps;
      return wanted;
    });
    ASSERT_TRUE(glide.active());
    EXPECT_EQ(steps, 0) << "nothing moves before the clock does";
    run(clock, 500, frames);
    const rt::Point expected = freeAt(from, v, 500);
    EXPECT_NEAR(at.x, expected.x, 1e-9);
    EXPECT_NEAR(at.y, expected.y, 1e-9);
    const double speed = std::hypot(v.x, v.y);
    // Goes 250 ms past the computed duration, the longest frame used here, so that a step falls at
    // or after the end in each rhythm.
    run(clock, rt::Glide::durationFor(speed) - 500 + 250, frames);
    EXPECT_FALSE(glide.active()) << "slowed below the stop speed";
    // Stopped short of where it would come to rest, by less than what the stop speed carries on.
    const double left = std::hypot(from.x + v.x * TAU - at.x, from.y + v.y * TAU - at.y);
    // Under this decay the distance still to go is the current speed times TAU.
    EXPECT_LT(left, rt::Glide::STOP_SPEED * TAU + 1e-9);
    const int stepsAtStop = steps;
    run(clock, 1000, frames);
    EXPECT_EQ(steps, stepsAtStop);
  }
}

TEST(Glide, AnAxisHeldAtABoundStaysThereWhileTheOtherGoesOn) {
  rt::Clock clock;
  rt::Glide glide(clock);
  const rt::Point from{0, 0}, v{2, 1};
  std::vector<rt::Point> placed;
  glide.start(from, v, [&](rt::Point wanted) {
    // Plays an object that cannot pass x = 100 and reports back where it really stands.
    placed.push_back({std::min(wanted.x, 100.0), wanted.y});
    return placed.back();
  });
  run(clock, 3000, {1000.0 / 60});
  ASSERT_FALSE(placed.empty());
  EXPECT_FALSE(glide.active());
  bool reached = false;
  for (std::size_t i = 0; i < placed.size(); ++i) {
    EXPECT_LE(placed[i].x, 100);
    if (reached) {
      EXPECT_EQ(placed[i].x, 100) << "step " << i << ": once held, the axis is not asked past the bound again";
    }
    reached = reached || placed[i].x == 100;
    if (i > 0) {
      EXPECT_GE(placed[i].y, placed[i - 1].y);
    }
  }
  EXPECT_TRUE(reached);
  EXPECT_NEAR(placed.back().y, v.y * TAU, rt::Glide::STOP_SPEED * TAU) << "y glides its whole way";

  // Held on both axes, it stops at once.
  glide.start(from, v, [](rt::Point) { return rt::Point{0, 0}; });
  clock.step(1000.0 / 60);
  EXPECT_FALSE(glide.active());
}

TEST(Glide, StopsWhenToldAndStartsOnlyFastEnough) {
  rt::Clock clock;
  rt::Glide glide(clock);
  int steps = 0;
  auto count = [&](rt::Point p) {
    ++steps;
    return p;
  };
  glide.start({0, 0}, {rt::Glide::STOP_SPEED / 2, 0}, count);
  EXPECT_FALSE(glide.active()) << "too slow to glide";
  // Comparisons with NaN are false, so a bare "slower than the limit" test would let this speed
  // through.
  glide.start({0, 0}, {NAN, 1}, count);
  EXPECT_FALSE(glide.active());
  glide.start({0, 0}, {1, 0}, count);
  clock.step(10);
  glide.stop();
  clock.step(10);
  // Only the clock step between start and stop counts; the two refused glides called nothing.
  EXPECT_EQ(steps, 1);
  EXPECT_FALSE(glide.active());
  // The place function may stop its own glide.
  glide.start({0, 0}, {1, 0}, [&](rt::Point p) {
    glide.stop();
    return p;
  });
  clock.step(10);
  EXPECT_FALSE(glide.active());
}

TEST(Motion, HandsEasedProgressEndingAtExactlyOne) {
  rt::Clock clock;
  rt::Motion motion(clock);
  std::vector<double> seen;
  motion.start(200, "linear", [&](double e) { seen.push_back(e); });
  for (int i = 0; i < 5; ++i) clock.step(50);
  // Five steps of 50 ms were made, but 200 ms are over after the fourth, and the fifth adds no
  // value.
  EXPECT_EQ(seen, (std::vector<double>{0.25, 0.5, 0.75, 1.0}));
  EXPECT_FALSE(motion.active());

  seen.clear();
  motion.start(200, "easeOutCubic", [&](double e) { seen.push_back(e); });
  clock.step(100);
  ASSERT_EQ(seen.size(), 1u);
  // Half the time gives 1 - (1 - 0.5)^3 = 0.875.
  EXPECT_NEAR(seen[0], 1 - 0.125, 1e-12);
  motion.finish();
  EXPECT_EQ(seen.back(), 1.0) << "finish jumps to the end";
  EXPECT_FALSE(motion.active());

  seen.clear();
  motion.start(200, "linear", [&](double e) { seen.push_back(e); });
  clock.step(50);
  motion.stop();
  clock.step(500);
  motion.finish();
  EXPECT_EQ(seen, (std::vector<double>{0.25})) << "stopped where it was";

  seen.clear();
  motion.start(0, "linear", [&](double e) { seen.push_back(e); });
  EXPECT_EQ(seen, (std::vector<double>{1.0})) << "no time: at the end at once";
  EXPECT_FALSE(motion.active());

  // A new motion from a step of the old one replaces it.
  seen.clear();
  motion.start(100, "linear", [&](double e) {
    seen.push_back(e);
    // Starts the second motion from inside the first one's last callback. Adding 10 tells the
    // values of the two apart.
    if (e == 1) motion.start(100, "linear", [&](double f) { seen.push_back(10 + f); });
  });
  for (int i = 0; i < 4; ++i) clock.step(50);
  EXPECT_EQ(seen, (std::vector<double>{0.5, 1.0, 10.5, 11.0}));
}

}  // namespace
