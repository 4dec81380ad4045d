#include "game/quiz/QuizAF_LV1.hpp"

namespace durar {

std::shared_ptr<QuizAF_LV1> QuizAF_LV1::create() { return build<QuizAF_LV1>("QuizAF_LV1"); }

void QuizAF_LV1::setAnswer() {
  answerAry = {1, 3, 2, 3, 1};
  endTxtAry = {"Q1", "B1", "G2", "Q2", "Q3"};
}

}  // namespace durar
