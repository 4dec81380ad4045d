#pragma once
#include <memory>
#include <optional>

#include "runtime/display/DisplayObject.hpp"

namespace durar {

/// What a quiz level hands its shell with "loadResult" (the ZOVEvent's data holds one of these).
struct QuizResult {
  /// The sheet of the last question, torn off; the shell takes it over.
  std::shared_ptr<rt::DisplayObject> paper;
  /// Set only when not every answer was right: an empty `right` means the level was passed.
  std::optional<int> right;
  std::optional<int> wrong;
  std::optional<int> score;

  bool passed() const { return !right.has_value(); }
};

}  // namespace durar
