#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tests/support/Executable.hpp"

namespace {

using nlohmann::json;

using rt::test::findPath;

/// A hidden-object level played by the real game, by the script tests/e2e/find-level.txt.
class FindLevelE2E : public rt::test::Executable {
 protected:
  json dump(const std::string& name) { return rt::test::readJson(path(name)); }
  static std::vector<std::string> events(const json& d, const std::string& name) {
    std::vector<std::string> keys;
    for (const json& e : d["analytics"])
      if (e.value("event", "") == name) keys.push_back(e["params"].value("FindPage", ""));
    return keys;
  }
  static int plays(const json& d, const std::string& sound) {
    int n = 0;
    for (const json& e : d["sound"]["log"]) n += e["event"] == "play" && e["path"] == "sound/common/" + sound ? 1 : 0;
    return n;
  }
  static const json& passes(const json& d) { return d["store"]["DURAR"]["LevelPassAry"]; }
};

TEST_F(FindLevelE2E, FindTheMantisThenAnswerTheNextLevelAndGoBackToTheMap) {
  const std::string script = rt::test::sourceDir() + "/tests/e2e/find-level.txt";
  Result r = durar("--headless --script " + quote(script) + " --data-dir data --ads-url " + rt::test::kNoAds);
  ASSERT_EQ(r.status, 0) << r.err;

  const json topic = dump("find_topic.json");
  EXPECT_EQ(topic["state"]["sceneMain"]["screen"], "Find");
  EXPECT_EQ(events(topic, "FindPage"), std::vector<std::string>{"A1"});
  EXPECT_EQ(plays(topic, "Music_BGM_Cicada2.mp3"), 1) << "A1's music";
  EXPECT_EQ(findPath(topic["stage"], "main/sceneMain/content/find/findContent/pagePrev")->value("visible", true), false)
      << "A1 has no previous-page arrow";

  const json found = dump("find_found.json");
  EXPECT_EQ(events(found, "FindPagePass"), std::vector<std::string>{"A1"});
  ASSERT_EQ(passes(found).size(), 17u);
  EXPECT_EQ(passes(found)[1], true);
  EXPECT_EQ(plays(found, "Effect_Right.mp3"), 1);

  const json end = dump("find_end.json");
  EXPECT_EQ(plays(end, "Effect_Right2.mp3"), 1) << "the stars sounded";
  EXPECT_NE(findPath(end["stage"], "main/sceneMain/content/find/findContent/Again"), nullptr) << "the end card";
  EXPECT_EQ(findPath(end["stage"], "main/sceneMain/content/find/findContent/starScore"), nullptr) << "the stars are gone";

  const json next = dump("find_next.json");
  EXPECT_EQ(next["state"]["sceneMain"]["unitPage"], 2);
  EXPECT_EQ(next["state"]["sceneMain"]["unitNum"], 2);
  EXPECT_EQ(next["state"]["sceneMain"]["Map_PackNum"], 2);
  EXPECT_EQ(events(next, "FindPage"), (std::vector<std::string>{"A1", "B1"}));
  EXPECT_EQ(plays(next, "Effect_PagesFlick.mp3"), 1);

  const json answer = dump("find_answer.json");
  EXPECT_EQ(answer["store"]["DURAR"]["AnsInt"], 2);
  EXPECT_EQ(passes(answer)[2], false) << "the answer stores no pass";
  EXPECT_EQ(events(answer, "FindPagePass"), std::vector<std::string>{"A1"});
  EXPECT_EQ(plays(answer, "Effect_Bell.mp3"), 1);
  EXPECT_EQ(plays(answer, "Effect_Right2.mp3"), 1) << "no stars after the answer";
  EXPECT_NE(findPath(answer["stage"], "main/sceneMain/content/find/findContent/Comment"), nullptr);

  const json back = dump("find_back.json");
  EXPECT_EQ(back["state"]["sceneMain"]["screen"], "ZOVa_SceneUnit");
  const json* rate = findPath(back["stage"], "main/sceneMain/content/sceneUnit/mapContainer/unit1/rate_mc");
  ASSERT_NE(rate, nullptr);
  EXPECT_EQ(rate->value("currentLabel", ""), "f100") << "the map shows A1's pass";
}

}  // namespace
