#include "game/quiz/QuizAF_LV2.hpp"

namespace durar {

std::shared_ptr<QuizAF_LV2> QuizAF_LV2::create() { return build<QuizAF_LV2>("QuizAF_LV2"); }

void QuizAF_LV2::setAnswer() {
  answerAry = {2, 3, 3, 2, 2};
  endTxtAry = {"Q4", "C1", "Q5", "D1", "G1"};
}

}  // namespace durar
