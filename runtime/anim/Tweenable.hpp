#pragma once
#include <optional>
#include <string_view>

namespace rt {

/// Something with numeric properties that tweens and scripts can read and write by name
/// (a display object's x or alpha, a sound channel's volume, a game object's own value).
class Tweenable {
 public:
  virtual ~Tweenable() = default;
  /// The property's value, or nothing when there is no property of that name.
  virtual std::optional<double> getProperty(std::string_view property) const = 0;
  /// Sets the property; false when there is no property of that name.
  virtual bool setProperty(std::string_view property, double value) = 0;
};

}  // namespace rt
