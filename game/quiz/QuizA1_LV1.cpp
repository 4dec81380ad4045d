#include "game/quiz/QuizA1_LV1.hpp"

namespace durar {

std::shared_ptr<QuizA1_LV1> QuizA1_LV1::create() { return build<QuizA1_LV1>("QuizA1_LV1"); }

void QuizA1_LV1::setAnswer() {
  answerAry = {3, 2, 3, 3, 2};
  endTxtAry = {"B1", "L3", "M1", "M5", "Q1"};
}

}  // namespace durar
