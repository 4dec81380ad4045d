// The title page as a player reaches it: the real executable, headless, from the opening clip through the
// language chooser, driven by the scripts in tests/e2e/.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "runtime/store/Store.hpp"
#include "tests/support/Executable.hpp"

namespace durar {
namespace {

using nlohmann::json;

/// The first node of a dumped display tree with this instance name, depth first; null when none.
const json* named(const json& node, const std::string& name) {
  if (node.value("name", "") == name) return &node;
  if (node.contains("children"))
    for (const auto& child : node["children"])
      if (const json* found = named(child, name)) return found;
  return nullptr;
}

/// The node at a path of names below `node`, each found depth first under the one before.
const json& at(const json& node, std::initializer_list<const char*> path) {
  static const json none = json::object();
  const json* here = &node;
  for (const char* name : path) {
    here = named(*here, name);
    if (!here) return none;
  }
  return *here;
}

std::vector<json> buttonEvents(const json& dump) {
  std::vector<json> out;
  for (const auto& e : dump["analytics"])
    if (e.value("call", "") == "logEvent" && e.value("event", "") == "TitlePageBtn") out.push_back(e["params"]);
  return out;
}

class TitlePageE2E : public rt::test::Executable {
 protected:
  /// Runs a script from tests/e2e with its @NAME@ marks filled in, on a store holding levels 1 to 8 (12 stars).
  Result run(const std::string& scriptName, const std::vector<std::pair<std::string, std::string>>& fill,
             const std::string& options = "") {
    std::filesystem::remove_all(path("data"));
    {
      rt::Store store(std::filesystem::path(path("data")) / "store.db");
      std::vector<bool> passed(17, false);
      for (int level = 1; level <= 8; ++level) passed[level] = true;
      store.save("DURAR", "LevelPassAry", passed);
    }
    std::string script = rt::test::readFile(rt::test::sourceDir() + "/tests/e2e/" + scriptName);
    EXPECT_FALSE(script.empty()) << scriptName;
    for (const auto& [key, value] : fill)
      for (auto found = script.find(key); found != std::string::npos; found = script.find(key))
        script.replace(found, key.size(), value);
    write("run.txt", script);
    Result result = durar("--headless --script run.txt --data-dir data " + options);
    EXPECT_EQ(result.status, 0) << result.err;
    return result;
  }
  json dump(const std::string& name) { return rt::test::readJson(path(name)); }
  /// Keeps the run's pictures under DURAR_SHOT_DIR, prefixed, when it is set.
};

TEST_F(TitlePageE2E, FromTheChooserThroughTheStarCardAndEachToolInEachLanguage) {
  struct Case {
    std::string lang, next, rank;
  };
  const Case cases[] = {{"en", "tc", "Bug Detective"}, {"tc", "sc", "昆蟲偵探"}, {"sc", "en", "昆虫侦探"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lang);
    run("title-page.txt", {{"@LANG@", c.lang}});
    if (HasFailure()) return;
    keepShots("title-" + c.lang);

    json title = dump("title.json");
    EXPECT_EQ(title["state"]["sceneMain"]["screen"], "ZOVa_TitlePage");
    EXPECT_EQ(title["state"]["sceneMain"]["keyboardPrev"], "HomeKeyBack");
    const json& page = at(title["stage"], {"titlePage"});
    for (const char* entry : {"btnEnter_mc", "btnQuiz_mc", "btnEdu_mc", "btnMore_mc"}) {
      EXPECT_EQ(at(page, {entry})["currentLabel"], c.lang) << entry;
      EXPECT_EQ(at(page, {entry})["x"], 1024) << entry << " has slid in";
    }
    EXPECT_EQ(at(page, {"unitTitle_mc"})["currentLabel"], c.lang);
    EXPECT_EQ(at(page, {"star_txt"})["text"], "12/30");
    EXPECT_EQ(at(page, {"titleName_mc"})["currentFrame"], 2);
    EXPECT_EQ(at(page, {"titleName_mc", "lang", "name"})["text"], c.rank);
    for (const char* creature : {"bug1_mc", "bug2_mc", "bug3_mc"}) EXPECT_EQ(at(page, {creature})["alpha"], 1) << creature;
    bool titleMusic = false;
    for (const auto& playing : title["sound"]["playing"])
      titleMusic = titleMusic || playing["path"] == "sound/common/Music_BGM_TaloBugMix.mp3";
    EXPECT_TRUE(titleMusic);

    EXPECT_EQ(at(dump("card.json")["stage"], {"bugInf_mc"})["x"], 333) << "the card slid out";

    json off = dump("sound-off.json");
    EXPECT_EQ(off["state"]["AppData"]["Music_Status"], "musicOff");
    EXPECT_EQ(off["state"]["AppData"]["Effect_Status"], "effectOff");
    EXPECT_EQ(at(off["stage"], {"tools_btn", "music_mc"})["currentFrame"], 2);
    json on = dump("sound-on.json");
    EXPECT_EQ(on["state"]["AppData"]["Music_Status"], "musicOn");
    EXPECT_EQ(on["state"]["AppData"]["Effect_Status"], "effectOn");

    json next = dump("language-next.json");
    EXPECT_EQ(next["state"]["AppData"]["LANGUAGE"], c.next);
    EXPECT_EQ(at(next["stage"], {"btnEnter_mc"})["currentLabel"], c.next);
    EXPECT_EQ(at(next["stage"], {"unitTitle_mc"})["alpha"], 1);
    EXPECT_EQ(at(next["stage"], {"titleName_mc", "lang"})["currentLabel"], c.next);
    EXPECT_EQ(dump("language-back.json")["state"]["AppData"]["LANGUAGE"], c.lang) << "three presses come back round";

    json shut = dump("shut.json");
    EXPECT_EQ(at(shut["stage"], {"tools_btn", "music_mc"})["visible"], false);
    EXPECT_EQ(at(shut["stage"], {"tools_btn", "exit_btn"})["visible"], false);
    EXPECT_TRUE(buttonEvents(shut).empty()) << "no entry was taken";
  }
}

TEST_F(TitlePageE2E, EachEntryLogsItsButtonAndLeadsOnAndBackComesHome) {
  struct Case {
    std::string entry, btn, key, screen;
  };
  const Case cases[] = {{"btnEnter_mc", "Play", "Menu", "ZOVa_SceneUnit"},
                        {"btnQuiz_mc", "Quiz", "Quiz", "QuizA"},
                        {"btnEdu_mc", "Lessons", "Edu", "Education"},
                        {"btnMore_mc", "MoreApps", "More", "MoreApps"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    Result result = run("title-entry.txt", {{"@ENTRY@", c.entry}});
    if (HasFailure()) return;
    json entry = dump("entry.json");
    const json& state = entry["state"]["sceneMain"];
    if (state["screen"] == "ZOVa_TitlePage") {
      // The destination's screen is not in this build yet: the switcher says which key it was asked for,
      // and the refused entry is not reported as taken.
      EXPECT_NE(result.err.find("for \"" + c.key + "\""), std::string::npos) << result.err;
      EXPECT_TRUE(buttonEvents(entry).empty());
    } else {
      EXPECT_EQ(buttonEvents(entry), (std::vector<json>{json{{"Btn", c.btn}}}));
      EXPECT_EQ(state["keyboardPrev"], "Home");
      EXPECT_EQ(at(entry["stage"], {"titlePage"}), json::object()) << "the title page has left";
    }
    EXPECT_EQ(dump("back.json")["state"]["sceneMain"]["screen"], "ZOVa_TitlePage");
  }
}

TEST_F(TitlePageE2E, IOSLayoutsHaveNoExitToolAndKeepToTheirStrip) {
  struct Case {
    std::string what, options;
    double toolsX, versionX, cardX;
  };
  const Case cases[] = {{"narrow", "--os iOS", -65, -128, 895}, {"1136", "--os iOS --screen-height 1136", -198, -256, 1024}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    run("title-page.txt", {{"@LANG@", "tc"}}, c.options);
    if (HasFailure()) return;
    keepShots("title-ios-" + c.what);
    json title = dump("title.json");
    EXPECT_EQ(at(title["stage"], {"tools_btn"})["x"], c.toolsX);
    EXPECT_EQ(at(title["stage"], {"tools_btn"})["y"], 705);
    EXPECT_EQ(at(title["stage"], {"version_mc"})["x"], c.versionX);
    EXPECT_EQ(at(title["stage"], {"bugInf_mc"})["x"], c.cardX);
    EXPECT_EQ(at(title["stage"], {"bugInf_mc"})["y"], 60);
    EXPECT_EQ(at(dump("sound-off.json")["stage"], {"tools_btn", "exit_btn"})["visible"], false);
  }
}

}  // namespace
}  // namespace durar
