/*
 * Feeds timed points to the double tap detector and the drag speed meter and compares their
 * answers with tables of cases. Both take the time as an argument, so no test waits on a real
 * clock. Each case starts with a fresh object, since both carry state from one call to the next.
 */
#include <vector>

#include <gtest/gtest.h>

#include "runtime/app/DoubleTap.hpp"
#include "runtime/app/DragVelocity.hpp"

namespace {

struct Tap {
  rt::Point at;
  double ms;
  bool ends;  // whether this tap ends a double tap
};

struct TapsCase {
  const char* name;
  std::vector<Tap> taps;
};

TEST(DoubleTap, TellsTwoCloseTapsFromTwoTaps) {
  // The limits are read from the class, so the cases stay on the edge if the values change. Both
  // are inclusive. The case too far moves 0.8 D along each axis, within D on either one but about
  // 1.13 D in a straight line.
  const double T = rt::DoubleTap::WITHIN_MS, D = rt::DoubleTap::WITHIN_PX;
  for (const TapsCase& c : {
           TapsCase{"close in time and place", {{{100, 100}, 0, false}, {{110, 105}, 120, true}}},
           TapsCase{"at both limits", {{{100, 100}, 0, false}, {{100 + D, 100}, T, true}}},
           TapsCase{"too late", {{{100, 100}, 0, false}, {{100, 100}, T + 1, false}}},
           TapsCase{"too far", {{{100, 100}, 0, false}, {{100 + D * 0.8, 100 + D * 0.8}, 50, false}}},
           TapsCase{"a late tap starts a pair of its own",
                    {{{100, 100}, 0, false}, {{100, 100}, 400, false}, {{100, 100}, 500, true}}},
           TapsCase{"three quick taps: a double tap, then a first tap",
                    {{{5, 5}, 0, false}, {{5, 5}, 100, true}, {{5, 5}, 200, false}, {{5, 5}, 300, true}}},
           TapsCase{"a far tap in between", {{{0, 0}, 0, false}, {{300, 0}, 50, false}, {{0, 0}, 100, false}}},
           TapsCase{"time going back is no double tap", {{{0, 0}, 500, false}, {{0, 0}, 400, false}}},
       }) {
    SCOPED_TRACE(c.name);
    rt::DoubleTap detector;
    // The taps must run in order, since each one is judged against the last. A tap that ends a
    // pair is used up, so the third of three quick taps counts as a first one again.
    for (std::size_t i = 0; i < c.taps.size(); ++i)
      EXPECT_EQ(detector.tap(c.taps[i].at, c.taps[i].ms), c.taps[i].ends) << "tap " << i;
  }
  rt::DoubleTap detector;
  EXPECT_FALSE(detector.tap({0, 0}, 0));
  detector.reset();
  EXPECT_FALSE(detector.tap({0, 0}, 10)) << "forgotten";
}

struct Sample {
  rt::Point at;
  double ms;
};

struct SpeedCase {
  const char* name;
  std::vector<Sample> samples;
  double atMs;
  rt::Point speed;
};

TEST(DragVelocity, ReadsTheSpeedOfTheLastMoments) {
  const double W = rt::DragVelocity::WINDOW_MS;
  // Speeds are in pixels per millisecond. In the fast case the last 100 ms cover 400 px, which
  // gives 4, while the whole drag would average only 1.4. Samples at one and the same time must
  // give zero and not a division by zero.
  for (const SpeedCase& c : {
           SpeedCase{"steady", {{{0, 0}, 0}, {{50, 20}, 50}, {{100, 40}, 100}, {{200, 80}, 200}}, 200, {1, 0.4}},
           SpeedCase{"slow, then fast at the end",
                     {{{0, 0}, 0}, {{10, 0}, 100}, {{20, 0}, 200}, {{220, 0}, 250}, {{420, 0}, 300}},
                     300,
                     {4, 0}},
           SpeedCase{"come to rest before the window", {{{0, 0}, 0}, {{300, 0}, 100}, {{300, 0}, 100 + W + 1}},
                     100 + W + 1, {0, 0}},
           SpeedCase{"no sample since", {{{0, 0}, 0}, {{300, 0}, 100}}, 100 + W + 50, {0, 0}},
           SpeedCase{"one sample", {{{7, 7}, 0}}, 0, {0, 0}},
           SpeedCase{"two samples at one time", {{{0, 0}, 10}, {{50, 0}, 10}}, 10, {0, 0}},
           SpeedCase{"a bad sample is let go", {{{0, 0}, 0}, {{NAN, 0}, 50}, {{100, 0}, 100}}, 100, {1, 0}},
       }) {
    SCOPED_TRACE(c.name);
    rt::DragVelocity velocity;
    velocity.start(c.samples.front().at, c.samples.front().ms);
    for (std::size_t i = 1; i < c.samples.size(); ++i) velocity.add(c.samples[i].at, c.samples[i].ms);
    const rt::Point v = velocity.at(c.atMs);
    EXPECT_NEAR(v.x, c.speed.x, 1e-9);
    EXPECT_NEAR(v.y, c.speed.y, 1e-9);
  }
  // A new drag forgets the last one.
  rt::DragVelocity velocity;
  velocity.start({0, 0}, 0);
  velocity.add({100, 0}, 50);
  velocity.start({100, 0}, 60);
  // With the earlier samples kept, the move from 0 to 100 px would still show as speed here.
  EXPECT_EQ(velocity.at(60), (rt::Point{0, 0}));
}

}  // namespace
