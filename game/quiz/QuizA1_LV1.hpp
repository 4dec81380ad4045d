#pragma once
#include <memory>

#include "game/quiz/AbstractQuizA_LV.hpp"

namespace durar {

/// Quiz level: the first level of edition "a1", made from the art's "QuizA1_LV1".
class QuizA1_LV1 : public AbstractQuizA_LV {
 public:
  /// A level set up and ready to be added to the stage.
  static std::shared_ptr<QuizA1_LV1> create();

  std::string className() const override { return "QuizA1_LV1"; }

 protected:
  void setAnswer() override;
};

}  // namespace durar
