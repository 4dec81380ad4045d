#include "game/quiz/Random.hpp"

#include "runtime/app/App.hpp"

namespace durar {

int Random::getIntervalRandomInteger(int low, int high) { return pickInRange(low, high, random()); }

double Random::random() { return rt::App::current().random(); }

}  // namespace durar
