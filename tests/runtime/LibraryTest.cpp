#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "runtime/anim/Clock.hpp"
#include "runtime/app/App.hpp"
#include "runtime/display/Clip.hpp"
#include "runtime/display/SimpleButton.hpp"
#include "runtime/display/TextField.hpp"
#include "runtime/library/Library.hpp"
#include "runtime/library/SymbolReader.hpp"
#include "runtime/render/Renderer.hpp"
#include "tests/support/TestApp.hpp"
#include "tests/support/Corpus.hpp"

namespace {

using rt::Clip;
using rt::Library;

std::string sampleLibraryDir() { return rt::test::sourceDir() + "/assets/library"; }

void write(const std::filesystem::path& file, const std::string& text) {
  std::ofstream(file, std::ios::binary) << text;
}

bool anyProblemHas(const Library& lib, const std::string& part) {
  for (const std::string& p : lib.problems())
    if (p.find(part) != std::string::npos) return true;
  return false;
}

std::string textOf(const rt::Container& parent, const std::string& name) {
  auto field = parent.getChildAs<rt::TextField>(name);
  return field ? field->text() : "(no text field '" + name + "')";
}

TEST(Library, SampleCardHasItsChildrenOnTheirFrames) {
  Library lib(sampleLibraryDir(), rt::test::assetDir());
  ASSERT_TRUE(lib.problems().empty()) << lib.problems().front();
  auto card = lib.createClip("SampleCard");
  EXPECT_EQ(card->symbolName, "SampleCard");
  EXPECT_EQ(card->totalFrames(), 3);
  EXPECT_EQ(card->currentLabel(), "en");
  EXPECT_FALSE(card->isPlaying());

  auto ladybird = card->getChildByName("ladybird");
  ASSERT_NE(ladybird, nullptr);
  EXPECT_EQ(ladybird->symbolName, "SampleLadybird");
  EXPECT_DOUBLE_EQ(ladybird->x, 40);
  EXPECT_EQ(card->getChildAs<rt::SimpleButton>("play")->symbolName, "SamplePlayButton");

  struct Case {
    const char* label;
    const char* fact;
  };
  const Case cases[] = {{"tc", "瓢蟲有六條腿，\n背上有斑點。"},
                        {"sc", "瓢虫有六条腿，\n背上有斑点。"},
                        {"en", "A ladybird has six legs and spots on its back."}};
  for (const Case& c : cases) {
    card->gotoAndStop(c.label);
    EXPECT_EQ(textOf(*card, "fact"), c.fact) << c.label;
    EXPECT_EQ(card->getChildByName("ladybird"), ladybird) << "children on every frame stay the same object";
  }

  // Each create makes a new subtree.
  auto again = lib.createClip("SampleCard");
  EXPECT_NE(again->getChildByName("ladybird"), ladybird);
}

TEST(Library, LanguageChoosesDefaultTextsAndTheFrameOfLanguageClips) {
  Library lib(sampleLibraryDir(), rt::test::assetDir());
  struct Case {
    const char* lang;
    const char* title;
  };
  for (const Case& c : {Case{"tc", "瓢蟲"}, Case{"sc", "瓢虫"}, Case{"en", "Ladybird"}}) {
    lib.setLanguage(c.lang);
    auto card = lib.createClip("SampleCard");
    EXPECT_EQ(card->currentLabel(), c.lang);
    EXPECT_EQ(textOf(*card, "title"), c.title);
  }
  lib.setLanguage("fr");
  EXPECT_EQ(lib.language(), "en");
}

TEST(Library, PicturesAreSharedAndKeepTheirDensity) {
  Library lib(sampleLibraryDir(), rt::test::assetDir());
  auto leaf = lib.bitmapData("SampleLeaf");
  ASSERT_NE(leaf, nullptr) << "build the assets first (target durar_assets)";
  EXPECT_EQ(leaf->density(), 2);
  EXPECT_EQ(leaf->pixelWidth(), 320);
  EXPECT_DOUBLE_EQ(leaf->width(), 160);
  EXPECT_EQ(lib.createBitmap("SampleLeaf")->bitmapData(), leaf);

  auto ladybird = lib.bitmapData("SampleLadybird");
  ASSERT_NE(ladybird, nullptr);
  EXPECT_EQ(ladybird->density(), 1);
  EXPECT_DOUBLE_EQ(ladybird->width(), 240);
}

TEST(Library, UnknownOrMismatchedClassNamesGiveEmptyObjects) {
  Library lib(sampleLibraryDir(), rt::test::assetDir());
  auto missing = lib.create("NoSuchSymbol");
  ASSERT_NE(std::dynamic_pointer_cast<Clip>(missing), nullptr);
  EXPECT_EQ(std::static_pointer_cast<Clip>(missing)->numChildren(), 0);
  EXPECT_EQ(missing->symbolName, "NoSuchSymbol");

  auto notAButton = lib.createButton("SampleCard");
  EXPECT_EQ(notAButton->numChildren(), 0);
  EXPECT_EQ(lib.createClip("SamplePlayButton")->numChildren(), 0);
  EXPECT_EQ(lib.bitmapData("SampleCard"), nullptr);
  EXPECT_EQ(lib.createBitmap("NoSuchPicture")->bitmapData(), nullptr);
}

TEST(Library, ButtonsGetTheirStatesAndHitArea) {
  Library lib(sampleLibraryDir(), rt::test::assetDir());
  auto button = lib.createButton("SamplePlayButton");
  ASSERT_NE(button->upState(), nullptr);
  EXPECT_EQ(button->upState()->symbolName, "SampleButtonUp");
  EXPECT_EQ(button->downState()->symbolName, "SampleButtonDown");
  ASSERT_NE(button->hitState(), nullptr);
  EXPECT_EQ(button->hitState()->className(), "Shape");
  EXPECT_EQ(button->numChildren(), 1);
}

TEST(Library, AnInvisiblePolygonTakesTapsAlongItsOutline) {
  // A concave hit area (an L) with zero alpha, offset by x and y: taps follow the outline, not the box.
  rt::test::TempDir dir;
  write(dir.path() / "lib.json", R"({"symbols": {"Area": {"kind": "clip", "children": [{"name": "hit", "symbol": "L"}]},
    "L": {"kind": "clip", "children": [{"name": "shape", "shape": {"type": "polygon", "x": 100, "y": 50,
      "points": [0, 0, 20, 0, 20, 60, 60, 60, 60, 80, 0, 80], "fill": "#000000", "fillAlpha": 0}}]}}})");
  Library lib(dir.str(), dir.str());
  ASSERT_TRUE(lib.problems().empty()) << lib.problems().front();
  auto area = lib.createClip("Area");
  struct Case {
    rt::Point p;
    bool hit;
  };
  for (const Case& c : {Case{{110, 60}, true}, Case{{150, 120}, true}, Case{{150, 70}, false}, Case{{95, 60}, false},
                        Case{{110, 135}, false}}) {
    auto target = area->findTarget(c.p);
    EXPECT_EQ(target ? target->name : "", c.hit ? "hit" : "") << c.p.x << ", " << c.p.y;
  }
  rt::Rect box = area->getChildByName("hit")->getBounds(area.get());
  EXPECT_DOUBLE_EQ(box.x, 100);
  EXPECT_DOUBLE_EQ(box.width, 60);
  EXPECT_DOUBLE_EQ(box.height, 80);
}

TEST(Library, KeyframesAndSpansFromJson) {
  Library lib(sampleLibraryDir(), rt::test::assetDir());
  auto crawl = lib.createClip("SampleCrawl");
  EXPECT_TRUE(crawl->isPlaying()) << "made playing: its symbol says \"play\"";
  auto bug = crawl->getChildByName("ladybird");
  ASSERT_NE(bug, nullptr);
  struct Case {
    int frame;
    double x;
  };
  for (const Case& c : {Case{1, 0}, Case{60, 240}, Case{90, 120}, Case{120, 0}}) {
    crawl->gotoAndStop(c.frame);
    EXPECT_DOUBLE_EQ(bug->x, c.x) << "frame " << c.frame;
    EXPECT_DOUBLE_EQ(bug->scaleX, 0.5) << "keyframes keep the fields they leave out";
  }
}

class LibraryFiles : public ::testing::Test {
 protected:
  rt::test::TempDir dir;
};

TEST_F(LibraryFiles, MalformedFilesAreSkippedAndNamed) {
  write(dir.path() / "a-good.json", R"({"symbols": {"Good": {"kind": "clip"}}})");
  write(dir.path() / "b-broken.json", "{\"symbols\": {\"Lost\": {\"kind\": \"clip\"},,}");
  write(dir.path() / "c-list.json", "[1, 2]");
  write(dir.path() / "d-empty.json", "");
  write(dir.path() / "e-twice.json", R"({"symbols": {"Good": {"kind": "button", "up": "Good"}}})");
  Library lib(dir.str(), dir.str());
  EXPECT_TRUE(lib.has("Good"));
  EXPECT_FALSE(lib.has("Lost"));
  EXPECT_EQ(lib.find("Good")->kind, rt::SymbolSpec::Kind::Clip) << "the first declaration wins";
  EXPECT_TRUE(anyProblemHas(lib, "b-broken.json: not valid JSON (line 1, column"));
  EXPECT_TRUE(anyProblemHas(lib, "c-list.json: a library file is an object"));
  EXPECT_TRUE(anyProblemHas(lib, "d-empty.json: not valid JSON"));
  EXPECT_TRUE(anyProblemHas(lib, "e-twice.json: Good: already declared in a-good.json"));
  EXPECT_EQ(lib.problems().size(), 4u);

  Library nowhere((dir.path() / "missing").string(), dir.str());
  EXPECT_TRUE(nowhere.classNames().empty());
  EXPECT_EQ(nowhere.problems().size(), 1u);
}

/// A clip whose one child has a keyframe at `frame` (JSON text), and a good symbol beside it.
std::string withKeyFrame(const std::string& frame) {
  return R"({"symbols": {"Kept": {"kind": "clip"}, "Moving": {"kind": "clip", "frames": 9, "children": [
    {"name": "dot", "shape": {"type": "circle", "radius": 4, "fill": "#D8342C"}, "keys": [{"frame": )" +
         frame + R"(, "x": 5}]}]}}})";
}

std::string nested(int depth, const std::string& inner = "1") {
  return std::string(static_cast<std::size_t>(depth), '[') + inner + std::string(static_cast<std::size_t>(depth), ']');
}

TEST_F(LibraryFiles, FilesAreParsedWhenTheirSymbolsAreAskedForWithTheOutcomeOfReadingThemAll) {
  const std::vector<std::pair<std::string, std::string>> files{
      {"a-first.json", R"({"symbols": {"Twice": {"kind": "clip", "frames": 2}}})"},
      {"b-broken.json", "{\"symbols\": {\"Lost\": {\"kind\": \"clip\"},,}"},
      {"c-late.json", R"({"symbols": {"Late": {"kind": "clip", "children": [{"name": "inner", "symbol": "Inner"}]},
                         "Twice": {"kind": "button", "up": "Late"}}})"},
      {"d-inner.json", R"({"symbols": {"Inner": {"kind": "clip", "frames": 3}}})"},
      {"e-escaped.json", R"({"symbols": {"\u0045scaped": {"kind": "clip"}}})"},
      {"f-never.json", R"({"symbols": {"Never": {"kind": "clip"}}})"}};
  for (const auto& [name, text] : files) write(dir.path() / name, text);
  // The same files read one by one, at once, in name order.
  rt::test::TempDir none;
  Library eager(none.str(), dir.str());
  for (const auto& [name, text] : files) eager.loadFile((dir.path() / name).string());

  Library lib(dir.str(), dir.str());
  EXPECT_TRUE(lib.filesUnread());
  auto late = lib.createClip("Late");
  EXPECT_EQ(late->symbolName, "Late");
  auto inner = std::dynamic_pointer_cast<Clip>(late->getChildByName("inner"));
  ASSERT_NE(inner, nullptr) << "a symbol inside is read from its own file";
  EXPECT_EQ(inner->totalFrames(), 3);
  // Read ahead of its turn, c-late.json's Twice must still give way to a-first.json's.
  ASSERT_NE(lib.find("Twice"), nullptr);
  EXPECT_EQ(lib.find("Twice")->kind, rt::SymbolSpec::Kind::Clip);
  EXPECT_EQ(lib.createClip("Twice")->totalFrames(), 2);
  struct Case {
    const char* name;
    bool declared;
  };
  for (const Case& c : {Case{"Escaped", true}, Case{"Lost", false}, Case{"Nowhere", false}})
    EXPECT_EQ(lib.has(c.name), c.declared) << c.name;
  EXPECT_TRUE(lib.filesUnread()) << "f-never.json declares nothing asked for";

  EXPECT_EQ(lib.problems(), eager.problems());
  EXPECT_TRUE(anyProblemHas(lib, "b-broken.json: not valid JSON (line 1, column"));
  EXPECT_TRUE(anyProblemHas(lib, "c-late.json: Twice: already declared in a-first.json; this one is ignored"));
  EXPECT_FALSE(lib.filesUnread());
  EXPECT_EQ(lib.classNames(), eager.classNames());
}

TEST_F(LibraryFiles, IdleTimeParsesTheFilesLeftInOrderWhileTimeLasts) {
  write(dir.path() / "a.json", R"({"symbols": {"A": {"kind": "clip"}}})");
  write(dir.path() / "b.json", R"({"symbols": {"B": {"kind": "clip"}, "A": {"kind": "button", "up": "B"}}})");
  Library lib(dir.str(), dir.str());
  EXPECT_TRUE(lib.readUntil(rt::Clock::wallMs() - 1)) << "no time: nothing parsed";
  EXPECT_TRUE(lib.filesUnread());
  EXPECT_FALSE(lib.readUntil(rt::Clock::wallMs() + 1000));
  EXPECT_FALSE(lib.filesUnread());
  ASSERT_NE(lib.find("A"), nullptr);
  EXPECT_EQ(lib.find("A")->kind, rt::SymbolSpec::Kind::Clip);
  ASSERT_EQ(lib.problems().size(), 1u);
  EXPECT_EQ(lib.problems()[0], "b.json: A: already declared in a.json; this one is ignored");
}

TEST_F(LibraryFiles, FilesTheReaderCannotTakeAreSkippedByNameAndTheRestLoads) {
  struct Case {
    const char* file;
    std::string text;
    const char* problem;
  };
  const Case cases[] = {
      {"deep.json", withKeyFrame(nested(100000)), "deep.json: values nested more than 64 deep; file skipped"},
      {"deep-open.json", withKeyFrame(std::string(100000, '{')), "deep-open.json: values nested more than 64 deep"},
      {"overflow.json", withKeyFrame("1e999"),
       "overflow.json: cannot be read (number overflow parsing '1e999'); file skipped"},
      {"minus.json", R"({"symbols": {"Kept": {"kind": "clip"}}, "comment": -1e999})",
       "minus.json: cannot be read (number overflow parsing '-1e999'); file skipped"},
      {"digits.json", R"({"symbols": {"Kept": {"kind": "clip", "frames": 1)" + std::string(400, '0') + "}}}",
       "digits.json: cannot be read (number overflow parsing"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    rt::test::TempDir one;
    write(one.path() / "a-good.json", R"({"symbols": {"Good": {"kind": "clip"}}})");
    write(one.path() / c.file, c.text);
    Library lib(one.str(), one.str());
    EXPECT_TRUE(lib.has("Good")) << "the other files load";
    EXPECT_FALSE(lib.has("Kept")) << "nothing of a skipped file is kept";
    ASSERT_EQ(lib.problems().size(), 1u);
    EXPECT_EQ(lib.problems()[0].rfind(c.problem, 0), 0u) << lib.problems()[0];
  }

  // Nesting is counted outside strings only, and a file as deep as the limit is read.
  rt::test::TempDir one;
  write(one.path() / "brackets.json",
        R"({"symbols": {"Kept": {"kind": "text", "text": ")" + std::string(5000, '[') + R"(\"{"}}, "comment": )" +
            nested(rt::SymbolReader::MAX_DEPTH - 1) + "}");
  Library lib(one.str(), one.str());
  EXPECT_TRUE(lib.has("Kept"));
  EXPECT_TRUE(lib.problems().empty()) << lib.problems().front();
}

TEST_F(LibraryFiles, AProblemQuotesOnlyTheStartOfWhatIsWrong) {
  std::string wide = "[0";
  for (int i = 1; i < 100000; ++i) wide += ", " + std::to_string(i);
  wide += "]";
  const std::string longName(100000, 'n');
  struct Case {
    const char* what;
    std::string text;
    const char* start;  // of what the problem quotes
  };
  const Case cases[] = {
      {"a nested frame", withKeyFrame(nested(50)), "a frame is a number from 1 or a frame label, not [[[[[[["},
      {"a wide frame", withKeyFrame(wide), "a frame is a number from 1 or a frame label, not [0, 1, 2, 3, "},
      {"an object for a frame", withKeyFrame(R"({"frame": {"frame": )" + wide + "}}"),
       "a frame is a number from 1 or a frame label, not {\"frame\": {\"frame\": [0, 1"},
      {"a long label", withKeyFrame("\"" + longName + "\""), "no frame label \"nnnnn"},
      {"a long field name", R"({"symbols": {"Kept": {"kind": "clip", ")" + longName + R"(": 1}}})",
       "unknown field \"nnnnn"},
      {"a long class name", R"({"symbols": {")" + longName + R"(": {"kind": "clip", "frame": 1}}})", "nnnnn"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    rt::test::TempDir one;
    write(one.path() / "lib.json", c.text);
    Library lib(one.str(), one.str());
    ASSERT_EQ(lib.problems().size(), 1u);
    const std::string& problem = lib.problems()[0];
    EXPECT_NE(problem.find(c.start), std::string::npos) << problem.substr(0, 300);
    EXPECT_LT(problem.size(), 400u) << problem.substr(0, 300);
  }
}

TEST_F(LibraryFiles, EveryCorpusFileLoadsOrIsSkippedByName) {
  namespace fs = std::filesystem;
  const std::vector<fs::path> files = rt::test::corpusFiles("library");
  ASSERT_FALSE(files.empty()) << "no library corpus";
  for (const fs::path& file : files) {
    const std::string name = file.filename().string();
    SCOPED_TRACE(name);
    rt::test::TempDir one;
    fs::copy_file(file, one.path() / name);
    Library lib(one.str(), one.str());
    for (const std::string& problem : lib.problems()) {
      EXPECT_EQ(problem.rfind(name + ": ", 0), 0u) << "every problem names its file: " << problem.substr(0, 200);
      EXPECT_LT(problem.size(), 1000u) << problem.substr(0, 200);
    }
    if (name.starts_with("seed-")) {
      EXPECT_TRUE(lib.problems().empty()) << lib.problems().front();
      EXPECT_GE(lib.classNames().size(), 5u);
    }
    // Whatever was kept can be made.
    for (const std::string& className : lib.classNames()) EXPECT_NE(lib.create(className), nullptr) << className;
  }
}

TEST_F(LibraryFiles, BadSymbolsAreReportedAndLeftOut) {
  struct Case {
    const char* symbol;
    const char* json;
    const char* problem;
    bool kept;
  };
  const Case cases[] = {
      {"NoKind", R"({"frames": 2})", "NoKind: \"kind\" must be", false},
      {"Typo", R"({"kind": "clip", "frame": 2})", "Typo: unknown field \"frame\"", true},
      {"BadLabel", R"({"kind": "clip", "children": [{"shape": {"type": "rect", "width": 1, "height": 1, "fill": "#000000"},
        "frames": "nowhere"}]})",
       "BadLabel/children/0: no frame label \"nowhere\"", true},
      {"TwoThings", R"({"kind": "clip", "children": [{"symbol": "A", "picture": "B"}]})",
       "TwoThings/children/0: a child is made of exactly one", true},
      {"Backwards", R"({"kind": "clip", "labels": {"a": 1, "b": 4}, "children": [{"symbol": "A", "frames": ["b", "a"]}]})",
       "Backwards/children/0: the span ends", true},
      {"FlatShape", R"({"kind": "clip", "children": [{"shape": {"type": "rect", "width": 10, "fill": "#ff0000"}}]})",
       "FlatShape/children/0/shape: a shape needs a \"width\" and \"height\"", true},
      {"ShortPolygon", R"({"kind": "clip", "children": [{"shape": {"type": "polygon", "points": [0, 0, 10, 0], "fill": "#000000"}}]})",
       "ShortPolygon/children/0/shape: a polygon needs \"points\"", true},
      {"OddPolygon", R"({"kind": "clip", "children": [{"shape": {"type": "polygon", "points": [0, 0, 10, 0, 5, "x"], "fill": "#000000"}}]})",
       "OddPolygon/children/0/shape: a polygon needs \"points\"", true},
      {"BadColour", R"({"kind": "clip", "children": [{"shape": {"type": "circle", "radius": 4, "fill": "red"}}]})",
       "\"fill\" must be a colour written \"#rrggbb\"", true},
      {"NoUp", R"({"kind": "button", "over": "X"})", "NoUp: a button needs an \"up\" state", false},
      {"NoArt", R"({"kind": "bitmap"})", "NoArt: a bitmap needs \"art\"", false},
      {"French", R"({"kind": "text", "text": {"en": "Hi", "fr": "Salut"}})", "languages are \"en\", \"tc\" and \"sc\"", true},
      {"OddAlign", R"({"kind": "text", "align": "middle"})", "\"align\" must be", true},
      {"BadStop", R"({"kind": "clip", "frames": 4, "stops": [2, "nowhere"]})", "BadStop/stops/1: no frame label \"nowhere\"", true},
      {"StopsNotAList", R"({"kind": "clip", "stops": 2})", "StopsNotAList: \"stops\" is a list of frames", true},
      {"KeyBack", R"({"kind": "clip", "frames": 9, "children": [{"symbol": "A", "keys": [{"frame": 5, "x": 1}, {"frame": 3}]}]})",
       "KeyBack/children/0/keys/1: keyframes go forward: frame 3 does not come after frame 5", true},
  };
  for (const Case& c : cases) {
    rt::test::TempDir one;
    write(one.path() / "lib.json", std::string(R"({"symbols": {")") + c.symbol + "\": " + c.json + "}}");
    Library lib(one.str(), one.str());
    EXPECT_TRUE(anyProblemHas(lib, std::string("lib.json: ") + c.problem) ||
                anyProblemHas(lib, c.problem))
        << c.symbol << (lib.problems().empty() ? std::string(": no problem found") : ": " + lib.problems().front());
    EXPECT_EQ(lib.has(c.symbol), c.kept) << c.symbol;
    // Whatever was kept can still be made.
    if (c.kept) {
      EXPECT_NE(lib.create(c.symbol), nullptr);
    }
  }
}

/// Stop frames: animations side by side in one clip, each started by a goto and held where it ends.
TEST_F(LibraryFiles, StopFramesHoldAPlayingClip) {
  write(dir.path() / "lib.json", R"({"symbols": {"Acts": {"kind": "clip", "frames": 9, "labels": {"second": 6},
    "stops": [1, 5, "second", 9]}}})");
  Library lib(dir.str(), dir.str());
  ASSERT_TRUE(lib.problems().empty()) << lib.problems().front();
  EXPECT_EQ(lib.find("Acts")->stops, (std::vector<int>{1, 5, 6, 9}));
  auto acts = lib.createClip("Acts");
  struct Case {
    int from, ticks, at;
    bool playing;
  };
  const Case cases[] = {
      {2, 2, 4, true},    // on its way to the first stop
      {2, 10, 5, false},  // the first animation holds its last frame
      {5, 3, 5, false},   // a goto to a stop frame stops there at once
      {7, 5, 9, false},   // the second one ends at the last frame and does not loop
      {9, 2, 9, false},
  };
  for (const Case& c : cases) {
    acts->gotoAndStop(1);
    acts->gotoAndPlay(c.from);
    for (int i = 0; i < c.ticks; ++i) acts->advance();
    EXPECT_EQ(acts->currentFrame(), c.at) << "from " << c.from;
    EXPECT_EQ(acts->isPlaying(), c.playing) << "from " << c.from;
  }
}

TEST_F(LibraryFiles, SymbolsThatContainThemselvesAreCutOff) {
  write(dir.path() / "loop.json", R"({"symbols": {
    "Outer": {"kind": "clip", "children": [{"name": "inner", "symbol": "Inner"}]},
    "Inner": {"kind": "clip", "children": [{"name": "outer", "symbol": "Outer"}]}}})");
  Library lib(dir.str(), dir.str());
  auto outer = lib.createClip("Outer");
  auto inner = outer->getChildAs<Clip>("inner");
  ASSERT_NE(inner, nullptr);
  auto cut = inner->getChildAs<Clip>("outer");
  ASSERT_NE(cut, nullptr);
  EXPECT_EQ(cut->numChildren(), 0);
}

TEST_F(LibraryFiles, PicturesOfFramesNeverReachedAreNeverDecoded) {
  std::filesystem::create_directories(dir.path() / "art");
  for (const char* name : {"one", "two", "three"}) {
    rt::BitmapData picture(4, 4);
    ASSERT_TRUE(rt::savePng(picture, (dir.path() / "art" / (std::string(name) + ".png")).string()));
  }
  write(dir.path() / "frames.json", R"({"symbols": {
    "One": {"kind": "bitmap", "art": "one"}, "Two": {"kind": "bitmap", "art": "two"},
    "Three": {"kind": "bitmap", "art": "three"},
    "Holder": {"kind": "clip", "children": [{"name": "pic", "picture": "Three"}]},
    "Frames": {"kind": "clip", "labels": {"a": 1, "b": 2, "c": 3}, "children": [
      {"name": "pic", "picture": "One", "frames": "a"}, {"name": "pic", "picture": "Two", "frames": "b"},
      {"name": "holder", "symbol": "Holder", "frames": "c"}]},
    "Later": {"kind": "clip", "frames": 2, "children": [{"name": "again", "symbol": "Later", "frames": 2}]}}})");
  Library lib(dir.str(), dir.str());
  lib.preload({"Frames"});
  EXPECT_EQ(lib.preloadsQueued(), 1u) << "decoding ahead takes only the frame the clip is made on";
  auto clip = lib.createClip("Frames");
  EXPECT_EQ(lib.pictures().decodes(), 1u);
  ASSERT_NE(clip->getChildByName("pic"), nullptr);
  clip->gotoAndStop("c");
  EXPECT_EQ(lib.pictures().decodes(), 2u) << "frame b is jumped over; c's symbol is made with its picture";
  ASSERT_NE(clip->getChildAs<Clip>("holder"), nullptr);
  EXPECT_NE(clip->getChildAs<Clip>("holder")->getChildByName("pic"), nullptr);

  // Made on a labelled frame: frame 1's picture is not decoded either.
  auto atB = lib.createClip("Frames", "b");
  EXPECT_EQ(atB->currentFrame(), 2);
  EXPECT_EQ(atB->timelineChildrenMade(), 1);
  EXPECT_EQ(lib.pictures().decodes(), 3u) << "One and Three are still in memory, Two is new";
  EXPECT_EQ(lib.createClip("Frames", "nowhere")->currentFrame(), 1);

  // A symbol that holds itself on a later frame is still cut off when that frame is reached.
  auto later = lib.createClip("Later");
  later->gotoAndStop(2);
  auto again = later->getChildAs<Clip>("again");
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->totalFrames(), 1) << "the cut-off copy is an empty clip";

  // A clip that outlives its library makes empty children of its own names.
  auto orphan = std::make_unique<Library>(dir.str(), dir.str())->createClip("Frames");
  orphan->gotoAndStop("b");
  EXPECT_NE(orphan->getChildByName("pic"), nullptr);
}

TEST_F(LibraryFiles, BuildIntoRefusesWhatIsNotAClipAndKeepsTheTargetEmpty) {
  write(dir.path() / "lib.json", R"({"symbols": {
    "Pic": {"kind": "bitmap", "art": "none"},
    "Outer": {"kind": "clip", "frames": 4, "children": [{"name": "inner", "symbol": "Inner"}]},
    "Inner": {"kind": "clip", "children": [{"name": "outer", "symbol": "Outer"}]}}})");
  Library lib(dir.str(), dir.str());
  for (const char* name : {"NoSuchSymbol", "Pic"}) {
    Clip target;
    EXPECT_FALSE(lib.buildInto(target, name)) << name;
    EXPECT_EQ(target.numChildren(), 0) << name;
    EXPECT_EQ(target.totalFrames(), 1) << name;
    EXPECT_EQ(target.symbolName, name) << "named like the empty clip create() gives";
  }

  // A symbol built into an object still cuts off the copies of itself inside it.
  Clip outer;
  ASSERT_TRUE(lib.buildInto(outer, "Outer"));
  EXPECT_EQ(outer.totalFrames(), 4);
  auto inner = outer.getChildAs<Clip>("inner");
  ASSERT_NE(inner, nullptr);
  ASSERT_NE(inner->getChildAs<Clip>("outer"), nullptr);
  EXPECT_EQ(inner->getChildAs<Clip>("outer")->numChildren(), 0);

  try {
    lib.buildInto(outer, "Inner");
    ADD_FAILURE() << "building into a built object must throw";
  } catch (const std::logic_error& e) {
    EXPECT_NE(std::string(e.what()).find("into a fresh object"), std::string::npos) << e.what();
  }
  EXPECT_EQ(outer.getChildAs<Clip>("inner"), inner) << "the refused build left the target alone";
}

class LibraryApp : public rt::test::TestApp {};

/// A screen class that is a clip symbol, with a constructor argument of its own.
class CardScreen : public Clip {
 public:
  explicit CardScreen(int t) : tag(t) {}
  int tag;
  std::string className() const override { return "CardScreen"; }
};

/// The display tree as the dump shows it, without the root's class (which is the point of a subclass).
nlohmann::json treeOf(const Clip& clip) {
  nlohmann::json out;
  clip.describe(out);
  out.erase("class");
  return out;
}

TEST_F(LibraryApp, CreateAsBuildsTheSymbolIntoASubclassAsCreateWould) {
  Library lib(sampleLibraryDir(), rt::test::assetDir());
  for (const char* lang : {"sc", "en"}) {
    lib.setLanguage(lang);
    for (const char* symbol : {"SampleCard", "SampleCrawl"}) {
      SCOPED_TRACE(std::string(symbol) + " in " + lang);
      std::shared_ptr<CardScreen> screen = lib.createAs<CardScreen>(symbol, 7);
      auto plain = lib.createClip(symbol);
      EXPECT_EQ(screen->tag, 7);
      EXPECT_EQ(screen->className(), "CardScreen");
      EXPECT_EQ(screen->isPlaying(), plain->isPlaying());
      EXPECT_EQ(treeOf(*screen), treeOf(*plain)) << "as made";
      // Every frame: the same children in the same poses.
      for (int f = 1; f <= plain->totalFrames(); ++f) {
        screen->gotoAndStop(f);
        plain->gotoAndStop(f);
        ASSERT_EQ(treeOf(*screen), treeOf(*plain)) << "frame " << f;
      }
    }
  }
}

TEST_F(LibraryApp, BuildIntoAContainerTakesTheFrameTheSymbolIsMadeOn) {
  Library lib(sampleLibraryDir(), rt::test::assetDir());
  lib.setLanguage("tc");
  auto screen = std::make_shared<rt::Container>();
  ASSERT_TRUE(lib.buildInto(*screen, "SampleCard"));
  EXPECT_EQ(screen->symbolName, "SampleCard");
  EXPECT_EQ(textOf(*screen, "fact"), "瓢蟲有六條腿，\n背上有斑點。");
  EXPECT_EQ(textOf(*screen, "title"), "瓢蟲");
  ASSERT_NE(screen->getChildByName("ladybird"), nullptr);
  EXPECT_DOUBLE_EQ(screen->getChildByName("ladybird")->x, 40);
  EXPECT_EQ(screen->numChildren(), lib.createClip("SampleCard")->numChildren());
}


TEST_F(LibraryApp, ServiceMovesClipsBeforeEnterFrame) {
  Library& lib = app->service<Library>();
  EXPECT_TRUE(lib.has("SampleCard")) << "the service reads the built library";
  auto crawl = lib.createClip("SampleCrawl");
  app->stage().addChild(crawl);
  int seenInEnterFrame = 0;
  auto listening = crawl->addEventListener(rt::EventType::ENTER_FRAME, [&](rt::Event&) {
    seenInEnterFrame = crawl->currentFrame();
  });
  frames(3);
  EXPECT_EQ(crawl->currentFrame(), 4);
  EXPECT_EQ(seenInEnterFrame, 4);
}

TEST_F(LibraryApp, ClipsMadeInCodeMoveWithoutAskingForTheLibrary) {
  auto clip = std::make_shared<Clip>();
  clip->setTotalFrames(5);
  app->stage().addChild(clip);
  clip->play();
  frames(2);
  EXPECT_EQ(clip->currentFrame(), 3);
}

/// The sample card drawn in each language: the card, the ladybird and the title where STYLE.md puts them.
TEST_F(LibraryApp, SampleCardLooksRightInEachLanguage) {
  Library& lib = app->service<Library>();
  app->stage().background = {0xCDEFFC, 1};
  const char* shotDir = std::getenv("DURAR_SHOT_DIR");
  std::vector<std::uint32_t> titleInk;
  for (const char* lang : {"en", "tc", "sc"}) {
    lib.setLanguage(lang);
    auto card = lib.createClip("SampleCard");
    card->x = 280;
    card->y = 164;
    app->stage().addChild(card);
    app->render();
    auto shot = app->renderer().snapshot();
    ASSERT_NE(shot, nullptr);
    if (shotDir) rt::savePng(*shot, std::string(shotDir) + "/sample-card-" + lang + ".png");
    EXPECT_EQ(shot->pixel(100, 100) & 0xFFFFFF, 0xCDEFFCu) << "sky around the card";
    EXPECT_EQ(shot->pixel(280 + 600, 164 + 30) & 0xFFFFFF, 0xFFF3D6u) << "the card's face";
    std::uint32_t shell = shot->pixel(280 + 40 + 100, 164 + 60 + 150);
    EXPECT_GT((shell >> 16) & 0xFF, 0xA0u) << "ladybird red";
    EXPECT_LT((shell >> 8) & 0xFF, 0x70u) << "ladybird red";
    // The title's ink: count dark pixels in its box, which differ from language to language.
    std::uint32_t dark = 0, hash = 0;
    for (int y = 164 + 48; y < 164 + 48 + 80; ++y)
      for (int x = 280 + 340; x < 280 + 660; ++x) {
        std::uint32_t p = shot->pixel(x, y);
        if (((p >> 16) & 0xFF) < 0x80) ++dark, hash = hash * 31 + x * 7 + y;
      }
    EXPECT_GT(dark, 300u) << lang << ": the title is drawn";
    titleInk.push_back(hash);
    app->stage().removeChild(*card);
  }
  EXPECT_NE(titleInk[0], titleInk[1]);
  EXPECT_NE(titleInk[1], titleInk[2]);
}

}  // namespace
