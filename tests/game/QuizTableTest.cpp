// The quiz's level table on its own: its cards drawn from the stored records, the press cycle of a card,
// and the quit button.
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "game/quiz/QuizATable.hpp"
#include "game/quiz/QuizRecords.hpp"
#include "runtime/display/TextField.hpp"
#include "tests/game/QuizFixture.hpp"

namespace durar {
namespace {

using nlohmann::json;

// Runs the table without the shell, so nothing answers its requests: a level asked for is merely
// noted in loads, and the table stays disarmed until a test arms it again.
class QuizTable : public test::QuizFixture {
 protected:
  /// A table for the edition on the scene, over a store holding `records`.
  QuizATable& openTable(const std::string& edition, const json& records = json::object()) {
    // Records and edition are set before the table is made, because it draws itself from them; a
    // later save shows only after setLevelStatus(). Records are added to what the store holds, so
    // a loop has to clear it first.
    for (const auto& [key, value] : records.items()) save(key, value);
    AppData::QuizContentName = edition;
    table = QuizATable::create();
    // Notes the level number that each request carries, as text. Opening another table replaces
    // the connection to the one before.
    loadListener_ = table->addEventListener(ZOVEvent::LOAD_QUIZ, [this](rt::Event& e) {
      loads.push_back(static_cast<ZOVEvent&>(e).dataString());
    });
    scene().addChild(table);
    return *table;
  }
  std::shared_ptr<rt::Clip> card(int index) { return table->levelBtnVec.at(index); }
  /// A stage point where nothing of the table is.
  rt::Point nowhere() const { return {SCENE_X + 300, 60}; }

  std::shared_ptr<QuizATable> table;
  // The level numbers asked for, in order; a doubled listener would show up as a repeated entry.
  std::vector<std::string> loads;

 private:
  rt::Connection loadListener_;
};

TEST_F(QuizTable, CardsShowTheStoredRecords) {
  struct Card {
    int frame;                         // 1 locked, 2 open
    std::optional<std::string> count;  // on open cards
    // 2 is the medal of a level not passed, 3 that of a passed one. Locked cards leave it at 0,
    // and it is not looked at there.
    int medal = 0;
  };
  struct Case {
    const char* what;
    const char* edition;
    json records;
    std::vector<Card> cards;
  };
  const Card locked{1, std::nullopt};
  // The last two kinds of case pin how bad records are read. The text "5" counts as 0, the number
  // 1 is no pass and the text "true" opens nothing; counts of 9 and -1, outside 0 to 5, also show
  // as "0".
  const Case cases[] = {
      {"a fresh store", "aFree", json::object(), {{2, "0", 2}, locked}},
      {"level 2 opened", "aFree", {{"LV2Click", true}}, {{2, "0", 2}, {2, "0", 2}}},
      {"level 1 passed",
       "aFree",
       {{"LV1Click", true}, {"LV1Clear", true}, {"LV1Right", 5}, {"LV2Click", true}},
       {{2, "5", 3}, {2, "0", 2}}},
      {"a best of 3, not passed", "aFree", {{"LV1Right", 3}}, {{2, "3", 2}, locked}},
      {"LV3Click in the free edition",
       "aFree",
       {{"LV2Click", true}, {"LV3Click", true}},
       {{2, "0", 2}, {2, "0", 2}}},
      {"a1 with three cards",
       "a1",
       {{"LV2Click", true}, {"LV2Clear", true}, {"LV2Right", 5}, {"LV3Click", true}, {"LV3Right", 2}},
       {{2, "0", 2}, {2, "5", 3}, {2, "2", 2}}},
      {"a1 with level 3 locked", "a1", {{"LV2Click", true}}, {{2, "0", 2}, {2, "0", 2}, locked}},
      {"values of the wrong kind",
       "aFree",
       {{"LV1Right", "5"}, {"LV1Clear", 1}, {"LV2Click", "true"}},
       {{2, "0", 2}, locked}},
      {"counts out of range",
       "a1",
       {{"LV1Right", 9}, {"LV2Click", true}, {"LV2Right", -1}},
       {{2, "0", 2}, {2, "0", 2}, locked}},
  };
  const char* languages[] = {"en", "tc", "sc"};
  int i = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    app->service<rt::Store>().clear(AppData::AppName);
    // The nine cases take the three languages in turn, three cases each. It is set before the
    // table is made, so that the caption can follow it.
    AppData::LANGUAGE = languages[i++ % 3];
    scene().removeChildren();
    QuizATable& t = openTable(c.edition, c.records);
    // Holds for the empty store too, so the table itself writes this record when it is missing.
    EXPECT_EQ(stored("LV1Click"), json(true)) << "level 1 is always open";
    ASSERT_EQ(t.levelBtnVec.size(), c.cards.size());
    // Looks among the children and not in the vector, so a third card left lying on the free table
    // without a button would be noticed.
    EXPECT_EQ(t.getChildByName("level3_mc") != nullptr, c.cards.size() == 3)
        << "the free edition has no third card";
    for (std::size_t k = 0; k < c.cards.size(); ++k) {
      SCOPED_TRACE("card " + std::to_string(k + 1));
      const Card& want = c.cards[k];
      auto cardClip = card(static_cast<int>(k));
      EXPECT_EQ(cardClip->name, "level" + std::to_string(k + 1) + "_mc");
      EXPECT_EQ(cardClip->currentFrame(), want.frame);
      EXPECT_FALSE(cardClip->mouseChildren) << "the card itself takes the touch";
      auto caption = cardClip->getChildAs<rt::Clip>("levelLang_mc");
      ASSERT_NE(caption, nullptr);
      EXPECT_EQ(caption->currentLabel(), AppData::LANGUAGE);
      const bool open = want.frame == 2;
      EXPECT_EQ(t.cardArmed(static_cast<int>(k)), open);
      EXPECT_EQ(cardClip->buttonMode, open);
      // A locked card has no expected count, and reading the empty optional below would be
      // undefined.
      if (!open) continue;
      auto count = cardClip->getChildAs<rt::TextField>("correctNum_txt");
      auto medal = cardClip->getChildAs<rt::Clip>("medal_mc");
      ASSERT_TRUE(count && medal);
      EXPECT_EQ(count->text(), *want.count);
      EXPECT_EQ(medal->currentFrame(), want.medal);
    }
    EXPECT_TRUE(t.quitArmed());
  }
}

TEST_F(QuizTable, OnlyAReleaseOnThePressedCardStartsItsLevel) {
  QuizATable& t = openTable("aFree", {{"LV2Click", true}});
  // Taken once while the card is at rest, and used for the presses and releases on it below.
  const rt::Point onCard = centreOf(*card(0));

  // Press, slide off, release elsewhere: the card shows pressed, then open again, and nothing starts.
  app->input().press(onCard);
  EXPECT_EQ(card(0)->currentFrame(), QuizATable::PRESSED_FRAME);
  app->step();
  app->input().move(nowhere());
  // The card changes as soon as the finger leaves it, before any release.
  EXPECT_EQ(card(0)->currentFrame(), QuizATable::OPEN_FRAME);
  app->input().release(nowhere());
  app->step();
  EXPECT_TRUE(loads.empty());
  EXPECT_EQ(card(0)->currentFrame(), QuizATable::OPEN_FRAME);

  // A swipe from elsewhere that ends on the card, even one of an earlier press, is no tap.
  app->input().press(nowhere());
  app->step();
  app->input().move(onCard);
  // The release lands on an armed card, yet the press began elsewhere, so the card must not take
  // it for its own. The first press, already ended off the card, must not count for it either.
  app->input().release(onCard);
  app->step();
  EXPECT_TRUE(loads.empty());
  EXPECT_EQ(card(0)->currentFrame(), QuizATable::OPEN_FRAME);

  // A press on card 1 that ends on card 2 starts neither.
  app->input().press(onCard);
  app->step();
  app->input().move(centreOf(*card(1)));
  app->input().release(centreOf(*card(1)));
  app->step();
  EXPECT_TRUE(loads.empty());
  EXPECT_EQ(card(1)->currentFrame(), QuizATable::OPEN_FRAME);

  // Sliding off and back onto the pressed card, then letting go there, starts its level.
  app->input().press(onCard);
  app->step();
  app->input().move(nowhere());
  // Coming back keeps the press alive: leaving the card only changes its look and does not cancel
  // the tap.
  app->input().move(onCard);
  app->input().release(onCard);
  // Checked without a further step, so the request goes out during the release itself.
  EXPECT_EQ(loads, (std::vector<std::string>{"1"}));
  EXPECT_EQ(AppData::QuizCurrentLV, "1");
  EXPECT_EQ(card(0)->currentFrame(), QuizATable::OPEN_FRAME);
  EXPECT_FALSE(t.cardArmed(0));
}

// The first release has to shut the whole table, or a quick second tap could start another level
// or quit while the first is being loaded.
TEST_F(QuizTable, AReleaseDisarmsEveryCardAndTheQuitButtonAtOnce) {
  QuizATable& t = openTable("a1", {{"LV2Click", true}});
  tap(*card(1));
  EXPECT_EQ(loads, (std::vector<std::string>{"2"}));
  EXPECT_EQ(AppData::QuizCurrentLV, "2");
  // Card 3 was locked and unarmed from the start; for cards 1 and 2 and the quit button this is a
  // change.
  for (int k = 0; k < 3; ++k) EXPECT_FALSE(t.cardArmed(k)) << "card " << k + 1;
  EXPECT_FALSE(t.quitArmed());

  tap(*card(0));
  tap(*card(1));
  tap(*t.quitQuiz_btn);
  EXPECT_EQ(loads.size(), 1u) << "a second release cannot start a second level";
  EXPECT_EQ(removeQuizSent, 0);
  // A disarmed open card keeps its open look, so the tap leaves no pressed frame behind.
  EXPECT_EQ(card(0)->currentFrame(), QuizATable::OPEN_FRAME);

  // Re-armed, the open cards and the quit button answer again; the locked card does not.
  t.tableBtnListenerControl(true);
  EXPECT_TRUE(t.cardArmed(0));
  EXPECT_TRUE(t.cardArmed(1));
  // Arming goes by the card's state: the switch reaches open cards and passes over locked ones.
  EXPECT_FALSE(t.cardArmed(2));
  EXPECT_TRUE(t.quitArmed());
  tap(*card(2));
  EXPECT_EQ(card(2)->currentFrame(), QuizATable::LOCKED_FRAME);
  EXPECT_EQ(loads.size(), 1u);

  // Disarming in the middle of a press puts the card back and its release starts nothing.
  app->input().press(centreOf(*card(0)));
  // Comes between press and release, so both the pressed look and the pending tap have to be
  // undone.
  t.tableBtnListenerControl(false);
  EXPECT_EQ(card(0)->currentFrame(), QuizATable::OPEN_FRAME);
  app->input().release(centreOf(*card(0)));
  EXPECT_EQ(loads.size(), 1u);
}

TEST_F(QuizTable, ARedrawFollowsTheStoreAndNeverDoublesAPress) {
  QuizATable& t = openTable("aFree");
  EXPECT_EQ(card(1)->currentFrame(), QuizATable::LOCKED_FRAME);
  save("LV2Click", true);
  save("LV1Clear", true);
  save("LV1Right", 5);
  // Two redraws and an arming give three chances to add a second listener; if one were added, the
  // tap below would give "2" more than once.
  t.setLevelStatus();
  t.setLevelStatus();
  t.tableBtnListenerControl(true);
  EXPECT_EQ(card(1)->currentFrame(), QuizATable::OPEN_FRAME);
  EXPECT_EQ(card(0)->getChildAs<rt::TextField>("correctNum_txt")->text(), "5");
  EXPECT_EQ(card(0)->getChildAs<rt::Clip>("medal_mc")->currentFrame(), QuizATable::MEDAL_PASSED);
  tap(*card(1));
  EXPECT_EQ(loads, (std::vector<std::string>{"2"})) << "one press watch per card";
}

TEST_F(QuizTable, QuitAsksTheSwitcherThenLogs) {
  QuizATable& t = openTable("aFree");
  tap(*t.quitQuiz_btn);
  EXPECT_EQ(removeQuizSent, 1);
  // Holds how many "QuizRemove" entries were logged at the moment each request arrived. The single
  // 0 means that the request came first, so a refused quit can go unreported.
  EXPECT_EQ(removeQuizSeenAfter, (std::vector<std::size_t>{0})) << "\"QuizRemove\" follows the request";
  EXPECT_EQ(logged("QuizRemove").size(), 1u);
  EXPECT_FALSE(t.quitArmed());
  EXPECT_FALSE(t.cardArmed(0));
  // The button was disarmed by the first tap, so a second one sends no further request.
  tap(*t.quitQuiz_btn);
  EXPECT_EQ(removeQuizSent, 1);
}

}  // namespace
}  // namespace durar
