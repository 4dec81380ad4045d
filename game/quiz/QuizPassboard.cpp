#include "game/quiz/QuizPassboard.hpp"

#include "game/lib/display/ArtChild.hpp"
#include "game/lib/display/LanguageFrames.hpp"
#include "game/quiz/QuizBoardBack.hpp"
#include "game/shell/AppData.hpp"
#include "runtime/app/App.hpp"
#include "runtime/library/Library.hpp"

namespace durar {

std::shared_ptr<QuizPassboard> QuizPassboard::create(const std::string& level) {
  auto board = rt::App::current().service<rt::Library>().createAs<QuizPassboard>("QuizPassboard", level);
  board->setUp();
  return board;
}

QuizPassboard::QuizPassboard(std::string levelText) : level(std::move(levelText)) {
  name = "passboard";
}

void QuizPassboard::setUp() {
  const std::string& language = AppData::LANGUAGE;
  result_mc = artChild<rt::Clip>(*this, "result_mc", "QuizPassboard");
  congratulations_mc = artChild<rt::Clip>(*this, "congratulations_mc", "QuizPassboard");
  passed_mc = artChild<rt::Clip>(*this, "passed_mc", "QuizPassboard");
  for (const auto& clip : {result_mc, congratulations_mc, passed_mc}) showLanguage(*clip, language);
  // Found after the language frame is shown: each wording may place the number in its own spot.
  level_txt = artChild<rt::TextField>(*passed_mc, "level_txt", "QuizPassboard/passed_mc");
  level_txt->setText(level);

  previous_btn = artChild<rt::SimpleButton>(*this, "previous_btn", "QuizPassboard");
  showLanguage(*previous_btn, language);
  backListener_ = backToTableOnce(*previous_btn, *this);
}

}  // namespace durar
