// The coming-soon screen played by the real game from the map's last unit, by the script
// tests/e2e/coming-soon.txt, in each language and on both systems.
#include <filesystem>
#include <sstream>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "game/lib/display/ParentGate.hpp"
#include "tests/support/Executable.hpp"

namespace {

using nlohmann::json;
using rt::test::findNamed;
using rt::test::findPath;

class ComingSoonE2E : public rt::test::Executable {
 protected:
  void run(const std::string& lang, bool android, const std::string& options) {
    std::string script = rt::test::readFile(rt::test::sourceDir() + "/tests/e2e/coming-soon.txt");
    ASSERT_FALSE(script.empty());
    auto replaceAll = [&script](const std::string& mark, const std::string& with) {
      for (auto at = script.find(mark); at != std::string::npos; at = script.find(mark, at + with.size()))
        script.replace(at, mark.size(), with);
    };
    const std::string answer = std::to_string(durar::ParentGate::sumFor(1, 1).answer());
    ASSERT_EQ(answer.size(), 2u);
    replaceAll("@LANG@", lang);
    replaceAll("@G1A@", answer.substr(0, 1));
    replaceAll("@G1B@", answer.substr(1, 1));
    std::istringstream lines(script);
    std::string kept;
    for (std::string line; std::getline(lines, line);) {
      if (line.rfind("@ANDROID@", 0) == 0) {
        if (!android) continue;
        line = line.substr(9);
      }
      kept += line + "\n";
    }
    write("run.txt", kept);
    Result r = durar("--headless --script run.txt --data-dir data-" + lang + " " + options);
    ASSERT_EQ(r.status, 0) << r.err;
  }
  json dump(const std::string& name) { return rt::test::readJson(path(name)); }
  static const json* screen(const json& d) { return findPath(d["stage"], "main/sceneMain/content/comingSoon"); }
  /// Music tracks started so far.
  static int musicPlays(const json& d) {
    int n = 0;
    for (const json& entry : d["sound"]["log"])
      n += entry["event"] == "play" && entry["path"].get<std::string>().rfind("sound/common/Music_BGM_", 0) == 0;
    return n;
  }
  static int frameOf(const json& node, const std::string& name) {
    const json* found = findNamed(node, name);
    return found ? (*found)["currentFrame"].get<int>() : 0;
  }
};

TEST_F(ComingSoonE2E, FourPagesThePromotionAndBackToTheMap) {
  struct Case {
    std::string lang, options;
    bool android;
    std::string title;
  } cases[] = {{"en", "", true, "New gardens"},
               {"tc", "", true, "新的花園"},
               {"sc", "", true, "新的花园"},
               {"en", "--os iOS --screen-height 1136", false, "New gardens"},
               {"sc", "--os iOS --screen-height 1536", false, "新的花园"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lang + " " + c.options);
    run(c.lang, c.android, c.options);
    if (HasFatalFailure()) return;

    const json first = dump("soon_1.json");
    EXPECT_EQ(first["state"]["sceneMain"]["screen"], "ComingSoon");
    const json* page = screen(first);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ((*page)["currentFrame"], 1);
    const json* title = findNamed(*page, "title_txt");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ((*title)["text"], c.title);
    std::string track;
    for (const json& entry : first["sound"]["log"])
      if (entry["event"] == "play" && entry["path"].get<std::string>().rfind("sound/common/Music_BGM_", 0) == 0)
        track = entry["path"];
    EXPECT_NE(track, "");
    EXPECT_NE(track, "sound/common/Music_BGM_TaloBugMix.mp3") << "the screen starts its own track";

    for (int n = 1; n <= 4; ++n) {
      SCOPED_TRACE("page " + std::to_string(n));
      const json d = dump("soon_" + std::to_string(n) + ".json");
      const json* p = screen(d);
      ASSERT_NE(p, nullptr);
      EXPECT_EQ((*p)["currentFrame"], n);
      EXPECT_EQ((*findNamed(*p, "txt_mc"))["currentLabel"], c.lang);
      EXPECT_EQ((*findNamed(*p, "pageNext"))["visible"], n != 4);
      EXPECT_EQ((*findNamed(*p, "pagePrev"))["visible"], n != 1);
      EXPECT_EQ(frameOf(*p, "pro_mc"), n < 4 ? 1 : c.android ? 2 : 3);
      EXPECT_EQ(musicPlays(d), musicPlays(first)) << "the track plays on while the pages turn";
    }
    EXPECT_GT(frameOf(*screen(dump("soon_4_blink.json")), "monkey2_mc"), 2) << "the figure moves on the last page";

    const json promoted = dump("soon_promoted.json");
    if (c.android) {
      const json* gate = findNamed(dump("soon_gate.json")["stage"], "parentGate");
      ASSERT_NE(gate, nullptr) << "the promotion asks the grown-ups first";
      ASSERT_EQ(promoted["urls"].size(), 1u);
      EXPECT_EQ(promoted["urls"][0]["url"].get<std::string>().rfind("market://details?id=", 0), 0u);
    } else {
      EXPECT_EQ(findNamed(promoted["stage"], "parentGate"), nullptr);
      EXPECT_TRUE(promoted["urls"].empty());
    }
    const json back = dump("soon_back.json");
    EXPECT_EQ((*screen(back))["currentFrame"], 3);
    EXPECT_EQ(frameOf(*screen(back), "monkey2_mc"), 1);

    const json map = dump("soon_map.json");
    EXPECT_EQ(map["state"]["sceneMain"]["screen"], "ZOVa_SceneUnit");
    EXPECT_EQ(map["state"]["sceneMain"]["Map_PackNum"], 11);
    EXPECT_EQ(musicPlays(back), musicPlays(first));
    EXPECT_EQ(musicPlays(map), musicPlays(first) + 1) << "the map starts its own music";
    for (const char* shot : {"soon_1.png", "soon_2.png", "soon_3.png", "soon_4.png", "soon_back.png", "soon_map.png"})
      EXPECT_TRUE(std::filesystem::exists(path(shot))) << shot;
  }
}

}  // namespace
