#pragma once
#include <cstddef>
#include <utility>
#include <vector>

#include "game/lib/utils/PickInRange.hpp"

namespace durar {

/// Draws over the run's seeded random numbers (rt::App::random), so that a run with the same --seed draws
/// the same questions, cards and verdicts.
class Random {
 public:
  Random() = delete;

  /// Takes the element at position floor(r x size) out of `list` and returns it; an empty list gives T{}.
  template <class T>
  static T getRandomFrame(std::vector<T>& list) {
    if (list.empty()) return T{};
    const auto at = static_cast<std::size_t>(pickInRange(0, static_cast<int>(list.size()) - 1, random()));
    T drawn = std::move(list[at]);
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(at));
    return drawn;
  }

  /// floor(r x (high - low + 1)) + low: a whole number from `low` to `high` inclusive (`low` when high < low).
  static int getIntervalRandomInteger(int low, int high);

  /// The running app's next uniform number in [0, 1).
  static double random();
};

}  // namespace durar
