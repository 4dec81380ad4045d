#include <filesystem>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tests/game/OneAdServer.hpp"
#include "tests/support/Executable.hpp"
#include "tests/support/LoopbackServer.hpp"

namespace {

using nlohmann::json;

using rt::test::findPath;

/// The game from the title page's Play to the unit map and into a unit, in each language, by the scripts in
/// tests/e2e, against a house-ads list served on this machine.
class SceneUnitE2E : public rt::test::Executable {
 protected:
  void SetUp() override { durar::test::serveOneAd(ads, dir.str(), "Map"); }

  json dump(const std::string& name) { return rt::test::readJson(path(name)); }
  static std::string packNum(const json& d) { return std::to_string(d["state"]["sceneMain"]["Map_PackNum"].get<int>()); }

  rt::test::LoopbackServer ads;
};

TEST_F(SceneUnitE2E, PlayOpensTheMapWhichSwipesAndLeavesForAUnit) {
  struct Case {
    std::string language, mantis, finder;
  } cases[] = {{"en", "Mantis", "Super Finder"}, {"tc", "螳螂", "超級找一找"}, {"sc", "螳螂", "超级找一找"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.language);
    const std::string script = rt::test::sourceDir() + "/tests/e2e/scene-unit-" + c.language + ".txt";
    Result r = durar("--headless --script " + quote(script) + " --data-dir data-" + c.language + " --ads-url " +
                     ads.url("/zovAD.xml"));
    ASSERT_EQ(r.status, 0) << r.err;

    const json open = dump("map_open.json");
    EXPECT_EQ(open["state"]["sceneMain"]["screen"], "ZOVa_SceneUnit");
    EXPECT_EQ(open["state"]["AppData"]["LANGUAGE"], c.language);
    EXPECT_EQ(packNum(open), "1");
    const json* map = findPath(open["stage"], "main/sceneMain/content/sceneUnit");
    ASSERT_NE(map, nullptr);
    const json* name = findPath(*map, "mapContainer/unit1/txt");
    ASSERT_NE(name, nullptr);
    EXPECT_EQ((*name)["text"], c.mantis);
    EXPECT_EQ((*findPath(*map, "mapContainer/unit10/txt"))["text"], c.finder);
    const json& top = (*map)["children"].back();
    EXPECT_EQ(top["name"], "taloAD") << "the banner is on top of the map";
    EXPECT_EQ(top["x"], 144);
    EXPECT_EQ(top["y"], 0);
    EXPECT_EQ(open["ads"]["loaded"], 1) << "the banner holds the served picture";
    bool music = false;
    for (const json& entry : open["sound"]["log"])
      music |= entry["event"] == "play" && entry["path"] == "sound/common/Music_BGM_TaloBugMix.mp3";
    EXPECT_TRUE(music);

    EXPECT_EQ(packNum(dump("map_flick.json")), "2") << "a 200 px swipe moves one unit";
    EXPECT_EQ(packNum(dump("map_drag.json")), "5") << "a 600 px drag moves three units";
    EXPECT_EQ(packNum(dump("map_edge.json")), "1") << "three back, one back, and the first unit holds";
    EXPECT_EQ(packNum(dump("map_soon.json")), "11") << "long swipes reach the coming-soon unit";

    const json enter = dump("map_enter.json");
    EXPECT_EQ(packNum(enter), "10");
    if (enter["state"]["sceneMain"]["screen"] == "ZOVa_SceneUnit") {
      // Until the level screens are registered, the switcher keeps the map that sent its key.
      EXPECT_NE(r.err.find("the screen Find for \"J1\" is not built yet"), std::string::npos) << r.err;
    } else {
      EXPECT_EQ(enter["state"]["sceneMain"]["unitNum"], 10);
    }
    for (const char* shot : {"open", "flick", "drag", "pull", "soon", "finder"}) {
      const std::string file = path("map_" + c.language + "_" + shot + ".png");
      EXPECT_TRUE(std::filesystem::exists(file) && std::filesystem::file_size(file) > 1000) << file;
    }
  }
}

}  // namespace
