// The quiz played through the real game by tests/e2e/quiz-visit.txt: the table, a level with right and
// wrong answers to the score board, a pass to the pass board, the way back and the quit button, in each
// language and in the three views.

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tests/game/OneAdServer.hpp"
#include "tests/support/Executable.hpp"
#include "tests/support/LoopbackServer.hpp"

namespace {

using nlohmann::json;
using rt::test::findPath;

constexpr const char* QUIZ = "main/sceneMain/content/quiz";

/// Against a house-ads list of one picture served on this machine, so that the banner shows.
class QuizE2E : public rt::test::Executable {
 protected:
  void SetUp() override { durar::test::serveOneAd(ads, dir.str(), "Quiz"); }
  Result visit(const std::string& language, const std::string& options = "") {
    return visitWithAds(language, ads.url("/zovAD.xml"), options);
  }
  Result visitWithAds(const std::string& language, const std::string& adsUrl, const std::string& options = "") {
    std::string script = rt::test::readFile(rt::test::sourceDir() + "/tests/e2e/quiz-visit.txt");
    for (auto at = script.find("@LANG@"); at != std::string::npos; at = script.find("@LANG@"))
      script.replace(at, 6, language);
    write("run.txt", script);
    std::filesystem::remove_all(path("data"));
    return durar("--headless --script run.txt --data-dir data --ads-url " + adsUrl + " " + options);
  }
  json dump(const std::string& name) { return rt::test::readJson(path(name)); }
  /// The quiz's object at a path below the shell, or an empty object.
  static json quiz(const json& d, const std::string& below) {
    const json* at = findPath(d["stage"], std::string(QUIZ) + (below.empty() ? "" : "/" + below));
    return at ? *at : json::object();
  }
  static std::string text(const json& d, const std::string& below) {
    return quiz(d, below).value("text", "?");
  }
  static int frame(const json& d, const std::string& below) {
    return quiz(d, below).value("currentFrame", 0);
  }
  /// The quiz's analytics calls, as "call event" and the parameters when there are some.
  static std::vector<std::string> quizCalls(const json& d) {
    std::vector<std::string> out;
    for (const json& entry : d["analytics"]) {
      const std::string event = entry.value("event", "");
      if (event.rfind("Quiz", 0) != 0) continue;
      out.push_back(entry.value("call", "") + " " + event +
                    (entry.contains("params") ? " " + entry["params"].dump() : ""));
    }
    return out;
  }
  /// Whether the banner is the shell's top child, where the table wants it.
  static bool bannerOnTop(const json& d) {
    const json shell = quiz(d, "");
    if (!shell.contains("children") || shell["children"].empty()) return false;
    const json& top = shell["children"].back();
    return top.value("name", "") == "taloAD" && top.value("x", 0.0) == 144 && top.value("y", 0.0) == 600;
  }
  rt::test::LoopbackServer ads;

};

TEST_F(QuizE2E, AVisitPlaysToBothBoardsAndBackInEveryLanguageAndView) {
  struct Case {
    const char* language;
    const char* options;
    const char* view;
  };
  const Case cases[] = {{"en", "", "android"},
                        {"tc", "", "android"},
                        {"sc", "", "android"},
                        {"tc", "--os iOS --screen-height 1136", "ios-1136"},
                        {"sc", "--os iOS --screen-height 1536", "ios-1536"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.language) + " " + c.view);
    Result r = visit(c.language, c.options);
    ASSERT_EQ(r.status, 0) << r.err;
    keepShots(std::string("quiz-") + c.language + "-" + c.view);

    const json table = dump("table.json");
    EXPECT_EQ(table["state"]["sceneMain"]["screen"], "QuizA");
    EXPECT_EQ(table["state"]["AppData"]["QuizContentName"], "aFree");
    EXPECT_EQ(frame(table, "table_mc/level1_mc"), 2);
    EXPECT_EQ(text(table, "table_mc/level1_mc/correctNum_txt"), "0");
    EXPECT_EQ(frame(table, "table_mc/level1_mc/medal_mc"), 2);
    EXPECT_EQ(quiz(table, "table_mc/level1_mc/levelLang_mc").value("currentLabel", ""), c.language);
    EXPECT_EQ(frame(table, "table_mc/level2_mc"), 1);
    EXPECT_EQ(quiz(table, "table_mc/level3_mc"), json::object()) << "the free edition has two cards";
    EXPECT_EQ(table["store"]["DURAR"], (json{{"LV1Click", true}}));
    EXPECT_TRUE(bannerOnTop(table));
    EXPECT_EQ(table["ads"]["loaded"], 1) << "the banner holds the served picture";
    bool music = false;
    for (const json& playing : table["sound"]["playing"])
      music = music || playing["path"] == "sound/common/Music_BGM_QuizAF.mp3";
    EXPECT_TRUE(music);

    const json question = dump("question.json");
    EXPECT_EQ(quiz(question, "QuizAF_LV1").value("x", -1.0), 0) << "the level has slid in";
    EXPECT_EQ(quiz(question, "table_mc").value("x", 0.0), -1280);
    EXPECT_EQ(quiz(question, "taloAD"), json::object()) << "no banner over a level";
    EXPECT_EQ(quiz(dump("score.json"), "taloAD"), json::object()) << "nor over a board";

    const json score = dump("score.json");
    EXPECT_EQ(text(score, "scoreboard/rightNum_txt"), "3");
    EXPECT_EQ(text(score, "scoreboard/wrongNum_txt"), "2");
    EXPECT_EQ(text(score, "scoreboard/score_txt"), "60");
    EXPECT_EQ(frame(score, "scoreboard/judgement_mc"), 2);
    EXPECT_EQ(quiz(score, "scoreboard/result_mc").value("currentLabel", ""), c.language);
    EXPECT_EQ(quiz(score, "QuizAF_LV1"), json::object()) << "the level is gone";
    EXPECT_EQ(score["store"]["DURAR"]["LV1Right"], 3);

    const json afterFail = dump("table-fail.json");
    EXPECT_EQ(text(afterFail, "table_mc/level1_mc/correctNum_txt"), "3");
    EXPECT_EQ(frame(afterFail, "table_mc/level2_mc"), 1) << "a fail opens nothing";
    EXPECT_EQ(quiz(afterFail, "scoreboard"), json::object());

    const json pass = dump("pass.json");
    EXPECT_EQ(text(pass, "passboard/passed_mc/level_txt"), "1");
    EXPECT_EQ(quiz(pass, "passboard/congratulations_mc").value("currentLabel", ""), c.language);
    EXPECT_EQ(pass["store"]["DURAR"],
              (json{{"LV1Click", true}, {"LV1Clear", true}, {"LV1Right", 5}, {"LV2Click", true}}));

    const json afterPass = dump("table-pass.json");
    EXPECT_EQ(frame(afterPass, "table_mc/level2_mc"), 2) << "level 2 opens";
    EXPECT_EQ(text(afterPass, "table_mc/level2_mc/correctNum_txt"), "0");
    EXPECT_EQ(text(afterPass, "table_mc/level1_mc/correctNum_txt"), "5");
    EXPECT_EQ(frame(afterPass, "table_mc/level1_mc/medal_mc"), 3);
    EXPECT_DOUBLE_EQ(quiz(afterPass, "table_mc").value("x", -1.0), 0);
    EXPECT_TRUE(bannerOnTop(afterPass)) << "the banner is back with the table";

    const json title = dump("title.json");
    EXPECT_EQ(title["state"]["sceneMain"]["screen"], "ZOVa_TitlePage");
    EXPECT_EQ(title["state"]["sceneMain"]["keyboardPrev"], "HomeKeyBack");
    EXPECT_EQ(quizCalls(title), (std::vector<std::string>{
                                    "logEvent QuizBegin", "logEvent QuizLv1", "startTimedEvent QuizTime",
                                    "logEvent QuizScoreboard {\"LV\":\"1\",\"Right\":3}",
                                    "endTimedEvent QuizTime", "logEvent QuizTable", "logEvent QuizLv1",
                                    "startTimedEvent QuizTime", "logEvent QuizPassboard {\"LV\":\"1\"}",
                                    "endTimedEvent QuizTime", "logEvent QuizTable", "logEvent QuizRemove"}));
  }
}

// The script answers by the order the seed draws: with no list at all (nothing listens on port 9), the same
// answers must still give the same boards, so the house ads drew nothing from the quiz's numbers.
TEST_F(QuizE2E, TheQuestionsFollowTheSeedWhetherOrNotTheHouseAdsArrive) {
  Result r = visitWithAds("en", "http://127.0.0.1:9/zovAD.xml");
  ASSERT_EQ(r.status, 0) << r.err;
  const json table = dump("table.json");
  EXPECT_EQ(table["ads"]["loaded"], 0) << "no banner without a list";
  const json score = dump("score.json");
  EXPECT_EQ(text(score, "scoreboard/rightNum_txt"), "3");
  EXPECT_EQ(text(score, "scoreboard/wrongNum_txt"), "2");
  EXPECT_EQ(text(dump("pass.json"), "passboard/passed_mc/level_txt"), "1");
}

}  // namespace
