#include "game/quiz/QuizAF_LV1.hpp"

#include <utility>

#include "game/quiz/QuizAnswers.hpp"

namespace durar {

std::shared_ptr<QuizAF_LV1> QuizAF_LV1::create() { return build<QuizAF_LV1>("QuizAF_LV1"); }

void QuizAF_LV1::setAnswer() {
  auto table = QuizAnswers::of("QuizAF_LV1");
  answerAry = std::move(table.right);
  endTxtAry = std::move(table.cards);
}

}  // namespace durar
