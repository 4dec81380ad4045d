#pragma once
#include <memory>
#include <string>

#include "runtime/display/Clip.hpp"
#include "runtime/display/SimpleButton.hpp"
#include "runtime/display/TextField.hpp"
#include "runtime/events/Connection.hpp"

namespace durar {

/// The board after a level that was not passed: the score, the counts of right and wrong answers and a
/// verdict by the right count, in the player's language. Its back button sends "backToTable" with
/// "endQuiz", rising to the quiz shell.
class QuizScoreboard : public rt::Clip {
 public:
  /// Right counts up to this one get the first verdict, the higher ones the second.
  static constexpr int LOW_VERDICT_MAX = 2;

  /// A board made from the art library's "QuizScoreboard" and set up at once.
  static std::shared_ptr<QuizScoreboard> create(int right, int wrong, int score);
  QuizScoreboard(int right, int wrong, int score);

  const int right, wrong, score;
  std::shared_ptr<rt::Clip> result_mc, score_mc, judgement_mc, range_mc;
  std::shared_ptr<rt::TextField> score_txt, rightNum_txt, wrongNum_txt;
  std::shared_ptr<rt::SimpleButton> previous_btn;

  std::string className() const override { return "QuizScoreboard"; }

 private:
  void setUp();
  rt::Connection backListener_;
};

}  // namespace durar
