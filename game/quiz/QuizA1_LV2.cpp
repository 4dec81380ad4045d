#include "game/quiz/QuizA1_LV2.hpp"

namespace durar {

std::shared_ptr<QuizA1_LV2> QuizA1_LV2::create() { return build<QuizA1_LV2>("QuizA1_LV2"); }

void QuizA1_LV2::setAnswer() {
  answerAry = {2, 1, 2, 3, 2};
  endTxtAry = {"Q2", "C1", "M4", "Q3", "Q4"};
}

}  // namespace durar
