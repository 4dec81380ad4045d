#include "game/find/Find_Inf_AF.hpp"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/find/ZOVa_SceneUnit.hpp"
#include "game/front/ZOVa_TitlePage.hpp"
#include "runtime/library/Library.hpp"
#include "runtime/store/Store.hpp"
#include "tests/game/FindFixture.hpp"
#include "tests/support/StoreLock.hpp"

namespace durar {
namespace {

using nlohmann::json;

class FindLevel : public test::FindFixture {};

TEST_F(FindLevel, EveryRecordCarriesItsRowOfTheTable) {
  struct Row {
    const char* key;
    int soNum, star;
    const char* music;
    int pageInt, movTimer, bugCount, expressionNum, unit;
  };
  const Row rows[] = {
      {"A1", 1, 1, "Cicada2", 1, 2500, 1, 1, 1},        {"B1", 2, 1, "Bird2", 2, 2500, 1, 1, 2},
      {"C1", 3, 1, "FrogAndInsect", 2, 2500, 1, 1, 3},  {"D1", 4, 1, "Bird1", 2, 2500, 1, 1, 4},
      {"D2", 5, 2, "Cicada1", 2, 2500, 1, 1, 4},        {"D3", 6, 2, "Cicada2", 2, 2500, 1, 1, 4},
      {"E1", 7, 2, "Cicada1", 2, 2500, 1, 1, 5},        {"E2", 8, 2, "FrogAndInsect", 2, 2500, 1, 1, 5},
      {"F1", 9, 2, "FrogAndInsect", 2, 2500, 1, 1, 6},  {"G1", 10, 3, "Frog2", 2, 3500, 1, 1, 7},
      {"G2", 11, 3, "Frog3", 2, 3500, 1, 1, 7},         {"H1", 12, 2, "Bird1", 2, 3500, 1, 1, 8},
      {"I1", 13, 2, "Bird1", 2, 3500, 1, 1, 9},         {"I2", 14, 3, "Bird2", 2, 3500, 1, 1, 9},
      {"J1", 15, 3, "Bird1", 2, 3500, 10, 4, 10},
  };
  ASSERT_EQ(std::size(rows), FindLevelTable::LEVELS.size());
  int stars = 0;
  for (std::size_t i = 0; i < std::size(rows); ++i) {
    const Row& row = rows[i];
    SCOPED_TRACE(row.key);
    EXPECT_EQ(FindLevelTable::LEVELS[i].key, row.key) << "rows in page order";
    Find_Inf_AF record(row.key);
    EXPECT_EQ(record.frameName, row.key);
    EXPECT_EQ(record.soNum, row.soNum);
    EXPECT_EQ(record.star, row.star);
    EXPECT_EQ(record.music, row.music);
    EXPECT_EQ(record.musicPath(), std::string("sound/common/Music_BGM_") + row.music + ".mp3");
    EXPECT_EQ(record.pageInt, row.pageInt);
    EXPECT_EQ(record.movTimer, row.movTimer);
    EXPECT_EQ(record.bugCount, row.bugCount);
    EXPECT_EQ(record.expressionNum, row.expressionNum);
    EXPECT_EQ(FindLevelTable::unitOf(row.key), row.unit);
    EXPECT_FALSE(record.levelPass) << "an empty store passes nothing";
    EXPECT_NE(record.img, nullptr) << "the level's picture";
    for (const auto& clip : {record.topicTxt, record.endTxt, record.prompt, record.expression, record.blackMask,
                             record.bugClick, record.btnMask, record.arrowTxt, record.zzzMC})
      EXPECT_NE(clip, nullptr);
    if (row.bugCount == 1) {
      EXPECT_TRUE(record.aryHookXp.empty());
      EXPECT_TRUE(record.aryHookYp.empty());
    }
    stars += row.star;
  }
  EXPECT_EQ(stars, 30);
  EXPECT_EQ(FindLevelTable::totalStars(), 30);

  Find_Inf_AF j1("J1");
  ASSERT_EQ(j1.aryHookXp.size(), 11u) << "hook points 1 to 10";
  const int xs[] = {240, 386, 535, 235, 353, 415, 362, 483, 300, 360};
  const int ys[] = {178, 347, 288, 505, 497, 463, 572, 555, 638, 610};
  for (int n = 1; n <= 10; ++n) {
    EXPECT_EQ(j1.aryHookXp[n], xs[n - 1]) << n;
    EXPECT_EQ(j1.aryHookYp[n], ys[n - 1]) << n;
  }

  // Where units begin and how many levels they hold, for the switcher and the map.
  const int firstSlot[] = {0, 1, 2, 3, 4, 7, 9, 10, 12, 13, 15, 0};
  const int levels[] = {0, 1, 1, 1, 3, 2, 1, 2, 1, 2, 1, 0};
  for (int unit = 1; unit <= 11; ++unit) {
    EXPECT_EQ(FindLevelTable::firstSlotOf(unit), firstSlot[unit]) << unit;
    EXPECT_EQ(FindLevelTable::levelsOf(unit), levels[unit]) << unit;
  }
  EXPECT_EQ(FindLevelTable::unitOf("ComingSoon"), 11);
  EXPECT_EQ(FindLevelTable::unitOf("K1"), 0);
}

TEST_F(FindLevel, ARecordBuildsOnlyItsOwnLevelsPieces) {
  auto& library = app->service<rt::Library>();
  auto record = std::make_unique<Find_Inf_AF>("C1");
  for (const auto& clip : {record->topicTxt, record->endTxt, record->prompt, record->expression, record->blackMask,
                           record->bugClick}) {
    SCOPED_TRACE(clip->symbolName);
    EXPECT_EQ(clip->currentLabel(), "C1") << "made on the level's frame";
    const rt::SymbolSpec* spec = library.find(clip->symbolName);
    ASSERT_NE(spec, nullptr);
    const int frame = clip->currentFrame();
    const auto onFrame = std::count_if(spec->children.begin(), spec->children.end(),
                                       [&](const auto& c) { return c.firstFrame <= frame && frame <= c.lastFrame; });
    EXPECT_EQ(clip->timelineChildrenMade(), onFrame) << "only the children of the level's frame";
    EXPECT_LT(onFrame, static_cast<long>(spec->children.size()));
  }
  EXPECT_NE(record->blackMask->getChildByName("mask"), nullptr);
  EXPECT_NE(record->expression->getChildByName("e_mc"), nullptr);

  // The other levels' masks were never decoded: each one asked for now is decoded afresh, C1's is shared.
  const std::uint64_t before = library.pictures().decodes();
  EXPECT_NE(library.bitmapData("FindMaskC1"), nullptr);
  EXPECT_EQ(library.pictures().decodes(), before);
  int others = 0;
  for (const auto& level : FindLevelTable::LEVELS) {
    if (std::string(level.key) == "C1") continue;
    const std::uint64_t was = library.pictures().decodes();
    EXPECT_NE(library.bitmapData("FindMask" + std::string(level.key)), nullptr);
    EXPECT_EQ(library.pictures().decodes(), was + 1) << level.key;
    ++others;
  }
  EXPECT_EQ(others, 14);
}

TEST_F(FindLevel, OnlyTheFifteenKeysMakeARecord) {
  for (const char* key : {"", "K1", "a1", "A", "A1 ", "ComingSoon", "Home"})
    EXPECT_THROW(Find_Inf_AF{key}, std::invalid_argument) << key;
}

TEST_F(FindLevel, ThePassArrayAndTheCountsLiveThroughARestart) {
  EXPECT_EQ(Find_Inf_AF::loadSO_PromptInt(), 3);
  EXPECT_EQ(Find_Inf_AF::loadSO_AnsInt(), 3);
  EXPECT_EQ(Find_Inf_AF::loadSO_LevelPassAry(), std::vector<bool>(17, false));

  Find_Inf_AF c1("C1");
  c1.saveSO_levelPass();
  EXPECT_EQ(stored("LevelPassAry"), passArray({3})) << "17 entries, only index 3 true";
  Find_Inf_AF::saveSO_PromptInt(0);
  Find_Inf_AF::saveSO_AnsInt(2);

  restart();
  EXPECT_EQ(Find_Inf_AF::loadSO_PromptInt(), 0) << "a stored 0 is a real count";
  EXPECT_EQ(Find_Inf_AF::loadSO_AnsInt(), 2);
  Find_Inf_AF again("C1");
  EXPECT_TRUE(again.levelPass);
  EXPECT_FALSE(Find_Inf_AF("D1").levelPass);

  // Passed before the visit began: nothing is written.
  TaloSharedObject::localSave(AppData::AppName, "LevelPassAry", "left alone");
  again.saveSO_levelPass();
  EXPECT_EQ(stored("LevelPassAry"), "left alone");

  // A count never goes below 0, stored or read.
  Find_Inf_AF::saveSO_AnsInt(-2);
  EXPECT_EQ(stored("AnsInt"), 0);
  TaloSharedObject::localSave(AppData::AppName, "PromptInt", -1);
  EXPECT_EQ(Find_Inf_AF::loadSO_PromptInt(), 3);
}

TEST_F(FindLevel, AMalformedPassArrayReadsAsFalseAndTheFirstPassMendsIt) {
  struct Case {
    const char* what;
    json value;
    bool c1Passed;
    json afterPassingJ1;
  };
  json longer = passArray({3});
  for (int i = 0; i < 5; ++i) longer.push_back(true);
  json edges = passArray({});
  edges[0] = edges[16] = true;
  const Case cases[] = {
      {"too short", json{false, true, false, true}, true, passArray({1, 3, 15})},
      {"empty", json::array(), false, passArray({15})},
      {"too long", longer, true, passArray({3, 15})},
      {"entries that are not Booleans", json{0, 1, "yes", true, nullptr, json::object(), 1.0}, true,
       passArray({3, 15})},
      {"not an array", "passed", false, passArray({15})},
      {"an object", json{{"3", true}}, false, passArray({15})},
      {"true at the slots no level has", edges, false, passArray({15})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TaloSharedObject::localSave(AppData::AppName, "LevelPassAry", c.value);
    EXPECT_EQ(Find_Inf_AF("C1").levelPass, c.c1Passed);
    Find_Inf_AF j1("J1");
    EXPECT_FALSE(j1.levelPass) << "slot 15 is out of the short arrays' reach, never read out of range";
    j1.saveSO_levelPass();
    EXPECT_EQ(stored("LevelPassAry"), c.afterPassingJ1);
    EXPECT_EQ(Find_Inf_AF::loadSO_LevelPassAry().size(), 17u);
  }
}

TEST_F(FindLevel, APassAfterAFailedReadKeepsTheRealProgress) {
  const auto file = std::filesystem::path(app->dataDir()) / "store.db";
  {
    rt::Store earlier(file);
    ASSERT_TRUE(earlier.save("DURAR", "LevelPassAry", passArray({1, 2, 15})));
  }
  auto other = std::make_unique<rt::test::StoreLock>(file);  // another copy of the game holds the file
  Find_Inf_AF c1("C1");
  EXPECT_FALSE(c1.levelPass) << "the visit plays on as not passed";
  other.reset();
  waitMs(5000);  // the store opens the file again
  c1.saveSO_levelPass();
  EXPECT_EQ(stored("LevelPassAry"), passArray({1, 2, 3, 15})) << "the pass joins what the store really holds";
}

TEST_F(FindLevel, APassTheDiskRefusedJoinsWhatAnotherCopyStoredMeanwhile) {
  const auto file = std::filesystem::path(app->dataDir()) / "store.db";
  TaloSharedObject::localSave(AppData::AppName, "LevelPassAry", passArray({1}));
  Find_Inf_AF c1("C1");
  auto other = std::make_unique<rt::test::StoreLock>(file);  // another copy of the game is saving
  c1.saveSO_levelPass();
  EXPECT_TRUE(app->service<rt::Store>().pending()) << "refused by the lock, kept";
  other.reset();
  ASSERT_TRUE(rt::Store(file).save("DURAR", "LevelPassAry", passArray({1, 7}))) << "that copy's pass";
  waitMs(5000);  // the store tries again
  EXPECT_FALSE(app->service<rt::Store>().pending());
  EXPECT_EQ(rt::Store(file).load("DURAR", "LevelPassAry"), passArray({1, 3, 7}));
}

TEST_F(FindLevel, ACountIsNeverRaisedAboveWhatAnotherCopySpentMeanwhile) {
  struct Case {
    const char* what;
    json storedMeanwhile;  // null: nothing stored
    int spentTo;
    json written;
  };
  const Case cases[] = {
      {"the other copy spent more", 1, 2, 1},
      {"the other copy spent as much", 2, 2, 2},
      {"the other copy spent less", 2, 1, 1},
      {"the store was reset", nullptr, 2, 2},
      {"what is stored is no count", "many", 2, 2},
  };
  const auto file = std::filesystem::path(app->dataDir()) / "store.db";
  for (const std::string& key : {Find_Inf_AF::PROMPT_KEY, Find_Inf_AF::ANS_KEY})
    for (const Case& c : cases) {
      SCOPED_TRACE(key + ": " + c.what);
      TaloSharedObject::localSave(AppData::AppName, key, 3);
      ASSERT_EQ(key == Find_Inf_AF::PROMPT_KEY ? Find_Inf_AF::loadSO_PromptInt() : Find_Inf_AF::loadSO_AnsInt(), 3);
      {
        rt::Store other(file);
        if (c.storedMeanwhile.is_null()) ASSERT_TRUE(other.clear(AppData::AppName));
        else ASSERT_TRUE(other.save(AppData::AppName, key, c.storedMeanwhile));
      }
      if (key == Find_Inf_AF::PROMPT_KEY) Find_Inf_AF::saveSO_PromptInt(c.spentTo);
      else Find_Inf_AF::saveSO_AnsInt(c.spentTo);
      EXPECT_EQ(rt::Store(file).load(AppData::AppName, key), c.written);
    }
}

TEST_F(FindLevel, TheMapAndTheTitlePageReadTheSameTable) {
  TaloSharedObject::localSave(AppData::AppName, "LevelPassAry", passArray({4, 6, 10, 11, 15}));
  const auto passed = ZOVa_SceneUnit::loadPassAry();
  EXPECT_EQ(ZOVa_SceneUnit::passLabel(4, passed), "f66");
  EXPECT_EQ(ZOVa_SceneUnit::passLabel(7, passed), "f100");
  EXPECT_EQ(ZOVa_SceneUnit::passLabel(10, passed), "f100");
  EXPECT_EQ(ZOVa_SceneUnit::passLabel(5, passed), "f0");
  EXPECT_EQ(ZOVa_SceneUnit::passLabel(11, passed), "");
  const auto flags = ZOVa_TitlePage::readPassArray(stored("LevelPassAry"));
  EXPECT_EQ(ZOVa_TitlePage::starsOf(flags), 1 + 2 + 3 + 3 + 3);
}

}  // namespace
}  // namespace durar
