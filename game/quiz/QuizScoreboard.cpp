#include "game/quiz/QuizScoreboard.hpp"

#include "game/lib/display/ArtChild.hpp"
#include "game/lib/display/LanguageFrames.hpp"
#include "game/quiz/QuizBoardBack.hpp"
#include "game/quiz/Random.hpp"
#include "game/shell/AppData.hpp"
#include "runtime/app/App.hpp"
#include "runtime/library/Library.hpp"

namespace durar {

std::shared_ptr<QuizScoreboard> QuizScoreboard::create(int right, int wrong, int score) {
  auto board = rt::App::current().service<rt::Library>().createAs<QuizScoreboard>("QuizScoreboard", right,
                                                                                  wrong, score);
  board->setUp();
  return board;
}

QuizScoreboard::QuizScoreboard(int rightCount, int wrongCount, int runScore)
    : right(rightCount), wrong(wrongCount), score(runScore) {
  name = "scoreboard";
}

void QuizScoreboard::setUp() {
  const std::string& language = AppData::LANGUAGE;
  result_mc = artChild<rt::Clip>(*this, "result_mc", "QuizScoreboard");
  score_mc = artChild<rt::Clip>(*this, "score_mc", "QuizScoreboard");
  showLanguage(*result_mc, language);
  showLanguage(*score_mc, language);

  score_txt = artChild<rt::TextField>(*this, "score_txt", "QuizScoreboard");
  score_txt->setText(std::to_string(score));

  judgement_mc = artChild<rt::Clip>(*this, "judgement_mc", "QuizScoreboard");
  judgement_mc->gotoAndStop(right <= LOW_VERDICT_MAX ? 1 : 2);
  // Each verdict frame holds its own wordings; the one of the frame just shown is the one to set.
  range_mc = artChild<rt::Clip>(*judgement_mc, "range_mc", "QuizScoreboard/judgement_mc");
  range_mc->gotoAndStop(Random::getIntervalRandomInteger(1, 2));
  if (auto lang = range_mc->getChildAs<rt::Clip>("lang_mc")) showLanguage(*lang, language);

  rightNum_txt = artChild<rt::TextField>(*this, "rightNum_txt", "QuizScoreboard");
  wrongNum_txt = artChild<rt::TextField>(*this, "wrongNum_txt", "QuizScoreboard");
  rightNum_txt->setText(std::to_string(right));
  wrongNum_txt->setText(std::to_string(wrong));

  previous_btn = artChild<rt::SimpleButton>(*this, "previous_btn", "QuizScoreboard");
  showLanguage(*previous_btn, language);
  backListener_ = backToTableOnce(*previous_btn, *this);
}

}  // namespace durar
