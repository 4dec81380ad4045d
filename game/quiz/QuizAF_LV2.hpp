#pragma once
#include <memory>

#include "game/quiz/AbstractQuizA_LV.hpp"

namespace durar {

/// Quiz level: the free edition's second level, made from the art's "QuizAF_LV2".
class QuizAF_LV2 : public AbstractQuizA_LV {
 public:
  /// A level set up and ready to be added to the stage.
  static std::shared_ptr<QuizAF_LV2> create();

  std::string className() const override { return "QuizAF_LV2"; }

 protected:
  void setAnswer() override;
};

}  // namespace durar
