// The quiz's question art, built through the library: the five level clips with the children a level finds
// on them, the right answers and cards where the levels' answer tables expect them, texts that fit their
// boxes, and pictures of every question at the three device views and of every card, the cards after a wrong
// answer too (kept in DURAR_SHOT_DIR when it is set).
#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "runtime/app/DeviceView.hpp"
#include "runtime/app/InputRouter.hpp"
#include "runtime/display/Bitmap.hpp"
#include "runtime/display/Clip.hpp"
#include "runtime/display/SimpleButton.hpp"
#include "runtime/display/TextField.hpp"
#include "runtime/library/Library.hpp"
#include "runtime/render/Renderer.hpp"
#include "tests/game/QuizAnswerTable.hpp"
#include "tests/support/TestApp.hpp"

namespace {

using rt::Clip;

struct Level {
  const char* name;
  const char* cardClip;
  const char* wrongCardClip;  // the card after a wrong answer, which shows the right one
  std::vector<int> right;          // the right option of frames 1 to 5
  std::vector<std::string> cards;  // the card after a right answer on frames 1 to 5
};
/// The levels with the answer table the level classes play by, as tools/quiz-questions writes it.
std::vector<Level> withAnswers(std::vector<Level> levels) {
  for (auto& level : levels) {
    auto row = durar::test::quizAnswersOf(level.name);
    level.right = std::move(row.right);
    level.cards = std::move(row.cards);
  }
  return levels;
}
const std::vector<Level> kLevels = withAnswers({{"QuizAF_LV1", "Find_EndTxt", "QuizWrongCard", {}, {}},
                                               {"QuizAF_LV2", "Find_EndTxt", "QuizWrongCard", {}, {}},
                                               {"QuizA1_LV1", "Find_EndTxtA1", "QuizWrongCardA1", {}, {}},
                                               {"QuizA1_LV2", "Find_EndTxtA1", "QuizWrongCardA1", {}, {}},
                                               {"QuizA1_LV3", "Find_EndTxtA1", "QuizWrongCardA1", {}, {}}});
const char* const kWordings[] = {"wrong1_", "wrong2_"};
const char* const kLanguages[] = {"en", "tc", "sc"};
// Where a level draws the tick of a right answer on options 1 to 3.
const double kTickX[] = {94, 383, 673};
// The sheet that tears off each question.
const rt::Rect kSheet{-128, 150, 1024, 600};

std::string optionName(const char* prefix, int n, const char* suffix) {
  return prefix + std::to_string(n) + suffix;
}

/// The creature a picture shows: the part of its class name after the last '_' ("QuizAnswerArt_bee": "bee").
std::string kindOf(const rt::DisplayObject* picture) {
  if (!picture) return "";
  const std::string& name = picture->symbolName;
  return name.substr(name.rfind('_') + 1);
}

std::string kindOfAnswer(const Clip& level, int option) {
  auto answer = level.getChildAs<Clip>(optionName("optionFrame", option, "_mc"));
  return answer ? kindOf(answer->getChildByName("picture").get()) : "";
}

bool contains(const rt::Rect& outer, const rt::Rect& inner) {
  return inner.x >= outer.x - 0.5 && inner.y >= outer.y - 0.5 && inner.x + inner.width <= outer.x + outer.width + 0.5 &&
         inner.y + inner.height <= outer.y + outer.height + 0.5;
}

class QuizQuestionsArt : public rt::test::TestApp {
 protected:
  rt::Library& lib() { return app->service<rt::Library>(); }

  /// Every text field named `name` in `parent` on each language frame, with the language.
  void expectFits(Clip& languages, const char* name, const std::string& where) {
    for (const char* lang : kLanguages) {
      languages.gotoAndStop(lang);
      auto field = languages.getChildAs<rt::TextField>(name);
      ASSERT_NE(field, nullptr) << where << " " << lang << ": " << name;
      EXPECT_FALSE(field->text().empty()) << where << " " << lang;
      EXPECT_LE(field->textWidth(), field->boxWidth() + 0.5) << where << " " << lang << ": \"" << field->text() << "\" is too wide";
      EXPECT_LE(field->textHeight(), field->boxHeight() + 0.5) << where << " " << lang << ": \"" << field->text() << "\" is too tall";
    }
  }
};

/// The children found once are the same objects on all five frames; each frame has its own question and
/// answers; the option buttons stand in a row at the tick places, cover their answers and stay on the sheet.
TEST_F(QuizQuestionsArt, LevelsKeepTheirButtonsAndChangeTheirQuestions) {
  for (const Level& level : kLevels) {
    SCOPED_TRACE(level.name);
    auto clip = lib().createClip(level.name);
    ASSERT_EQ(clip->totalFrames(), 5);
    clip->gotoAndStop(1);
    auto number = clip->getChildAs<rt::TextField>("levelNum_txt");
    auto back = clip->getChildAs<rt::SimpleButton>("previous_btn");
    ASSERT_NE(number, nullptr);
    ASSERT_NE(back, nullptr);
    std::vector<std::shared_ptr<rt::SimpleButton>> buttons;
    for (int n = 1; n <= 3; ++n) {
      buttons.push_back(clip->getChildAs<rt::SimpleButton>(optionName("option", n, "_btn")));
      ASSERT_NE(buttons.back(), nullptr) << n;
    }
    std::set<std::string> questions;
    std::set<std::shared_ptr<rt::DisplayObject>> topics;
    for (int f = 1; f <= 5; ++f) {
      SCOPED_TRACE(f);
      clip->gotoAndStop(f);
      EXPECT_EQ(clip->getChildAs<rt::TextField>("levelNum_txt"), number);
      EXPECT_EQ(clip->getChildAs<rt::SimpleButton>("previous_btn"), back);
      EXPECT_TRUE(contains(kSheet, back->getBounds(clip.get()))) << "the back arrow is on the sheet";
      auto topic = clip->getChildAs<Clip>("topic_mc");
      ASSERT_NE(topic, nullptr);
      EXPECT_TRUE(topics.insert(topic).second) << "each frame has its own question clip";
      for (const char* lang : kLanguages) EXPECT_GT(topic->frameOfLabel(lang), 0) << lang;
      topic->gotoAndStop("en");
      auto question = topic->getChildAs<rt::TextField>("question_txt");
      ASSERT_NE(question, nullptr);
      EXPECT_TRUE(questions.insert(question->text()).second) << "\"" << question->text() << "\" is asked twice";
      EXPECT_TRUE(contains(kSheet, topic->getBounds(clip.get())));
      rt::Rect previous{};
      for (int n = 1; n <= 3; ++n) {
        SCOPED_TRACE(n);
        auto button = clip->getChildAs<rt::SimpleButton>(optionName("option", n, "_btn"));
        EXPECT_EQ(button, buttons[n - 1]);
        EXPECT_NEAR(button->x, kTickX[n - 1], 1.0) << "the tick of a right answer is drawn at the button";
        EXPECT_EQ(button->y, buttons[0]->y) << "the answers stand in one row";
        auto answer = clip->getChildAs<Clip>(optionName("optionFrame", n, "_mc"));
        ASSERT_NE(answer, nullptr);
        rt::Rect area = button->getBounds(clip.get()), art = answer->getBounds(clip.get());
        EXPECT_TRUE(contains(area, art)) << "the tap area covers its answer";
        EXPECT_TRUE(contains(kSheet, area)) << "the answer is on the sheet";
        if (n > 1) {
          EXPECT_GE(area.x, previous.x + previous.width + 20) << "answers left to right, apart";
        }
        previous = area;
      }
    }
  }
}

/// The right answer of each frame is the option the level's table names, the other two are other creatures,
/// and the card after a right answer tells about that creature; every card has its texts and close button.
TEST_F(QuizQuestionsArt, RightAnswersAndCardsMatchTheLevelTables) {
  for (const Level& level : kLevels) {
    SCOPED_TRACE(level.name);
    ASSERT_EQ(level.right.size(), 5u) << "the answer table has the level";
    ASSERT_EQ(level.cards.size(), 5u);
    auto clip = lib().createClip(level.name);
    auto cards = lib().createClip(level.cardClip);
    auto wrongCards = lib().createClip(level.wrongCardClip);
    for (int f = 1; f <= 5; ++f) {
      SCOPED_TRACE(f);
      clip->gotoAndStop(f);
      const int right = level.right[f - 1];
      const std::string rightKind = kindOfAnswer(*clip, right);
      ASSERT_FALSE(rightKind.empty());
      std::set<std::string> kinds{rightKind};
      for (int n = 1; n <= 3; ++n) {
        if (n != right) {
          EXPECT_TRUE(kinds.insert(kindOfAnswer(*clip, n)).second) << "option " << n << " is another creature";
        }
      }
      cards->gotoAndStop(level.cards[f - 1]);
      ASSERT_EQ(cards->currentFrameLabel(), level.cards[f - 1]);
      EXPECT_EQ(kindOf(cards->getChildByName("portrait").get()), rightKind) << "card " << level.cards[f - 1];
      // After a wrong answer: the question's own picture of the right answer, the same fact, a close button.
      const auto rightPicture =
          clip->getChildAs<Clip>(optionName("optionFrame", right, "_mc"))->getChildByName("picture");
      for (const char* wording : kWordings) {
        const std::string label = wording + level.cards[f - 1];
        SCOPED_TRACE(label);
        wrongCards->gotoAndStop(label);
        ASSERT_EQ(wrongCards->currentFrameLabel(), label);
        auto answer = wrongCards->getChildByName("answer");
        ASSERT_NE(answer, nullptr);
        EXPECT_EQ(answer->symbolName, rightPicture->symbolName);
        EXPECT_NE(wrongCards->getChildAs<rt::SimpleButton>("close_btn"), nullptr);
        auto fact = wrongCards->getChildAs<Clip>("txt_mc"), rightFact = cards->getChildAs<Clip>("txt_mc");
        for (const char* lang : kLanguages) {
          fact->gotoAndStop(lang);
          rightFact->gotoAndStop(lang);
          EXPECT_EQ(fact->getChildAs<rt::TextField>("fact_txt")->text(),
                    rightFact->getChildAs<rt::TextField>("fact_txt")->text())
              << lang;
        }
      }
    }
  }
  for (const char* cardClip : {"Find_EndTxt", "Find_EndTxtA1"}) {
    auto cards = lib().createClip(cardClip);
    for (const char* wrong : {"wrong1", "wrong2"}) {
      SCOPED_TRACE(std::string(cardClip) + " " + wrong);
      cards->gotoAndStop(wrong);
      ASSERT_EQ(cards->currentFrameLabel(), wrong);
      EXPECT_EQ(cards->getChildByName("portrait"), nullptr) << "a wrong-answer card shows no creature";
      EXPECT_NE(cards->getChildAs<rt::SimpleButton>("close_btn"), nullptr);
    }
  }
}

/// Every question, answer word and quiz card fits its box in all three languages.
TEST_F(QuizQuestionsArt, TextsFitTheirBoxes) {
  for (const Level& level : kLevels) {
    auto clip = lib().createClip(level.name);
    for (int f = 1; f <= 5; ++f) {
      clip->gotoAndStop(f);
      std::string where = std::string(level.name) + " frame " + std::to_string(f);
      expectFits(*clip->getChildAs<Clip>("topic_mc"), "question_txt", where);
      for (int n = 1; n <= 3; ++n)
        expectFits(*clip->getChildAs<Clip>(optionName("optionFrame", n, "_mc")), "word_txt", where + " option " + std::to_string(n));
    }
    auto cards = lib().createClip(level.cardClip);
    std::vector<std::string> labels = level.cards;
    labels.insert(labels.end(), {"wrong1", "wrong2"});
    for (const std::string& label : labels) {
      cards->gotoAndStop(label);
      auto text = cards->getChildAs<Clip>("txt_mc");
      ASSERT_NE(text, nullptr) << level.cardClip << " " << label;
      expectFits(*text, "title_txt", std::string(level.cardClip) + " " + label);
      expectFits(*text, "fact_txt", std::string(level.cardClip) + " " + label);
    }
    auto wrongCards = lib().createClip(level.wrongCardClip);
    for (const std::string& card : level.cards) {
      for (const char* wording : kWordings) {
        wrongCards->gotoAndStop(wording + card);
        auto text = wrongCards->getChildAs<Clip>("txt_mc");
        ASSERT_NE(text, nullptr) << level.wrongCardClip << " " << wording << card;
        expectFits(*text, "title_txt", std::string(level.wrongCardClip) + " " + wording + card);
        expectFits(*text, "fact_txt", std::string(level.wrongCardClip) + " " + wording + card);
      }
    }
  }
}

struct View {
  const char* name;
  const char* os;
  int screenHeight;
  double origin;  // where the screens' origin lies on the stage
};

class QuizQuestionsPictures : public QuizQuestionsArt, public ::testing::WithParamInterface<View> {
 protected:
  void SetUp() override {
    options.view = rt::deviceView(GetParam().os, GetParam().screenHeight);
    QuizQuestionsArt::SetUp();
  }
};

/// Pictures of every question where the quiz shows it, and on the widest view of every card over its question.
TEST_P(QuizQuestionsPictures, EveryQuestionAndCard) {
  const View& view = GetParam();
  const char* shotDir = std::getenv("DURAR_SHOT_DIR");
  const bool wide = std::string(view.name) == "android";
  app->stage().background = {0x8FD3F4, 1};
  auto shoot = [&](const std::string& name) {
    app->render();
    auto picture = app->renderer().snapshot();
    ASSERT_NE(picture, nullptr);
    if (shotDir) rt::savePng(*picture, std::string(shotDir) + "/quiz-" + name + "-" + view.name + ".png");
  };
  for (const char* lang : kLanguages) {
    if (!wide && std::string(lang) != "en") continue;
    lib().setLanguage(lang);
    for (const Level& level : kLevels) {
      auto scene = std::make_shared<rt::Container>();
      scene->x = view.origin;
      app->stage().addChild(scene);
      auto clip = lib().createClip(level.name);
      scene->addChild(clip);
      for (int f = 1; f <= 5; ++f) {
        clip->gotoAndStop(f);
        clip->getChildAs<Clip>("topic_mc")->gotoAndStop(lang);
        clip->getChildAs<rt::TextField>("levelNum_txt")->setText(std::to_string(f));
        shoot(std::string(level.name) + "-" + std::to_string(f) + "-" + lang);
        if (f == 1) {
          // A touch on an answer's picture or word reaches its button, which shows its pressed look.
          for (int n = 1; n <= 3; ++n) {
            auto button = clip->getChildAs<rt::SimpleButton>(optionName("option", n, "_btn"));
            for (double dy : {-100.0, 120.0}) {
              rt::Point at{view.origin + kTickX[n - 1], button->y + dy};
              app->input().press(at);
              EXPECT_EQ(button->state(), rt::SimpleButton::State::Down) << level.name << " option " << n << " at y " << at.y;
              if (n == 2 && dy > 0 && std::string(lang) == "en") shoot(std::string(level.name) + "-pressed");
              app->input().release(at);
            }
          }
        }
        if (!wide) continue;
        auto card = lib().createClip(level.cardClip);
        card->gotoAndStop(level.cards[f - 1]);
        card->getChildAs<Clip>("txt_mc")->gotoAndStop(lang);
        card->x = card->y = 384;
        scene->addChild(card);
        shoot(std::string(level.cardClip) + "-" + level.cards[f - 1] + "-" + lang);
        if (f == 1) {
          for (const char* wrong : {"wrong1", "wrong2"}) {
            card->gotoAndStop(wrong);
            card->getChildAs<Clip>("txt_mc")->gotoAndStop(lang);
            shoot(std::string(level.cardClip) + "-" + wrong + "-" + lang);
          }
        }
        scene->removeChild(*card);
        auto wrongCard = lib().createClip(level.wrongCardClip, kWordings[f % 2] + level.cards[f - 1]);
        wrongCard->getChildAs<Clip>("txt_mc")->gotoAndStop(lang);
        wrongCard->x = wrongCard->y = 384;
        scene->addChild(wrongCard);
        shoot(std::string(level.wrongCardClip) + "-" + wrongCard->currentFrameLabel() + "-" + lang);
        scene->removeChild(*wrongCard);
      }
      app->stage().removeChild(*scene);
    }
  }
  lib().setLanguage("en");
}

INSTANTIATE_TEST_SUITE_P(Views, QuizQuestionsPictures,
                         ::testing::Values(View{"android", "Android", 768, 256}, View{"ios", "iOS", 1136, 128},
                                           View{"ipad", "iOS", 1536, 128}),
                         [](const ::testing::TestParamInfo<View>& param) { return std::string(param.param.name); });

}  // namespace
