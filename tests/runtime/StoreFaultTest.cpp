// Outside faults during play (a file-size limit, a read-only folder, a lock held by another copy of the game):
// the file is never set aside for them, and nothing saved before the fault is lost once it goes.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

#include <fstream>
#include <optional>

#include "runtime/store/Store.hpp"
#include "tests/support/Child.hpp"
#include "tests/support/StoreLock.hpp"
#include "tests/support/TestApp.hpp"

namespace {

using nlohmann::json;
using rt::Store;
using rt::test::ChildChecks;
using rt::test::StoreLock;
using rt::test::TempDir;

json allPassed() {
  json a = json::array();
  for (int i = 0; i < 17; ++i) a.push_back(i >= 1 && i <= 15);
  return a;
}

/// The progress of a player who has every star, saved and closed as a previous run leaves it.
void savePlayer(const std::filesystem::path& file) {
  Store store(file);
  ASSERT_TRUE(store.save("DURAR", "LevelPassAry", allPassed()));
  ASSERT_TRUE(store.save("DURAR", "PromptInt", 0));
  ASSERT_TRUE(store.save("DURAR", "AnsInt", 1));
}

/// Every file of the folder whose name is not the store's own three.
std::vector<std::string> strangers(const std::filesystem::path& folder) {
  std::vector<std::string> out;
  for (const auto& e : std::filesystem::directory_iterator(folder)) {
    std::string name = e.path().filename().string();
    if (name != "store.db" && name != "store.db-wal" && name != "store.db-shm") out.push_back(name);
  }
  return out;
}

void expectPlayerKept(const std::filesystem::path& file) {
  EXPECT_TRUE(strangers(file.parent_path()).empty()) << "nothing renamed or set aside";
  Store store(file);
  EXPECT_EQ(store.recoveries(), 0);
  EXPECT_EQ(store.load("DURAR", "LevelPassAry"), allPassed());
  EXPECT_EQ(store.load("DURAR", "PromptInt"), json(0));
  EXPECT_EQ(store.load("DURAR", "AnsInt"), json(1));
}

TEST(StoreFaults, FileSizeLimitLosesNothingAndWritesOnceLifted) {
  struct Case {
    const char* what;
    bool fromStart;  // the limit is in force when the store opens, else it comes during play
  };
  for (const Case c : {Case{"during play", false}, Case{"from the start", true}}) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    const auto file = dir.path() / "store.db";
    savePlayer(file);
    std::string report = rt::test::inChild([&](ChildChecks& check) {
      signal(SIGXFSZ, SIG_IGN);  // a write past the limit then fails with EFBIG instead of killing
      rlimit old{};
      getrlimit(RLIMIT_FSIZE, &old);
      rlimit tight = old;
      tight.rlim_cur = 0;
      if (c.fromStart) setrlimit(RLIMIT_FSIZE, &tight);
      Store store(file);
      if (!c.fromStart) {
        check.expect(store.load("DURAR", "LevelPassAry") == allPassed(), "read before the limit");
        setrlimit(RLIMIT_FSIZE, &tight);
      }
      check.expect(!store.save("DURAR", "LV1Click", true), "a save under the limit reports that it is not on disk");
      check.expect(!store.save("DURAR", "LV1Click", true), "and again, without setting anything aside");
      check.expect(store.load("DURAR", "LV1Click") == json(true), "the refused save is kept in memory");
      Store::Loaded passed = store.load("DURAR", "LevelPassAry");
      if (c.fromStart) {
        // What a level would do: spend a hint on what it read. A failed read must not turn into a save.
        Store::Loaded hints = store.load("DURAR", "PromptInt");
        check.expect(hints.failed() || hints == json(0), "hints read as failed or as they are, never as absent");
        if (hints.failed()) check.expect(!store.save("DURAR", "PromptInt", 2), "a save built on a failed read is refused");
      } else {
        check.expect(passed == allPassed(), "values read before the fault are still given");
      }
      check.expect(std::filesystem::exists(file), "the file is where it was");
      setrlimit(RLIMIT_FSIZE, &old);
      check.expect(store.save("DURAR", "LV2Click", true), "the next save reaches the disk");
      check.expect(!store.pending(), "with the one kept before it");
      check.expect(store.recoveries() == 0, "nothing set aside");
    });
    EXPECT_EQ(report, "");
    expectPlayerKept(file);
    Store store(file);
    EXPECT_EQ(store.load("DURAR", "LV1Click"), json(true));
    EXPECT_EQ(store.load("DURAR", "LV2Click"), json(true));
  }
}

/// Root writes into read-only folders, so as root this test runs again as an unprivileged user: the same
/// test binary, run for this one test, under the user "nobody".
bool rerunAsNobody(const char* test) {
  if (geteuid() != 0 || std::getenv("DURAR_TEST_UNPRIVILEGED")) return false;
  pid_t child = fork();
  if (child == 0) {
    setenv("DURAR_TEST_UNPRIVILEGED", "1", 1);
    const std::string filter = std::string("--gtest_filter=") + test;
    if (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0) _exit(3);
    execl("/proc/self/exe", "runtime_tests", filter.c_str(), static_cast<char*>(nullptr));
    _exit(4);
  }
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the unprivileged run failed, status " << status;
  return true;
}

TEST(StoreFaults, ReadOnlyFolderLosesNothingAndWritesOnceWritable) {
  namespace fs = std::filesystem;
  if (rerunAsNobody("StoreFaults.ReadOnlyFolderLosesNothingAndWritesOnceWritable")) return;
  for (bool fromStart : {true, false}) {
    SCOPED_TRACE(fromStart ? "read-only from the start" : "read-only during play");
    TempDir dir;
    const auto folder = dir.path() / "data";
    const auto file = folder / "store.db";
    savePlayer(file);
    auto lock = [&] {
      fs::permissions(file, fs::perms::owner_read);
      fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
    };
    auto unlock = [&] {
      fs::permissions(folder, fs::perms::owner_all);
      fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
    };
    lock();
    const bool bites = !std::ofstream(folder / "probe");
    unlock();
    if (!bites) GTEST_SKIP() << "this user writes into read-only folders (root): no fault to test";
    {
      if (fromStart) lock();
      Store store(file);
      if (!fromStart) {
        EXPECT_EQ(store.load("DURAR", "LevelPassAry"), allPassed());
        lock();
      }
      store.save("DURAR", "LV1Click", true);  // an open file may still take it; either way it is kept
      EXPECT_EQ(store.load("DURAR", "LV1Click"), json(true));
      Store::Loaded passed = store.load("DURAR", "LevelPassAry");
      EXPECT_TRUE(passed.failed() || passed == allPassed()) << "never read as absent";
      unlock();
      EXPECT_TRUE(store.flush());
      EXPECT_EQ(store.load("DURAR", "LevelPassAry"), allPassed());
      EXPECT_EQ(store.recoveries(), 0);
    }
    expectPlayerKept(file);
    EXPECT_EQ(Store(file).load("DURAR", "LV1Click"), json(true));
  }
}

TEST(StoreFaults, LockHeldByAnotherCopyKeepsTheFileAndWritesOnceFree) {
  TempDir dir;
  const auto file = dir.path() / "store.db";
  savePlayer(file);
  StoreLock other(file);
  Store store(file);
  EXPECT_FALSE(store.isOpen());
  Store::Loaded passed = store.load("DURAR", "LevelPassAry");
  EXPECT_TRUE(passed.failed()) << "a locked file is not an empty one";
  EXPECT_FALSE(passed.has_value());
  EXPECT_FALSE(store.save("DURAR", "LevelPassAry", json::array({false, true})))
      << "a save over a key whose read failed is refused";
  EXPECT_FALSE(store.save("DURAR", "LV1Click", true)) << "locked: kept for later";
  EXPECT_TRUE(store.pending());
  EXPECT_EQ(store.contents(), json({{"DURAR", {{"LV1Click", true}}}})) << "the dump shows what the game holds";
  other.release();
  EXPECT_TRUE(store.flush());
  EXPECT_EQ(store.load("DURAR", "LevelPassAry"), allPassed());
  EXPECT_TRUE(store.save("DURAR", "LevelPassAry", allPassed())) << "a read that worked lifts the refusal";
  EXPECT_EQ(store.recoveries(), 0);
  expectPlayerKept(file);
  EXPECT_EQ(Store(file).load("DURAR", "LV1Click"), json(true));
}

TEST(StoreFaults, ResetWaitingWhenDamageIsFoundStaysDoneAfterTheSalvage) {
  // The reset waits behind another copy's lock; when the lock goes, the write that makes it finds the file
  // cut short (its index page lost), and the salvage reads every row back: the reset area's must stay gone.
  TempDir dir;
  const auto file = dir.path() / "store.db";
  savePlayer(file);
  { Store other(file); ASSERT_TRUE(other.save("Neighbour", "Keep", "me")); }
  ASSERT_EQ(std::filesystem::file_size(file), 3u * 4096) << "schema, table and index pages";
  StoreLock lock(file);
  Store store(file);
  EXPECT_FALSE(store.clear("DURAR"));
  EXPECT_FALSE(store.save("DURAR", "PromptInt", 2)) << "a save after the reset";
  lock.release();
  std::filesystem::resize_file(file, 2 * 4096);
  EXPECT_TRUE(store.flush());
  EXPECT_EQ(store.recoveries(), 1);
  const json expected = {{"DURAR", {{"PromptInt", 2}}}, {"Neighbour", {{"Keep", "me"}}}};
  EXPECT_EQ(store.contents(), expected);
  Store again(file);
  EXPECT_EQ(again.contents(), expected);
  EXPECT_FALSE(again.load("DURAR", "LevelPassAry").has_value()) << "the passes stay reset";
}

TEST(StoreFaults, UpdateTheDiskRefusedIsMadeOnceOnWhatIsStoredWhenWritten) {
  // Another copy holds the lock while an update is made; when it goes, that copy may have saved the key,
  // or the file may be found cut short. The change is made once, on what the file then holds.
  const Store::Change addOne = [](const std::optional<json>& v) -> std::optional<json> {
    return v && v->is_number_integer() ? v->get<int>() + 1 : 1;
  };
  struct Case {
    const char* what;
    bool readFirst;   // the key was read before the lock
    bool otherSaves;  // the other copy saves 10 once its lock goes
    bool cut;         // the file is found cut short (its index page lost) when the change is written
    int written;
  };
  const Case cases[] = {
      {"nothing read, the other copy saved", false, true, false, 11},
      {"read before, the other copy saved", true, true, false, 11},
      {"nothing read, found cut short", false, false, true, 6},
      {"read before, found cut short", true, false, true, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    const auto file = dir.path() / "store.db";
    { Store earlier(file); ASSERT_TRUE(earlier.save("DURAR", "Count", 5)); }
    std::optional<Store> store;
    if (c.readFirst) {
      store.emplace(file);
      ASSERT_EQ(store->load("DURAR", "Count"), json(5));
    }
    StoreLock lock(file);
    if (!store) {
      store.emplace(file);
      EXPECT_TRUE(store->load("DURAR", "Count").failed());
    }
    EXPECT_FALSE(store->update("DURAR", "Count", addOne));
    EXPECT_TRUE(store->pending());
    if (c.readFirst) EXPECT_EQ(store->load("DURAR", "Count"), json(6)) << "made on the value last known";
    else EXPECT_TRUE(store->load("DURAR", "Count").failed()) << "a change made on nothing known is no value";
    lock.release();
    if (c.otherSaves) {
      ASSERT_TRUE(Store(file).save("DURAR", "Count", 10));
    }
    if (c.cut) std::filesystem::resize_file(file, 2 * 4096);
    EXPECT_TRUE(store->flush());
    EXPECT_EQ(store->recoveries(), c.cut ? 1 : 0);
    EXPECT_EQ(store->load("DURAR", "Count"), json(c.written));
    store.reset();
    EXPECT_EQ(Store(file).load("DURAR", "Count"), json(c.written));
  }
}

class StoreFaultsInApp : public rt::test::TestApp {};

TEST_F(StoreFaultsInApp, RefusedWritesAreRetriedOnTheAppsClock) {
  const auto file = std::filesystem::path(app->dataDir()) / "store.db";
  savePlayer(file);
  auto other = std::make_unique<StoreLock>(file);
  auto& store = app->service<Store>();
  EXPECT_FALSE(store.save("DURAR", "LV1Click", true));
  waitMs(3000);
  EXPECT_TRUE(store.pending()) << "still locked";
  other.reset();
  // The back-off doubles from one second; within a minute of virtual time the write is made.
  for (int s = 0; s < 60 && store.pending(); ++s) waitMs(1000);
  EXPECT_FALSE(store.pending());
  EXPECT_TRUE(store.isOpen());
  EXPECT_EQ(Store(file).load("DURAR", "LV1Click"), json(true));
  EXPECT_EQ(Store(file).load("DURAR", "LevelPassAry"), allPassed());
}

class StoreNowhere : public rt::test::TestApp {
 protected:
  void SetUp() override {
    // The data folder's place is taken by a plain file: no store can be made there at all.
    blocked = std::make_unique<TempDir>();
    std::ofstream(blocked->path() / "data") << "not a folder";
    options.dataDir = (blocked->path() / "data").string();
    TestApp::SetUp();
  }
  std::unique_ptr<TempDir> blocked;
};

TEST_F(StoreNowhere, PlaysOnFromMemoryAndDumpsAnObject) {
  auto& store = app->service<Store>();
  EXPECT_EQ(app->dumpSections()["store"], json::object());
  EXPECT_FALSE(store.save("DURAR", "LV1Click", true));
  EXPECT_EQ(store.load("DURAR", "LV1Click"), json(true));
  EXPECT_TRUE(store.load("DURAR", "PromptInt").failed());
  EXPECT_EQ(app->dumpSections()["store"], json({{"DURAR", {{"LV1Click", true}}}}));
  waitMs(5000);
  EXPECT_EQ(store.recoveries(), 0);
}

}  // namespace
