// With DURAR_NOTE_SAVES=1 the store tells each write once its commit has returned, and only then: a write the
// disk refused is told when it is finally made, and one that changes nothing is not told at all.
#include <cstdlib>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "runtime/store/Store.hpp"
#include "tests/support/StoreLock.hpp"
#include "tests/support/TestApp.hpp"

namespace {

using nlohmann::json;
using rt::Store;

/// Notes on, and what goes to stderr caught, for one test.
class CommitNotes : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("DURAR_NOTE_SAVES", "1", 1);
    old_ = std::cerr.rdbuf(caught_.rdbuf());
  }
  void TearDown() override {
    std::cerr.rdbuf(old_);
    unsetenv("DURAR_NOTE_SAVES");
  }
  /// The note lines caught since the last call.
  std::string notes() {
    std::string all = caught_.str(), out;
    caught_.str("");
    std::istringstream lines(all);
    for (std::string line; std::getline(lines, line);)
      if (line.rfind("store: committed", 0) == 0) out += line + "\n";
    return out;
  }
  rt::test::TempDir dir;
  std::ostringstream caught_;
  std::streambuf* old_ = nullptr;
};

TEST_F(CommitNotes, EachWriteIsToldWithTheValueOnDisk) {
  Store store(dir.path() / "store.db");
  ASSERT_TRUE(store.save("DURAR", "LV1Click", true));
  EXPECT_EQ(notes(), "store: committed DURAR/LV1Click true\n");
  ASSERT_TRUE(store.update("DURAR", "PromptInt", [](const auto&) { return json(2); }));
  EXPECT_EQ(notes(), "store: committed DURAR/PromptInt 2\n") << "an update tells what it made";
  ASSERT_TRUE(store.update("DURAR", "PromptInt", [](const auto&) { return std::nullopt; }));
  EXPECT_EQ(notes(), "") << "an update that leaves the value writes nothing and tells nothing";
  ASSERT_TRUE(store.clear("DURAR"));
  EXPECT_EQ(notes(), "store: committed DURAR cleared\n");
}

TEST_F(CommitNotes, RefusedWriteIsToldOnlyWhenMade) {
  const auto file = dir.path() / "store.db";
  Store(file).save("DURAR", "AnsInt", 3);
  notes();
  auto other = std::make_unique<rt::test::StoreLock>(file);
  Store store(file);
  EXPECT_FALSE(store.save("DURAR", "LV1Click", true));
  EXPECT_FALSE(store.update("DURAR", "AnsInt", [](const auto&) { return json(1); }));
  EXPECT_EQ(notes(), "") << "nothing is acknowledged while the file is locked";
  other.reset();
  ASSERT_TRUE(store.flush());
  EXPECT_EQ(notes(), "store: committed DURAR/AnsInt 1\nstore: committed DURAR/LV1Click true\n");
}

TEST(CommitNotesOff, NothingIsToldWithoutTheSetting) {
  unsetenv("DURAR_NOTE_SAVES");
  rt::test::TempDir dir;
  std::ostringstream caught;
  auto* old = std::cerr.rdbuf(caught.rdbuf());
  Store(dir.path() / "store.db").save("DURAR", "LV1Click", true);
  std::cerr.rdbuf(old);
  EXPECT_EQ(caught.str().find("store: committed"), std::string::npos);
}

}  // namespace
