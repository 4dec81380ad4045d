#include "game/quiz/QuizA1_LV1.hpp"

#include <utility>

#include "game/quiz/QuizAnswers.hpp"

namespace durar {

std::shared_ptr<QuizA1_LV1> QuizA1_LV1::create() { return build<QuizA1_LV1>("QuizA1_LV1"); }

void QuizA1_LV1::setAnswer() {
  auto table = QuizAnswers::of("QuizA1_LV1");
  answerAry = std::move(table.right);
  endTxtAry = std::move(table.cards);
}

}  // namespace durar
