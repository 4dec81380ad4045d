#include "game/quiz/QuizLevels.hpp"

#include "game/quiz/QuizA1_LV1.hpp"
#include "game/quiz/QuizA1_LV2.hpp"
#include "game/quiz/QuizA1_LV3.hpp"
#include "game/quiz/QuizAF_LV1.hpp"
#include "game/quiz/QuizAF_LV2.hpp"
#include "game/quiz/QuizVersionName.hpp"

namespace durar {

std::shared_ptr<AbstractQuizA_LV> makeQuizLevel(const std::string& edition, const std::string& digit) {
  if (edition == QuizVersionName::ADULT_FREE) {
    if (digit == "1") return QuizAF_LV1::create();
    if (digit == "2") return QuizAF_LV2::create();
  } else if (edition == QuizVersionName::ADULT_1) {
    if (digit == "1") return QuizA1_LV1::create();
    if (digit == "2") return QuizA1_LV2::create();
    if (digit == "3") return QuizA1_LV3::create();
  }
  return nullptr;
}

}  // namespace durar
