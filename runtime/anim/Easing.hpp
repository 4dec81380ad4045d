#pragma once
#include <span>
#include <string_view>

namespace rt::Easing {

/// An easing curve: progress in [0, 1] to eased progress (0 at 0 and 1 at 1; Back and Elastic overshoot).
using Function = double (*)(double);

/// One named curve of the table.
struct Entry {
  std::string_view name;
  Function fn;
};

/// The curve that "default" names: easeOutCubic, a gentle settle with no overshoot.
inline constexpr std::string_view DEFAULT_CURVE = "easeOutCubic";

/// Every curve by name: "linear", "easeIn|Out|InOut" + Quad, Cubic, Quart, Quint, Sine, Expo, Circ, Back,
/// Elastic, Bounce, and the aliases "easeIn", "easeOut", "easeInOut" (the Quad curves) and "default".
std::span<const Entry> table();
/// The curve of that name, or null when there is none.
Function find(std::string_view name);
/// The curve of that name; an unknown name logs once and gives the default curve.
Function get(std::string_view name);

}  // namespace rt::Easing
