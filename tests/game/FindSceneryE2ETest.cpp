// The things in A1's picture that answer a tap, tapped by the real game in each of the three views by the
// script tests/e2e/find-scenery.txt: each plays its movement and its sound and comes to rest; the level
// goes on with nothing found and no sleeping clip. DURAR_SHOT_DIR keeps the pictures.
#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tests/support/Executable.hpp"

namespace {

using nlohmann::json;

struct View {
  std::string options;
  std::string name;
};

// GoogleTest finds this by argument-dependent lookup and prints the view's name for the parameter;
// without it a failure would show the struct's raw bytes.
void PrintTo(const View& v, std::ostream* os) { *os << v.name; }

class FindSceneryE2E : public rt::test::Executable, public ::testing::WithParamInterface<View> {
 protected:
  json dump(const std::string& name) { return rt::test::readJson(path(name)); }
  static int plays(const json& d, const std::string& sound) {
    int n = 0;
    // The && short-circuits, so "path" is read only on "play" entries. The whole path must match,
    // so another sound with a similar name is not counted.
    for (const json& e : d["sound"]["log"]) n += e["event"] == "play" && e["path"] == "sound/common/" + sound ? 1 : 0;
    return n;
  }
  // The result refers into `d`, so the dump must outlive it. A missing clip records a failure and
  // yields the static empty object, which lets the remaining checks run on their defaults.
  static const json& thing(const json& d, const std::string& name) {
    static const json none = json::object();
    const json* found =
        rt::test::findPath(d["stage"], "main/sceneMain/content/find/findContent/imageContainer/scenery/" + name);
    EXPECT_NE(found, nullptr) << name;
    return found ? *found : none;
  }
};

TEST_P(FindSceneryE2E, EachThingOfTheFirstPictureMovesAndSoundsAndIsNoFind) {
  const View& view = GetParam();
  const std::string script = rt::test::sourceDir() + "/tests/e2e/find-scenery.txt";
  Result r = durar("--headless --script " + quote(script) + " --data-dir data --ads-url " + rt::test::kNoAds + " " +
                   view.options);
  ASSERT_EQ(r.status, 0) << r.err;

  struct Thing {
    const char* name;
    const char* sound;
  };
  const Thing things[] = {{"flower1", "Effect_Flower.mp3"}, {"ladybird2", "Effect_Ladybird.mp3"},
                          {"dew3", "Effect_Dewdrop.mp3"}};
  // Kept as locals because `thing` hands out references into them.
  const json play = dump("scenery_play.json"), moving = dump("scenery_moving.json"), rest = dump("scenery_rest.json");
  for (const Thing& t : things) {
    SCOPED_TRACE(t.name);
    EXPECT_EQ(thing(play, t.name).value("currentFrame", 0), 1) << "at rest before the tap";
    const int frame = thing(moving, t.name).value("currentFrame", 0);
    EXPECT_GT(frame, 2);
    // Strictly between 2 and the last frame: the clip has left its first frames and not yet
    // reached its end.
    EXPECT_LT(frame, thing(moving, t.name).value("totalFrames", 0)) << "moving";
    // The defaults differ (0 against -1) so that a clip without these fields cannot pass as equal.
    EXPECT_EQ(thing(rest, t.name).value("currentFrame", 0), thing(rest, t.name).value("totalFrames", -1)) << "at rest";
    EXPECT_EQ(plays(rest, t.sound), 1) << "one sound, though the flower was tapped twice";
  }
  for (const json& e : rest["analytics"]) EXPECT_NE(e.value("event", ""), "FindPagePass");
  EXPECT_EQ(plays(rest, "Effect_Right.mp3"), 0);
  // One tap on each of the three things and a second on the flower make the four; had they counted
  // as wrong taps, the clip would be on the stage.
  EXPECT_EQ(rt::test::findPath(rest["stage"], "main/sceneMain/content/find/findContent/zzzmc"), nullptr)
      << "four taps and no sleeping clip";
  EXPECT_EQ(rest["state"]["sceneMain"]["screen"], "Find");

  if (const char* keep = std::getenv("DURAR_SHOT_DIR")) {
    std::filesystem::create_directories(keep);
    // The view's name goes in front, as in "ios1136_scenery_rest.png", so the three views do not
    // overwrite one another; a later run replaces its own pictures.
    for (const char* shot : {"scenery_moving.png", "scenery_rest.png"})
      std::filesystem::copy_file(path(shot), std::filesystem::path(keep) / (view.name + "_" + shot),
                                 std::filesystem::copy_options::overwrite_existing);
  }
}

// The last argument names each test after its view; GoogleTest needs these names unique and free
// of spaces and dashes, which rules out using `options`.
INSTANTIATE_TEST_SUITE_P(Views, FindSceneryE2E,
                         ::testing::Values(View{"", "android"}, View{"--os iOS --screen-height 1136", "ios1136"},
                                           View{"--os iOS --screen-height 1536", "ios1536"}),
                         [](const auto& param) { return param.param.name; });

}  // namespace
