// The quiz shell: a level slid in over the table, its result stored and shown on a board, the way back,
// the banner, the analytics of a visit, and what a refused or faulty outside world leaves of it.
#include <signal.h>
#include <sys/resource.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "game/front/ZOVa_TitlePage.hpp"
#include "game/lib/ad/TaloAD.hpp"
#include "game/quiz/QuizPassboard.hpp"
#include "game/quiz/QuizScoreboard.hpp"
#include "runtime/display/TextField.hpp"
#include "tests/game/QuizFixture.hpp"
#include "tests/support/Child.hpp"
#include "tests/support/StoreLock.hpp"

namespace durar {
namespace {

using nlohmann::json;

// Drives the shell from outside and reads what each step leaves in the store, the analytics
// history, the sound and the display tree. A test either calls open() for a bare quiz, or
// startSwitcher() followed by go("Quiz") when leaving for another screen matters. Both routes go
// with the same shell member, which the card and banner helpers read, so those helpers need a quiz
// to be made first.
class QuizShell : public test::QuizFixture {
 protected:
  void withBanner() { TaloAD::init("Android", rt::test::kNoAds, AppData::AppName, false); }
  // On top means the last child index of the shell. The parent is compared first, so the index is
  // asked for only when the banner really is a child.
  bool bannerOnTop() {
    auto banner = TaloAD::getInstance();
    return banner->parent() == shell.get() && shell->getChildIndex(*banner) == shell->numChildren() - 1 &&
           banner->x == QuizA::BANNER_X && banner->y == QuizA::BANNER_Y;
  }
  // Only says that the shell does not hold the banner, not that it is without a parent.
  bool bannerOff() { return TaloAD::getInstance()->parent() != shell.get(); }
  // The index counts from 0 while levels count from 1, so card(0) belongs to level 1. A wrong
  // index throws from at() and does not read past the end.
  std::shared_ptr<rt::Clip> card(int index) { return shell->table_mc->levelBtnVec.at(index); }
  std::string countOn(int index) { return card(index)->getChildAs<rt::TextField>("correctNum_txt")->text(); }
  int medalOn(int index) { return card(index)->getChildAs<rt::Clip>("medal_mc")->currentFrame(); }
  // Counts history entries by kind of call as well as event name, since QuizTime is both started
  // and ended. An entry without one of the fields reads as an empty string and simply does not
  // match.
  int calls(const std::string& call, const std::string& event) {
    int n = 0;
    for (const auto& entry : app->service<rt::Analytics>().history())
      if (entry.value("call", "") == call && entry.value("event", "") == event) ++n;
    return n;
  }
  // Gives a case of a looped test its own start: the previous shell leaves the scene and is
  // released before the store is cleared, then the given records are saved. An empty object leaves
  // the store empty. The analytics history is not touched, so it can still hold events of earlier
  // cases.
  void fresh(const json& records) {
    scene().removeChildren();
    shell.reset();
    app->service<rt::Store>().clear(AppData::AppName);
    for (const auto& [key, value] : records.items()) save(key, value);
  }

  // Through a real switcher, with the quiz and the real title page.
  void startSwitcher() {
    // The maker also puts the quiz it makes into shell, so after a second visit the helpers look
    // at the new quiz and not at the old one.
    ZOVa_SceneMain::registerScreen("QuizA", [this](const ScreenArgs& a) {
      shell = QuizA::create(a.edition, maker());
      return shell;
    });
    acceptTitlePage();
    switcher = std::make_shared<ZOVa_SceneMain>();
    switcher->x = SCENE_X;
    app->stage().addChild(switcher);
  }
  // Apart from startSwitcher so that a test which spoilt this registration can put the real title
  // page back.
  void acceptTitlePage() {
    ZOVa_SceneMain::registerScreen("TitlePage",
                                   [](const ScreenArgs& a) { return ZOVa_TitlePage::create(a.exitPanel); });
  }
  // Asks for a screen through the shared dispatcher, as an event, and never calls the switcher
  // itself. The key is the pack's, which need not be the class name: "Quiz" brings up QuizA.
  void go(const std::string& key) {
    ZOVEvent::dispatcher().dispatchEvent(ZOVEvent(ZOVEvent::CHANGE_PACK, key));
  }
  // With no screen up it answers "nothing", so a failed comparison prints a readable word and no
  // null pointer is followed.
  std::string showing() const {
    return switcher->tempContainer ? switcher->tempContainer->className() : "nothing";
  }

  std::shared_ptr<ZOVa_SceneMain> switcher;
};

TEST_F(QuizShell, SetsUpWithItsMusicAndTheBannerOverTheTable) {
  withBanner();
  QuizA& quiz = open("a1");
  EXPECT_EQ(AppData::QuizContentName, "a1");
  EXPECT_EQ(logged("QuizBegin").size(), 1u);
  ASSERT_NE(SoundControl::musicChannel(), nullptr);
  EXPECT_EQ(SoundControl::musicChannel()->path(), QuizA::MUSIC);
  EXPECT_TRUE(bannerOnTop());
  EXPECT_FALSE(quiz.table_mc->mouseEnabled) << "the table's own drawing takes no touch";
  EXPECT_EQ(quiz.getChildByName("table_mc"), quiz.table_mc) << "the table stands where the art put it";
  EXPECT_NE(quiz.pagerBg_mc, nullptr);
  EXPECT_EQ(quiz.content_mc, nullptr);
  // The "a1" table has three cards, the free one only two.
  EXPECT_EQ(quiz.table_mc->levelBtnVec.size(), 3u);
}

// Follows one run from the tap on a card to the table again. The order of the waits matters, since
// several checks hold only during a slide or before a delay has run out.
TEST_F(QuizShell, APassIsStoredShownWithClapsAndOpensTheNextLevel) {
  withBanner();
  QuizA& quiz = open();
  tap(*card(0));
  // Each entry is the edition and the level number, so the first card of the free quiz asks for
  // "aFree/1".
  EXPECT_EQ(asked, (std::vector<std::string>{"aFree/1"}));
  auto level = this->level();
  ASSERT_NE(level, nullptr);
  EXPECT_EQ(quiz.content_mc, level);
  EXPECT_GT(level->x, 1000) << "the level comes in from the right";
  EXPECT_TRUE(bannerOff());
  waitMs(SLIDE_MS);
  EXPECT_DOUBLE_EQ(level->x, 0);
  EXPECT_DOUBLE_EQ(quiz.table_mc->x, -QuizA::SLIDE_X);
  EXPECT_EQ(logged("QuizLv1").size(), 1u);
  EXPECT_EQ(calls("startTimedEvent", "QuizTime"), 1);

  level->pass();
  // Checked with no wait after pass(): the result is stored at once and does not depend on the
  // board's animation being seen to its end.
  EXPECT_EQ(stored("LV2Click"), json(true));
  EXPECT_EQ(stored("LV1Clear"), json(true));
  EXPECT_EQ(stored("LV1Right"), json(5));
  auto board = std::dynamic_pointer_cast<QuizPassboard>(quiz.content_mc);
  ASSERT_NE(board, nullptr);
  EXPECT_EQ(board->level_txt->text(), "1");
  EXPECT_EQ(level->parent(), nullptr) << "the level is taken away at once";
  ASSERT_NE(quiz.paper, nullptr);
  EXPECT_EQ(quiz.paper->parent(), &quiz);
  EXPECT_GT(quiz.getChildIndex(*quiz.paper), quiz.getChildIndex(*board)) << "the sheet lies over the board";
  EXPECT_DOUBLE_EQ(quiz.paper->x, -128) << "and where it lay on the level";
  EXPECT_DOUBLE_EQ(quiz.paper->y, 150);
  EXPECT_EQ(logged("QuizPassboard"), (std::vector<json>{{{"LV", "1"}}}));
  EXPECT_TRUE(bannerOff());

  // A weak pointer watches the sheet without keeping it alive, so it can show that the shell lets
  // go of it.
  std::weak_ptr<rt::DisplayObject> sheet = quiz.paper;
  // The test's own reference has to go first, or lastLevel could never expire below.
  level.reset();
  waitMs(400);
  EXPECT_EQ(plays(QuizA::CLAPS), 0) << "the claps wait half a second";
  // 400 ms and 120 ms make 520 ms, just past the half second, so the two checks enclose the moment
  // of the claps.
  waitMs(120);
  EXPECT_EQ(plays(QuizA::CLAPS), 1);
  EXPECT_TRUE(lastLevel.expired()) << "the level is dropped";
  waitMs(SHEET_MS);
  EXPECT_EQ(quiz.paper, nullptr) << "the sheet has fallen away";
  EXPECT_TRUE(sheet.expired());

  leaveBoard();
  EXPECT_EQ(quiz.content_mc, nullptr);
  EXPECT_DOUBLE_EQ(quiz.table_mc->x, 0);
  EXPECT_EQ(board->parent(), nullptr);
  // The card is redrawn from the store on the way back from a board; the level's own back button
  // does no such redraw.
  EXPECT_EQ(card(1)->currentFrame(), QuizATable::OPEN_FRAME) << "level 2 opens without leaving the quiz";
  EXPECT_EQ(countOn(0), "5");
  EXPECT_EQ(medalOn(0), QuizATable::MEDAL_PASSED);
  EXPECT_TRUE(quiz.table_mc->cardArmed(0));
  EXPECT_TRUE(quiz.table_mc->cardArmed(1));
  EXPECT_TRUE(quiz.table_mc->quitArmed());
  EXPECT_TRUE(bannerOnTop());
  EXPECT_EQ(quiz.state(), QuizA::State::Table);
}

// Each case plays one failed run over given records. The board shows the run just played, while
// the store and the card show the best: 3 right after a best of 4 gives a board with 3, 2 and 60,
// but a card that still says 4.
TEST_F(QuizShell, AFailKeepsOnlyABetterCountAndShowsTheScoreboard) {
  struct Case {
    const char* what;
    json before;
    int level, right;
    json rightAfter;  // null: still absent
    std::string count;
    bool passedBefore;
  };
  const Case cases[] = {
      {"3 after a best of 4", {{"LV1Right", 4}}, 1, 3, 4, "4", false},
      {"4 after a best of 2", {{"LV1Right", 2}}, 1, 4, 4, "4", false},
      {"no right answer on a fresh store", json::object(), 1, 0, nullptr, "0", false},
      {"a fail after a pass", {{"LV1Clear", true}, {"LV1Right", 5}, {"LV2Click", true}}, 1, 3, 5, "5", true},
      {"level 2", {{"LV2Click", true}, {"LV2Right", 1}}, 2, 2, 2, "2", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fresh(c.before);
    QuizA& quiz = open();
    const std::string n = std::to_string(c.level);
    startLevel(c.level - 1);
    auto level = this->level();
    ASSERT_NE(level, nullptr);
    level->fail(c.right);
    // An absent key reads as null, so the case with no right answer checks that a count of 0 is
    // not written at all.
    EXPECT_EQ(stored("LV" + n + "Right"), c.rightAfter);
    EXPECT_EQ(stored("LV" + n + "Clear"), c.passedBefore ? json(true) : json());
    // The next level's key must be as it was before: still true in the case that had passed
    // earlier, still absent in the others.
    const std::string next = "LV" + std::to_string(c.level + 1) + "Click";
    EXPECT_EQ(stored(next), c.before.value(next, json())) << "a fail opens nothing";
    auto board = std::dynamic_pointer_cast<QuizScoreboard>(quiz.content_mc);
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->rightNum_txt->text(), std::to_string(c.right));
    EXPECT_EQ(board->wrongNum_txt->text(), std::to_string(5 - c.right));
    EXPECT_EQ(board->score_txt->text(), std::to_string(20 * c.right));
    // The last entry is taken because the history may hold the boards of earlier cases.
    EXPECT_EQ(logged("QuizScoreboard").back(), (json{{"LV", n}, {"Right", c.right}}));
    // The json library finds 3 and 3.0 equal, so the comparison above would let a floating-point
    // count through.
    EXPECT_TRUE(logged("QuizScoreboard").back()["Right"].is_number_integer());
    EXPECT_TRUE(logged("QuizPassboard").empty());
    waitMs(SHEET_MS);
    EXPECT_EQ(plays(QuizA::CLAPS), 0);
    leaveBoard();
    EXPECT_EQ(countOn(c.level - 1), c.count);
    EXPECT_EQ(medalOn(c.level - 1), c.passedBefore ? QuizATable::MEDAL_PASSED : QuizATable::MEDAL_NOT_PASSED);
  }
}

// The store starts with a best of 2, and a run of 3 cannot be written while the file is locked.
// When the write is tried again it has to be measured against the file as it is then: with 2 still
// there the 3 goes in, but with a 4 stored meanwhile the 4 must stay.
TEST_F(QuizShell, ABestTheDiskRefusedIsComparedWithWhatIsStoredWhenWritten) {
  struct Case {
    const char* what;
    std::optional<int> otherBest;  // what another copy of the game stored while the best waited
    json written;
  };
  const Case cases[] = {
      {"nothing stored meanwhile", std::nullopt, 3},
      {"a better best stored meanwhile", 4, 4},
  };
  const auto file = std::filesystem::path(dataDir->str()) / "store.db";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fresh({{"LV1Click", true}, {"LV1Right", 2}});
    open();
    startLevel(0);
    auto level = this->level();
    ASSERT_NE(level, nullptr);
    // Held by pointer so the lock can be dropped in the middle of the test, after the failed run
    // and before the other best is saved.
    auto other = std::make_unique<rt::test::StoreLock>(file);  // that copy is saving
    level->fail(3);
    other.reset();
    if (c.otherBest) {
      // A second Store on the same file plays the other copy. It has to save before the wait
      // below, in which the waiting 3 is tried again.
      ASSERT_TRUE(rt::Store(file).save(AppData::AppName, "LV1Right", *c.otherBest));
    }
    waitMs(5000);  // the store tries again
    EXPECT_FALSE(app->service<rt::Store>().pending());
    // Read through a new Store, so the value comes from the file and not from what the running
    // game remembers.
    EXPECT_EQ(rt::Store(file).load(AppData::AppName, "LV1Right"), c.written);
  }
}

TEST_F(QuizShell, PassingTheLastFreeLevelOpensAThirdThatTheFreeTableHasNoCardFor) {
  // Level 2 has to be open before the table is drawn, or its card could not start a level.
  save("LV2Click", true);
  QuizA& quiz = open();
  startLevel(1);
  EXPECT_EQ(asked, (std::vector<std::string>{"aFree/2"}));
  level()->pass();
  // Passing level n opens n + 1 whether or not the table has a card for it, so a pass of level 2
  // stores LV3Click in the free quiz too.
  EXPECT_EQ(stored("LV3Click"), json(true));
  EXPECT_EQ(stored("LV2Clear"), json(true));
  EXPECT_EQ(stored("LV2Right"), json(5));
  // Level 1 was never played here, and a pass marks only its own level as cleared.
  EXPECT_EQ(stored("LV1Clear"), json());
  EXPECT_EQ(std::dynamic_pointer_cast<QuizPassboard>(quiz.content_mc)->level_txt->text(), "2");
  EXPECT_EQ(logged("QuizPassboard"), (std::vector<json>{{{"LV", "2"}}}));
  waitMs(SHEET_MS);
  leaveBoard();
  EXPECT_EQ(quiz.table_mc->levelBtnVec.size(), 2u);
  EXPECT_EQ(quiz.table_mc->getChildByName("level3_mc"), nullptr);
}

TEST_F(QuizShell, BackFromALevelStoresNothingEndsTheTimeAndLeavesTheCardsAsDrawn) {
  withBanner();
  save("LV1Right", 2);
  QuizA& quiz = open();
  startLevel(0);
  // Stored behind the table's back: only a redraw would show it.
  save("LV2Click", true);
  // Taken after the save above, so any difference found later comes from going back.
  const json before = storeContents();
  level()->back();
  EXPECT_EQ(quiz.state(), QuizA::State::Returning);
  EXPECT_EQ(calls("endTimedEvent", "QuizTime"), 1);
  EXPECT_EQ(logged("QuizTable").size(), 1u);
  waitMs(SLIDE_MS);
  EXPECT_EQ(storeContents(), before);
  EXPECT_EQ(quiz.content_mc, nullptr);
  EXPECT_DOUBLE_EQ(quiz.table_mc->x, 0);
  EXPECT_EQ(card(1)->currentFrame(), QuizATable::LOCKED_FRAME) << "no redraw after a level's own back button";
  EXPECT_EQ(countOn(0), "2");
  EXPECT_TRUE(quiz.table_mc->cardArmed(0));
  EXPECT_TRUE(bannerOnTop());
  // The level is expected to be gone only a couple of frames after the slide has ended.
  frames(2);
  EXPECT_TRUE(lastLevel.expired());
}

TEST_F(QuizShell, TheBannerIsOnlyOnTheTable) {
  withBanner();
  QuizA& quiz = open();
  EXPECT_TRUE(bannerOnTop());
  tap(*card(0));
  EXPECT_TRUE(bannerOff()) << "during the slide in";
  waitMs(SLIDE_MS);
  EXPECT_TRUE(bannerOff()) << "during the level";
  level()->fail(1);
  EXPECT_TRUE(bannerOff()) << "on the board";
  waitMs(SHEET_MS);
  EXPECT_TRUE(bannerOff());
  leaveBoard();
  EXPECT_TRUE(bannerOnTop()) << "back from the board";
  // A second run shows that the banner is taken off again after it has once come back.
  startLevel(0);
  EXPECT_TRUE(bannerOff());
  level()->back();
  EXPECT_TRUE(bannerOff()) << "while sliding back";
  waitMs(SLIDE_MS);
  EXPECT_TRUE(bannerOnTop()) << "back from the level";
  EXPECT_EQ(quiz.numChildren(), 3) << "paper, table and banner: nothing of the runs is left";
}

TEST_F(QuizShell, AVisitReportsItsEventsInOrder) {
  startSwitcher();
  go("Quiz");
  ASSERT_EQ(showing(), "QuizA");
  startLevel(0);
  level()->pass();
  waitMs(SHEET_MS);
  leaveBoard();
  tap(*shell->table_mc->quitQuiz_btn);
  EXPECT_EQ(showing(), "ZOVa_TitlePage") << "the quit button leads to the title page";
  EXPECT_EQ(switcher->keyboardPrev, "HomeKeyBack");
  // QuizTime runs on while the board is up and ends when the player leaves it, just before
  // QuizTable is logged. QuizRemove comes last, with the change to the title page.
  EXPECT_EQ(quizCalls(),
            (std::vector<std::string>{"logEvent QuizBegin", "logEvent QuizLv1", "startTimedEvent QuizTime",
                                      "logEvent QuizPassboard {\"LV\":\"1\"}", "endTimedEvent QuizTime",
                                      "logEvent QuizTable", "logEvent QuizRemove"}));
}

// Sends events at moments when the shell should no longer act on them: during the slide back, and
// after the level or board has been taken away.
TEST_F(QuizShell, WhileReturningToTheTableNothingFromTheLevelOrBoardCounts) {
  QuizA& quiz = open();
  startLevel(0);
  auto level = this->level();
  const json before = storeContents();
  level->back();
  // The second back and the pass arrive with no time in between, so the shell is still in its
  // Returning state.
  level->back();
  level->pass();
  EXPECT_EQ(logged("QuizTable").size(), 1u) << "a second back is ignored";
  EXPECT_EQ(calls("endTimedEvent", "QuizTime"), 1);
  EXPECT_EQ(storeContents(), before) << "nothing of an abandoned run is stored";
  // During the slide the level is still the content; a pass that counted would have put a board in
  // its place.
  EXPECT_EQ(quiz.content_mc, level) << "no board for it";
  EXPECT_TRUE(logged("QuizPassboard").empty());
  waitMs(SLIDE_MS);
  EXPECT_EQ(quiz.state(), QuizA::State::Table);
  level->pass();
  EXPECT_EQ(storeContents(), before) << "a level taken away sends to no one";

  // A board's back arriving twice slides back once; a level asked for meanwhile is not made.
  startLevel(0);
  this->level()->fail(2);
  auto board = quiz.content_mc;
  // Dispatched by hand and not through leaveBoard(), so that both arrive before the slide has
  // moved on.
  for (int i = 0; i < 2; ++i) {
    ZOVEvent back(ZOVEvent::BACK_TO_TABLE, std::string("endQuiz"));
    board->dispatchEvent(back);
  }
  // One from the level's back earlier and one from this board; a second slide back would make it
  // three.
  EXPECT_EQ(logged("QuizTable").size(), 2u);
  ZOVEvent again(ZOVEvent::LOAD_QUIZ, std::string("2"));
  quiz.table_mc->dispatchEvent(again);
  // The two are the runs started above. The request for level 2 must not reach the maker, which
  // would add a third.
  EXPECT_EQ(asked.size(), 2u);
  waitMs(SLIDE_MS);
  EXPECT_EQ(quiz.content_mc, nullptr);

  // And afterwards the table plays as ever.
  startLevel(0);
  this->level()->pass();
  EXPECT_EQ(stored("LV1Clear"), json(true));
}

// The maker is asked for the level but the quiz gets none. The shell must then undo what the tap
// began: nothing slides, no time is started and the cards take touches again.
TEST_F(QuizShell, ACardWithoutALevelLeavesTheTableAsItWas) {
  withBanner();
  QuizA& quiz = open("a2");
  tap(*card(0));
  EXPECT_EQ(asked, (std::vector<std::string>{"a2/1"}));
  EXPECT_EQ(quiz.content_mc, nullptr);
  EXPECT_EQ(quiz.state(), QuizA::State::Table);
  EXPECT_TRUE(quiz.table_mc->cardArmed(0)) << "armed again";
  EXPECT_TRUE(quiz.table_mc->quitArmed());
  EXPECT_TRUE(logged("QuizLv1").empty());
  EXPECT_EQ(calls("startTimedEvent", "QuizTime"), 0);
  EXPECT_TRUE(bannerOnTop());
}

TEST_F(QuizShell, AShellTakenAwayMidLevelHearsNoMore) {
  QuizA& quiz = open();
  startLevel(0);
  auto level = this->level();
  // Only takes the quiz off the scene. The shell member still owns it, so the events below meet a
  // live object that must have stopped listening.
  scene().removeChild(quiz);
  level->pass();
  level->back();
  EXPECT_EQ(stored("LV1Clear"), json());
  EXPECT_EQ(calls("endTimedEvent", "QuizTime"), 0) << "a running QuizTime is left as it is";
  EXPECT_TRUE(logged("QuizTable").empty());
}

/// How the switcher comes to refuse the title page.
enum class Refusal { NoMaker, MakerReturnsNothing, MakerThrows };

// Each way of refusing the title page runs the same course: the quit fails, the quiz is played on,
// and then a quit that is accepted shows that nothing was left stuck.
TEST_F(QuizShell, ARefusedQuitLeavesTheTableWorking) {
  startSwitcher();
  const std::pair<Refusal, const char*> refusals[] = {
      {Refusal::NoMaker, "no maker"},
      {Refusal::MakerReturnsNothing, "a maker that returns nothing"},
      {Refusal::MakerThrows, "a maker that throws"}};
  for (const auto& [how, what] : refusals) {
    SCOPED_TRACE(what);
    go("Quiz");
    ASSERT_EQ(showing(), "QuizA");
    // Kept apart from shell, which the next visit points at a new quiz.
    auto quiz = shell;
    switch (how) {
      case Refusal::NoMaker:
        ZOVa_SceneMain::unregisterScreen("TitlePage");
        break;
      case Refusal::MakerReturnsNothing:
        ZOVa_SceneMain::registerScreen(
            "TitlePage", [](const ScreenArgs&) { return std::shared_ptr<rt::DisplayObject>(); });
        break;
      case Refusal::MakerThrows:
        ZOVa_SceneMain::registerScreen("TitlePage",
                                       [](const ScreenArgs&) -> std::shared_ptr<rt::DisplayObject> {
                                         throw std::runtime_error("its art is broken");
                                       });
        break;
    }
    // The history grows from case to case, so the checks below compare with the count before this
    // quit and not with a fixed number.
    const std::size_t removes = logged("QuizRemove").size();
    tap(*quiz->table_mc->quitQuiz_btn);
    EXPECT_EQ(switcher->tempContainer, quiz) << "the quiz stays";
    EXPECT_EQ(logged("QuizRemove").size(), removes) << "a quit that did not happen is not reported";
    EXPECT_TRUE(quiz->table_mc->quitArmed());
    EXPECT_TRUE(quiz->table_mc->cardArmed(0));

    startLevel(0);
    ASSERT_NE(level(), nullptr);
    EXPECT_EQ(quiz->content_mc, level()) << "a card still starts its level";
    level()->back();
    waitMs(SLIDE_MS);

    // Registering again replaces the refusing maker, and also fills the gap left by the case that
    // removed it.
    acceptTitlePage();
    tap(*quiz->table_mc->quitQuiz_btn);
    EXPECT_EQ(showing(), "ZOVa_TitlePage");
    EXPECT_EQ(logged("QuizRemove").size(), removes + 1);
  }
}

// Lets every write fail through a file size limit, and then reads the file to see which progress
// is left. The best of 4 must outlast a run of 2 in both cases.
TEST_F(QuizShell, AStoreThatCannotBeWrittenLosesNoStoredProgress) {
  struct Case {
    const char* what;
    bool fromStart;  // the limit is in force when the game starts, else it comes during play
  };
  for (const Case c : {Case{"during play", false}, Case{"from the start", true}}) {
    SCOPED_TRACE(c.what);
    fresh({{"LV1Click", true}, {"LV2Click", true}, {"LV1Right", 4}});
    // The checks made inside come back as text, which is empty when all of them held; that is why
    // they use check.expect and not the test macros.
    std::string report = rt::test::inChild([&](rt::test::ChildChecks& check) {
      signal(SIGXFSZ, SIG_IGN);  // a write past the limit then fails instead of killing
      rlimit old{};
      getrlimit(RLIMIT_FSIZE, &old);
      // Only the soft limit is lowered. The hard limit stays as it was, so the process may raise
      // the soft one again later.
      rlimit tight = old;
      tight.rlim_cur = 0;
      if (c.fromStart) {
        // Setting the limit is handed to restart, so that the game already meets it when it opens
        // its store.
        restart([&] { setrlimit(RLIMIT_FSIZE, &tight); });
      } else {
        setrlimit(RLIMIT_FSIZE, &tight);
      }
      QuizA& quiz = open();
      check.expect(quiz.table_mc->cardArmed(0), "the table plays on");
      startLevel(0);
      auto level = this->level();
      if (!check.expect(level != nullptr, "a level starts")) return;
      level->fail(2);
      check.expect(std::dynamic_pointer_cast<QuizScoreboard>(quiz.content_mc) != nullptr, "the board shows");
      waitMs(SHEET_MS);
      leaveBoard();
      if (!c.fromStart) {
        // A pass while the disk refuses is kept, and written once it takes writes again.
        check.expect(quiz.table_mc->cardArmed(1), "level 2 is open as stored");
        startLevel(1);
        // This pass cannot reach the disk yet. What it should store is looked for in the file at
        // the end of the test.
        if (auto second = this->level()) second->pass();
        waitMs(SHEET_MS);
        leaveBoard();
      }
      setrlimit(RLIMIT_FSIZE, &old);
      // Has to follow the restored limit; under the tight one a waiting write would fail again.
      check.expect(app->service<rt::Store>().flush(), "the store writes once the limit is gone");
    });
    EXPECT_EQ(report, "");
    // Opened only after the run is over, so it shows what reached the file.
    rt::Store disk(std::filesystem::path(dataDir->str()) / "store.db");
    EXPECT_EQ(disk.load(AppData::AppName, "LV1Right"), json(4)) << "the best stays";
    EXPECT_EQ(disk.load(AppData::AppName, "LV1Click"), json(true));
    EXPECT_EQ(disk.load(AppData::AppName, "LV2Click"), json(true));
    EXPECT_FALSE(disk.load(AppData::AppName, "LV1Clear").has_value());
    // Level 2 was passed only in the case where the limit came during play, so only there can its
    // records and the opening of level 3 be expected.
    if (!c.fromStart) {
      EXPECT_EQ(disk.load(AppData::AppName, "LV2Clear"), json(true));
      EXPECT_EQ(disk.load(AppData::AppName, "LV2Right"), json(5));
      EXPECT_EQ(disk.load(AppData::AppName, "LV3Click"), json(true));
    }
  }
}

}  // namespace
}  // namespace durar
