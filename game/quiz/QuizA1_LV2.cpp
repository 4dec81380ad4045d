#include "game/quiz/QuizA1_LV2.hpp"

#include <utility>

#include "game/quiz/QuizAnswers.hpp"

namespace durar {

std::shared_ptr<QuizA1_LV2> QuizA1_LV2::create() { return build<QuizA1_LV2>("QuizA1_LV2"); }

void QuizA1_LV2::setAnswer() {
  auto table = QuizAnswers::of("QuizA1_LV2");
  answerAry = std::move(table.right);
  endTxtAry = std::move(table.cards);
}

}  // namespace durar
