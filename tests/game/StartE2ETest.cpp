// The game started as a player starts it: the real executable, headless, driven by a script.
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/Executable.hpp"

namespace {

using nlohmann::json;
using rt::test::readJson;

/// The object at a path of instance names from the stage, or null.
const json* find(const json& node, std::initializer_list<const char*> path) {
  const json* at = &node;
  for (const char* name : path) {
    const json* next = nullptr;
    for (const auto& child : (*at)["children"])
      if (child["name"] == name) next = &child;
    if (!next) return nullptr;
    at = next;
  }
  return at;
}

class GameStartE2E : public rt::test::Executable {};

TEST_F(GameStartE2E, OpeningClipHandsOverToTheLanguageChooserAtFrame60) {
  write("start.txt",
        "# the opening clip starts on frame 1 and moves one frame a step\n"
        "wait 16\n"
        "dump d1.json\n"
        "wait 950\n"
        "dump d58.json\n"
        "shot opening.png\n"
        "wait 16\n"
        "dump d59.json\n");
  Result r = durar("--headless --script start.txt --data-dir data");
  ASSERT_EQ(r.status, 0) << r.err;
  auto shown = [](const json& d) { return find(d["stage"], {"main", "sceneMain", "content"})->at("children").at(0); };

  json d1 = readJson(path("d1.json"));
  EXPECT_EQ(d1["state"]["sceneMain"]["screen"], "Copyright");
  EXPECT_EQ(shown(d1)["currentFrame"], 2);
  EXPECT_GE(shown(d1)["totalFrames"], 60);
  EXPECT_EQ(d1["analytics"][0]["call"], "startSession") << "the launch activates the app";

  json d58 = readJson(path("d58.json"));
  EXPECT_EQ(d58["state"]["sceneMain"]["screen"], "Copyright");
  EXPECT_EQ(shown(d58)["currentFrame"], 59);

  // The step that shows frame 60 hands over.
  json d59 = readJson(path("d59.json"));
  EXPECT_EQ(d59["state"]["sceneMain"]["screen"], "ZOVa_ChooseLanguage");
  EXPECT_EQ(d59["state"]["sceneMain"]["keyboardPrev"], "ChooseLanguage");
}

TEST_F(GameStartE2E, TheVersionShowsTheSettingsWithKeysMasked) {
  Result r = durar("--version");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("DURAR 1.0.3"), std::string::npos) << r.out;
  for (const char* setting : {"os: Android", "adsList: https://", "adsReport: https://", "webLink: https://"})
    EXPECT_NE(r.out.find(setting), std::string::npos) << setting << "\n" << r.out;
  EXPECT_EQ(r.out.find("DURARANDROID0000KEY1"), std::string::npos) << "a key is never shown";
  EXPECT_NE(r.out.find("analyticsKeyAndroid: ****"), std::string::npos) << r.out;
}

/// The built assets, seen through links, with one more library file beside the game's own.
std::string assetsWithLibraryFile(const std::string& root, const std::string& name, const std::string& text) {
  namespace fs = std::filesystem;
  const fs::path built = rt::test::assetDir(), assets = fs::path(root) / "assets";
  fs::create_directories(assets / "library");
  for (const auto& entry : fs::directory_iterator(built))
    if (entry.path().filename() != "library") fs::create_directory_symlink(entry.path(), assets / entry.path().filename());
  for (const auto& entry : fs::directory_iterator(built / "library"))
    fs::create_symlink(entry.path(), assets / "library" / entry.path().filename());
  std::ofstream(assets / "library" / name) << text;
  return assets.string();
}

TEST_F(GameStartE2E, ALibraryFileTheReaderCannotTakeIsSkippedAndTheGameStarts) {
  struct Case {
    const char* what;
    std::string text;
    const char* log;
  };
  const Case cases[] = {
      {"100,000 nested [] in a key frame's frame",
       R"({"symbols": {"Bad": {"kind": "clip", "children": [{"symbol": "X", "keys": [{"frame": )" +
           std::string(100000, '[') + std::string(100000, ']') + "}]}]}}}",
       "zz-extra.json: values nested more than 64 deep; file skipped"},
      {"a number too large for a double", R"({"symbols": {"Bad": {"kind": "clip"}}, "comment": 1e999})",
       "zz-extra.json: cannot be read (number overflow parsing '1e999'); file skipped"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    rt::test::TempDir root;
    const std::string assets = assetsWithLibraryFile(root.str(), "zz-extra.json", c.text);
    write("start.txt", "wait 1100\ndump d.json\n");
    Result r = durar("--headless --script start.txt --data-dir data --assets " + quote(assets));
    ASSERT_EQ(r.status, 0) << r.err.substr(0, 2000);
    EXPECT_NE(r.err.find(c.log), std::string::npos) << r.err.substr(0, 2000);
    EXPECT_EQ(readJson(path("d.json"))["state"]["sceneMain"]["screen"], "ZOVa_ChooseLanguage");
  }
}

}  // namespace
