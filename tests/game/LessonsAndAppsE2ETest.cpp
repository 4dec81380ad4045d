// The lessons page and the list of apps as a player reaches them: the real executable, headless, from the
// opening clip through the title page, driven by tests/e2e/lessons-and-apps.txt.
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "game/lib/display/ParentGate.hpp"
#include "tests/support/Executable.hpp"

namespace durar {
namespace {

using nlohmann::json;
using rt::test::findNamed;

class LessonsAndAppsE2E : public rt::test::Executable {
 protected:
  /// Runs the script in `lang` with the given view options; the iOS runs leave out the gate's lines.
  void run(const std::string& lang, const std::string& view, bool android) {
    std::string script = rt::test::readFile(rt::test::sourceDir() + "/tests/e2e/lessons-and-apps.txt");
    ASSERT_FALSE(script.empty());
    for (auto at = script.find("@LANG@"); at != std::string::npos; at = script.find("@LANG@")) script.replace(at, 6, lang);
    const std::string answer = std::to_string(ParentGate::sumFor(1, 1).answer());
    ASSERT_EQ(answer.size(), 2u);
    for (auto at = script.find("@G1A@"); at != std::string::npos; at = script.find("@G1A@")) script.replace(at, 5, answer.substr(0, 1));
    for (auto at = script.find("@G1B@"); at != std::string::npos; at = script.find("@G1B@")) script.replace(at, 5, answer.substr(1, 1));
    if (!android) {
      std::istringstream lines(script);
      std::string kept;
      for (std::string line; std::getline(lines, line);)
        if (line.find("# Android only") == std::string::npos) kept += line + "\n";
      script = kept;
    }
    std::filesystem::remove_all(path("data"));
    // Each run's shots and dumps are its own: an earlier run's must not stand in for one this run skips.
    for (const auto& entry : std::filesystem::directory_iterator(path("")))
      if (entry.path().extension() == ".png" || entry.path().extension() == ".json") std::filesystem::remove(entry.path());
    write("run.txt", script);
    auto result = durar("--headless --script run.txt --data-dir data " + view);
    ASSERT_EQ(result.status, 0) << result.err;
    if (const char* keep = std::getenv("DURAR_SHOT_DIR"))
      for (const char* shot : {"lessons-top", "lessons-middle", "lessons-bottom", "apps-top", "apps-gate", "apps-bottom"})
        if (std::filesystem::exists(path(std::string(shot) + ".png")))
          std::filesystem::copy_file(path(std::string(shot) + ".png"),
                                     std::string(keep) + "/" + shot + "-" + lang + ".png",
                                     std::filesystem::copy_options::overwrite_existing);
  }
  json dump(const std::string& name) { return rt::test::readJson(path(name)); }
  static std::string screen(const json& d) { return d["state"]["sceneMain"].value("screen", ""); }
  /// The scroll offset of the screen's strip: the y of its drag container.
  static double offset(const json& d) {
    const json* strip = findNamed(d["stage"], "dragContainer");
    return strip ? (*strip)["y"].get<double>() : 1;
  }
  static std::vector<json> urlLinks(const json& d) {
    std::vector<json> out;
    for (const auto& e : d["analytics"])
      if (e.value("call", "") == "logEvent" && e.value("event", "") == "UrlLink") out.push_back(e["params"]);
    return out;
  }
};

TEST_F(LessonsAndAppsE2E, ThroughBothScreensInEachLanguageAndView) {
  struct Case {
    const char* lang;
    const char* view;
    bool android;
  };
  const Case cases[] = {{"en", "", true}, {"tc", "--os iOS --screen-height 1136", false}, {"sc", "--os iOS --screen-height 1536", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.lang) + " " + c.view);
    run(c.lang, c.view, c.android);
    if (HasFatalFailure()) return;

    const json top = dump("lessons-top.json");
    EXPECT_EQ(screen(top), "Education");
    const json* title = findNamed(top["stage"], "title_mc");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ((*title)["currentLabel"], c.lang);
    const json* texts = findNamed(top["stage"], "txt_mc");
    ASSERT_NE(texts, nullptr);
    EXPECT_EQ((*texts)["currentLabel"], c.lang);
    EXPECT_EQ(offset(top), 0);

    const double middle = offset(dump("lessons-middle.json")), bottom = offset(dump("lessons-bottom.json"));
    EXPECT_LT(middle, -300);
    EXPECT_LT(bottom, middle - 1000) << "the flicks reach far down the lessons";
    const json closed = dump("lessons-closed.json");
    EXPECT_EQ(screen(closed), "ZOVa_TitlePage");

    const json apps = dump("apps-top.json");
    EXPECT_EQ(screen(apps), "MoreApps");
    const json tapped = dump("apps-tapped.json");
    if (c.android) {
      ASSERT_EQ(urlLinks(tapped).size(), 1u);
      EXPECT_EQ(urlLinks(tapped)[0], (json{{"Url", "Android_Pirrup"}}));
      ASSERT_EQ(tapped["urls"].size(), 1u);
      EXPECT_EQ(tapped["urls"][0]["opened"], true);
    } else {
      EXPECT_TRUE(urlLinks(tapped).empty());
      EXPECT_TRUE(tapped["urls"].empty());
    }
    EXPECT_LT(offset(dump("apps-bottom.json")), -100) << "the list scrolls";
    EXPECT_EQ(screen(dump("apps-closed.json")), "ZOVa_TitlePage");
  }
}

}  // namespace
}  // namespace durar
