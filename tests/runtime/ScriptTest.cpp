#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "runtime/app/Script.hpp"
#include "runtime/events/Event.hpp"
#include "tests/support/TestApp.hpp"

namespace {

using Kind = rt::ScriptCommand::Kind;

TEST(Script, ParsesEveryCommandWithDefaults) {
  rt::Script script = rt::Script::parse(
      "# a comment line\n"
      "\n"
      "wait 250   # trailing comment\n"
      "idle\n"
      "idle 1200\n"
      "tap 10.5 -20\n"
      "tap sceneMain/content/btnPlay\n"
      "press 1 2\r\n"
      "move 3 4\n"
      "release 5 6\n"
      "drag 10 20 30 40\n"
      "drag 10 20 30 40 1000\n"
      "zoom 1.5\n"
      "zoom 0.5 100 200\n"
      "key back\n"
      "key 32\n"
      "app deactivate\n"
      "app activate\n"
      "app exit\n"
      "shot out/take#1.png\n"
      "dump  state at start.JSON \n"
      "wait 0\n"
      "wait 86400000\n"
      "drag 1 2 3 4 0\n");
  ASSERT_TRUE(script.ok()) << script.errorReport("s");
  const auto& c = script.commands();
  ASSERT_EQ(c.size(), 22u);

  EXPECT_EQ(c[0].kind, Kind::Wait);
  EXPECT_EQ(c[0].line, 3);
  EXPECT_EQ(c[0].ms, 250);
  EXPECT_EQ(c[1].kind, Kind::Idle);
  EXPECT_EQ(c[1].ms, rt::Script::DEFAULT_IDLE_MS);
  EXPECT_EQ(c[2].ms, 1200);
  EXPECT_EQ(c[3].kind, Kind::Tap);
  EXPECT_EQ(c[3].point, (rt::Point{10.5, -20}));
  EXPECT_EQ(c[4].kind, Kind::TapPath);
  EXPECT_EQ(c[4].text, "sceneMain/content/btnPlay");
  EXPECT_EQ(c[5].kind, Kind::Press);
  EXPECT_EQ(c[5].point, (rt::Point{1, 2}));
  EXPECT_EQ(c[6].kind, Kind::Move);
  EXPECT_EQ(c[7].kind, Kind::Release);
  EXPECT_EQ(c[7].point, (rt::Point{5, 6}));
  EXPECT_EQ(c[8].kind, Kind::Drag);
  EXPECT_EQ(c[8].point, (rt::Point{10, 20}));
  EXPECT_EQ(c[8].to, (rt::Point{30, 40}));
  EXPECT_EQ(c[8].ms, rt::Script::DEFAULT_DRAG_MS);
  EXPECT_EQ(c[9].ms, 1000);
  EXPECT_EQ(c[10].kind, Kind::Zoom);
  EXPECT_EQ(c[10].factor, 1.5);
  EXPECT_FALSE(c[10].at);
  ASSERT_TRUE(c[11].at);
  EXPECT_EQ(*c[11].at, (rt::Point{100, 200}));
  EXPECT_EQ(c[12].kind, Kind::Key);
  EXPECT_EQ(c[12].keyCode, rt::Keyboard::BACK);
  EXPECT_EQ(c[13].keyCode, 32);
  EXPECT_EQ(c[14].kind, Kind::Deactivate);
  EXPECT_EQ(c[15].kind, Kind::Activate);
  EXPECT_EQ(c[16].kind, Kind::Exit);
  EXPECT_EQ(c[17].kind, Kind::Shot);
  EXPECT_EQ(c[17].text, "out/take#1.png") << "a # inside a word is part of it";
  EXPECT_EQ(c[18].kind, Kind::Dump);
  EXPECT_EQ(c[18].text, "state at start.JSON");
  EXPECT_EQ(c[18].line, 21);
  EXPECT_EQ(c[19].kind, Kind::Wait);
  EXPECT_EQ(c[19].ms, 0) << "wait 0 runs no frame and is fine";
  EXPECT_EQ(c[20].ms, rt::Script::MAX_MS) << "a day is the longest wait";
  EXPECT_EQ(c[21].ms, 0);
}

// The wheel and a drag's rest at its end, each line against what it reads as.
TEST(Script, ReadsWheelTurnsAndADragsRest) {
  struct Case {
    const char* line;
    Kind kind;
    double notches;
    bool ctrl;
    std::optional<rt::Point> at;
    double holdMs;
  };
  for (const Case& t : {Case{"wheel 1", Kind::Wheel, 1, false, std::nullopt, 0},
                        Case{"wheel -2.5 ctrl", Kind::Wheel, -2.5, true, std::nullopt, 0},
                        Case{"wheel 0.25 640 376", Kind::Wheel, 0.25, false, rt::Point{640, 376}, 0},
                        Case{"wheel -1 10 20 ctrl  # zoom out", Kind::Wheel, -1, true, rt::Point{10, 20}, 0},
                        Case{"drag 1 2 3 4 100", Kind::Drag, 0, false, std::nullopt, 0},
                        Case{"drag 1 2 3 4 100 150", Kind::Drag, 0, false, std::nullopt, 150}}) {
    SCOPED_TRACE(t.line);
    rt::Script script = rt::Script::parse(t.line);
    ASSERT_TRUE(script.ok()) << script.errorReport("s");
    ASSERT_EQ(script.commands().size(), 1u);
    const rt::ScriptCommand& c = script.commands()[0];
    EXPECT_EQ(c.kind, t.kind);
    EXPECT_EQ(c.notches, t.notches);
    EXPECT_EQ(c.ctrl, t.ctrl);
    EXPECT_EQ(c.at, t.at);
    EXPECT_EQ(c.holdMs, t.holdMs);
  }
}

struct ErrorCase {
  const char* line;
  const char* message;  // a part of the error
};

class ScriptErrors : public ::testing::TestWithParam<ErrorCase> {};

// The bad line sits on line 4, after a comment, a blank line and a good command, and before another one.
TEST_P(ScriptErrors, ReportsTheLineAndRunsNothing) {
  std::string source = std::string("# test\n\nwait 10\n") + GetParam().line + "\nwait 20\n";
  rt::Script script = rt::Script::parse(source);
  ASSERT_EQ(script.errors().size(), 1u) << script.errorReport("t");
  EXPECT_EQ(script.errors()[0].line, 4);
  EXPECT_NE(script.errors()[0].message.find(GetParam().message), std::string::npos) << script.errors()[0].message;
  EXPECT_EQ(script.errorReport("dir/run.txt").rfind("dir/run.txt:4: ", 0), 0u) << script.errorReport("dir/run.txt");
}

INSTANTIATE_TEST_SUITE_P(
    Script, ScriptErrors,
    ::testing::Values(ErrorCase{"fly 3", "unknown command 'fly'"},
                      ErrorCase{"WAIT 3", "unknown command 'WAIT'"},
                      ErrorCase{"wait", "expected 'wait MS', got 0 arguments"},
                      ErrorCase{"wait 1 2", "got 2 arguments"},
                      ErrorCase{"wait ten", "wait: 'ten' is not a number"},
                      ErrorCase{"wait 10ms", "'10ms' is not a number"},
                      ErrorCase{"wait nan", "'nan' is not a number"},
                      ErrorCase{"wait inf", "'inf' is not a number"},
                      ErrorCase{"wait -5", "MS must be 0 or more"},
                      ErrorCase{"wait 1e11", "wait: MS must be at most 86400000 (a day), not 1e11"},
                      ErrorCase{"wait 86400001", "MS must be at most 86400000"},
                      ErrorCase{"wait 1e308", "MS must be at most"},
                      ErrorCase{"idle 1 2", "expected 'idle [MS]'"},
                      ErrorCase{"idle -1", "MS must be 0 or more"},
                      ErrorCase{"idle 1e10", "idle: MS must be at most"},
                      ErrorCase{"tap", "expected 'tap X Y' or 'tap PATH', got 0 arguments"},
                      ErrorCase{"tap 10", "only one coordinate"},
                      ErrorCase{"tap 1 2 3", "got 3 arguments"},
                      ErrorCase{"tap 10 y", "'y' is not a number"},
                      ErrorCase{"tap scene//btn", "empty instance name"},
                      ErrorCase{"tap /scene", "empty instance name"},
                      ErrorCase{"press 1", "expected 'press X Y', got 1 argument"},
                      ErrorCase{"move x 2", "move: 'x' is not a number"},
                      ErrorCase{"release 1 2 3", "expected 'release X Y'"},
                      ErrorCase{"drag 1 2 3", "expected 'drag X1 Y1 X2 Y2 [MS [HOLD_MS]]'"},
                      ErrorCase{"drag 1 2 3 4 5 6 7", "got 7 arguments"},
                      ErrorCase{"drag 1 2 3 4 5 -1", "MS must be 0 or more"},
                      ErrorCase{"drag 1 2 3 4 -100", "MS must be 0 or more"},
                      ErrorCase{"drag 1 2 3 4 1e11", "drag: MS must be at most"},
                      ErrorCase{"zoom", "expected 'zoom FACTOR [X Y]'"},
                      ErrorCase{"zoom 0", "FACTOR must be more than 0"},
                      ErrorCase{"zoom -2 5 5", "FACTOR must be more than 0"},
                      ErrorCase{"zoom 2 10", "only one coordinate"},
                      ErrorCase{"zoom big", "'big' is not a number"},
                      ErrorCase{"wheel", "expected 'wheel NOTCHES [X Y] [ctrl]', got 0 arguments"},
                      ErrorCase{"wheel 0 10 10", "NOTCHES must not be 0"},
                      ErrorCase{"wheel 1 10", "only one coordinate"},
                      ErrorCase{"wheel 1 10 ctrl", "only one coordinate"},
                      ErrorCase{"wheel ctrl", "'ctrl' is not a number"},
                      ErrorCase{"wheel 1 2 3 4", "got 4 arguments"},
                      ErrorCase{"wheel 1 2 3 ctrl ctrl", "got 5 arguments"},
                      ErrorCase{"wheel 1 2 3 shift", "got 4 arguments"},
                      ErrorCase{"wheel up 2 3", "'up' is not a number"},
                      ErrorCase{"key", "expected 'key back' or 'key CODE'"},
                      ErrorCase{"key home", "'home' is not back"},
                      ErrorCase{"key -3", "'-3' is not back"},
                      ErrorCase{"key back now", "got 2 arguments"},
                      ErrorCase{"app", "expected 'app activate|deactivate|exit'"},
                      ErrorCase{"app sleep", "'sleep' is not activate, deactivate or exit"},
                      ErrorCase{"app exit now", "got 2 arguments"},
                      ErrorCase{"shot", "got no file name"},
                      ErrorCase{"shot picture.jpg", "does not end in .png"},
                      ErrorCase{"shot .png", "does not end in .png"},
                      ErrorCase{"dump", "got no file name"},
                      ErrorCase{"dump out.txt", "does not end in .json"}));

TEST(Script, CollectsEveryErrorInOrder) {
  rt::Script script = rt::Script::parse("wait\nwait 1\nhop\n\nkey up\n");
  ASSERT_EQ(script.errors().size(), 3u);
  EXPECT_EQ(script.errors()[0].line, 1);
  EXPECT_EQ(script.errors()[1].line, 3);
  EXPECT_EQ(script.errors()[2].line, 5);
  std::string report = script.errorReport("run.txt");
  EXPECT_NE(report.find("run.txt:1: "), std::string::npos);
  EXPECT_NE(report.find("\nrun.txt:3: unknown command 'hop'"), std::string::npos) << report;
  EXPECT_NE(report.find("\nrun.txt:5: key: "), std::string::npos) << report;
}

TEST(Script, ALineOverTheCapIsAnErrorAndTheRestIsRead) {
  std::string longest = "wait 1 #" + std::string(rt::Script::MAX_LINE_BYTES - 8, 'x');
  ASSERT_EQ(longest.size(), rt::Script::MAX_LINE_BYTES);
  rt::Script script = rt::Script::parse(longest + "\nwait 2 #" + std::string(rt::Script::MAX_LINE_BYTES, 'x') +
                                        "\nfly\n");
  ASSERT_EQ(script.errors().size(), 2u) << script.errorReport("s");
  EXPECT_EQ(script.errors()[0].line, 2);
  EXPECT_EQ(script.errors()[0].message, "the line is longer than 4096 bytes");
  EXPECT_EQ(script.errors()[1].line, 3);
  ASSERT_EQ(script.commands().size(), 1u) << "a line of exactly the cap is read";
  EXPECT_EQ(script.commands()[0].ms, 1);
}

TEST(Script, EmptyScriptsAreFine) {
  for (const char* source : {"", "\n\n", "# only a comment\n", "   \t\n"}) {
    rt::Script script = rt::Script::parse(source);
    EXPECT_TRUE(script.ok()) << source;
    EXPECT_TRUE(script.commands().empty()) << source;
  }
}

TEST(Script, EveryCorpusScriptParsesOrNamesItsBadLines) {
  namespace fs = std::filesystem;
  const fs::path corpus = fs::path(rt::test::sourceDir()) / "tests/fuzz/corpus/script";
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(corpus)) files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  ASSERT_FALSE(files.empty()) << corpus;
  for (const fs::path& file : files) {
    const std::string name = file.filename().string();
    SCOPED_TRACE(name);
    const rt::Script script = rt::Script::load(file.string());
    if (name.starts_with("seed-")) {
      EXPECT_TRUE(script.ok()) << script.errorReport(name);
      EXPECT_EQ(script.commands().size(), 20u);
    }
    int last = 0;
    for (const rt::ScriptError& e : script.errors()) {
      EXPECT_GE(e.line, last) << "errors come in line order";
      EXPECT_FALSE(e.message.empty());
      last = e.line;
    }
    for (const rt::ScriptCommand& c : script.commands()) {
      EXPECT_GE(c.ms, 0);
      EXPECT_LE(c.ms, rt::Script::MAX_MS);
      EXPECT_GT(c.factor, 0);
      EXPECT_TRUE(std::isfinite(c.point.x) && std::isfinite(c.point.y) && std::isfinite(c.to.x) && std::isfinite(c.to.y));
    }
  }
}

TEST(Script, LoadsAFileAndReportsAMissingOne) {
  rt::test::TempDir dir;
  std::string path = dir.str() + "/run.txt";
  std::ofstream(path) << "\xEF\xBB\xBFwait 5\r\nkey back\r\n";
  rt::Script script = rt::Script::load(path);
  ASSERT_TRUE(script.ok());
  EXPECT_EQ(script.commands().size(), 2u);

  rt::Script missing = rt::Script::load(dir.str() + "/none.txt");
  ASSERT_FALSE(missing.ok());
  EXPECT_EQ(missing.errorReport("none.txt"), "none.txt: cannot read the script\n");
}

TEST(Script, RefusesAFolderAndAFileOverTheCap) {
  rt::test::TempDir dir;
  std::string full = dir.str() + "/full.txt", over = dir.str() + "/over.txt";
  std::string lines;
  while (lines.size() + 7 <= rt::Script::MAX_SCRIPT_BYTES) lines += "wait 1\n";
  lines.append(rt::Script::MAX_SCRIPT_BYTES - lines.size(), '\n');
  std::ofstream(full, std::ios::binary) << lines;
  std::ofstream(over, std::ios::binary) << lines << "\n";

  rt::Script atCap = rt::Script::load(full);
  EXPECT_TRUE(atCap.ok()) << atCap.errorReport("full.txt");
  EXPECT_EQ(atCap.commands().size(), rt::Script::MAX_SCRIPT_BYTES / 7);

  const std::pair<std::string, std::string> refused[] = {
      {over, "the script is larger than 4 MiB"},
      {dir.str(), "cannot read the script: it is a folder"},
      {"/dev/zero", "the script is larger than 4 MiB"},
  };
  for (const auto& [path, message] : refused) {
    rt::Script script = rt::Script::load(path);
    ASSERT_EQ(script.errors().size(), 1u) << path;
    EXPECT_EQ(script.errors()[0].line, 0) << path;
    EXPECT_EQ(script.errors()[0].message, message) << path;
    EXPECT_TRUE(script.commands().empty()) << path;
  }
}

}  // namespace
