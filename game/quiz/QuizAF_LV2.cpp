#include "game/quiz/QuizAF_LV2.hpp"

#include <utility>

#include "game/quiz/QuizAnswers.hpp"

namespace durar {

std::shared_ptr<QuizAF_LV2> QuizAF_LV2::create() { return build<QuizAF_LV2>("QuizAF_LV2"); }

void QuizAF_LV2::setAnswer() {
  auto table = QuizAnswers::of("QuizAF_LV2");
  answerAry = std::move(table.right);
  endTxtAry = std::move(table.cards);
}

}  // namespace durar
