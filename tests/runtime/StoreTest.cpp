#include "runtime/store/Store.hpp"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sys/resource.h>

#include <sqlite3.h>

#include <fstream>
#include <set>

#include "tests/support/Child.hpp"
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

std::string bytesOf(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), {});
}

void writeBytes(const std::filesystem::path& p, const std::string& bytes) {
  std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
}

/// Saves in a child that is killed right after, so the -wal and -shm stay beside the file as a crash leaves them.
void saveAndDie(const std::filesystem::path& file, const json& passed) {
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    Store store(file);
    if (store.save("DURAR", "LevelPassAry", passed) && store.save("DURAR", "PromptInt", 1)) kill(getpid(), SIGKILL);
    _exit(3);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status)) << "the child did not reach its saves";
}

TEST(Store, CorruptFileIsMovedAsideAndReplaced) {
  struct Case {
    const char* what;
    std::string bytes;
  };
  const Case cases[] = {
      {"not a database at all", "this is not a database, just some text that a crash left behind\n"},
      {"a damaged database header", std::string("SQLite format 3\0", 16) + std::string(4000, '\x5a')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    auto file = dir.path() / "store.db";
    { Store earlier(file); ASSERT_TRUE(earlier.save("DURAR", "AnsInt", 2)); }  // closed: the file holds page 1
    saveAndDie(file, json::array({false, true}));  // the log holds only the pages of these saves
    ASSERT_TRUE(std::filesystem::exists(dir.path() / "store.db-wal"));
    const std::string wal = bytesOf(dir.path() / "store.db-wal");
    writeBytes(file, c.bytes);
    Store store(file);
    EXPECT_EQ(store.recoveries(), 1);
    EXPECT_FALSE(store.load("DURAR", "Missing").has_value());
    EXPECT_FALSE(store.load("DURAR", "Missing").failed()) << "a fresh store knows its keys are absent";
    EXPECT_TRUE(store.save("DURAR", "PromptInt", 3));
    EXPECT_EQ(store.load("DURAR", "PromptInt"), json(3));
    // Set aside as found, the log and its index beside it under the same name, never deleted.
    EXPECT_TRUE(bytesOf(dir.path() / "store.db.corrupt-1") == c.bytes);
    EXPECT_TRUE(bytesOf(dir.path() / "store.db.corrupt-1-wal") == wal);
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "store.db.corrupt-1-shm"));
  }
}

TEST(Store, EmptyFileIsAFreshStoreNotDamage) {
  TempDir dir;
  auto file = dir.path() / "store.db";
  writeBytes(file, "");
  Store store(file);
  EXPECT_TRUE(store.save("DURAR", "PromptInt", 3));
  EXPECT_EQ(store.recoveries(), 0);
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "store.db.corrupt-1"));
}

TEST(Store, SecondCorruptionTakesTheNextFreeName) {
  TempDir dir;
  auto file = dir.path() / "store.db";
  std::ofstream(dir.path() / "store.db.corrupt-1") << "an older damaged file";
  std::ofstream(file) << "garbage garbage garbage garbage garbage garbage garbage garbage";
  Store store(file);
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "store.db.corrupt-2"));
  EXPECT_EQ(bytesOf(dir.path() / "store.db.corrupt-1"), "an older damaged file");
}

TEST(Store, OnlyTheLastThreeSetAsideFilesAreKept) {
  TempDir dir;
  auto file = dir.path() / "store.db";
  for (int n = 1; n <= 5; ++n) {
    std::string base = (dir.path() / ("store.db.corrupt-" + std::to_string(n))).string();
    writeBytes(base, "old " + std::to_string(n));
    writeBytes(base + "-wal", "old log");
  }
  writeBytes(dir.path() / "store.db.corrupt-x", "not one of ours");
  writeBytes(file, "garbage garbage garbage garbage garbage garbage garbage garbage");
  Store store(file);
  std::set<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir.path())) names.insert(e.path().filename().string());
  EXPECT_EQ(names, (std::set<std::string>{"store.db", "store.db-shm", "store.db-wal", "store.db.corrupt-4",
                                          "store.db.corrupt-4-wal", "store.db.corrupt-5", "store.db.corrupt-5-wal",
                                          "store.db.corrupt-6", "store.db.corrupt-x"}));
}

TEST(Store, DamagedPageLosesOnlyTheRowsOnIt) {
  TempDir dir;
  auto file = dir.path() / "store.db";
  auto valueOf = [](int i) { return "row " + std::to_string(i) + " " + std::string(120, static_cast<char>('a' + i % 26)); };
  {
    Store store(file);
    for (int i = 0; i < 300; ++i) ASSERT_TRUE(store.save("DURAR", "k" + std::to_string(i), valueOf(i)));
  }  // closed: the log is checkpointed into the file
  ASSERT_FALSE(std::filesystem::exists(dir.path() / "store.db-wal"));
  // Garble the whole page that holds row 150, and nothing else.
  std::string bytes = bytesOf(file);
  const std::size_t at = bytes.find(json(valueOf(150)).dump());
  ASSERT_NE(at, std::string::npos);
  const std::size_t page = 4096, first = at / page * page;
  ASSERT_GT(first, 0u);
  std::fill(bytes.begin() + static_cast<long>(first), bytes.begin() + static_cast<long>(first + page), '\xff');
  writeBytes(file, bytes);

  testing::internal::CaptureStderr();
  Store store(file);
  const std::string log = testing::internal::GetCapturedStderr();
  EXPECT_EQ(store.recoveries(), 1);
  EXPECT_TRUE(bytesOf(dir.path() / "store.db.corrupt-1") == bytes) << "set aside as it was found";
  EXPECT_FALSE(store.load("DURAR", "k150").has_value());
  int kept = 0;
  for (int i = 0; i < 300; ++i) {
    Store::Loaded v = store.load("DURAR", "k" + std::to_string(i));
    if (!v) continue;
    ++kept;
    EXPECT_EQ(v, json(valueOf(i))) << i;
  }
  EXPECT_GT(kept, 250) << "only one page of rows is lost";
  EXPECT_LT(kept, 300);
  EXPECT_NE(log.find(std::to_string(kept) + " rows read from it, " + std::to_string(300 - kept) + " lost"),
            std::string::npos)
      << log;
  EXPECT_EQ(Store(file).load("DURAR", "k0"), json(valueOf(0))) << "the rows saved are in the fresh file";
}

TEST(Store, CutOffFileKeepsEveryRowLeftOnItsPages) {
  // Cut short as a full card or a copy broken off leaves it: the last pages are gone, the key index's among
  // them. Every row whose page is still there comes back, without the index.
  struct Case {
    const char* what;
    int rows;
    std::size_t valueSize;
    std::size_t pages, cutToPages;
  };
  const Case cases[] = {
      {"three pages cut to two: only the index page gone", 6, 20, 3, 2},
      {"nineteen pages cut in half", 201, 280, 19, 9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    auto file = dir.path() / "store.db";
    auto valueOf = [&](int i) {
      return std::to_string(i) + "/" + std::string(c.valueSize, static_cast<char>('a' + i % 26));
    };
    {
      Store store(file);
      for (int i = 0; i < c.rows; ++i)
        ASSERT_TRUE(store.save(i % 2 ? "DURAR" : "Other", "k" + std::to_string(i), valueOf(i)));
    }  // closed: the log is checkpointed into the file
    ASSERT_EQ(std::filesystem::file_size(file), c.pages * 4096);
    std::filesystem::resize_file(file, c.cutToPages * 4096);
    // What a scan could still find: the rows whose value is whole in the bytes left.
    const std::string left = bytesOf(file);
    std::set<int> readable;
    for (int i = 0; i < c.rows; ++i)
      if (left.find(json(valueOf(i)).dump()) != std::string::npos) readable.insert(i);
    ASSERT_FALSE(readable.empty());

    testing::internal::CaptureStderr();
    Store store(file);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(store.recoveries(), 1);
    std::set<int> kept;
    for (int i = 0; i < c.rows; ++i) {
      Store::Loaded v = store.load(i % 2 ? "DURAR" : "Other", "k" + std::to_string(i));
      if (!v) continue;
      kept.insert(i);
      EXPECT_EQ(v, json(valueOf(i))) << i;
    }
    EXPECT_EQ(kept, readable);
    EXPECT_NE(log.find(std::to_string(readable.size()) + " rows read from it"), std::string::npos) << log;
    EXPECT_NE(log.find(std::to_string(readable.size()) + " values go into a fresh store"), std::string::npos) << log;
    Store again(file);
    EXPECT_EQ(again.recoveries(), 0);
    EXPECT_EQ(again.contents()["DURAR"].size() + again.contents()["Other"].size(), readable.size())
        << "the rows kept are in the fresh file";
  }
}

TEST(Store, DamageFoundInTheOpenFileKeepsEveryValueKnown) {
  TempDir dir;
  auto file = dir.path() / "store.db";
  const json passed = json::array({false, true, true, true, true, true, true, true, true, true, true, true, true,
                                   true, true, true, false});
  Store store(file);
  ASSERT_TRUE(store.save("DURAR", "LevelPassAry", passed));
  ASSERT_TRUE(store.save("DURAR", "PromptInt", 0));
  ASSERT_TRUE(store.save("Other", "Keep", "me"));
  ASSERT_TRUE(store.clear("Gone"));
  // The file, its log and its index are all garbled under the open store, as a failing card might.
  const std::string junk(8192, '\x5a');
  for (const char* side : {"", "-wal", "-shm"}) {
    std::filesystem::path p = file;
    p += side;
    ASSERT_TRUE(std::filesystem::exists(p)) << side;
    std::fstream(p, std::ios::binary | std::ios::in | std::ios::out) << junk;
  }
  EXPECT_TRUE(store.save("DURAR", "AnsInt", 1)) << "the save lands in a fresh file";
  EXPECT_EQ(store.recoveries(), 1);
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "store.db.corrupt-1"));
  EXPECT_TRUE(bytesOf(dir.path() / "store.db.corrupt-1-wal").substr(0, junk.size()) == junk) << "the log kept as found";
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "store.db.corrupt-1-shm"));
  const json all = {{"DURAR", {{"LevelPassAry", passed}, {"PromptInt", 0}, {"AnsInt", 1}}}, {"Other", {{"Keep", "me"}}}};
  EXPECT_EQ(store.contents(), all);
  EXPECT_TRUE(store.save("DURAR", "AnsInt", 0)) << "and the next save goes on there";
  EXPECT_EQ(store.recoveries(), 1) << "one set-aside for one damaged file";
  Store again(file);
  EXPECT_EQ(again.recoveries(), 0);
  EXPECT_EQ(again.load("DURAR", "LevelPassAry"), passed);
  EXPECT_EQ(again.load("DURAR", "PromptInt"), json(0));
  EXPECT_EQ(again.load("DURAR", "AnsInt"), json(0));
  EXPECT_EQ(again.load("Other", "Keep"), json("me"));
}

TEST(Store, DamagedFileIsSetAsideOnceWhileNoFreshOneCanBeWritten) {
  TempDir dir;
  auto file = dir.path() / "store.db";
  writeBytes(file, "garbage garbage garbage garbage garbage garbage garbage garbage");
  std::string report = rt::test::inChild([&](rt::test::ChildChecks& check) {
    signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit tight = old;
    tight.rlim_cur = 0;
    setrlimit(RLIMIT_FSIZE, &tight);
    Store store(file);
    for (int i = 0; i < 5; ++i) {
      check.expect(!store.save("DURAR", "LV1Click", true), "no fresh file can be written under the limit");
      check.expect(store.load("DURAR", "LV1Click") == json(true), "the value is kept in memory");
    }
    check.expect(store.recoveries() == 1, "one set-aside, not one per call");
    setrlimit(RLIMIT_FSIZE, &old);
    check.expect(store.flush(), "written once the limit goes");
  });
  EXPECT_EQ(report, "");
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "store.db.corrupt-1"));
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "store.db.corrupt-2"));
  EXPECT_EQ(Store(file).load("DURAR", "LV1Click"), json(true));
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

/// Writes a value's text into the file as another program might, past the store's own encoding.
void writeRawValue(const std::filesystem::path& file, const std::string& key, const std::string& text) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  sqlite3_stmt* s = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO kv(area, key, value) VALUES('DURAR', ?1, ?2)", -1, &s, nullptr),
            SQLITE_OK);
  sqlite3_bind_text(s, 1, key.c_str(), -1, SQLITE_TRANSIENT);
  sqlite3_bind_text(s, 2, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
  EXPECT_EQ(sqlite3_step(s), SQLITE_DONE) << sqlite3_errmsg(db);
  sqlite3_finalize(s);
  sqlite3_close(db);
}

TEST(Store, ValuesNestedPastTheBoundReadAsAbsentWithoutOverflowingTheStack) {
  auto nested = [](int depth, const std::string& open, const std::string& inner, const std::string& close) {
    std::string text;
    for (int i = 0; i < depth; ++i) text += open;
    text += inner;
    for (int i = 0; i < depth; ++i) text += close;
    return text;
  };
  struct Case {
    const char* what;
    std::string text;
    bool kept;
  };
  const int bound = Store::MAX_VALUE_DEPTH;
  const Case cases[] = {
      {"arrays 100000 deep", nested(100000, "[", "true", "]"), false},
      {"objects 40000 deep", nested(40000, "{\"a\":", "1", "}"), false},
      {"arrays and objects 30000 deep", nested(30000, "[{\"a\":", "[]", "}]"), false},
      {"arrays one past the bound", nested(bound + 1, "[", "true", "]"), false},
      {"arrays at the bound", nested(bound, "[", "true", "]"), true},
      {"the pass flags", json::array({false, true, false}).dump(), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Store::decode(c.text).has_value(), c.kept);
    TempDir dir;
    auto file = dir.path() / "store.db";
    { Store store(file); ASSERT_TRUE(store.save("DURAR", "AnsInt", 2)); }
    writeRawValue(file, "LevelPassAry", c.text);
    Store store(file);
    const Store::Loaded loaded = store.load("DURAR", "LevelPassAry");
    EXPECT_FALSE(loaded.failed());
    EXPECT_EQ(loaded.has_value(), c.kept);
    if (c.kept) {
      EXPECT_EQ(loaded->dump(), json::parse(c.text).dump());
    }
    // The dump shows what cannot be read as the text it is, and the rest of the area as it is.
    const json contents = store.contents();
    EXPECT_EQ(contents["DURAR"]["AnsInt"], json(2));
    EXPECT_EQ(contents["DURAR"]["LevelPassAry"].is_string(), !c.kept);
    EXPECT_EQ(store.recoveries(), 0);
  }
}

TEST(Store, SavedValueSurvivesKillRightAfterSave) {
  TempDir dir;
  auto file = dir.path() / "store.db";
  saveAndDie(file, json::array({false, true, true}));
  Store store(file);
  EXPECT_EQ(store.load("DURAR", "LevelPassAry"), json::array({false, true, true}));
}

TEST(Store, TwoCopiesUpdatingOneKeyLoseNoChange) {
  // Two copies of the game on one data folder, each adding marks of its own to one stored array as fast as
  // it can: a read and a write in two transactions lose the other's mark written in between.
  TempDir dir;
  const auto file = dir.path() / "store.db";
  { Store store(file); ASSERT_TRUE(store.save("DURAR", "Marks", json::array())); }
  constexpr int EACH = 200;
  auto copy = [&](const std::string& who) {
    return [&file, who](rt::test::ChildChecks& check) {
      Store store(file);
      for (int i = 0; i < EACH; ++i)
        store.update("DURAR", "Marks", [mark = who + std::to_string(i)](const std::optional<json>& stored) {
          json marks = stored && stored->is_array() ? *stored : json::array();
          marks.push_back(mark);
          return std::optional<json>(marks);
        });
      // A change that met the other's lock for too long waits in memory: it goes with the next write.
      for (int tries = 0; tries < 200 && !store.flush(); ++tries) usleep(5000);
      check.expect(!store.pending(), who + ": every change written");
    };
  };
  EXPECT_EQ(rt::test::inChildren({copy("a"), copy("b")}), "");
  const Store::Loaded marks = Store(file).load("DURAR", "Marks");
  ASSERT_TRUE(marks && marks->is_array());
  std::multiset<std::string> seen;
  for (const json& m : *marks) seen.insert(m.get<std::string>());
  std::multiset<std::string> all;
  for (const char* who : {"a", "b"})
    for (int i = 0; i < EACH; ++i) all.insert(who + std::to_string(i));
  EXPECT_EQ(seen, all) << "each mark once, none lost";
}

class StoreInApp : public rt::test::TestApp {};

TEST_F(StoreInApp, LivesInTheDataFolderAndShowsInTheDump) {
  auto& store = app->service<Store>();
  EXPECT_EQ(store.file(), std::filesystem::path(app->dataDir()) / "store.db");
  ASSERT_TRUE(store.save("DURAR", "PromptInt", 2));
  EXPECT_EQ(app->dumpSections()["store"], json({{"DURAR", {{"PromptInt", 2}}}}));
}

}  // namespace
