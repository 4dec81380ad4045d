#include "game/quiz/QuizA1_LV3.hpp"

#include <utility>

#include "game/quiz/QuizAnswers.hpp"

namespace durar {

std::shared_ptr<QuizA1_LV3> QuizA1_LV3::create() { return build<QuizA1_LV3>("QuizA1_LV3"); }

void QuizA1_LV3::setAnswer() {
  auto table = QuizAnswers::of("QuizA1_LV3");
  answerAry = std::move(table.right);
  endTxtAry = std::move(table.cards);
}

}  // namespace durar
