#pragma once

namespace durar {

/// A whole number from `low` to `high` inclusive out of a fraction in [0, 1): a fraction of 0 gives `low`,
/// and no fraction (even a bad one) gives a number outside the range. `high` below `low` gives `low`.
int pickInRange(int low, int high, double fraction);

}  // namespace durar
