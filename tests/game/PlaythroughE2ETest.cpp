// The whole game played by the real binary from a fresh store, by tests/e2e/playthrough-*.txt (written by
// tools/playthrough): the title page's tools and gate, the sticker book, every quiz level passed, the lessons,
// more apps, every gallery, coming soon and all fifteen hidden-object levels. Then the game starts again over the same store,
// and what a child won must be exactly what it left. DURAR_SHOT_DIR keeps the pictures (docs/screens is made
// from them by tools/playthrough/make_gallery.py).
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tests/support/Executable.hpp"

namespace {

using nlohmann::json;

constexpr const char* kLevels[] = {"A1", "B1", "C1", "D1", "D2", "D3", "E1", "E2",
                                   "F1", "G1", "G2", "H1", "I1", "I2", "J1"};

struct Visit {
  std::string name;  // the script's name and the prefix of its kept pictures
  std::string lang;
  std::string options;
  bool android = true;
};

void PrintTo(const Visit& run, std::ostream* os) { *os << run.name; }

class PlaythroughE2E : public rt::test::Executable, public ::testing::WithParamInterface<Visit> {
 protected:
  json dump(const std::string& name) { return rt::test::readJson(path(name)); }
  Result play(const std::string& script, const std::string& options) {
    write("run.txt", rt::test::readFile(rt::test::sourceDir() + "/tests/e2e/" + script));
    return durar("--headless --script run.txt --data-dir data " + options);
  }
  static json area(const json& d) { return d["store"].value("DURAR", json::object()); }
  static std::string text(const json& d, const std::string& at) {
    const json* node = rt::test::findPath(d["stage"], at);
    return node ? node->value("text", "?") : "(none at " + at + ")";
  }
  static std::string label(const json& d, const std::string& at) {
    const json* node = rt::test::findPath(d["stage"], at);
    return node ? node->value("currentLabel", "?") : "(none at " + at + ")";
  }
  void keepShots(const std::string& prefix) {
    const char* dirName = std::getenv("DURAR_SHOT_DIR");
    if (!dirName) return;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
      if (entry.path().extension() == ".png")
        std::filesystem::copy_file(entry.path(),
                                   std::filesystem::path(dirName) / (prefix + "-" + entry.path().filename().string()),
                                   std::filesystem::copy_options::overwrite_existing);
  }
};

TEST_P(PlaythroughE2E, TheWholeGameIsPlayedAndWhatWasWonSurvivesARestart) {
  const Visit& run = GetParam();
  Result first = play("playthrough-" + run.name + ".txt", run.options);
  ASSERT_EQ(first.status, 0) << first.err;
  keepShots("playthrough-" + run.name);
  const json end = dump("final.json");
  const json quizTable = dump("quiz-table.json");

  // Every level found once, in order; B1's answer was no pass, its find after Again was.
  std::vector<std::string> passes;
  for (const json& e : end["analytics"])
    if (e.value("event", "") == "FindPagePass") passes.push_back(e["params"].value("FindPage", ""));
  EXPECT_EQ(passes, std::vector<std::string>(std::begin(kLevels), std::end(kLevels)));

  const json kept = area(end);
  json allPassed = json::array();
  for (int i = 0; i < 17; ++i) allPassed.push_back(i >= 1 && i <= 15);
  EXPECT_EQ(kept.value("LevelPassAry", json()), allPassed);
  EXPECT_EQ(kept.value("PromptInt", -1), 0) << "three hints spent";
  EXPECT_EQ(kept.value("AnsInt", -1), 2) << "one answer spent";
  int quizLevels = 0;
  while (rt::test::findPath(quizTable["stage"], "main/sceneMain/content/quiz/table_mc/level" +
                                                    std::to_string(quizLevels + 1) + "_mc"))
    ++quizLevels;
  ASSERT_GE(quizLevels, 2);
  for (int n = 1; n <= quizLevels; ++n) {
    const std::string lv = "LV" + std::to_string(n);
    EXPECT_EQ(kept.value(lv + "Click", false), true) << lv;
    EXPECT_EQ(kept.value(lv + "Clear", false), true) << lv;
    EXPECT_EQ(kept.value(lv + "Right", -1), 5) << lv;
  }
  // The sticker book, all grey before the first level and all in colour after the last.
  const json grey = dump("stickers-grey.json"), full = dump("stickers-all.json");
  for (const char* key : kLevels) {
    const std::string sticker = std::string("main/sceneMain/content/stickerBook/sticker_") + key;
    EXPECT_EQ(label(grey, sticker), "hidden") << key;
    EXPECT_EQ(label(full, sticker), "found") << key;
  }
  std::vector<std::string> opened;
  for (const json& u : end["urls"]) opened.push_back(u.value("url", ""));
  EXPECT_EQ(opened.size(), run.android ? 3u : 0u) << "both information links and the store page, on Android";

  // The same store, a new process.
  Result second = play("playthrough-restart-" + run.lang + ".txt", run.options);
  ASSERT_EQ(second.status, 0) << second.err;
  const json title = dump("restart-title.json");
  EXPECT_EQ(area(title), kept) << "the store as the first run left it";
  EXPECT_EQ(text(title, "main/sceneMain/content/titlePage/findTitlePage/bugInf_mc/star_txt"), "30/30");
  const json map = dump("restart-map.json");
  for (int unit = 1; unit <= 10; ++unit)
    EXPECT_EQ(label(map, "main/sceneMain/content/sceneUnit/mapContainer/unit" + std::to_string(unit) + "/rate_mc"),
              "f100")
        << "unit " << unit;
  const json quiz = dump("restart-quiz.json");
  for (int n = 1; n <= quizLevels; ++n)
    EXPECT_EQ(text(quiz, "main/sceneMain/content/quiz/table_mc/level" + std::to_string(n) + "_mc/correctNum_txt"), "5")
        << "quiz level " << n;
  keepShots("playthrough-" + run.name);
}

INSTANTIATE_TEST_SUITE_P(
    Runs, PlaythroughE2E,
    ::testing::Values(Visit{"en", "en", ""}, Visit{"tc", "tc", ""}, Visit{"sc", "sc", ""},
                      Visit{"en-ios1136", "en", "--os iOS --screen-height 1136", false},
                      Visit{"en-ios1536", "en", "--os iOS --screen-height 1536", false}),
    [](const ::testing::TestParamInfo<Visit>& run) {
      std::string name = run.param.name;
      for (char& c : name)
        if (c == '-') c = '_';
      return name;
    });

}  // namespace
