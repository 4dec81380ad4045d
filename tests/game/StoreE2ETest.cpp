// The player's progress when the store cannot be reached at launch: the real executable, headless, while
// another copy of the game holds the store's lock.
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "runtime/store/Store.hpp"
#include "tests/support/Executable.hpp"
#include "tests/support/StoreLock.hpp"

namespace durar {
namespace {

using nlohmann::json;

class StoreE2E : public rt::test::Executable {
 protected:
  std::string starText() {
    json title = rt::test::readJson(path("title.json"));
    const json* stars = rt::test::findNamed(title["stage"], "star_txt");
    return stars ? stars->value("text", "") : "";
  }
  Result toTitlePage() {
    write("run.txt",
          "wait 1100\n"
          "tap main/sceneMain/content/chooseLanguage/en_btn\n"
          "wait 4600\n"
          "dump title.json\n");
    return durar("--headless --script run.txt --data-dir data");
  }
};

TEST_F(StoreE2E, ALockedStoreAtLaunchKeepsEveryStarForTheNextLaunch) {
  const std::filesystem::path file = std::filesystem::path(path("data")) / "store.db";
  {
    rt::Store store(file);
    std::vector<bool> passed(17, true);
    passed.front() = passed.back() = false;
    ASSERT_TRUE(store.save("DURAR", "LevelPassAry", passed));
  }
  {
    rt::test::StoreLock other(file);
    Result locked = toTitlePage();
    ASSERT_EQ(locked.status, 0) << locked.err;
    EXPECT_EQ(starText(), "0/30") << "nothing could be read: the page plays on with the defaults";
    EXPECT_EQ(rt::test::readJson(path("title.json"))["store"], json::object());
    std::size_t lines = 0;
    for (auto at = locked.err.find("database is locked"); at != std::string::npos;
         at = locked.err.find("database is locked", at + 1))
      ++lines;
    EXPECT_EQ(lines, 1u) << "one line for the fault, not one a call:\n" << locked.err;
  }
  for (const auto& entry : std::filesystem::directory_iterator(path("data")))
    EXPECT_EQ(entry.path().filename().string().find("corrupt"), std::string::npos) << entry.path();
  Result free = toTitlePage();
  ASSERT_EQ(free.status, 0) << free.err;
  EXPECT_EQ(starText(), "30/30");
}

}  // namespace
}  // namespace durar
