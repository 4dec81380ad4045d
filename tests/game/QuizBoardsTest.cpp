// The two result boards: what they show for a run, in each language, and their one way back.
#include <functional>
#include <memory>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "game/quiz/QuizPassboard.hpp"
#include "game/quiz/QuizScoreboard.hpp"
#include "runtime/display/TextField.hpp"
#include "tests/game/QuizFixture.hpp"

namespace durar {
namespace {

class QuizBoards : public test::QuizFixture {};

TEST_F(QuizBoards, TheScoreboardShowsTheRunAndAVerdictByItsRightCount) {
  struct Case {
    int right, wrong, score, judgement;
    const char* language;
  };
  const Case cases[] = {{0, 5, 0, 1, "en"}, {2, 3, 40, 1, "tc"}, {3, 2, 60, 2, "sc"}, {4, 1, 80, 2, "en"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.right) + " right in " + c.language);
    AppData::LANGUAGE = c.language;
    auto board = QuizScoreboard::create(c.right, c.wrong, c.score);
    EXPECT_EQ(board->score_txt->text(), std::to_string(c.score));
    EXPECT_EQ(board->rightNum_txt->text(), std::to_string(c.right));
    EXPECT_EQ(board->wrongNum_txt->text(), std::to_string(c.wrong));
    EXPECT_EQ(board->result_mc->currentLabel(), c.language);
    EXPECT_EQ(board->score_mc->currentLabel(), c.language);
    EXPECT_EQ(board->judgement_mc->currentFrame(), c.judgement);
    auto range = board->judgement_mc->getChildAs<rt::Clip>("range_mc");
    ASSERT_EQ(range, board->range_mc) << "the wording of the verdict's own frame";
    EXPECT_TRUE(range->currentFrame() == 1 || range->currentFrame() == 2);
    auto wording = range->getChildAs<rt::Clip>("lang_mc");
    ASSERT_NE(wording, nullptr);
    EXPECT_EQ(wording->currentLabel(), c.language);
  }
}

TEST_F(QuizBoards, TheSameVerdictIsWordedEitherWay) {
  std::set<int> wordings;
  for (int i = 0; i < 40 && wordings.size() < 2; ++i)
    wordings.insert(QuizScoreboard::create(3, 2, 60)->range_mc->currentFrame());
  EXPECT_EQ(wordings, (std::set<int>{1, 2}));
}

TEST_F(QuizBoards, ThePassboardNamesTheLevelInEachLanguage) {
  for (const char* language : {"en", "tc", "sc"}) {
    SCOPED_TRACE(language);
    AppData::LANGUAGE = language;
    auto board = QuizPassboard::create("2");
    for (const auto& clip : {board->result_mc, board->congratulations_mc, board->passed_mc})
      EXPECT_EQ(clip->currentLabel(), language) << clip->name;
    ASSERT_EQ(board->level_txt, board->passed_mc->getChildAs<rt::TextField>("level_txt"))
        << "the number of the wording on show";
    EXPECT_EQ(board->level_txt->text(), "2");
  }
}

TEST_F(QuizBoards, EitherBackButtonSendsEndQuizOnceRisingToItsHolder) {
  struct Case {
    const char* what;
    std::function<std::shared_ptr<rt::Clip>()> make;
  };
  const Case cases[] = {{"pass board", [] { return QuizPassboard::create("1"); }},
                        {"score board", [] { return QuizScoreboard::create(1, 4, 20); }}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto board = c.make();
    scene().addChild(board);
    std::vector<std::string> heard;
    rt::Connection listening = scene().addEventListener(ZOVEvent::BACK_TO_TABLE, [&](rt::Event& e) {
      heard.push_back(static_cast<ZOVEvent&>(e).dataString());
    });
    auto back = board->getChildByName("previous_btn");
    ASSERT_NE(back, nullptr);
    tap(*back);
    tap(*back);
    EXPECT_EQ(heard, (std::vector<std::string>{"endQuiz"}));
    scene().removeChildren();
  }
}

}  // namespace
}  // namespace durar
