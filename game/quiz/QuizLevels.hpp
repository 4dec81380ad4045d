#pragma once
#include <memory>
#include <string>

#include "game/quiz/AbstractQuizA_LV.hpp"

namespace durar {

/// The level of an edition ("aFree", "a1") and a level digit ("1" to "3"), set up and ready to be added;
/// null for an edition or digit that has no level.
std::shared_ptr<AbstractQuizA_LV> makeQuizLevel(const std::string& edition, const std::string& digit);

}  // namespace durar
