#include "game/quiz/QuizA1_LV3.hpp"

namespace durar {

std::shared_ptr<QuizA1_LV3> QuizA1_LV3::create() { return build<QuizA1_LV3>("QuizA1_LV3"); }

void QuizA1_LV3::setAnswer() {
  answerAry = {1, 1, 1, 2, 3};
  endTxtAry = {"Q5", "Q6", "Q7", "Q8", "Q9"};
}

}  // namespace durar
