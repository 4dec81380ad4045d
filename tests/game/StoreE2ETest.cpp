// The player's progress when the store cannot be reached: the real executable, headless, while another
// copy of the game holds the store's lock, or under a file-size limit.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "runtime/store/Store.hpp"
#include "tests/support/Executable.hpp"
#include "tests/support/LoopbackServer.hpp"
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

std::vector<bool> passArray(std::initializer_list<int> passed) {
  std::vector<bool> flags(17, false);
  for (int k : passed) flags[static_cast<std::size_t>(k)] = true;
  return flags;
}

TEST_F(StoreE2E, AFileSizeLimitRefusesAPassAndTheGamePlaysOnAndWritesItOnceLifted) {
  // The limit lies below the size of the store's shared-memory index, so the store cannot be opened at all
  // while it holds: the passes already stored cannot be read, and the new one cannot be written.
  constexpr rlim_t LIMIT = 16384;
  const std::filesystem::path data = path("data");
  {
    rt::Store store(data / "store.db");
    ASSERT_TRUE(store.save("DURAR", "LevelPassAry", passArray({2, 7})));
  }
  // The house-ads list is held until the limit is lifted: the script's idle waits for it, in real time,
  // while the game runs on with the pass it could not write.
  std::atomic<bool> lifted{false};
  rt::test::LoopbackServer ads;
  ads.server.Get("/zovAD.xml", [&lifted](const httplib::Request&, httplib::Response& res) {
    for (int i = 0; i < 2000 && !lifted; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    res.status = 404;
  });
  ads.start();
  write("run.txt",
        "wait 1500\n"
        "tap main/sceneMain/content/chooseLanguage/en_btn\n"
        "wait 2000\n"
        "tap main/sceneMain/content/titlePage/btnEnter_mc\n"
        "wait 1500\n"
        "tap main/sceneMain/content/sceneUnit/mapContainer/unit1/u1\n"
        "wait 800\n"
        "tap main/sceneMain/content/find/findContent/topicTxt\n"
        "wait 800\n"
        "# the mantis of A1, at picture pixel (284, 603) of the picture at 0.85 about scene (384, 376)\n"
        "tap 337 517\n"
        "wait 900\n"
        "idle 20000\n"
        "wait 70000\n"
        "dump after.json\n");

  // Only the soft limit, which is the one that bites: lifting it back needs no privilege.
  const std::string limit = "--fsize=" + std::to_string(LIMIT) + ":unlimited";
  const std::string adsUrl = ads.url("/zovAD.xml");
  std::vector<const char*> argv = {"prlimit",    limit.c_str(),   DURAR_EXECUTABLE, "--headless", "--script",
                                   "run.txt",    "--data-dir",    "data",           "--ads-url",  adsUrl.c_str(),
                                   nullptr};
  const std::string folder = dir.str();
  pid_t game = fork();
  ASSERT_GE(game, 0);
  if (game == 0) {
    if (chdir(folder.c_str()) != 0) _exit(126);
    dup2(open("/dev/null", O_RDONLY), 0);
    dup2(open("out.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644), 1);
    dup2(open("err.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644), 2);
    execvp("prlimit", const_cast<char* const*>(argv.data()));
    _exit(127);
  }
  // The pass is logged once the level has tried to store it: then the limit goes.
  bool passed = false, ended = false;
  int status = 0;
  for (int i = 0; i < 2000 && !passed && !ended; ++i) {
    passed = rt::test::readFile((data / "analytics.jsonl").string()).find("FindPagePass") != std::string::npos;
    ended = waitpid(game, &status, WNOHANG) == game;
    if (!passed && !ended) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  const rlimit none{RLIM_INFINITY, RLIM_INFINITY};
  if (!ended) {
    EXPECT_EQ(prlimit(game, RLIMIT_FSIZE, &none, nullptr), 0) << std::strerror(errno);
  }
  lifted = true;
  if (!ended) {
    ASSERT_EQ(waitpid(game, &status, 0), game);
  }
  const std::string err = rt::test::readFile(path("err.txt"));
  ASSERT_TRUE(WIFEXITED(status)) << "killed by signal " << WTERMSIG(status) << "\n" << err;
  ASSERT_EQ(WEXITSTATUS(status), 0) << err;
  ASSERT_TRUE(passed) << "the pass was made before the limit went:\n" << err;

  std::size_t refusals = 0;
  std::istringstream lines(err);
  for (std::string line; std::getline(lines, line);)
    refusals += line.find("store: ") != std::string::npos && line.find("the game plays on") != std::string::npos;
  EXPECT_EQ(refusals, 1u) << "one line for the fault, not one a call:\n" << err;
  EXPECT_NE(err.find("works again"), std::string::npos) << err;

  const json after = rt::test::readJson(path("after.json"));
  EXPECT_EQ(after["state"]["sceneMain"]["screen"], "Find") << "the level played on to its end card";
  EXPECT_NE(rt::test::findPath(after["stage"], "main/sceneMain/content/find/findContent/Again"), nullptr);
  EXPECT_EQ(after["store"]["DURAR"]["LevelPassAry"], json(passArray({1, 2, 7})));
  EXPECT_EQ(rt::Store(data / "store.db").load("DURAR", "LevelPassAry"), json(passArray({1, 2, 7})))
      << "the new pass joins the ones it could not read";
  for (const auto& entry : std::filesystem::directory_iterator(data))
    EXPECT_EQ(entry.path().filename().string().find("corrupt"), std::string::npos) << entry.path();
}

}  // namespace
}  // namespace durar
