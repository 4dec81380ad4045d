#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "runtime/anim/Easing.hpp"

namespace {

struct Known {
  const char* name;
  double t;
  double expected;
};

// Values worked out from Penner's equations in their (t, b, c, d) form.
constexpr Known KNOWN[] = {
    {"linear", 0.3, 0.3},
    {"easeInQuad", 0.5, 0.25},
    {"easeOutQuad", 0.5, 0.75},
    {"easeInOutQuad", 0.25, 0.125},
    {"easeInOutQuad", 0.75, 0.875},
    {"easeInCubic", 0.5, 0.125},
    {"easeOutCubic", 0.5, 0.875},
    {"easeInOutCubic", 0.25, 0.0625},
    {"easeInQuart", 0.5, 0.0625},
    {"easeOutQuart", 0.5, 0.9375},
    {"easeInOutQuart", 0.25, 0.03125},
    {"easeInQuint", 0.5, 0.03125},
    {"easeOutQuint", 0.5, 0.96875},
    {"easeInOutQuint", 0.25, 0.015625},
    {"easeInSine", 0.5, 0.29289321881345254},
    {"easeOutSine", 0.5, 0.70710678118654757},
    {"easeInOutSine", 0.25, 0.14644660940672627},
    {"easeInExpo", 0.5, 0.03125},
    {"easeOutExpo", 0.5, 0.96875},
    {"easeInOutExpo", 0.25, 0.015625},
    {"easeInOutExpo", 0.75, 0.984375},
    {"easeInCirc", 0.5, 0.13397459621556135},
    {"easeOutCirc", 0.5, 0.86602540378443860},
    {"easeInOutCirc", 0.25, 0.0669872981077807},
    {"easeInOutCirc", 0.9, 0.9898979485566356},
    {"easeInBack", 0.5, -0.0876975},
    {"easeOutBack", 0.5, 1.0876975},
    {"easeInOutBack", 0.25, -0.09968184375},
    {"easeInOutBack", 0.8, 1.092555656},
    {"easeInElastic", 0.5, -0.015625},
    {"easeOutElastic", 0.5, 1.015625},
    {"easeOutElastic", 0.2, 1.125},
    {"easeInOutElastic", 0.25, 0.011969444423734025},
    {"easeInOutElastic", 0.7, 0.9760611111525319},
    {"easeInBounce", 0.5, 0.234375},
    {"easeOutBounce", 0.2, 0.3025},
    {"easeOutBounce", 0.5, 0.765625},
    {"easeOutBounce", 0.8, 0.94},
    {"easeOutBounce", 0.95, 0.98453125},
    {"easeInOutBounce", 0.25, 0.1171875},
    {"easeInOutBounce", 0.75, 0.8828125},
    // Aliases: "easeOut" is the quadratic curve, "default" the cubic one.
    {"easeIn", 0.5, 0.25},
    {"easeOut", 0.5, 0.75},
    {"easeInOut", 0.25, 0.125},
    {"default", 0.5, 0.875},
};

const char* const FAMILIES[] = {"Quad", "Cubic", "Quart", "Quint", "Sine", "Expo", "Circ", "Back", "Elastic", "Bounce"};

double ease(const std::string& name, double t) {
  rt::Easing::Function fn = rt::Easing::find(name);
  if (!fn) ADD_FAILURE() << "no curve " << name;
  return fn ? fn(t) : NAN;
}

}  // namespace

TEST(Easing, KnownValues) {
  for (const Known& k : KNOWN) EXPECT_NEAR(ease(k.name, k.t), k.expected, 1e-9) << k.name << " at " << k.t;
}

TEST(Easing, EveryCurveStartsAtZeroAndEndsAtOne) {
  for (const auto& entry : rt::Easing::table()) {
    EXPECT_NEAR(entry.fn(0.0), 0.0, 1e-12) << entry.name;
    EXPECT_NEAR(entry.fn(1.0), 1.0, 1e-12) << entry.name;
  }
}

TEST(Easing, OutIsInMirroredAndInOutJoinsHalves) {
  for (std::string family : FAMILIES) {
    for (double t = 0.05; t < 1; t += 0.05) {
      double in = ease("easeIn" + family, t);
      EXPECT_NEAR(ease("easeOut" + family, 1 - t), 1 - in, 1e-9) << family << " at " << t;
      // Back and Elastic widen their in-out overshoot and period, as Penner's do.
      if (family == "Back" || family == "Elastic") continue;
      if (t < 0.5) EXPECT_NEAR(ease("easeInOut" + family, t), ease("easeIn" + family, 2 * t) / 2, 1e-9) << family;
      else EXPECT_NEAR(ease("easeInOut" + family, t), 0.5 + ease("easeOut" + family, 2 * t - 1) / 2, 1e-9) << family;
    }
  }
}

TEST(Easing, UnknownNameLogsOnceAndFallsBackToTheDefault) {
  EXPECT_EQ(rt::Easing::find("easeOutWobble"), nullptr);
  testing::internal::CaptureStderr();
  rt::Easing::Function first = rt::Easing::get("easeOutWobble");
  rt::Easing::Function second = rt::Easing::get("easeOutWobble");
  std::string log = testing::internal::GetCapturedStderr();
  EXPECT_EQ(first, rt::Easing::find(rt::Easing::DEFAULT_CURVE));
  EXPECT_EQ(second, first);
  EXPECT_NE(log.find("easeOutWobble"), std::string::npos) << log;
  EXPECT_EQ(log.find("easeOutWobble"), log.rfind("easeOutWobble")) << "logged twice: " << log;
}
