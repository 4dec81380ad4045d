#include <algorithm>
#include <any>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "game/lib/media/SoundControl.hpp"
#include "game/lib/utils/TaloTimer.hpp"
#include "game/quiz/AbstractQuizA_LV.hpp"
#include "game/quiz/QuizLevels.hpp"
#include "game/quiz/QuizResult.hpp"
#include "game/quiz/Random.hpp"
#include "game/shell/AppData.hpp"
#include "game/shell/ZOVEvent.hpp"
#include "runtime/app/InputRouter.hpp"
#include "runtime/display/Bitmap.hpp"
#include "runtime/display/Clip.hpp"
#include "runtime/library/Library.hpp"
#include "runtime/media/Mixer.hpp"
#include "runtime/render/Renderer.hpp"
#include "tests/game/GameTestApp.hpp"
#include "tests/game/QuizAnswerTable.hpp"
#include "tests/game/QuizArtShell.hpp"
#include "tests/support/TestApp.hpp"

namespace durar {
namespace {

namespace fs = std::filesystem;

/// What a level class must hold: the right option and the card after a right answer, by frame.
struct LevelTable {
  // className is both the C++ class name and the symbol name that the level reports. The two lists
  // are indexed by frame - 1, not by the order in which questions are asked.
  std::string edition, digit, className;
  std::vector<int> right;
  std::vector<std::string> cards;
};

/// The levels by edition and digit, with their answers from the table tools/quiz-questions writes.
std::vector<LevelTable> withAnswers(std::vector<LevelTable> levels) {
  for (auto& level : levels) {
    auto row = test::quizAnswersOf(level.className);
    level.right = std::move(row.right);
    level.cards = std::move(row.cards);
  }
  return levels;
}
const std::vector<LevelTable> kLevels = withAnswers({{"aFree", "1", "QuizAF_LV1", {}, {}},
                                                     {"aFree", "2", "QuizAF_LV2", {}, {}},
                                                     {"a1", "1", "QuizA1_LV1", {}, {}},
                                                     {"a1", "2", "QuizA1_LV2", {}, {}},
                                                     {"a1", "3", "QuizA1_LV3", {}, {}}});

// The waits below add 50 ms to the level's own times, so a tween that ends on a frame boundary is
// over when a wait returns: 300 + 750 gives 1100, 500 gives 550, and 400 + 1000 gives 1450.
constexpr double kSceneX = 256;  // where the switcher puts scene x 0 on an Android stage
// Card: 0.3 s delay and 0.75 s growth; closing 0.5 s; the sheet's fall: 0.4 s delay and 1 s.
constexpr double kCardMs = 1100, kCloseMs = 550, kFallMs = 1450;

/// A headless app whose art library holds only the quiz stand-ins (tests/fixtures/quiz-level), with the
/// game's real sounds, and a container standing for the quiz shell that writes down what the level sends.
class QuizLevelTest : public test::GameTestApp {
 protected:
  void SetUp() override {
    assets_ = std::make_unique<rt::test::TempDir>();
    writeAssets();
    options.assetDir = assets_->str();
    GameTestApp::SetUp();
    makeShell();
  }
  void TearDown() override {
    clearShell();
    GameTestApp::TearDown();
  }

  /// A new app with another seed, as another run of the game.
  void restart(std::uint64_t seed) {
    // The old app is emptied and destroyed before the new one is made, and the seed is put in the
    // options first because the app is built from them. AppData is left as it is, so the language
    // stays "en". The results and the count of backs start again from nothing.
    clearShell();
    SoundControl::reset();
    TaloTimer::removeAll();
    app.reset();
    options.seed = seed;
    app = std::make_unique<rt::App>(rt::App::Mode::Headless, options);
    makeShell();
  }

  // Gives null, and leaves the shell as it was, when the factory has no level for the edition and
  // digit.
  std::shared_ptr<AbstractQuizA_LV> open(const LevelTable& table) {
    auto level = makeQuizLevel(table.edition, table.digit);
    if (level) shell->addChild(level);
    return level;
  }

  /// A stage point where a press reaches `object` (or something inside it); none when all of it is covered.
  std::optional<rt::Point> reachable(const rt::DisplayObject& object) {
    // Tries a grid of points 10 px apart, row by row from the bottom, and returns the first that
    // hits. For a 100 x 50 box at (0, 0) the first try is (5, 45), then (15, 45). An uncovered
    // patch narrower than the grid can be missed.
    const rt::Rect box = object.getBounds(nullptr);
    for (double y = box.y + box.height - 5; y > box.y; y -= 10)
      for (double x = box.x + 5; x < box.x + box.width; x += 10) {
        // The stage answers with the innermost object under the point, so the walk up the parents
        // also accepts a hit on something inside the wanted object.
        for (auto* hit = app->stage().findTarget({x, y}).get(); hit; hit = hit->parent())
          if (hit == &object) return rt::Point{x, y};
      }
    return std::nullopt;
  }
  // Press and release come with no step between them, so the click has been handled when this
  // returns and a test can check its effects at once. A failed ASSERT here leaves the helper but
  // not the test that called it.
  void tap(const rt::DisplayObject& object) {
    auto at = reachable(object);
    ASSERT_TRUE(at) << "'" << object.name << "' cannot be touched";
    app->input().press(*at);
    app->input().release(*at);
  }
  // Options count from 1 as in the tables, the button vector from 0.
  void tapOption(AbstractQuizA_LV& level, int option) { tap(*level.optionBtnVec.at(option - 1)); }
  void tapBack(AbstractQuizA_LV& level) { tap(*level.previous_btnP); }
  /// Waits for the open card to grow, closes it and waits for the sheet to fall.
  void closeCard(AbstractQuizA_LV& level) {
    // The whole round takes 1100 + 550 + 1450 = 3100 ms, after which the next question takes
    // touches. After the fifth question the same waits run, but the sheet has gone to the shell
    // instead.
    waitMs(kCardMs);
    ASSERT_TRUE(level.endTxt);
    auto close = level.endTxt->getChildByName("close_btn");
    ASSERT_TRUE(close);
    tap(*close);
    waitMs(kCloseMs + kFallMs);
  }
  /// A wrong option of the level's current question.
  static int wrongOption(const LevelTable& table, const AbstractQuizA_LV& level) {
    // Option 1 unless that is the right one, then 2. With right options 1, 3, 2, 3, 1, frame 1
    // gives 2 and frame 2 gives 1.
    return table.right[level.currentFrame() - 1] == 1 ? 2 : 1;
  }

  /// Plays times of a sound in the mixer's log (ms).
  std::vector<double> playTimes(const std::string& path) {
    // Reads the mixer's log, so a sound that has already ended still counts. The times can be
    // compared with app->clock().now().
    std::vector<double> at;
    const nlohmann::json sound = app->service<rt::Mixer>().dump();
    for (const auto& entry : sound["log"])
      if (entry["event"] == "play" && entry["path"] == path) at.push_back(entry["t"].get<double>());
    return at;
  }
  /// Whether a playing sound was stopped after it started.
  bool stopped(const std::string& path) {
    const nlohmann::json sound = app->service<rt::Mixer>().dump();
    for (const auto& entry : sound["log"])
      if (entry["event"] == "stop" && entry["path"] == path) return true;
    return false;
  }

  /// The pictures that hold a sheet ("sheet" inside its PaperBg), or none.
  static std::vector<std::shared_ptr<rt::BitmapData>> sheetPictures(const std::shared_ptr<rt::DisplayObject>& paper) {
    // A null paper, or one without a sheet, gives an empty list. The returned pointers keep the
    // pictures alive, so a test about their release must turn them into weak pointers and drop
    // this list first.
    std::vector<std::shared_ptr<rt::BitmapData>> pictures;
    auto* clip = dynamic_cast<rt::Container*>(paper.get());
    auto sheet = clip ? clip->getChildAs<rt::Container>("sheet") : nullptr;
    if (!sheet) return pictures;
    for (const auto& child : sheet->children())
      if (auto tile = std::dynamic_pointer_cast<rt::Bitmap>(child); tile && tile->bitmapData())
        pictures.push_back(tile->bitmapData());
    return pictures;
  }
  /// A sheet's picture as it shows, in one piece.
  std::shared_ptr<rt::BitmapData> sheetImage(const std::shared_ptr<rt::DisplayObject>& paper) {
    // The paper must not be null here, unlike in sheetPictures. The sheet may consist of several
    // tiles; drawing it into one new bitmap lets a test read pixels in sheet coordinates without
    // knowing how it is cut.
    auto sheet = static_cast<rt::Container&>(*paper).getChildAs<rt::Container>("sheet");
    return sheet ? app->renderer().drawToBitmap(*sheet) : nullptr;
  }

  // Looks at direct children only.
  static int childrenNamed(const rt::Container& parent, const std::string& name) {
    return int(std::count_if(parent.children().begin(), parent.children().end(),
                             [&](const auto& child) { return child->name == name; }));
  }

  // The listeners of makeShell fill results and backs. A result owns the last sheet, so keeping it
  // in the vector keeps that sheet's pictures alive too.
  std::shared_ptr<rt::Container> shell;
  std::vector<QuizResult> results;
  int backs = 0;

 private:
  void writeAssets() {
    std::ifstream in(rt::test::sourceDir() + "/tests/fixtures/quiz-level/quiz-level.json");
    nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
    ASSERT_TRUE(doc.is_object() && doc.contains("symbols"));
    auto& symbols = doc["symbols"];
    for (const auto& table : kLevels) symbols[table.className] = symbols["QuizFixtureLevel"];
    symbols["Find_EndTxtA1"] = symbols["Find_EndTxt"];
    fs::create_directories(assets_->path() / "library");
    std::ofstream(assets_->path() / "library" / "quiz-level.json") << doc.dump();
    fs::create_directory_symlink(fs::path(rt::test::assetDir()) / "sound", assets_->path() / "sound");
    fs::create_directory_symlink(fs::path(rt::test::assetDir()) / "data", assets_->path() / "data");
  }
  void makeShell() {
    shell = std::make_shared<rt::Container>();
    shell->name = "quiz";
    shell->x = kSceneX;
    app->stage().addChild(shell);
    listeners_.clear();
    listeners_ += shell->addEventListener(ZOVEvent::LOAD_RESULT, [this](rt::Event& e) {
      results.push_back(std::any_cast<QuizResult>(static_cast<ZOVEvent&>(e).data));
    });
    listeners_ += shell->addEventListener(ZOVEvent::BACK_TO_TABLE, [this](rt::Event& e) {
      EXPECT_FALSE(static_cast<ZOVEvent&>(e).data.has_value());
      ++backs;
    });
  }
  void clearShell() {
    listeners_.clear();
    results.clear();
    backs = 0;
    if (app) app->stage().removeChildren();
    shell.reset();
  }
  std::unique_ptr<rt::test::TempDir> assets_;
  rt::Connections listeners_;
};

TEST_F(QuizLevelTest, FactoryMakesTheLevelOfEachEditionAndDigit) {
  for (const auto& table : kLevels) {
    auto level = makeQuizLevel(table.edition, table.digit);
    ASSERT_TRUE(level) << table.className;
    EXPECT_EQ(level->className(), table.className);
    EXPECT_EQ(level->symbolName, table.className);
    // Set up on creation, before it is on the stage.
    EXPECT_EQ(level->answerAry, table.right);
    EXPECT_EQ(level->endTxtAry, table.cards);
    EXPECT_EQ(level->scorePerQuiz, 20);
    EXPECT_EQ(level->levelNum_txtP->text(), "1");
    EXPECT_TRUE(level->optionsArmed());
  }
  // Near misses as well as unknown names: a digit one past the last level, editions with no levels
  // here, empty strings, and "12", which must not pass as level 1.
  for (const auto& [edition, digit] : std::vector<std::pair<std::string, std::string>>{
           {"aFree", "3"}, {"a1", "4"}, {"a2", "1"}, {"a4", "1"}, {"", "1"}, {"aFree", ""}, {"aFree", "12"}})
    EXPECT_EQ(makeQuizLevel(edition, digit), nullptr) << edition << "/" << digit;
}

// Every level played right through by its table: each frame once, the count 1 to 5, each frame's own card.
TEST_F(QuizLevelTest, EveryFrameOnceWithItsCardAndTheCountOneToFive) {
  for (const auto& table : kLevels) {
    SCOPED_TRACE(table.className);
    // The five levels share one fixture, so the results of the level before must go or the count
    // of one at the end would be wrong.
    results.clear();
    auto level = open(table);
    std::vector<int> frames;
    for (int question = 1; question <= 5; ++question) {
      EXPECT_EQ(level->levelNum_txtP->text(), std::to_string(question));
      // Taken before the answer, because closing the card moves the level to its next frame.
      const int frame = level->currentFrame();
      frames.push_back(frame);
      ASSERT_TRUE(level->topic_mcP);
      EXPECT_EQ(level->topic_mcP->parent(), level.get());  // this frame's own question text
      EXPECT_EQ(level->topic_mcP->currentLabel(), "en");
      tapOption(*level, table.right[frame - 1]);
      EXPECT_EQ(level->countRight, question);
      ASSERT_TRUE(level->endTxt);
      EXPECT_EQ(level->endTxt->currentLabel(), table.cards[frame - 1]);
      closeCard(*level);
    }
    std::vector<int> sorted = frames;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(results.size(), 1u);
    shell->removeChild(*level);
  }
}

TEST_F(QuizLevelTest, QuestionOrderFollowsTheSeed) {
  // Plays a fresh level in a fresh app and notes the frames as they come. Option 1 is tapped
  // whether right or wrong, since the answer does not matter for the order.
  auto order = [&](std::uint64_t seed) {
    restart(seed);
    auto level = open(kLevels[0]);
    std::vector<int> frames;
    for (int question = 0; question < 5; ++question) {
      frames.push_back(level->currentFrame());
      tapOption(*level, 1);
      closeCard(*level);
    }
    return frames;
  };
  // Two seeds may happen to give the same order, so it is enough that six of them do not all
  // agree. The same seed must repeat its order exactly.
  std::set<std::vector<int>> orders;
  for (std::uint64_t seed = 1; seed <= 6; ++seed) orders.insert(order(seed));
  EXPECT_GT(orders.size(), 1u);
  EXPECT_EQ(order(4), order(4));
}

TEST_F(QuizLevelTest, ResultByTheRightAnswers) {
  struct Case {
    const char* what;
    std::vector<bool> rightAnswers;
    std::optional<int> right, wrong, score;
  };
  // At 20 points a right answer, four right and one wrong give 80. A pass leaves all three numbers
  // unset, which is how passed() tells it apart from a run with 0 right.
  const std::vector<Case> cases = {
      {"five right: passed, the sheet only", {true, true, true, true, true}, {}, {}, {}},
      {"four right, one wrong", {true, false, true, true, true}, 4, 1, 80},
      {"none right", {false, false, false, false, false}, 0, 5, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    results.clear();
    const LevelTable& table = kLevels[1];
    auto level = open(table);
    for (bool right : c.rightAnswers) {
      // Checked before each answer: nothing may be sent until the fifth card has been closed.
      EXPECT_TRUE(results.empty());
      tapOption(*level, right ? table.right[level->currentFrame() - 1] : wrongOption(table, *level));
      closeCard(*level);
    }
    ASSERT_EQ(results.size(), 1u);
    const QuizResult& result = results[0];
    EXPECT_EQ(result.right, c.right);
    EXPECT_EQ(result.wrong, c.wrong);
    EXPECT_EQ(result.score, c.score);
    EXPECT_EQ(result.passed(), !c.right.has_value());
    // The last sheet goes to the shell, picture and all, still where it covers the level.
    ASSERT_TRUE(result.paper);
    EXPECT_EQ(result.paper->symbolName, "PaperBg");
    EXPECT_EQ(result.paper->x, AbstractQuizA_LV::SHEET_X);
    EXPECT_EQ(result.paper->y, AbstractQuizA_LV::SHEET_Y);
    auto image = sheetImage(result.paper);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->pixelWidth(), 1024);
    // Sheet point (148, 70) is level point (20, 220), as the sheet starts at (-128, 150); it lies
    // inside the red mark that starts at (0, 200).
    EXPECT_EQ(image->pixel(148, 70), 0xFFFF0000u);
    EXPECT_TRUE(level->ended());
    // The time in which an earlier sheet would have fallen passes again, to show that the result
    // is not sent a second time.
    waitMs(kFallMs);
    EXPECT_EQ(results.size(), 1u);
    shell->removeChild(*level);
    EXPECT_FALSE(sheetPictures(result.paper).empty()) << "the shell's sheet is not the level's to free";
  }
}

TEST_F(QuizLevelTest, RightShowsTheFramesCardWrongAWrongCard) {
  const LevelTable& table = kLevels[0];
  // Right on frame 3 of the first free level (option 2): "G2", with the creature cheering.
  auto level = open(table);
  // Frames come once each, so frame 3 turns up after at most four other questions. Their answers
  // have no bearing on the card checked below.
  while (level->currentFrame() != 3) {
    tapOption(*level, 1);
    closeCard(*level);
  }
  tapOption(*level, 2);
  ASSERT_TRUE(level->endTxt && level->animalRaiseBoard);
  EXPECT_EQ(level->endTxt->currentLabel(), "G2");
  EXPECT_EQ(level->endTxt->symbolName, "Find_EndTxt");
  EXPECT_EQ(level->animalRaiseBoard->symbolName, "AnimalRight");
  EXPECT_EQ(level->animalRaiseBoard->parent(), level->endTxt.get());
  EXPECT_EQ(level->animalRaiseBoard->x, -450);
  EXPECT_EQ(level->animalRaiseBoard->y, 67);
  // It grows in from nothing after 0.3 s.
  EXPECT_EQ(level->endTxt->x, 384);
  EXPECT_EQ(level->endTxt->y, 384);
  EXPECT_EQ(level->endTxt->scaleX, 0);
  // At 250 ms the card is still within its 300 ms delay; 850 ms more makes 1100, past the end of
  // its growth at 1050.
  waitMs(250);
  EXPECT_EQ(level->endTxt->alpha, 0);
  waitMs(850);
  EXPECT_DOUBLE_EQ(level->endTxt->scaleX, 1);
  EXPECT_DOUBLE_EQ(level->endTxt->alpha, 1);
  shell->removeChild(*level);

  // Wrong answers: one of the two wrong cards, never the question's own, over a sad creature. The stand-in
  // art has no card that shows the right answer, so this is the plain card a level falls back on.
  std::set<std::string> labels;
  std::set<int> boards;
  // Two runs of five wrong answers give ten draws in which both cards and both boards must turn
  // up. The outcome is fixed by the seeds, so a change in how the level draws its random numbers
  // can call for other seeds.
  for (std::uint64_t seed : {1, 2}) {
    restart(seed);
    level = open(table);
    for (int question = 0; question < 5; ++question) {
      tapOption(*level, wrongOption(table, *level));
      ASSERT_TRUE(level->endTxt && level->animalRaiseBoard);
      labels.insert(level->endTxt->currentLabel());
      boards.insert(level->animalRaiseBoard->currentFrame());
      EXPECT_EQ(level->animalRaiseBoard->symbolName, "AnimalWrong");
      EXPECT_EQ(level->animalRaiseBoard->x, -383);
      EXPECT_EQ(level->animalRaiseBoard->y, -120);
      closeCard(*level);
    }
  }
  EXPECT_EQ(labels, (std::set<std::string>{"wrong1", "wrong2"}));
  EXPECT_EQ(boards, (std::set<int>{1, 2}));
}

TEST_F(QuizLevelTest, CardOfTheAppsArtSet) {
  // The same level is opened under both names, which shows that the card's symbol follows AppName
  // and not the edition.
  for (const auto& [appName, symbol] :
       std::vector<std::pair<std::string, std::string>>{{"DURAR", "Find_EndTxt"}, {"REDU1", "Find_EndTxtA1"}}) {
    AppData::AppName = appName;
    auto level = open(kLevels[2]);
    tapOption(*level, 1);
    ASSERT_TRUE(level->endTxt);
    EXPECT_EQ(level->endTxt->symbolName, symbol);
    shell->removeChild(*level);
  }
}

TEST_F(QuizLevelTest, TickByTheRightOptionsPlaceCrossOnTheTouchedButton) {
  const LevelTable& table = kLevels[0];  // its right options take every place of the tick
  const double xPos[3] = {94, 383, 673};
  auto level = open(table);
  for (int question = 0; question < 5; ++question) {
    const int right = table.right[level->currentFrame() - 1];
    ASSERT_NE(level->optionBtnVec[right - 1]->x, xPos[right - 1]);  // the stand-in's buttons stand elsewhere
    tapOption(*level, right);
    ASSERT_TRUE(level->signRight);
    EXPECT_TRUE(level->signRight->visible);
    EXPECT_EQ(level->signRight->x, xPos[right - 1]);
    EXPECT_EQ(level->signRight->y, level->optionBtnVec[right - 1]->y);
    closeCard(*level);
  }
  shell->removeChild(*level);

  level = open(table);
  for (int question = 0; question < 5; ++question) {
    const int wrong = 1 + (table.right[level->currentFrame() - 1] % 3);  // each wrong option in turn
    tapOption(*level, wrong);
    ASSERT_TRUE(level->signWrong);
    EXPECT_TRUE(level->signWrong->visible);
    EXPECT_EQ(level->signWrong->x, level->optionBtnVec[wrong - 1]->x);
    EXPECT_EQ(level->signWrong->y, level->optionBtnVec[wrong - 1]->y);
    closeCard(*level);
  }
}

TEST_F(QuizLevelTest, OptionsTakeNoTouchWhileACardIsOpenOrASheetFalls) {
  const LevelTable& table = kLevels[3];
  auto level = open(table);
  const int firstFrame = level->currentFrame();
  tapOption(*level, table.right[firstFrame - 1]);
  auto card = level->endTxt;
  // Tries all three options at the current moment and expects the one answer given so far to stay
  // the only one. The right and wrong counts are added up because the extra touches hit options of
  // both kinds.
  auto tryEveryOption = [&](const char* when) {
    SCOPED_TRACE(when);
    for (const auto& button : level->optionBtnVec) {
      if (auto at = reachable(*button)) {
        app->input().press(*at);
        app->input().release(*at);
      } else {
        // Covered (by the falling sheet): the click goes to the button itself.
        button->dispatchEvent(rt::MouseEvent(rt::EventType::CLICK, 0, 0));
      }
    }
    EXPECT_EQ(level->countRight + level->countWrong, 1);
    // questionCount rises with an answer, not when a new question shows: it is still 1 while the
    // level's number already reads "2".
    EXPECT_EQ(level->questionCount, 1);
    EXPECT_FALSE(level->optionsArmed());
  };
  tryEveryOption("card growing");
  EXPECT_EQ(level->endTxt, card);
  waitMs(kCardMs);
  tryEveryOption("card open");
  EXPECT_EQ(level->endTxt, card);
  tap(*level->endTxt->getChildByName("close_btn"));
  tryEveryOption("card closing");
  waitMs(kCloseMs);
  EXPECT_FALSE(level->endTxt);
  ASSERT_TRUE(level->paper);
  EXPECT_NE(level->currentFrame(), firstFrame);  // the next question waits under the sheet
  EXPECT_EQ(level->levelNum_txtP->text(), "2");
  tryEveryOption("sheet waiting");
  // Counted from the end of the 500 ms closing this is about 950 ms: the 400 ms delay is over and
  // the sheet is roughly halfway through its 1000 ms fall.
  waitMs(900);
  ASSERT_TRUE(level->paper);
  EXPECT_GT(level->paper->y, AbstractQuizA_LV::SHEET_Y);
  tryEveryOption("sheet falling");
  waitMs(kFallMs - 900);
  EXPECT_FALSE(level->paper);
  EXPECT_TRUE(level->optionsArmed());
  tapOption(*level, 1);
  EXPECT_EQ(level->questionCount, 2);
}

TEST_F(QuizLevelTest, SheetIsTheQuestionAsItLookedAndItsPictureGoesWhenItHasFallen) {
  const LevelTable& table = kLevels[0];
  auto level = open(table);
  // Weak pointers, so that keeping the history of the sheets does not keep their pictures alive.
  std::vector<std::vector<std::weak_ptr<rt::BitmapData>>> sheets;
  auto alive = [](const std::vector<std::weak_ptr<rt::BitmapData>>& pictures) {
    return std::any_of(pictures.begin(), pictures.end(), [](const auto& weak) { return !weak.expired(); });
  };
  for (int question = 1; question <= 5; ++question) {
    const int right = table.right[level->currentFrame() - 1];
    tapOption(*level, right);
    waitMs(kCardMs);
    tap(*level->endTxt->getChildByName("close_btn"));
    waitMs(kCloseMs);
    // The fifth sheet is handed to the shell with the result and does not fall, so the checks
    // below do not hold for it.
    if (question == 5) break;
    ASSERT_TRUE(level->paper);
    EXPECT_EQ(level->paper->symbolName, "PaperBg");
    EXPECT_EQ(level->getChildIndex(*level->paper), level->numChildren() - 1);  // on top
    EXPECT_EQ(level->paper->x, -128);
    EXPECT_EQ(level->paper->y, 150);
    auto image = sheetImage(level->paper);
    ASSERT_TRUE(image);
    const auto& picture = *image;
    EXPECT_EQ(picture.pixelWidth(), 1024);
    EXPECT_EQ(picture.pixelHeight(), 600);
    // The level moved by (+128, -150): its red mark at (0, 200), the tick at its place on the option's y,
    // and nothing where the level draws nothing.
    EXPECT_EQ(picture.pixel(148, 70), 0xFFFF0000u);
    EXPECT_EQ(picture.pixel(int(level->signRight->x) + 128, int(level->signRight->y) - 150), 0xFF00AA00u);
    // The top byte of a pixel is its alpha; zero means that the sheet is see-through where the
    // level is empty.
    EXPECT_EQ(picture.pixel(5, 590) >> 24, 0u);
    image.reset();
    {
      // The block ends the life of the strong pointers. Held any longer, they would make the check
      // for released pictures below fail.
      const auto pictures = sheetPictures(level->paper);
      ASSERT_FALSE(pictures.empty());
      sheets.emplace_back(pictures.begin(), pictures.end());
    }
    // Of the sheets torn so far, only the newest may still have a picture.
    EXPECT_EQ(std::count_if(sheets.begin(), sheets.end(), alive), 1) << "question " << question;
    // Drawn on screen mid-fall, turned: the renderer meets the pictures too (and SDL's software renderer
    // draws a turned picture this large wrongly, or crashes).
    waitMs(900);
    ASSERT_GT(level->paper->rotation, 1);
    app->render();
    {
      // The middle of the third answer, far right on the sheet, is where the turned sheet shows it.
      const rt::Point at = level->paper->localToGlobal({700 + 128, 520 - 150});
      EXPECT_EQ(app->renderer().snapshot()->pixel(int(at.x), int(at.y)), 0xFFF2C14Eu) << "question " << question;
    }
    waitMs(kFallMs - 900);
    EXPECT_FALSE(level->paper);
    // One more render comes before the check, so a picture that the renderer still held on to
    // would show up as alive.
    app->render();
    EXPECT_FALSE(alive(sheets.back())) << "question " << question;
  }
  ASSERT_EQ(results.size(), 1u);
}

TEST_F(QuizLevelTest, BackEndsTheLevelAtAnyMoment) {
  // A waitedMs of 0 means that the question is left unanswered, and a negative one that back is
  // tapped straight after the answer. With closeLast the wait includes the time before the card is
  // closed.
  struct Case {
    const char* when;
    int answered;     // questions closed before
    double waitedMs;  // after the last answer's touch
    bool closeLast;   // the card of the last answer was closed
    size_t tears;     // sheets torn by then
  };
  // For "sheet falling" the card is closed at 1100 ms and 550 + 700 ms follow: 500 for the
  // closing, 400 for the sheet's delay, and about 350 into the fall. Its three tears are the two
  // questions closed before and this one.
  const std::vector<Case> cases = {
      {"asking", 0, 0, false, 0},
      {"before the answer's sound", 0, -1, false, 0},
      {"card growing", 1, 200, false, 1},
      {"card open", 2, kCardMs, false, 2},
      {"last card closing", 4, kCardMs + 200, true, 4},
      {"sheet falling", 2, kCardMs + kCloseMs + 700, true, 3},
  };
  const LevelTable& table = kLevels[4];
  for (const auto& c : cases) {
    SCOPED_TRACE(c.when);
    // A new app for each case empties the sound log, so the tears counted below belong to this
    // case alone.
    restart(7);
    auto level = open(table);
    for (int question = 0; question < c.answered; ++question) {
      tapOption(*level, table.right[level->currentFrame() - 1]);
      closeCard(*level);
    }
    if (c.waitedMs != 0) {
      tapOption(*level, table.right[level->currentFrame() - 1]);
      if (c.closeLast) {
        waitMs(kCardMs);
        tap(*level->endTxt->getChildByName("close_btn"));
        waitMs(c.waitedMs - kCardMs);
      } else if (c.waitedMs > 0) {
        waitMs(c.waitedMs);
      }
    }
    // The second tap must do nothing: a level that has ended sends no second event.
    tapBack(*level);
    tapBack(*level);
    EXPECT_EQ(backs, 1);
    EXPECT_TRUE(level->ended());
    EXPECT_EQ(level->pendingTweens(), 0);
    for (const auto& button : level->optionBtnVec)
      if (auto at = reachable(*button)) {
        app->input().press(*at);
        app->input().release(*at);
      }
    // A card left open may still have a close button that takes touches; pressing it must not set
    // the level going again.
    if (level->endTxt) {
      if (auto close = level->endTxt->getChildByName("close_btn"); close && reachable(*close)) tap(*close);
    }
    const int questions = level->questionCount;
    // Long enough for a whole card, closing and fall, so any timer or tween that survived the back
    // button would show in the checks below.
    waitMs(kCardMs + kCloseMs + kFallMs);
    EXPECT_EQ(level->questionCount, questions);
    EXPECT_TRUE(results.empty());
    EXPECT_EQ(backs, 1);
    EXPECT_EQ(playTimes(AbstractQuizA_LV::TEAR_SOUND).size(), c.tears);
    if (c.waitedMs < 0) {
      EXPECT_TRUE(playTimes(AbstractQuizA_LV::RIGHT_SOUND).empty());
    }
    // Taken off the stage, a sheet stopped on its way down lets its picture go.
    std::vector<std::weak_ptr<rt::BitmapData>> stoppedSheet;
    // The level's paper may be null here, which gives an empty list; the next check expects
    // pictures in the "sheet falling" case alone.
    for (const auto& picture : sheetPictures(level->paper)) stoppedSheet.push_back(picture);
    EXPECT_EQ(stoppedSheet.empty(), std::string(c.when) != "sheet falling");
    // The test still holds the level, so it is the removal from the shell, and not the level's
    // destruction, that must let the pictures go.
    shell->removeChild(*level);
    for (const auto& weak : stoppedSheet) EXPECT_TRUE(weak.expired());
  }
}

TEST_F(QuizLevelTest, OnlyTheSignsMadeAreHiddenAndEachIsMadeOnce) {
  const LevelTable& table = kLevels[0];
  auto level = open(table);
  tapOption(*level, wrongOption(table, *level));
  EXPECT_FALSE(level->signRight);
  closeCard(*level);  // the question changes with no tick made
  EXPECT_FALSE(level->signRight);
  EXPECT_EQ(childrenNamed(*level, "SignRight"), 0);
  ASSERT_TRUE(level->signWrong);
  // The cross is hidden at the change of question and stays a child of the level, ready for the
  // next wrong answer.
  EXPECT_FALSE(level->signWrong->visible);
  auto cross = level->signWrong;
  tapOption(*level, table.right[level->currentFrame() - 1]);
  ASSERT_TRUE(level->signRight);
  EXPECT_TRUE(level->signRight->visible);
  EXPECT_FALSE(level->signWrong->visible);
  auto tick = level->signRight;
  closeCard(*level);
  EXPECT_FALSE(tick->visible);
  tapOption(*level, wrongOption(table, *level));
  closeCard(*level);
  tapOption(*level, table.right[level->currentFrame() - 1]);
  // After two wrong and two right answers, the signs are still the objects made the first time.
  EXPECT_EQ(level->signRight, tick);
  EXPECT_EQ(level->signWrong, cross);
  EXPECT_EQ(childrenNamed(*level, "SignRight"), 1);
  EXPECT_EQ(childrenNamed(*level, "SignWrong"), 1);
}

TEST_F(QuizLevelTest, SoundsOfAnAnswerAndOfTheTear) {
  const LevelTable& table = kLevels[0];
  auto level = open(table);
  const double rightAt = app->clock().now();
  tapOption(*level, table.right[level->currentFrame() - 1]);
  // The answer's sound starts 100 ms after the touch: silent at 50 ms, played by 150 ms, with one
  // frame of leeway for its exact time.
  waitMs(50);
  EXPECT_TRUE(playTimes(AbstractQuizA_LV::RIGHT_SOUND).empty());
  waitMs(100);
  auto right = playTimes(AbstractQuizA_LV::RIGHT_SOUND);
  ASSERT_EQ(right.size(), 1u);
  EXPECT_NEAR(right[0] - rightAt, 100, rt::Clock::FRAME_MS);
  waitMs(kCardMs);
  tap(*level->endTxt->getChildByName("close_btn"));
  waitMs(kCloseMs);
  EXPECT_EQ(playTimes(AbstractQuizA_LV::TEAR_SOUND).size(), 1u);
  waitMs(kFallMs);
  const double wrongAt = app->clock().now();
  tapOption(*level, wrongOption(table, *level));
  waitMs(150);
  auto wrong = playTimes(AbstractQuizA_LV::WRONG_SOUND);
  ASSERT_EQ(wrong.size(), 1u);
  EXPECT_NEAR(wrong[0] - wrongAt, 100, rt::Clock::FRAME_MS);
  // The tear plays beside the main effect, cutting nothing.
  SoundControl::playEffect(AbstractQuizA_LV::RIGHT_SOUND);
  waitMs(kCardMs);
  tap(*level->endTxt->getChildByName("close_btn"));
  waitMs(kCloseMs);
  EXPECT_EQ(playTimes(AbstractQuizA_LV::TEAR_SOUND).size(), 2u);
  EXPECT_FALSE(stopped(AbstractQuizA_LV::RIGHT_SOUND));
}

/// The game's own art: the quiz's garden and paper behind, the level over it where the shell puts it.
class QuizLevelArtTest : public test::QuizArtShell {};

TEST_F(QuizLevelArtTest, EveryLevelPlaysThroughOnTheGamesArt) {
  for (const auto& table : kLevels) {
    SCOPED_TRACE(table.className);
    AppData::AppName = table.edition == "aFree" ? "DURAR" : "REDU1";
    results = 0;
    auto level = makeQuizLevel(table.edition, table.digit);
    ASSERT_TRUE(level);
    shell->addChild(level);
    EXPECT_EQ(level->totalFrames(), 5);
    for (int question = 1; question <= 5; ++question) {
      ASSERT_TRUE(level->topic_mcP);
      EXPECT_EQ(level->topic_mcP->currentLabel(), "en");
      tap(*level->optionBtnVec[table.right[level->currentFrame() - 1] - 1]);
      ASSERT_TRUE(level->endTxt);
      EXPECT_EQ(level->endTxt->currentFrameLabel(), table.cards[level->currentFrame() - 1]);
      waitMs(kCardMs);
      auto close = level->endTxt->getChildByName("close_btn");
      ASSERT_TRUE(close);
      tap(*close);
      waitMs(kCloseMs + 900);
      app->render();  // the sheet turned on its way down
      waitMs(kFallMs - 900);
    }
    EXPECT_EQ(results, 1);
    EXPECT_EQ(level->countRight, 5);
    shell->removeChild(*level);
  }
}

// The creature raising its board beside an open card stands near the back button; it must not cover it.
TEST_F(QuizLevelArtTest, TheWholeBackButtonTakesTouchesBesideAnOpenCard) {
  const LevelTable& table = kLevels[0];
  // Collects the points of a 6 px grid that reach the object, within a circle of 0.4 times the
  // box's shorter side: 40 px around the middle for a 100 px button.
  auto touchable = [&](const rt::DisplayObject& object) {
    std::vector<rt::Point> points;
    // The face a finger aims at: the card's own edge may lie over the button's rim.
    const rt::Rect box = object.getBounds(nullptr);
    const double cx = box.x + box.width / 2, cy = box.y + box.height / 2, r = std::min(box.width, box.height) * 0.4;
    for (double y = box.y + 2; y < box.y + box.height; y += 6)
      for (double x = box.x + 2; x < box.x + box.width; x += 6) {
        if (std::hypot(x - cx, y - cy) >= r) continue;
        for (auto* hit = app->stage().findTarget({x, y}).get(); hit; hit = hit->parent())
          if (hit == &object) {
            points.push_back({x, y});
            break;
          }
      }
    return points;
  };
  // Both answers are tried because the creature stands in a different place for each.
  for (bool right : {true, false}) {
    SCOPED_TRACE(right ? "right" : "wrong");
    auto level = makeQuizLevel(table.edition, table.digit);
    shell->addChild(level);
    const auto before = touchable(*level->previous_btnP);
    ASSERT_FALSE(before.empty());
    const int good = table.right[level->currentFrame() - 1];
    tap(*level->optionBtnVec[(right ? good : good % 3 + 1) - 1]);
    waitMs(kCardMs);
    ASSERT_TRUE(level->animalRaiseBoard);
    // The button does not move, so both counts use the same grid, and a smaller one means that
    // something now covers part of the face.
    EXPECT_EQ(touchable(*level->previous_btnP).size(), before.size());
    shell->removeChild(*level);
  }
}

TEST_F(QuizLevelArtTest, BackUnderTheFallingSheetLeaves) {
  const LevelTable& table = kLevels[0];
  auto level = makeQuizLevel(table.edition, table.digit);
  shell->addChild(level);
  tap(*level->optionBtnVec[table.right[level->currentFrame() - 1] - 1]);
  waitMs(kCardMs);
  tap(*level->endTxt->getChildByName("close_btn"));
  waitMs(kCloseMs + 200);
  ASSERT_TRUE(level->paper);
  ASSERT_TRUE(level->paper->getBounds(nullptr).contains(centreOf(*level->previous_btnP)));  // covered
  tap(*level->previous_btnP);
  EXPECT_EQ(backs, 1);
}

TEST(QuizRandom, DrawsStayInsideTheirRangeAndTakeEachElementOnce) {
  rt::test::TempDir data;
  rt::Options options;
  options.headless = true;
  options.dataDir = data.str();
  options.assetDir = rt::test::assetDir();
  rt::App app(rt::App::Mode::Headless, options);
  std::set<int> seen;
  for (int i = 0; i < 200; ++i) {
    // Both ends belong to the range, and a range of one value gives that value. With 200 draws,
    // missing one of two values is as good as impossible.
    const int n = Random::getIntervalRandomInteger(1, 2);
    ASSERT_TRUE(n == 1 || n == 2);
    seen.insert(n);
    EXPECT_EQ(Random::getIntervalRandomInteger(3, 3), 3);
  }
  EXPECT_EQ(seen.size(), 2u);
  // getRandomFrame takes the drawn element out of the list, which is what ends the loop below.
  // From an empty list it returns 0, which cannot be mistaken for a frame because frames count
  // from 1.
  std::vector<int> list{1, 2, 3, 4, 5};
  std::set<int> drawn;
  while (!list.empty()) drawn.insert(Random::getRandomFrame(list));
  EXPECT_EQ(drawn, (std::set<int>{1, 2, 3, 4, 5}));
  EXPECT_EQ(Random::getRandomFrame(list), 0);
}

}  // namespace
}  // namespace durar
