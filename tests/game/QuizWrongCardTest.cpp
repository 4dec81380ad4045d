// The card after a wrong answer, on the game's own art: it names and shows the right answer, then tells the
// question's fact; its close button comes after a look; nothing on it or under it counts as an answer.
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "game/quiz/AbstractQuizA_LV.hpp"
#include "game/quiz/QuizLevels.hpp"
#include "game/quiz/QuizWrongCard.hpp"
#include "game/shell/AppData.hpp"
#include "game/shell/ZOVEvent.hpp"
#include "runtime/app/InputRouter.hpp"
#include "runtime/display/Clip.hpp"
#include "runtime/display/TextField.hpp"
#include "runtime/library/Library.hpp"
#include "runtime/media/Mixer.hpp"
#include "tests/game/QuizArtShell.hpp"

namespace durar {
namespace {

// A card grows in 0.3 s after the touch, over 0.75 s; it closes in 0.5 s; the sheet waits 0.4 s and falls 1
// s.
constexpr double kGrownMs = 1050, kCloseMs = 500, kFallMs = 1400;
// After a wrong answer the close button comes 1.5 s after the card has grown, and pops in over 0.3 s.
constexpr double kLookMs = 1500, kPopMs = 300;
constexpr double kSlackMs = 50;

struct Question {
  const char* edition;
  const char* digit;
  const char* level;
  int frame;
  const char* kind;     // whose picture the card shows
  const char* word[3];  // en, tc, sc: as the quiz names the creature under its picture
};
const char* const kLanguages[] = {"en", "tc", "sc"};

// Across the five levels and both art sets, with words of one and two parts and the three moths' one word.
const std::vector<Question> kQuestions = {
    {"aFree", "1", "QuizAF_LV1", 1, "grasshopper", {"grasshopper", "蚱蜢", "蚱蜢"}},
    {"aFree", "1", "QuizAF_LV1", 5, "whiteEye", {"white-eye", "綠繡眼", "绿绣眼"}},
    {"aFree", "2", "QuizAF_LV2", 3, "snail", {"snail", "蝸牛", "蜗牛"}},
    {"aFree", "2", "QuizAF_LV2", 5, "frogGreen", {"tree frog", "樹蛙", "树蛙"}},
    {"a1", "1", "QuizA1_LV1", 2, "ladybird", {"ladybird", "瓢蟲", "瓢虫"}},
    {"a1", "2", "QuizA1_LV2", 3, "underwing", {"moth", "飛蛾", "飞蛾"}},
    {"a1", "3", "QuizA1_LV3", 2, "stickBrown", {"stick insect", "竹節蟲", "竹节虫"}},
};

/// The two wordings of the heading that names the right answer.
std::set<std::string> headings(const std::string& language, const std::string& word) {
  if (language == "en") return {"It's the " + word + "!", "That's the " + word + "!"};
  return {"是" + word + "哦！", "答案是" + word + "！"};
}

std::string textOf(const std::shared_ptr<rt::Clip>& card, const char* field) {
  auto txt = card ? card->getChildAs<rt::Clip>("txt_mc") : nullptr;
  auto text = txt ? txt->getChildAs<rt::TextField>(field) : nullptr;
  return text ? text->text() : "";
}

class QuizWrongCardTest : public test::QuizArtShell {
 protected:
  std::shared_ptr<AbstractQuizA_LV> open(const char* edition, const char* digit) {
    AppData::AppName = std::string(edition) == "a1" ? "REDU1" : "DURAR";
    auto level = makeQuizLevel(edition, digit);
    if (level) shell->addChild(level);
    return level;
  }

  static int rightOf(const AbstractQuizA_LV& level) { return level.answerAry.at(level.currentFrame() - 1); }
  static int wrongOf(const AbstractQuizA_LV& level) { return rightOf(level) % 3 + 1; }
  static std::shared_ptr<rt::DisplayObject> closeOf(const AbstractQuizA_LV& level) {
    return level.endTxt ? level.endTxt->getChildByName("close_btn") : nullptr;
  }
  /// Answers right, closes the card and waits for the next question.
  void answerRight(AbstractQuizA_LV& level) {
    tap(*level.optionBtnVec.at(rightOf(level) - 1));
    waitMs(kGrownMs + kSlackMs);
    ASSERT_TRUE(closeOf(level));
    tap(*closeOf(level));
    waitMs(kCloseMs + kFallMs + kSlackMs);
    ASSERT_TRUE(level.optionsArmed());
  }

  int playsOf(const std::string& path) {
    int plays = 0;
    const nlohmann::json sound = app->service<rt::Mixer>().dump();
    for (const auto& entry : sound["log"])
      if (entry["event"] == "play" && entry["path"] == path) ++plays;
    return plays;
  }

};

TEST_F(QuizWrongCardTest, NamesAndShowsTheRightAnswerThenTellsTheQuestionsFact) {
  auto& library = app->service<rt::Library>();
  for (const Question& q : kQuestions) {
    for (int l = 0; l < 3; ++l) {
      const std::string language = kLanguages[l];
      SCOPED_TRACE(std::string(q.level) + " frame " + std::to_string(q.frame) + " " + language);
      AppData::LANGUAGE = language;
      auto level = open(q.edition, q.digit);
      ASSERT_TRUE(level);
      while (level->currentFrame() != q.frame && level->questionCount < 5) answerRight(*level);
      ASSERT_EQ(level->currentFrame(), q.frame);
      const std::string card = level->endTxtAry.at(q.frame - 1);
      auto rightAnswer = level->getChildAs<rt::Clip>("optionFrame" + std::to_string(rightOf(*level)) + "_mc");
      ASSERT_TRUE(rightAnswer);

      tap(*level->optionBtnVec.at(wrongOf(*level) - 1));
      ASSERT_TRUE(level->endTxt);
      EXPECT_TRUE(level->teaching());
      EXPECT_EQ(level->endTxt->symbolName, QuizWrongCard::symbol());
      EXPECT_TRUE(level->endTxt->currentFrameLabel() == QuizWrongCard::label(1, card) ||
                  level->endTxt->currentFrameLabel() == QuizWrongCard::label(2, card))
          << level->endTxt->currentFrameLabel();
      auto picture = level->endTxt->getChildByName("answer");
      ASSERT_TRUE(picture);
      EXPECT_EQ(picture->symbolName, std::string("QuizAnswerArt_") + q.kind);
      EXPECT_EQ(picture->symbolName, rightAnswer->getChildByName("picture")->symbolName)
          << "the picture the question shows for its right answer";
      EXPECT_TRUE(picture->visible);
      ASSERT_TRUE(level->endTxt->getChildAs<rt::Clip>("txt_mc"));
      EXPECT_EQ(level->endTxt->getChildAs<rt::Clip>("txt_mc")->currentLabel(), language);
      EXPECT_EQ(headings(language, q.word[l]).count(textOf(level->endTxt, "title_txt")), 1u)
          << textOf(level->endTxt, "title_txt");
      // The fact is the one a right answer shows.
      auto rightCard = library.createClip(AbstractQuizA_LV::guideWindowSymbol(), card);
      rightCard->getChildAs<rt::Clip>("txt_mc")->gotoAndStop(language);
      EXPECT_FALSE(textOf(rightCard, "fact_txt").empty());
      EXPECT_EQ(textOf(level->endTxt, "fact_txt"), textOf(rightCard, "fact_txt"));
      // The frog with its magnifying glass still stands beside it.
      ASSERT_TRUE(level->animalRaiseBoard);
      EXPECT_EQ(level->animalRaiseBoard->symbolName, "AnimalWrong");
      shell->removeChild(*level);
    }
  }
}

TEST_F(QuizWrongCardTest, BothWordingsComeAndTheRightAnswersCardStaysAsItWas) {
  std::set<std::string> labels;
  for (int tries = 0; tries < 12 && labels.size() < 2; ++tries) {
    auto level = open("aFree", "1");
    const std::string card = level->endTxtAry.at(level->currentFrame() - 1);
    tap(*level->optionBtnVec.at(wrongOf(*level) - 1));
    ASSERT_TRUE(level->endTxt);
    for (int wording : {1, 2})
      if (level->endTxt->currentFrameLabel() == QuizWrongCard::label(wording, card))
        labels.insert("wrong" + std::to_string(wording));
    shell->removeChild(*level);
  }
  EXPECT_EQ(labels, (std::set<std::string>{"wrong1", "wrong2"}));

  // A right answer: the question's own card, no picture of an answer, its close button there from the start.
  auto level = open("aFree", "2");
  const std::string card = level->endTxtAry.at(level->currentFrame() - 1);
  tap(*level->optionBtnVec.at(rightOf(*level) - 1));
  ASSERT_TRUE(level->endTxt);
  EXPECT_FALSE(level->teaching());
  EXPECT_EQ(level->endTxt->symbolName, "Find_EndTxt");
  EXPECT_EQ(level->endTxt->currentFrameLabel(), card);
  EXPECT_EQ(level->endTxt->getChildByName("answer"), nullptr);
  EXPECT_EQ(textOf(level->endTxt, "title_txt"), "Did you know?");
  ASSERT_TRUE(closeOf(*level));
  EXPECT_TRUE(closeOf(*level)->visible);
  waitMs(kGrownMs + kSlackMs);
  tap(*closeOf(*level));
  waitMs(kCloseMs + kSlackMs);
  EXPECT_FALSE(level->endTxt) << "closed at once";
}

TEST_F(QuizWrongCardTest, FromAWrongAnswerTheNextQuestionComesAfterALookAtTheRightOne) {
  auto level = open("aFree", "1");
  const int firstFrame = level->currentFrame();
  tap(*level->optionBtnVec.at(wrongOf(*level) - 1));
  auto card = level->endTxt;
  auto close = closeOf(*level);
  ASSERT_TRUE(card && close);
  EXPECT_FALSE(close->visible);

  // Grown, where a right answer's close button would take a tap: nothing there yet.
  waitMs(kGrownMs + kSlackMs);
  EXPECT_DOUBLE_EQ(card->scaleX, 1);
  const rt::Point closeAt = close->localToGlobal({0, 0});
  touch(closeAt);
  waitMs(kLookMs - 2 * kSlackMs);
  EXPECT_FALSE(close->visible);
  EXPECT_EQ(level->endTxt, card);
  EXPECT_DOUBLE_EQ(card->scaleX, 1) << "the early tap started no closing";

  // It comes, pops in and takes the tap; the sheet then falls as after a right answer.
  waitMs(2 * kSlackMs);
  EXPECT_TRUE(close->visible);
  waitMs(kPopMs);
  EXPECT_DOUBLE_EQ(close->scaleX, 1);
  tap(*close);
  waitMs(kCloseMs + kSlackMs);
  EXPECT_FALSE(level->endTxt);
  ASSERT_TRUE(level->paper);
  EXPECT_NE(level->currentFrame(), firstFrame);
  EXPECT_FALSE(level->optionsArmed());
  waitMs(kFallMs - 2 * kSlackMs);
  EXPECT_FALSE(level->optionsArmed()) << "the sheet is still falling";
  waitMs(2 * kSlackMs);
  EXPECT_TRUE(level->optionsArmed());
  EXPECT_EQ(level->questionCount, 1);
  EXPECT_EQ(level->countWrong, 1);
  EXPECT_EQ(level->pendingTweens(), 0);
}

TEST_F(QuizWrongCardTest, TapsWhileTheCardShowsCountForNothing) {
  auto level = open("aFree", "1");
  const int right = rightOf(*level);
  const rt::Point rightOption = centreOf(*level->optionBtnVec.at(right - 1));
  tap(*level->optionBtnVec.at(wrongOf(*level) - 1));
  const int rightSounds = playsOf(AbstractQuizA_LV::RIGHT_SOUND);
  auto card = level->endTxt;
  ASSERT_TRUE(card);
  auto tapEverything = [&](const char* when) {
    SCOPED_TRACE(when);
    std::vector<rt::Point> spots = {rightOption, centreOf(*card), closeOf(*level)->localToGlobal({0, 0})};
    if (auto picture = card->getChildByName("answer")) spots.push_back(centreOf(*picture));
    for (const auto& button : level->optionBtnVec) spots.push_back(centreOf(*button));
    for (const rt::Point& at : spots) touch(at);
    // A straight click on the right answer's button, as if a finger reached it under the card.
    level->optionBtnVec.at(right - 1)->dispatchEvent(rt::MouseEvent(rt::EventType::CLICK, 0, 0));
    EXPECT_EQ(level->countRight, 0);
    EXPECT_EQ(level->countWrong, 1);
    EXPECT_EQ(level->questionCount, 1);
    EXPECT_FALSE(level->optionsArmed());
    EXPECT_EQ(level->endTxt, card);
    EXPECT_EQ(playsOf(AbstractQuizA_LV::RIGHT_SOUND), rightSounds);
  };
  tapEverything("growing");
  waitMs(kGrownMs + kSlackMs);
  tapEverything("looking");
  EXPECT_DOUBLE_EQ(card->scaleX, 1);

  // Back is never held back: it leaves during the look, and nothing of the card comes after.
  tap(*level->previous_btnP);
  EXPECT_EQ(backs, 1);
  EXPECT_TRUE(level->ended());
  EXPECT_EQ(level->pendingTweens(), 0);
  waitMs(kLookMs + kPopMs + kCloseMs + kFallMs);
  EXPECT_FALSE(closeOf(*level)->visible);
  EXPECT_EQ(results, 0);
  EXPECT_EQ(backs, 1);
}

}  // namespace
}  // namespace durar
