// The monkey's look at the store from outside: what the game writes passes, anything else is named.
#include <filesystem>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sqlite3.h>

#include "runtime/store/Store.hpp"
#include "tests/monkey/StoreCheck.hpp"
#include "tests/support/TestApp.hpp"

namespace {

using durar::monkey::StoreCheck;
using nlohmann::json;

// Seventeen flags with only the given slot true. Slots 1 to 15 are levels; 0 and 16 are the ends
// that must stay false.
nlohmann::json passes(int passedSlot) {
  json flags = json::array();
  for (int i = 0; i < 17; ++i) flags.push_back(i == passedSlot);
  return flags;
}

TEST(StoreCheck, ValuesTheGameWritesAndOnesItCannot) {
  struct Case {
    std::string key;
    json value;
    bool fine;
  };
  // The keys are spelled out instead of taken from the game's constants, so a renamed key makes a
  // case fail. Cases sit on both sides of each limit: PromptInt 3 and 4, LV3Right 5 and 6,
  // LV6Click and LV7Click.
  const Case cases[] = {
      {"LevelPassAry", passes(3), true},        {"LevelPassAry", passes(0), false},
      {"LevelPassAry", passes(16), false},      {"LevelPassAry", json::array({true, false}), false},
      {"LevelPassAry", json::array({0, 1}), false},
      {"PromptInt", 0, true},                   {"PromptInt", 3, true},
      {"PromptInt", 4, false},                  {"AnsInt", -1, false},
      {"AnsInt", "2", false},                   {"LV1Click", true, true},
      {"LV6Click", true, true},                 {"LV7Click", true, false},
      {"LV5Clear", true, true},                 {"LV6Clear", true, false},
      {"LV2Clear", false, false},               {"LV0Right", 3, false},
      {"LV3Right", 5, true},                    {"LV3Right", 6, false},
      {"LV3Right", 2.5, false},                 {"language", "en", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(StoreCheck::valueProblem(c.key, c.value).empty(), c.fine) << c.key << " = " << c.value.dump();
}

// Starts from a folder without a store, goes on to one with good rows, then adds three bad rows
// and expects one problem for each.
TEST(StoreCheck, FindsRowsTheGameCouldNotHaveLeft) {
  rt::test::TempDir dir;
  EXPECT_TRUE(StoreCheck::problems(dir.path()).empty()) << "no store yet is well";
  {
    // The block closes this store before the file is examined.
    rt::Store store(dir.path() / "store.db");
    store.save("DURAR", "LevelPassAry", passes(2));
    store.save("DURAR", "AnsInt", 1);
  }
  EXPECT_TRUE(StoreCheck::problems(dir.path()).empty());
  {
    rt::Store store(dir.path() / "store.db");
    // The 9 takes the place of the 1 saved above, so AnsInt gives one problem and not two.
    store.save("DURAR", "AnsInt", 9);
    store.save("OTHER", "LV1Click", true);
  }
  sqlite3* db = nullptr;
  sqlite3_open((dir.path() / "store.db").c_str(), &db);
  // Store::save is given a JSON value, so text that does not parse has to be put in with plain
  // SQL.
  sqlite3_exec(db, "INSERT INTO kv(area, key, value) VALUES('DURAR', 'PromptInt', '{oops')", nullptr, nullptr, nullptr);
  sqlite3_close(db);
  const auto found = StoreCheck::problems(dir.path());
  // One each for the count out of range, the foreign area and the broken JSON. A fourth would mean
  // that a good row was refused or a bad one told twice.
  ASSERT_EQ(found.size(), 3u) << testing::PrintToString(found);
  std::string all;
  for (const auto& f : found) all += f + "\n";
  EXPECT_NE(all.find("DURAR/AnsInt = 9"), std::string::npos) << all;
  EXPECT_NE(all.find("OTHER/LV1Click"), std::string::npos) << all;
  EXPECT_NE(all.find("not JSON"), std::string::npos) << all;
}

}  // namespace
