// The nine category galleries opened by the real game from the map's creature buttons, by the scripts
// tests/e2e/category-*.txt: each language once, in one of the three views. Each gallery shows its frame and
// its words in the language chosen at the start, three of them are dragged to their end, each close leads
// back to the map on the same unit, and in English the banner takes a swipe without a word and a tap through
// the grown-ups' question to the store. DURAR_SHOT_DIR keeps the pictures.
#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "game/browse/Category_BitmapScroller.hpp"
#include "runtime/app/BuildInfo.hpp"
#include "tests/support/Executable.hpp"

namespace {

using nlohmann::json;
using rt::test::findNamed;

constexpr const char* LETTERS = "ABCDEFGHI";

struct Visit {
  std::string lang;
  std::string options;
  std::string view;  // names the run and its kept pictures
};

void PrintTo(const Visit& run, std::ostream* os) { *os << run.lang << " " << run.view; }

class CategoryE2E : public rt::test::Executable, public ::testing::WithParamInterface<Visit> {
 protected:
  json dump(const std::string& name) { return rt::test::readJson(path(name)); }
  static const json& screen(const json& d) {
    static const json none = json::object();
    const json* found = rt::test::findPath(d["stage"], "main/sceneMain/content/category");
    return found ? *found : none;
  }
  static std::string label(const json& root, const std::string& name) {
    const json* found = findNamed(root, name);
    return found ? found->value("currentLabel", "") : "";
  }
};

TEST_P(CategoryE2E, EveryGalleryFromTheMapInItsLanguageAndBackToItsUnit) {
  const Visit& run = GetParam();
  const std::string script = rt::test::sourceDir() + "/tests/e2e/category-" + run.lang + ".txt";
  Result r = durar("--headless --script " + quote(script) + " --data-dir data " + run.options);
  ASSERT_EQ(r.status, 0) << r.err;
  const json texts = json::parse(rt::test::readFile(rt::test::sourceDir() + "/tools/galleries/texts.json"));

  for (int k = 1; k <= 9; ++k) {
    const std::string letter(1, LETTERS[k - 1]);
    SCOPED_TRACE("gallery " + letter);
    const json shown = dump("category_" + letter + ".json");
    EXPECT_EQ(shown["state"]["sceneMain"]["screen"], "Category");
    const json& category = screen(shown);
    ASSERT_TRUE(category.contains("children")) << "the category screen is showing";
    EXPECT_EQ(label(category, "editable_mc"), letter);
    EXPECT_EQ(label(category, "txt_mc"), run.lang);
    EXPECT_EQ(label(category, "banner_mc"), run.lang);
    const json* title = findNamed(category, "title_txt");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ((*title)["text"], texts["galleries"][letter]["title"][run.lang]);

    if (letter == "A" || letter == "E" || letter == "I") {
      // Dragged on past the end, the gallery comes to rest with its foot on the window's.
      const json end = dump("category_" + letter + "_bottom.json");
      const json* gallery = findNamed(screen(end), "editable_mc");
      ASSERT_NE(gallery, nullptr);
      const json& box = (*gallery)["bounds"];
      constexpr double WINDOW = durar::Category_BitmapScroller::WINDOW_HEIGHT;
      EXPECT_NEAR(box["y"].get<double>() + box["height"].get<double>(), 65 + WINDOW, 0.5);
      EXPECT_LT(box["y"].get<double>(), 65 - WINDOW);
    }

    const json closed = dump("category_" + letter + "_closed.json");
    EXPECT_EQ(closed["state"]["sceneMain"]["screen"], "ZOVa_SceneUnit");
    EXPECT_EQ(closed["state"]["sceneMain"]["Map_PackNum"], k) << "the map opens on the gallery's unit";
    EXPECT_TRUE(std::filesystem::exists(path("category_" + run.lang + "_" + letter + "_top.png")));
  }

  std::vector<std::string> logged;
  const json last = dump("category_I_closed.json");
  for (const json& e : last["analytics"])
    if (e.value("event", "") == "Category") logged.push_back(e["params"].value("Category", ""));
  EXPECT_EQ(logged, (std::vector<std::string>{"A1", "B2", "C3", "D4", "E5", "F6", "G7", "H8", "I9"}));

  if (run.lang == "en") {
    const json swiped = dump("category_H_swipe.json");
    EXPECT_EQ(findNamed(screen(swiped), "parentGate"), nullptr) << "a swipe over the banner asks nothing";
    EXPECT_TRUE(swiped["urls"].empty());
    const json asked = dump("category_H_gate.json");
    EXPECT_NE(findNamed(screen(asked), "parentGate"), nullptr);
    EXPECT_EQ((*findNamed(screen(asked), "banner_mc"))["y"], 667);
    EXPECT_TRUE(asked["urls"].empty());
    const json opened = dump("category_H_store.json");
    ASSERT_EQ(opened["urls"].size(), 1u);
    EXPECT_EQ(opened["urls"][0]["url"], rt::BuildInfo::compiled().value("fullEditionLink"));
  }

  if (const char* keep = std::getenv("DURAR_SHOT_DIR")) {
    std::filesystem::create_directories(keep);
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
      if (entry.path().extension() == ".png")
        std::filesystem::copy_file(entry.path(), std::filesystem::path(keep) / (run.view + "_" + entry.path().filename().string()),
                                   std::filesystem::copy_options::overwrite_existing);
  }
}

INSTANTIATE_TEST_SUITE_P(Views, CategoryE2E,
                         ::testing::Values(Visit{"en", "", "android"}, Visit{"tc", "--os iOS --screen-height 1136", "ios1136"},
                                           Visit{"sc", "--os iOS --screen-height 1536", "ios1536"}),
                         [](const auto& param) { return param.param.lang; });

}  // namespace
