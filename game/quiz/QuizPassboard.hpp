#pragma once
#include <memory>
#include <string>

#include "runtime/display/Clip.hpp"
#include "runtime/display/SimpleButton.hpp"
#include "runtime/display/TextField.hpp"
#include "runtime/events/Connection.hpp"

namespace durar {

/// The board after a passed level: a heading, a congratulation and the line that names the level passed,
/// in the player's language. Its back button sends "backToTable" with "endQuiz", rising to the quiz shell.
class QuizPassboard : public rt::Clip {
 public:
  /// A board made from the art library's "QuizPassboard" for the level's number as text, set up at once.
  static std::shared_ptr<QuizPassboard> create(const std::string& level);
  explicit QuizPassboard(std::string level);

  const std::string level;
  std::shared_ptr<rt::Clip> result_mc, congratulations_mc, passed_mc;
  std::shared_ptr<rt::TextField> level_txt;
  std::shared_ptr<rt::SimpleButton> previous_btn;

  std::string className() const override { return "QuizPassboard"; }

 private:
  void setUp();
  rt::Connection backListener_;
};

}  // namespace durar
