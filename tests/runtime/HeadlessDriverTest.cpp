#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "runtime/app/Dump.hpp"
#include "runtime/app/HeadlessDriver.hpp"
#include "runtime/display/BitmapData.hpp"
#include "runtime/display/Shape.hpp"
#include "tests/support/Executable.hpp"
#include "tests/support/TestApp.hpp"

namespace {

using nlohmann::json;

using rt::test::readFile;
using rt::test::readJson;

std::shared_ptr<rt::Shape> box(const std::string& name, double x, double y, double w, double h) {
  auto shape = std::make_shared<rt::Shape>();
  shape->name = name;
  shape->x = x;
  shape->y = y;
  shape->graphics().beginFill(0x336699);
  shape->graphics().drawRect(0, 0, w, h);
  return shape;
}

std::shared_ptr<rt::Container> container(const std::string& name, double x, double y) {
  auto c = std::make_shared<rt::Container>();
  c->name = name;
  c->x = x;
  c->y = y;
  return c;
}

/// Something a pointer can target: a container holding a filled box (shapes themselves are never targets).
std::shared_ptr<rt::Container> button(const std::string& name, double x, double y, double w, double h) {
  auto c = container(name, x, y);
  c->addChild(box("face", 0, 0, w, h));
  return c;
}

class HeadlessDriver : public rt::test::TestApp {
 protected:
  /// Runs a script; its error lines land in `errors`.
  int run(const std::string& source) {
    errors.str("");
    return rt::HeadlessDriver(*app, "test.txt", errors).run(rt::Script::parse(source));
  }
  std::string file(const std::string& name) const { return dataDir->str() + "/" + name; }
  std::ostringstream errors;
  rt::Connections connections;
};

TEST_F(HeadlessDriver, DumpHasTheTreeAndEveryStandardSection) {
  auto scene = container("scene", 100, 50);
  auto panel = container("panel", 10, 20);
  panel->scaleX = 2;
  panel->addChild(box("btn", 5, 0, 30, 40));
  scene->addChild(panel);
  auto hidden = box("hidden", 0, 0, 1, 1);
  hidden->visible = false;
  hidden->alpha = 0.5;
  scene->addChild(hidden);
  app->stage().addChild(scene);
  auto store = app->addDumpSection("store", [] { return json{{"progress", {{"level", 3}}}}; });
  auto extra = app->addDumpSection("zextra", [] { return json::array({1, 2}); });

  ASSERT_EQ(run("wait 100\ndump " + file("out/d.json") + "\n"), 0) << errors.str();
  std::string text = readFile(file("out/d.json"));
  json d = json::parse(text);

  EXPECT_EQ(d["time"], 100.0);
  EXPECT_EQ(d["frame"], 6);
  // The order of the top-level fields is part of the format: time, frame, stage, then the sections.
  std::vector<std::string> keys;
  nlohmann::ordered_json ordered = nlohmann::ordered_json::parse(text);
  for (auto& [key, value] : ordered.items()) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{"time", "frame", "stage", "state", "store", "sound", "analytics", "urls",
                                            "http", "zextra"}));
  EXPECT_EQ(d["state"], json::object());
  EXPECT_EQ(d["sound"], json::object());
  EXPECT_EQ(d["analytics"], json::array());
  EXPECT_EQ(d["urls"], json::array());
  EXPECT_EQ(d["http"], json::array());
  EXPECT_EQ(d["store"]["progress"]["level"], 3);
  EXPECT_EQ(d["zextra"], json::array({1, 2}));

  const json& stage = d["stage"];
  EXPECT_EQ(stage["class"], "Stage");
  ASSERT_EQ(stage["children"].size(), 1u);
  const json& s = stage["children"][0];
  EXPECT_EQ(s["name"], "scene");
  EXPECT_EQ(s["class"], "Container");
  EXPECT_EQ(s["x"], 100.0);
  ASSERT_EQ(s["children"].size(), 2u);
  const json& p = s["children"][0];
  EXPECT_EQ(p["name"], "panel");
  EXPECT_EQ(p["scaleX"], 2.0);
  EXPECT_EQ(p["mouseChildren"], true);
  const json& b = p["children"][0];
  EXPECT_EQ(b["name"], "btn");
  EXPECT_EQ(b["class"], "Shape");
  EXPECT_EQ(b["symbol"], "");
  EXPECT_EQ(b["mouseEnabled"], true);
  // Global bounds: 100 + 10 + 2 * 5 across, 50 + 20 down, the width doubled by the panel.
  EXPECT_EQ(b["bounds"], (json{{"x", 120.0}, {"y", 70.0}, {"width", 60.0}, {"height", 40.0}}));
  EXPECT_EQ(s["children"][1]["visible"], false);
  EXPECT_EQ(s["children"][1]["alpha"], 0.5);
  for (const char* field : {"rotation", "scaleY", "y"}) EXPECT_TRUE(b.contains(field)) << field;
}

TEST_F(HeadlessDriver, TapPathReachesTheClickListener) {
  auto scene = container("sceneMain", 200, 100);
  auto content = container("content", 0, 0);
  auto play = button("btnPlay", 40, 40, 100, 60);
  content->addChild(play);
  scene->addChild(content);
  app->stage().addChild(scene);
  std::vector<rt::Point> clicks;
  connections += play->addEventListener(rt::EventType::CLICK, [&](rt::Event& e) {
    auto* m = e.as<rt::MouseEvent>();
    clicks.push_back({m->stageX, m->stageY});
  });

  ASSERT_EQ(run("tap sceneMain/content/btnPlay\n"), 0) << errors.str();
  ASSERT_EQ(clicks.size(), 1u);
  EXPECT_EQ(clicks[0], (rt::Point{290, 170}));  // the centre of the button's global box
  EXPECT_EQ(app->clock().frame(), 2u) << "a tap is press, one frame, release, one frame";
}

TEST_F(HeadlessDriver, TapOnAMissingPathStopsWithItsLine) {
  auto scene = container("sceneMain", 0, 0);
  scene->addChild(box("btnPlay", 0, 0, 10, 10));
  scene->addChild(box("btnQuiz", 0, 0, 10, 10));
  app->stage().addChild(scene);

  EXPECT_EQ(run("wait 10\n\ntap sceneMain/btnFind\ndump " + file("never.json") + "\n"),
            rt::HeadlessDriver::SCRIPT_ERROR);
  EXPECT_NE(errors.str().find("test.txt:3: tap: no object at 'sceneMain/btnFind'"), std::string::npos)
      << errors.str();
  EXPECT_NE(errors.str().find("btnPlay, btnQuiz"), std::string::npos) << "the message lists what is there";
  EXPECT_FALSE(std::filesystem::exists(file("never.json"))) << "nothing after the bad line runs";

  EXPECT_EQ(run("tap sceneMain/btnPlay/inner\n"), rt::HeadlessDriver::SCRIPT_ERROR);
  EXPECT_NE(errors.str().find("is a Shape and has no children"), std::string::npos) << errors.str();
}

TEST_F(HeadlessDriver, ParseErrorsRunNothing) {
  bool clicked = false;
  connections += app->stage().addEventListener(rt::EventType::CLICK, [&](rt::Event&) { clicked = true; });
  EXPECT_EQ(run("tap 10 10\nwait\n"), rt::HeadlessDriver::SCRIPT_ERROR);
  EXPECT_NE(errors.str().find("test.txt:2: wait: "), std::string::npos) << errors.str();
  EXPECT_FALSE(clicked);
  EXPECT_EQ(app->clock().frame(), 0u);
}

TEST_F(HeadlessDriver, DragMovesAnObjectUnderStartDrag) {
  auto piece = button("piece", 100, 100, 50, 50);
  app->stage().addChild(piece);
  connections += piece->addEventListener(rt::EventType::MOUSE_DOWN, [&](rt::Event&) { piece->startDrag(); });
  connections += piece->addEventListener(rt::EventType::MOUSE_UP, [&](rt::Event&) { piece->stopDrag(); });
  std::vector<double> xs;
  connections += piece->addEventListener(rt::EventType::ENTER_FRAME, [&](rt::Event&) { xs.push_back(piece->x); });

  ASSERT_EQ(run("drag 110 120 310 220 100\nmove 600 600\n"), 0) << errors.str();
  EXPECT_EQ(piece->x, 300);
  EXPECT_EQ(piece->y, 200);
  // Press and a frame, six moves of a frame each over 100 ms, release and a frame.
  ASSERT_EQ(xs.size(), 8u);
  EXPECT_EQ(xs.front(), 100);
  for (std::size_t i = 1; i < xs.size(); ++i) EXPECT_GT(xs[i], xs[i - 1] - 1e-9) << "frame " << i;
  EXPECT_NEAR(xs[1], 100 + 200.0 / 6, 1e-9) << "the moves are spread evenly";
}

TEST_F(HeadlessDriver, ADragCanRestBeforeItLifts) {
  auto piece = button("piece", 100, 100, 50, 50);
  app->stage().addChild(piece);
  std::vector<std::string> log;
  for (const char* type : {rt::EventType::MOUSE_MOVE, rt::EventType::MOUSE_UP})
    connections += app->stage().addEventListener(type, [&, type](rt::Event&) {
      log.push_back(std::string(type) + " at frame " + std::to_string(app->clock().frame()));
    });
  // Press and a frame, two moves of a frame each, 50 ms (three frames) at rest, release and a frame.
  ASSERT_EQ(run("drag 110 120 310 220 33 50\n"), 0) << errors.str();
  EXPECT_EQ(log, (std::vector<std::string>{"mouseMove at frame 1", "mouseMove at frame 2", "mouseUp at frame 6"}));
  EXPECT_EQ(app->clock().frame(), 7u);
}

TEST_F(HeadlessDriver, PointerStepsZoomsAndWheelTurnsTakeNoTime) {
  std::vector<std::string> log;
  for (const char* type : {rt::EventType::MOUSE_DOWN, rt::EventType::MOUSE_MOVE, rt::EventType::MOUSE_UP,
                           rt::EventType::CLICK}) {
    connections += app->stage().addEventListener(type, [&log, type](rt::Event& e) {
      auto* m = e.as<rt::MouseEvent>();
      log.push_back(std::string(type) + " " + std::to_string(int(m->stageX)) + "," + std::to_string(int(m->stageY)));
    });
  }
  connections += app->stage().addEventListener(rt::EventType::GESTURE_ZOOM, [&](rt::Event& e) {
    auto* g = e.as<rt::GestureEvent>();
    log.push_back("zoom " + std::to_string(g->scaleX) + " " + std::to_string(int(g->stageX)) + "," +
                  std::to_string(int(g->stageY)));
  });

  connections += app->stage().addEventListener(rt::EventType::MOUSE_WHEEL, [&](rt::Event& e) {
    auto* w = e.as<rt::WheelEvent>();
    log.push_back("wheel " + std::to_string(w->delta) + " " + std::to_string(int(w->stageX)) + "," +
                  std::to_string(int(w->stageY)));
  });

  ASSERT_EQ(run("press 1 2\nmove 3 4\nrelease 3 4\nzoom 1.5\nzoom 0.5 100 200\n"
                "wheel -2\nwheel 0.5 30 40\nwheel 2 50 60 ctrl\n"),
            0)
      << errors.str();
  EXPECT_EQ(log, (std::vector<std::string>{"mouseDown 1,2", "mouseMove 3,4", "mouseUp 3,4", "click 3,4",
                                           "zoom 1.500000 640,384", "zoom 0.500000 100,200",
                                           "wheel -2.000000 640,384", "wheel 0.500000 30,40",
                                           "zoom 1.210000 50,60"}));
  EXPECT_EQ(app->clock().frame(), 0u);
}

struct FramesCase {
  double ms;
  int frames;
};

class HeadlessDriverFrames : public ::testing::TestWithParam<FramesCase> {};

TEST_P(HeadlessDriverFrames, WaitRoundsUpToWholeFrames) {
  EXPECT_EQ(rt::HeadlessDriver::framesFor(GetParam().ms), GetParam().frames) << GetParam().ms;
}

INSTANTIATE_TEST_SUITE_P(HeadlessDriver, HeadlessDriverFrames,
                         ::testing::Values(FramesCase{0, 0}, FramesCase{1, 1}, FramesCase{16.5, 1},
                                           FramesCase{1000.0 / 60, 1}, FramesCase{17, 2}, FramesCase{1000, 60},
                                           FramesCase{10000, 600}, FramesCase{86400000, 5184000},
                                           FramesCase{1e11, 5184000}, FramesCase{-1, 0}));

TEST_F(HeadlessDriver, WaitAdvancesVirtualTimeAndPollsTheNetworkEachFrame) {
  int polls = 0;
  auto hook = app->setNetworkPoll([&] {
    ++polls;
    return 0;
  });
  ASSERT_EQ(run("wait 1000\n"), 0) << errors.str();
  EXPECT_EQ(app->clock().frame(), 60u);
  EXPECT_NEAR(app->clock().now(), 1000, 1e-6);
  EXPECT_EQ(polls, 60);
}

TEST_F(HeadlessDriver, IdlePollsUntilNothingIsInFlightWithoutMovingTime) {
  int inFlight = 3;
  int polls = 0;
  auto hook = app->setNetworkPoll([&] {
    ++polls;
    if (inFlight > 0) --inFlight;
    return inFlight;
  });
  ASSERT_EQ(run("idle\n"), 0) << errors.str();
  EXPECT_EQ(inFlight, 0);
  EXPECT_EQ(polls, 3);
  EXPECT_EQ(app->clock().frame(), 0u) << "virtual time stands still while the network works";
  EXPECT_TRUE(errors.str().empty()) << errors.str();
}

TEST_F(HeadlessDriver, IdleGivesUpAfterItsBoundAndGoesOn) {
  auto hook = app->setNetworkPoll([] { return 2; });
  ASSERT_EQ(run("idle 30\ndump " + file("after.json") + "\n"), 0);
  EXPECT_NE(errors.str().find("test.txt:1: idle: 2 request(s) still in flight after 30 ms"), std::string::npos)
      << errors.str();
  EXPECT_TRUE(std::filesystem::exists(file("after.json")));
}

TEST_F(HeadlessDriver, BackKeyEndsTheScriptUnlessPrevented) {
  int exiting = 0;
  connections += app->addEventListener(rt::EventType::EXITING, [&](rt::Event&) { ++exiting; });
  ASSERT_EQ(run("key back\ndump " + file("never.json") + "\n"), 0);
  EXPECT_TRUE(app->exitRequested());
  EXPECT_EQ(exiting, 1);
  EXPECT_FALSE(std::filesystem::exists(file("never.json")));
}

TEST_F(HeadlessDriver, PreventedBackKeyLetsTheScriptGoOn) {
  std::vector<int> keys;
  connections += app->addEventListener(rt::EventType::KEY_DOWN, [&](rt::Event& e) {
    keys.push_back(e.as<rt::KeyboardEvent>()->keyCode);
    e.preventDefault();
  });
  ASSERT_EQ(run("key back\nkey 32\ndump " + file("after.json") + "\n"), 0);
  EXPECT_EQ(keys, (std::vector<int>{rt::Keyboard::BACK, 32}));
  EXPECT_TRUE(std::filesystem::exists(file("after.json")));
}

TEST_F(HeadlessDriver, LifecycleCommandsAndTheEndOfTheScript) {
  std::vector<std::string> log;
  for (const char* type : {rt::EventType::ACTIVATE, rt::EventType::DEACTIVATE, rt::EventType::EXITING})
    connections += app->addEventListener(type, [&log, type](rt::Event&) { log.push_back(type); });

  ASSERT_EQ(run("app deactivate\napp deactivate\napp activate\n"), 0);
  EXPECT_EQ(log, (std::vector<std::string>{"deactivate", "activate", "exiting"}))
      << "a change is sent once; the end of the script is announced as an exit";
}

TEST_F(HeadlessDriver, CancelledExitKeepsTheScriptGoing) {
  connections += app->addEventListener(rt::EventType::EXITING, [](rt::Event& e) { e.preventDefault(); });
  ASSERT_EQ(run("app exit\nwait 20\n"), 0);
  EXPECT_EQ(app->clock().frame(), 2u);
}

TEST_F(HeadlessDriver, AnExitDuringAWaitEndsItAtThatFrame) {
  auto timer = app->clock().callAt(100, [&] { app->exit(3); });
  ASSERT_EQ(run("wait 5000\ndump " + file("never.json") + "\n"), 3);
  EXPECT_EQ(app->clock().frame(), 6u);
  EXPECT_FALSE(std::filesystem::exists(file("never.json")));
}

TEST_F(HeadlessDriver, ShotWritesTheStageAsAPng) {
  auto red = box("red", 0, 0, 1280, 768);
  red->graphics().clear();
  red->graphics().beginFill(0xFF0000);
  red->graphics().drawRect(0, 0, 1280, 768);
  app->stage().addChild(red);
  ASSERT_EQ(run("shot " + file("pics/one.png") + "\n"), 0) << errors.str();
  auto picture = rt::BitmapData::load(file("pics/one.png"));
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->pixelWidth(), 1280);
  EXPECT_EQ(picture->pixelHeight(), 768);
  EXPECT_EQ(picture->pixel(640, 384) & 0xFFFFFF, 0xFF0000u);
}

TEST_F(HeadlessDriver, UnwritableOutputFailsTheRun) {
  std::ofstream(file("blocker")) << "a file, not a folder";
  EXPECT_EQ(run("dump " + file("blocker/d.json") + "\n"), rt::HeadlessDriver::RUN_FAILED);
  EXPECT_NE(errors.str().find("test.txt:1: dump: cannot write"), std::string::npos) << errors.str();
  EXPECT_EQ(run("shot " + file("blocker/s.png") + "\n"), rt::HeadlessDriver::RUN_FAILED);
  EXPECT_NE(errors.str().find("test.txt:1: shot: cannot write"), std::string::npos) << errors.str();
}

/// A scene that moves a piece by a random step every frame, dumped after a second.
std::string randomWalkDump(std::uint64_t seed) {
  rt::test::TempDir dir;
  rt::Options options;
  options.headless = true;
  options.seed = seed;
  options.dataDir = dir.str();
  options.assetDir = rt::test::assetDir();
  rt::App app(rt::App::Mode::Headless, options);
  auto piece = box("piece", 0, 0, 10, 10);
  app.stage().addChild(piece);
  auto walk = app.onFrame([&] {
    piece->x += app.random() * 10;
    piece->y += std::uniform_int_distribution<int>(0, 9)(app.randomEngine());
  });
  std::ostringstream errors;
  EXPECT_EQ(rt::HeadlessDriver(app, "walk", errors).run(rt::Script::parse("wait 1000\ntap 5 5\n")), 0);
  return makeDump(app).dump();
}

TEST(HeadlessDriverDeterminism, SameSeedSameRun) {
  std::string first = randomWalkDump(42);
  EXPECT_EQ(randomWalkDump(42), first);
  EXPECT_NE(randomWalkDump(43), first);
}

// End to end: the real executable, run in a temporary folder.
class HeadlessExecutable : public rt::test::Executable {};

TEST_F(HeadlessExecutable, RunsAScriptOnAnEmptyStage) {
  write("run.txt", "# an empty stage\nwait 100\ntap 640 384\ndump out/state.json\nshot out/stage.png\n");
  Result r = durar("--headless --script run.txt --data-dir data --seed 5");
  ASSERT_EQ(r.status, 0) << r.err;
  json d = readJson(dir.str() + "/out/state.json");
  EXPECT_EQ(d["frame"], 8);
  EXPECT_EQ(d["stage"]["class"], "Stage");
  for (const char* section : {"state", "store", "sound", "analytics", "urls", "http"})
    EXPECT_TRUE(d.contains(section)) << section;
  auto picture = rt::BitmapData::load(dir.str() + "/out/stage.png");
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->pixelWidth(), 1280);
  EXPECT_EQ(picture->pixelHeight(), 768);
}

TEST_F(HeadlessExecutable, BadScriptExitsTwoWithItsLine) {
  write("bad.txt", "dump first.json\nwait soon\n");
  Result r = durar("--headless --script=bad.txt --data-dir data");
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("bad.txt:2: wait: 'soon' is not a number"), std::string::npos) << r.err;
  EXPECT_FALSE(std::filesystem::exists(dir.str() + "/first.json")) << "a bad script runs nothing";

  r = durar("--headless --script missing.txt --data-dir data");
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("missing.txt: cannot read the script"), std::string::npos) << r.err;
}

TEST_F(HeadlessExecutable, UnreadableHugeOrEndlessScriptsExitTwoHavingRunNothing) {
  std::filesystem::create_directory(path("folder.txt"));
  write("huge.txt", "dump first.json\n" + std::string(rt::Script::MAX_SCRIPT_BYTES, '\n'));
  write("long.txt", "wait 1e11\n");
  struct Case {
    const char* script;
    const char* error;
  } cases[] = {
      {"folder.txt", "folder.txt: cannot read the script: it is a folder\n"},
      {"huge.txt", "huge.txt: the script is larger than 4 MiB\n"},
      {"/dev/zero", "/dev/zero: the script is larger than 4 MiB\n"},
      {"long.txt", "long.txt:1: wait: MS must be at most 86400000 (a day), not 1e11\n"},
  };
  for (const Case& c : cases) {
    Result r = durar(std::string("--headless --data-dir data --script ") + c.script);
    EXPECT_EQ(r.status, 2) << c.script << ": " << r.err;
    EXPECT_EQ(r.err, c.error) << c.script;
  }
  EXPECT_FALSE(std::filesystem::exists(path("first.json"))) << "a refused script runs nothing";
}

TEST_F(HeadlessExecutable, BadCommandLineExitsTwoWithTheUsage) {
  Result r = durar("--headless --frobnicate");
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("durar: unknown option '--frobnicate'"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("usage: durar"), std::string::npos) << r.err;

  r = durar("--script run.txt");
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("--script runs only with --headless"), std::string::npos) << r.err;
}

TEST_F(HeadlessExecutable, HelpAndVersion) {
  Result r = durar("--help");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out.rfind("usage: durar", 0), 0u) << r.out;

  r = durar("--version --os iOS");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out.rfind("DURAR ", 0), 0u) << r.out;
  EXPECT_NE(r.out.find("  os: iOS\n"), std::string::npos) << "an option overrides the build's setting: " << r.out;
}

TEST_F(HeadlessExecutable, NoDisplayPointsToHeadless) {
  Result r = durar("--data-dir data", "env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11");
  EXPECT_EQ(r.status, 1) << r.err;
  EXPECT_NE(r.err.find("--headless"), std::string::npos) << r.err;
}

}  // namespace
