#include "game/lib/utils/PickInRange.hpp"

#include <algorithm>
#include <cmath>

namespace durar {

int pickInRange(int low, int high, double fraction) {
  if (high <= low || !(fraction >= 0)) return low;
  if (!(fraction < 1)) return high;
  // floor, not a ceiling: a fraction of exactly 0 is a valid draw.
  const int count = high - low + 1;
  return std::clamp(low + static_cast<int>(std::floor(fraction * count)), low, high);
}

}  // namespace durar
