#include "runtime/anim/Easing.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <string>

#include "runtime/app/Log.hpp"

namespace rt::Easing {

namespace {

// Robert Penner's equations with start 0, change 1 and duration 1.
constexpr double PI = std::numbers::pi;
constexpr double BACK = 1.70158;

double linear(double t) { return t; }

double inQuad(double t) { return t * t; }
double outQuad(double t) { return t * (2 - t); }
double inOutQuad(double t) { return t < 0.5 ? 2 * t * t : -1 + (4 - 2 * t) * t; }

double inCubic(double t) { return t * t * t; }
double outCubic(double t) {
  double u = t - 1;
  return u * u * u + 1;
}
double inOutCubic(double t) {
  if (t < 0.5) return 4 * t * t * t;
  double u = 2 * t - 2;
  return 0.5 * u * u * u + 1;
}

double inQuart(double t) { return t * t * t * t; }
double outQuart(double t) {
  double u = t - 1;
  return 1 - u * u * u * u;
}
double inOutQuart(double t) {
  if (t < 0.5) return 8 * t * t * t * t;
  double u = t - 1;
  return 1 - 8 * u * u * u * u;
}

double inQuint(double t) { return t * t * t * t * t; }
double outQuint(double t) {
  double u = t - 1;
  return 1 + u * u * u * u * u;
}
double inOutQuint(double t) {
  if (t < 0.5) return 16 * t * t * t * t * t;
  double u = t - 1;
  return 1 + 16 * u * u * u * u * u;
}

double inSine(double t) { return 1 - std::cos(t * PI / 2); }
double outSine(double t) { return std::sin(t * PI / 2); }
double inOutSine(double t) { return -0.5 * (std::cos(PI * t) - 1); }

// Penner's exponential curves are exact at the ends only by special case.
double inExpo(double t) { return t <= 0 ? 0 : std::pow(2, 10 * (t - 1)); }
double outExpo(double t) { return t >= 1 ? 1 : 1 - std::pow(2, -10 * t); }
double inOutExpo(double t) {
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  if (t < 0.5) return 0.5 * std::pow(2, 20 * t - 10);
  return 0.5 * (2 - std::pow(2, -20 * t + 10));
}

double inCirc(double t) { return 1 - std::sqrt(std::max(0.0, 1 - t * t)); }
double outCirc(double t) {
  double u = t - 1;
  return std::sqrt(std::max(0.0, 1 - u * u));
}
double inOutCirc(double t) {
  if (t < 0.5) return 0.5 * (1 - std::sqrt(std::max(0.0, 1 - 4 * t * t)));
  double u = 2 * t - 2;
  return 0.5 * (std::sqrt(std::max(0.0, 1 - u * u)) + 1);
}

double inBack(double t) { return t * t * ((BACK + 1) * t - BACK); }
double outBack(double t) {
  double u = t - 1;
  return u * u * ((BACK + 1) * u + BACK) + 1;
}
double inOutBack(double t) {
  constexpr double s = BACK * 1.525;
  double u = 2 * t;
  if (u < 1) return 0.5 * (u * u * ((s + 1) * u - s));
  u -= 2;
  return 0.5 * (u * u * ((s + 1) * u + s) + 2);
}

// Amplitude 1, period 0.3 (0.45 for in-out), so the phase shift is a quarter period.
double inElastic(double t) {
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  constexpr double p = 0.3, s = p / 4;
  double u = t - 1;
  return -(std::pow(2, 10 * u) * std::sin((u - s) * 2 * PI / p));
}
double outElastic(double t) {
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  constexpr double p = 0.3, s = p / 4;
  return std::pow(2, -10 * t) * std::sin((t - s) * 2 * PI / p) + 1;
}
double inOutElastic(double t) {
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  constexpr double p = 0.45, s = p / 4;
  double u = 2 * t - 1;
  if (u < 0) return -0.5 * (std::pow(2, 10 * u) * std::sin((u - s) * 2 * PI / p));
  return 0.5 * std::pow(2, -10 * u) * std::sin((u - s) * 2 * PI / p) + 1;
}

double outBounce(double t) {
  constexpr double k = 7.5625, d = 2.75;
  if (t < 1 / d) return k * t * t;
  if (t < 2 / d) {
    t -= 1.5 / d;
    return k * t * t + 0.75;
  }
  if (t < 2.5 / d) {
    t -= 2.25 / d;
    return k * t * t + 0.9375;
  }
  t -= 2.625 / d;
  return k * t * t + 0.984375;
}
double inBounce(double t) { return 1 - outBounce(1 - t); }
double inOutBounce(double t) { return t < 0.5 ? 0.5 * inBounce(2 * t) : 0.5 * outBounce(2 * t - 1) + 0.5; }

constexpr std::array<Entry, 35> TABLE{{
    {"linear", linear},
    {"easeInQuad", inQuad},       {"easeOutQuad", outQuad},       {"easeInOutQuad", inOutQuad},
    {"easeInCubic", inCubic},     {"easeOutCubic", outCubic},     {"easeInOutCubic", inOutCubic},
    {"easeInQuart", inQuart},     {"easeOutQuart", outQuart},     {"easeInOutQuart", inOutQuart},
    {"easeInQuint", inQuint},     {"easeOutQuint", outQuint},     {"easeInOutQuint", inOutQuint},
    {"easeInSine", inSine},       {"easeOutSine", outSine},       {"easeInOutSine", inOutSine},
    {"easeInExpo", inExpo},       {"easeOutExpo", outExpo},       {"easeInOutExpo", inOutExpo},
    {"easeInCirc", inCirc},       {"easeOutCirc", outCirc},       {"easeInOutCirc", inOutCirc},
    {"easeInBack", inBack},       {"easeOutBack", outBack},       {"easeInOutBack", inOutBack},
    {"easeInElastic", inElastic}, {"easeOutElastic", outElastic}, {"easeInOutElastic", inOutElastic},
    {"easeInBounce", inBounce},   {"easeOutBounce", outBounce},   {"easeInOutBounce", inOutBounce},
    {"easeIn", inQuad},           {"easeOut", outQuad},           {"easeInOut", inOutQuad},
    {"default", outCubic},
}};

constexpr Function lookup(std::string_view name) {
  for (const Entry& e : TABLE)
    if (e.name == name) return e.fn;
  return nullptr;
}

constexpr bool namesUnique() {
  for (std::size_t i = 0; i < TABLE.size(); ++i)
    for (std::size_t j = i + 1; j < TABLE.size(); ++j)
      if (TABLE[i].name == TABLE[j].name) return false;
  return true;
}

static_assert(namesUnique(), "each easing name appears once in the table");
static_assert(lookup("default") == lookup(DEFAULT_CURVE), "\"default\" names DEFAULT_CURVE");

}  // namespace

std::span<const Entry> table() { return TABLE; }

Function find(std::string_view name) { return lookup(name); }

Function get(std::string_view name) {
  if (Function fn = lookup(name)) return fn;
  logOnce("easing:" + std::string(name),
          "easing \"" + std::string(name) + "\" is unknown; using the default (" + std::string(DEFAULT_CURVE) + ")");
  return lookup(DEFAULT_CURVE);
}

}  // namespace rt::Easing
