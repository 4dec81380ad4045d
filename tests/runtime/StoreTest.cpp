#include "runtime/store/Store.hpp"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sqlite3.h>

#include <fstream>

#include "tests/support/TestApp.hpp"

namespace {

using nlohmann::json;
using rt::Store;
using rt::test::TempDir;

TEST(Store, ValuesSurviveReopening) {
  TempDir dir;
  auto file = dir.path() / "store.db";
  {
    Store store(file);
    EXPECT_TRUE(store.save("DURAR", "LevelPassAry", json::array({false, true, false})));
    EXPECT_TRUE(store.save("DURAR", "PromptInt", 2));
    EXPECT_TRUE(store.save("DURAR", "PromptInt", 1));  // overwrite
    EXPECT_TRUE(store.save("Other", "PromptInt", 9));
  }
  Store again(file);
  EXPECT_EQ(again.load("DURAR", "LevelPassAry"), json::array({false, true, false}));
  EXPECT_EQ(again.load("DURAR", "PromptInt"), json(1));
  EXPECT_EQ(again.load("Other", "PromptInt"), json(9));
  EXPECT_FALSE(again.load("DURAR", "Missing").has_value());
  EXPECT_EQ(again.recoveries(), 0);
}

TEST(Store, ClearEmptiesOneAreaOnly) {
  TempDir dir;
  Store store(dir.path() / "store.db");
  ASSERT_TRUE(store.save("DURAR", "AnsInt", 0));
  ASSERT_TRUE(store.save("Neighbour", "AnsInt", 2));
  ASSERT_TRUE(store.clear("DURAR"));
  EXPECT_FALSE(store.load("DURAR", "AnsInt").has_value());
  EXPECT_EQ(store.load("Neighbour", "AnsInt"), json(2));
  EXPECT_EQ(store.contents(), json({{"Neighbour", {{"AnsInt", 2}}}}));
}

TEST(Store, CorruptFileIsMovedAsideAndReplaced) {
  struct Case {
    const char* what;
    std::string bytes;
  };
  const Case cases[] = {
      {"not a database at all", "this is not a database, just some text that a crash left behind\n"},
      {"a damaged database header", std::string("SQLite format 3\0", 16) + std::string(4000, '\x5a')},
      {"an empty file", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    auto file = dir.path() / "store.db";
    std::ofstream(file, std::ios::binary) << c.bytes;
    Store store(file);
    EXPECT_FALSE(store.load("DURAR", "PromptInt").has_value());
    EXPECT_TRUE(store.save("DURAR", "PromptInt", 3));
    EXPECT_EQ(store.load("DURAR", "PromptInt"), json(3));
    if (!c.bytes.empty()) {
      EXPECT_EQ(store.recoveries(), 1);
      EXPECT_TRUE(std::filesystem::exists(dir.path() / "store.db.corrupt-1"));
    }
  }
}

TEST(Store, SecondCorruptionTakesTheNextFreeName) {
  TempDir dir;
  auto file = dir.path() / "store.db";
  std::ofstream(dir.path() / "store.db.corrupt-1") << "an older damaged file";
  std::ofstream(file) << "garbage garbage garbage garbage garbage garbage garbage garbage";
  Store store(file);
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "store.db.corrupt-2"));
  std::ifstream older(dir.path() / "store.db.corrupt-1");
  std::string kept((std::istreambuf_iterator<char>(older)), {});
  EXPECT_EQ(kept, "an older damaged file");
}

TEST(Store, UnreadableValueReadsAsAbsent) {
  TempDir dir;
  auto file = dir.path() / "store.db";
  { Store store(file); ASSERT_TRUE(store.save("DURAR", "AnsInt", 2)); }
  // Another program wrote text that is not JSON into the value column.
  {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "UPDATE kv SET value = '{not json' WHERE key = 'AnsInt'", nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
  }
  Store store(file);
  EXPECT_FALSE(store.load("DURAR", "AnsInt").has_value());
  EXPECT_EQ(store.recoveries(), 0);
}

TEST(Store, SavedValueSurvivesKillRightAfterSave) {
  TempDir dir;
  auto file = dir.path() / "store.db";
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    Store store(file);
    bool ok = store.save("DURAR", "LevelPassAry", json::array({false, true, true}));
    // Die at once, the way a phone kills a game: no destructors, no close.
    if (ok) kill(getpid(), SIGKILL);
    _exit(3);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status)) << "the child did not reach its save";
  Store store(file);
  EXPECT_EQ(store.load("DURAR", "LevelPassAry"), json::array({false, true, true}));
}

class StoreInApp : public rt::test::TestApp {};

TEST_F(StoreInApp, LivesInTheDataFolderAndShowsInTheDump) {
  auto& store = app->service<Store>();
  EXPECT_EQ(store.file(), std::filesystem::path(app->dataDir()) / "store.db");
  ASSERT_TRUE(store.save("DURAR", "PromptInt", 2));
  EXPECT_EQ(app->dumpSections()["store"], json({{"DURAR", {{"PromptInt", 2}}}}));
}

}  // namespace
