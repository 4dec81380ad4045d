#include "game/lib/net/TaloSharedObject.hpp"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "game/quiz/QuizRecords.hpp"

#include "runtime/store/Store.hpp"
#include "tests/support/StoreLock.hpp"
#include "tests/support/TestApp.hpp"

namespace durar {
namespace {

using nlohmann::json;

class SharedObject : public rt::test::TestApp {};

TEST_F(SharedObject, CannotBeMade) {
  try {
    TaloSharedObject made;
    FAIL() << "the constructor must refuse";
  } catch (const std::logic_error& e) {
    EXPECT_STREQ(e.what(), "請使用類別靜態方法而不是new()~");
  }
}

TEST_F(SharedObject, SavesLoadsAndClearsOneArea) {
  EXPECT_FALSE(TaloSharedObject::localLoad("DURAR", "PromptInt").has_value()) << "never written: absent";
  TaloSharedObject::localSave("DURAR", "PromptInt", 2);
  TaloSharedObject::localSave("DURAR", "PromptInt", nullptr);  // null leaves the old value
  TaloSharedObject::localSave("Other", "PromptInt", 1);
  EXPECT_EQ(TaloSharedObject::localLoad("DURAR", "PromptInt"), json(2));
  EXPECT_EQ(TaloSharedObject::mySO, "DURAR");
  TaloSharedObject::clearSO("DURAR");
  EXPECT_FALSE(TaloSharedObject::localLoad("DURAR", "PromptInt").has_value());
  EXPECT_EQ(TaloSharedObject::localLoad("Other", "PromptInt"), json(1));
}

TEST_F(SharedObject, ValuesSurviveANewAppOnTheSameFolder) {
  TaloSharedObject::localSave("DURAR", "LevelPassAry", json::array({false, true}));
  auto folder = app->dataDir();
  app.reset();
  rt::Options again = options;
  again.dataDir = folder;
  app = std::make_unique<rt::App>(rt::App::Mode::Headless, again);
  EXPECT_EQ(TaloSharedObject::localLoad("DURAR", "LevelPassAry"), json::array({false, true}));
}

TEST_F(SharedObject, AFailedReadIsNeverSavedOverTheRealProgress) {
  const auto file = std::filesystem::path(app->dataDir()) / "store.db";
  std::vector<bool> all(17, true);
  all.front() = all.back() = false;
  {
    rt::Store earlier(file);
    ASSERT_TRUE(earlier.save("DURAR", "LevelPassAry", all));
    ASSERT_TRUE(earlier.save("DURAR", "PromptInt", 0));
  }
  auto other = std::make_unique<rt::test::StoreLock>(file);  // another copy of the game holds the file
  bool flagsFailed = false, hintsFailed = false;
  std::vector<bool> flags = TaloSharedObject::loadFlags("DURAR", "LevelPassAry", 17, &flagsFailed);
  const int hints = TaloSharedObject::loadCount("DURAR", "PromptInt", 3, &hintsFailed);
  EXPECT_TRUE(flagsFailed);
  EXPECT_TRUE(hintsFailed);
  EXPECT_TRUE(TaloSharedObject::localLoad("DURAR", "PromptInt").failed());
  EXPECT_EQ(flags, std::vector<bool>(17, false)) << "the screen plays on with the defaults";
  EXPECT_EQ(hints, 3);
  // What a level does with them: sets its pass in the array and saves it whole, saves one hint less.
  flags[4] = true;
  TaloSharedObject::localSave("DURAR", "LevelPassAry", flags);
  TaloSharedObject::localSave("DURAR", "PromptInt", hints - 1);
  other.reset();
  waitMs(5000);
  EXPECT_EQ(TaloSharedObject::loadFlags("DURAR", "LevelPassAry", 17), all);
  EXPECT_EQ(TaloSharedObject::loadCount("DURAR", "PromptInt", 3), 0);
  EXPECT_EQ(rt::Store(file).load("DURAR", "LevelPassAry"), json(all)) << "and on disk";
}

TEST_F(SharedObject, WrongShapesReadAsDefaultsOrPadded) {
  struct Case {
    const char* what;
    json stored;
    std::vector<bool> flags;
  };
  const Case cases[] = {
      {"absent", nullptr, {false, false, false, false}},
      {"exact", json::array({false, true, false, true}), {false, true, false, true}},
      {"short", json::array({true, true}), {true, true, false, false}},
      {"long", json::array({true, false, false, true, true, true}), {true, false, false, true}},
      {"not an array", json("yes"), {false, false, false, false}},
      {"an object", json({{"0", true}}), {false, false, false, false}},
      {"not booleans", json::array({1, "true", nullptr, true}), {false, false, false, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    app->service<rt::Store>().clear("DURAR");
    if (!c.stored.is_null()) app->service<rt::Store>().save("DURAR", "Flags", c.stored);
    EXPECT_EQ(TaloSharedObject::loadFlags("DURAR", "Flags", 4), c.flags);
  }

  struct CountCase {
    const char* what;
    json stored;
    int expected;
  };
  const CountCase counts[] = {
      {"absent", nullptr, 3}, {"zero", 0, 0},         {"two", 2, 2},          {"negative", -1, 3},
      {"text", "2", 3},       {"fraction", 1.5, 3},   {"huge", 1e12, 3},      {"an array", json::array({2}), 3},
  };
  for (const CountCase& c : counts) {
    SCOPED_TRACE(c.what);
    app->service<rt::Store>().clear("DURAR");
    if (!c.stored.is_null()) app->service<rt::Store>().save("DURAR", "PromptInt", c.stored);
    EXPECT_EQ(TaloSharedObject::loadCount("DURAR", "PromptInt", 3), c.expected);
  }
}

TEST_F(SharedObject, EveryCorpusValueReadsAsItselfOrTheKeysDefault) {
  namespace fs = std::filesystem;
  const fs::path corpus = fs::path(rt::test::sourceDir()) / "tests/fuzz/corpus/store-value";
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(corpus)) files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  ASSERT_FALSE(files.empty()) << corpus;
  rt::Store& store = app->service<rt::Store>();
  ASSERT_TRUE(store.save("DURAR", "AnsInt", 1));
  for (const fs::path& file : files) {
    const std::string name = file.filename().string();
    SCOPED_TRACE(name);
    std::ifstream in(file, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    // Written past the store, as a damaged or hand-edited file holds it, under every kind of key.
    for (const char* key : {"LevelPassAry", "PromptInt", "LV1Right", "LV2Click"}) {
      sqlite3* db = nullptr;
      ASSERT_EQ(sqlite3_open(store.file().c_str(), &db), SQLITE_OK);
      sqlite3_stmt* s = nullptr;
      ASSERT_EQ(sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO kv(area, key, value) VALUES('DURAR', ?1, ?2)", -1, &s,
                                   nullptr), SQLITE_OK);
      sqlite3_bind_text(s, 1, key, -1, SQLITE_STATIC);
      sqlite3_bind_text(s, 2, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
      EXPECT_EQ(sqlite3_step(s), SQLITE_DONE) << sqlite3_errmsg(db);
      sqlite3_finalize(s);
      sqlite3_close(db);
    }
    EXPECT_EQ(TaloSharedObject::loadFlags("DURAR", "LevelPassAry", 17).size(), 17u);
    const int hints = TaloSharedObject::loadCount("DURAR", "PromptInt", 3);
    EXPECT_TRUE(hints >= 0 && hints <= 1000000) << hints;
    const int best = QuizRecords::right(1);
    EXPECT_TRUE(best >= 0 && best <= QuizRecords::FULL_MARKS) << best;
    (void)QuizRecords::clicked(2);
    // As the dump file is written: text that is no JSON shows as itself, bad UTF-8 replaced.
    EXPECT_TRUE(app->dumpSections()["store"]["DURAR"].contains("LevelPassAry"));
    EXPECT_FALSE(app->dumpSections()["store"].dump(-1, ' ', false, json::error_handler_t::replace).empty());
    EXPECT_EQ(TaloSharedObject::loadCount("DURAR", "AnsInt", 3), 1) << "the other keys are untouched";
    if (name.starts_with("seed-")) {
      EXPECT_TRUE(rt::Store::decode(text).has_value());
    }
    if (name.starts_with("deep-")) {
      EXPECT_FALSE(TaloSharedObject::localLoad("DURAR", "LevelPassAry").has_value());
    }
  }
}

}  // namespace
}  // namespace durar
