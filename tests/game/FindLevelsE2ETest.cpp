// Every hidden-object level played by the real game to its end card, by the scripts tests/e2e/find-levels-*.txt:
// all fifteen in English, A1, D2 and J1 in the two Chinese languages, and A1 and J1 in both iOS views. Each
// level of a run uses one of the store's three hints, is zoomed and dragged, and is found by a tap inside the
// creature's outline; the dumps of each step show what the player saw. DURAR_SHOT_DIR keeps the pictures.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tests/support/Executable.hpp"

namespace {

using nlohmann::json;

struct Level {
  const char* key;
  int slot;  // index in the stored pass array
  int star;  // what the level is worth
};

const Level kLevels[] = {{"A1", 1, 1},  {"B1", 2, 1},  {"C1", 3, 1},  {"D1", 4, 1},  {"D2", 5, 2},
                         {"D3", 6, 2},  {"E1", 7, 2},  {"E2", 8, 2},  {"F1", 9, 2},  {"G1", 10, 3},
                         {"G2", 11, 3}, {"H1", 12, 2}, {"I1", 13, 2}, {"I2", 14, 3}, {"J1", 15, 3}};

const Level& level(const std::string& key) {
  for (const Level& l : kLevels)
    if (key == l.key) return l;
  throw std::invalid_argument("no level " + key);
}

struct Visit {
  std::string name;    // the test's name and the prefix of its kept pictures
  std::string script;  // under tests/e2e
  std::string lang;
  std::string options;
  std::vector<std::string> levels;  // played to the end card, in order
  bool wide = true;                 // the wide layout's tool row
};

void PrintTo(const Visit& visit, std::ostream* os) { *os << visit.name; }

class FindLevelsE2E : public rt::test::Executable, public ::testing::WithParamInterface<Visit> {
 protected:
  json dump(const std::string& name) { return rt::test::readJson(path(name)); }
  /// The level controller's display tree in a dump.
  static const json& content(const json& d) {
    static const json none = json::object();
    const json* found = rt::test::findNamed(d["stage"], "findContent");
    return found ? *found : none;
  }
  static const json* named(const json& d, const std::string& name) { return rt::test::findNamed(content(d), name); }
  static std::vector<std::string> passEvents(const json& d) {
    std::vector<std::string> keys;
    for (const json& e : d["analytics"])
      if (e.value("event", "") == "FindPagePass") keys.push_back(e["params"].value("FindPage", ""));
    return keys;
  }
  static int plays(const json& d, const std::string& sound) {
    int n = 0;
    for (const json& e : d["sound"]["log"]) n += e["event"] == "play" && e["path"] == "sound/common/" + sound ? 1 : 0;
    return n;
  }
  /// A saved value, null when the store does not hold it.
  static json stored(const json& d, const std::string& key) {
    return d["store"].value("DURAR", json::object()).value(key, json());
  }
  static bool passed(const json& d, int slot) {
    const json passes = stored(d, "LevelPassAry");
    return passes.is_array() && passes.size() == 17 && passes[slot] == true;
  }
  static std::string badge(const json& d, const std::string& name) {
    const json* counter = named(d, name);
    const json* txt = counter ? rt::test::findNamed(*counter, "txt") : nullptr;
    return txt ? txt->value("text", "?") : "(no badge)";
  }
  static int hooks(const json& d) {
    const json* markers = named(d, "superContainer");
    return markers && markers->contains("children") ? static_cast<int>((*markers)["children"].size()) : 0;
  }
  static bool shown(const json* object) { return object && object->value("visible", false); }
};

TEST_P(FindLevelsE2E, EachLevelPlaysFromItsTopicCardToItsEndCard) {
  const Visit& run = GetParam();
  std::string script = rt::test::readFile(rt::test::sourceDir() + "/tests/e2e/" + run.script);
  ASSERT_FALSE(script.empty()) << run.script;
  for (auto at = script.find("@LANG@"); at != std::string::npos; at = script.find("@LANG@")) script.replace(at, 6, run.lang);
  write("run.txt", script);
  Result r = durar("--headless --script run.txt --data-dir data " + run.options);
  ASSERT_EQ(r.status, 0) << r.err;
  keepShots("find-" + run.name);

  std::vector<std::string> found;  // FindPagePass keys so far
  for (std::size_t i = 0; i < run.levels.size(); ++i) {
    const Level& l = level(run.levels[i]);
    const std::string key = l.key;
    SCOPED_TRACE(run.name + " " + key);
    // Each level of a run takes one of the store's three hints.
    const std::string hintsBefore = std::to_string(3 - static_cast<int>(i));
    const std::string hintsAfter = std::to_string(2 - static_cast<int>(i));

    const json topic = dump(key + "_topic.json");
    EXPECT_EQ(topic["state"]["sceneMain"]["screen"], "Find");
    EXPECT_EQ(topic["state"]["AppData"]["OperatingSystem"],
              run.options.find("iOS") == std::string::npos ? "Android" : "iOS");
    const json* card = named(topic, "topicTxt");
    ASSERT_NE(card, nullptr) << "the topic card";
    EXPECT_EQ(card->value("currentLabel", ""), key);
    const json* words = rt::test::findNamed(*card, "txt_mc");
    ASSERT_NE(words, nullptr);
    EXPECT_EQ(words->value("currentLabel", ""), run.lang);
    const json* stars = rt::test::findNamed(*card, "star_mc");
    ASSERT_NE(stars, nullptr);
    EXPECT_EQ(stars->value("currentFrame", 0), l.star) << "the level's worth, not yet won";
    EXPECT_FALSE(passed(topic, l.slot));

    const json play = dump(key + "_play.json");
    EXPECT_EQ(badge(play, "numCountPrompt"), hintsBefore);
    EXPECT_EQ(badge(play, "numCountAns"), "3");
    EXPECT_EQ(named(play, "topicTxt"), nullptr) << "the topic card has gone";

    const json hint = dump(key + "_hint.json");
    EXPECT_EQ(badge(hint, "numCountPrompt"), hintsAfter) << "a hint counts down";
    EXPECT_EQ(stored(hint, "PromptInt"), 2 - static_cast<int>(i));
    EXPECT_NE(named(hint, "prompt"), nullptr) << "the hint is on the picture";
    EXPECT_FALSE(shown(named(hint, "btnAns"))) << "the tools hide while the hint shows";

    const json zoom = dump(key + "_zoom.json");
    const json* view = named(zoom, "imageContainer");
    ASSERT_NE(view, nullptr);
    EXPECT_GT(view->value("scaleX", 0.0), 1.6) << "zoomed in";
    EXPECT_EQ(named(zoom, "prompt"), nullptr) << "the hint is over";
    EXPECT_TRUE(shown(named(zoom, "btnAns"))) << "the tools are back";
    EXPECT_FALSE(passed(zoom, l.slot));
    EXPECT_EQ(passEvents(zoom), found);

    if (key == "J1") {
      // Nine of the ten found: each put its marker and sounded, and the level plays on.
      const json nine = dump("J1_nine.json");
      EXPECT_EQ(hooks(nine), 9);
      EXPECT_EQ(plays(nine, "Effect_Right.mp3") - plays(zoom, "Effect_Right.mp3"), 9);
      EXPECT_FALSE(passed(nine, l.slot)) << "J1 needs all ten";
      EXPECT_EQ(passEvents(nine), found);
      EXPECT_TRUE(shown(named(nine, "btnAns"))) << "still playing";
      EXPECT_EQ(named(nine, "expression"), nullptr);
    }

    const json find = dump(key + "_found.json");
    found.push_back(key);
    EXPECT_TRUE(passed(find, l.slot)) << "the pass is stored";
    for (const Level& other : kLevels) {
      const bool playedBefore = std::find(found.begin(), found.end(), other.key) != found.end();
      EXPECT_EQ(passed(find, other.slot), playedBefore) << other.key;
    }
    EXPECT_EQ(passEvents(find), found);
    EXPECT_NE(named(find, "expression"), nullptr) << "the creature comes to life";
    EXPECT_EQ(named(find, "btnAns"), nullptr) << "the tools have gone";
    if (key == "J1") {
      const json nine = dump("J1_nine.json");
      EXPECT_EQ(hooks(find), 10);
      EXPECT_EQ(plays(find, "Effect_Right.mp3") - plays(nine, "Effect_Right.mp3"), 1) << "the tenth ends the level";
    }

    const json star = dump(key + "_stars.json");
    const json* big = named(star, "starBig");
    ASSERT_NE(big, nullptr) << "the stars";
    EXPECT_EQ(big->value("currentFrame", 0), l.star) << "the stars shown are the level's worth";
    EXPECT_EQ(plays(star, "Effect_Right2.mp3") - plays(find, "Effect_Right2.mp3"), 1);
    EXPECT_FALSE(shown(named(star, "pageNext")));

    const json end = dump(key + "_end.json");
    EXPECT_EQ(named(end, "starScore"), nullptr);
    EXPECT_NE(named(end, "Again"), nullptr) << "the end card";
    EXPECT_NE(named(end, "Comment"), nullptr);
    const json* maskSwitch = named(end, "btnMask");
    ASSERT_NE(maskSwitch, nullptr);
    EXPECT_EQ(maskSwitch->value("currentFrame", 0), 2);
    EXPECT_EQ(maskSwitch->value("x", 0.0), run.wide ? 730 : 610) << "the tool row of the layout";
    EXPECT_TRUE(shown(named(end, "blackMask"))) << "the overlay";
    EXPECT_TRUE(shown(named(end, "pageNext")));
    EXPECT_EQ(shown(named(end, "pagePrev")), key != "A1");
  }
}

const std::vector<std::string> kThree = {"A1", "D2", "J1"};

INSTANTIATE_TEST_SUITE_P(
    Runs, FindLevelsE2E,
    ::testing::Values(Visit{"en_A1_D2_J1", "find-levels-a1-d2-j1.txt", "en", "", kThree},
                      Visit{"tc_A1_D2_J1", "find-levels-a1-d2-j1.txt", "tc", "", kThree},
                      Visit{"sc_A1_D2_J1", "find-levels-a1-d2-j1.txt", "sc", "", kThree},
                      Visit{"en_B1_C1_D1", "find-levels-b1-d1.txt", "en", "", {"B1", "C1", "D1"}},
                      Visit{"en_D3_E1_E2", "find-levels-d3-e2.txt", "en", "", {"D3", "E1", "E2"}},
                      Visit{"en_F1_G1_G2", "find-levels-f1-g2.txt", "en", "", {"F1", "G1", "G2"}},
                      Visit{"en_H1_I1_I2", "find-levels-h1-i2.txt", "en", "", {"H1", "I1", "I2"}},
                      Visit{"ios1136_A1_J1", "find-levels-ios.txt", "en", "--os iOS --screen-height 1136", {"A1", "J1"}},
                      Visit{"ios1536_A1_J1", "find-levels-ios.txt", "en", "--os iOS --screen-height 1536", {"A1", "J1"},
                          false}),
    [](const ::testing::TestParamInfo<Visit>& param) { return param.param.name; });

}  // namespace
