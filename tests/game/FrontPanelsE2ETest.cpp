#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/lib/display/ParentGate.hpp"
#include "runtime/store/Store.hpp"
#include "tests/support/Executable.hpp"

namespace durar {
namespace {

using rt::test::findNamed;

std::vector<nlohmann::json> events(const nlohmann::json& dump, const std::string& name) {
  std::vector<nlohmann::json> out;
  for (const auto& e : dump["analytics"])
    if (e.value("call", "") == "logEvent" && e.value("event", "") == name) out.push_back(e);
  return out;
}

class FrontPanelsE2E : public rt::test::Executable {
 protected:
  /// Runs the chooser-and-panels script in `lang` on a store that holds every level passed and another
  /// area's value.
  void run(const std::string& lang) {
    {
      rt::Store store(std::filesystem::path(path("data")) / "store.db");
      store.save("DURAR", "LevelPassAry", std::vector<bool>(17, true));
      store.save("DURAR", "PromptInt", 0);
      store.save("Elsewhere", "Keep", "me");
    }
    std::string script = rt::test::readFile(rt::test::sourceDir() + "/tests/e2e/chooser-and-panels.txt");
    ASSERT_FALSE(script.empty());
    for (auto at = script.find("@LANG@"); at != std::string::npos; at = script.find("@LANG@"))
      script.replace(at, 6, lang);
    // The gates' sums follow from the seed (1, the driver's default) and their order in the run.
    for (int k = 1; k <= 3; ++k) {
      const std::string answer = std::to_string(ParentGate::sumFor(1, k).answer());
      ASSERT_EQ(answer.size(), 2u);
      for (int d = 0; d < 2; ++d) {
        const std::string mark = "@G" + std::to_string(k) + (d == 0 ? "A@" : "B@");
        for (auto at = script.find(mark); at != std::string::npos; at = script.find(mark))
          script.replace(at, mark.size(), answer.substr(static_cast<std::size_t>(d), 1));
      }
    }
    write("run.txt", script);
    auto result = durar("--headless --script run.txt --data-dir data");
    ASSERT_EQ(result.status, 0) << result.err;
  }
  nlohmann::json dump(const std::string& name) { return rt::test::readJson(path(name)); }
};

TEST_F(FrontPanelsE2E, FromTheChooserThroughBothPanelsInEachLanguage) {
  struct Case {
    std::string lang;
    std::vector<std::string> order;
  };
  const Case cases[] = {{"en", {"en", "tc", "sc"}}, {"tc", {"tc", "sc", "en"}}, {"sc", {"sc", "en", "tc"}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lang);
    run(c.lang);
    if (HasFatalFailure()) return;

    auto afterBack = dump("after-back.json");
    EXPECT_EQ(afterBack["state"]["sceneMain"]["screen"], "ZOVa_ChooseLanguage")
        << "the fade of the chooser that Back took away sent no Home";
    EXPECT_EQ(afterBack["state"]["AppData"]["LANGUAGE"], c.lang);

    auto title = dump("title.json");
    EXPECT_EQ(title["state"]["sceneMain"]["screen"], "ZOVa_TitlePage");
    EXPECT_EQ(title["state"]["AppData"]["LANG_Vec"], nlohmann::json(c.order));
    auto chosen = events(title, "ChooseLanguage");
    ASSERT_EQ(chosen.size(), 2u) << "one for each chooser";
    EXPECT_EQ(chosen.back()["params"]["Language"], c.lang);
    const auto* stars = findNamed(title["stage"], "star_txt");
    ASSERT_NE(stars, nullptr);
    EXPECT_EQ((*stars)["text"], "30/30");

    auto exitNo = dump("exit-no.json");
    EXPECT_EQ(findNamed(exitNo["stage"], "panelExit"), nullptr) << "No closed the exit panel";
    EXPECT_NE(findNamed(exitNo["stage"], "tools_btn"), nullptr);

    for (const char* file : {"gate-leave.json", "gate-reset.json"}) {
      SCOPED_TRACE(file);
      auto gated = dump(file);
      const auto* gate = findNamed(gated["stage"], "parentGate");
      ASSERT_NE(gate, nullptr) << "the grown-ups' gate is open";
      EXPECT_EQ((*gate)["currentLabel"], c.lang);
      ASSERT_NE(findNamed(*gate, "sum_txt"), nullptr);
      EXPECT_NE((*findNamed(*gate, "sum_txt"))["text"].get<std::string>().find(" + "), std::string::npos);
      ASSERT_NE(findNamed(*gate, "key_7"), nullptr) << "the keys are in the dump";
    }
    auto leave = dump("gate-leave.json");
    EXPECT_TRUE(leave["urls"].empty()) << "nothing opens before the answer";
    auto reset = dump("gate-reset.json");
    EXPECT_TRUE(reset["store"].contains("DURAR")) << "nothing is erased before the answer";

    auto code = dump("code.json");
    EXPECT_EQ(findNamed(code["stage"], "parentGate"), nullptr);
    const auto* line = findNamed(code["stage"], "info_Dp");
    ASSERT_NE(line, nullptr);
    EXPECT_EQ((*line)["text"], "{  Name:DURAR |  Ver:1.0.3 |  OS:Android |  L:" + c.lang + " |    }");
    EXPECT_FALSE(code["store"].contains("DURAR")) << code["store"].dump();
    EXPECT_EQ(code["store"]["Elsewhere"]["Keep"], "me") << "only the game's area is cleared";
    ASSERT_EQ(code["urls"].size(), 2u);
    EXPECT_EQ(code["urls"][0]["opened"], true);
    EXPECT_EQ(code["urls"][1]["opened"], true);
    auto links = events(code, "UrlLink");
    ASSERT_EQ(links.size(), 2u);
    EXPECT_EQ(links[0]["params"]["Url"], "WebSide");
    EXPECT_EQ(links[1]["params"]["Url"], "MrOlen");

    EXPECT_EQ(findNamed(dump("closed.json")["stage"], "productInfo"), nullptr);

    auto back = dump("back.json");
    EXPECT_NE(findNamed(back["stage"], "panelExit"), nullptr) << "Back on the title page opens it under the exit panel";
    const auto* noStars = findNamed(back["stage"], "star_txt");
    ASSERT_NE(noStars, nullptr);
    EXPECT_EQ((*noStars)["text"], "0/30");

    for (const char* shot : {"chooser.png", "chooser-chosen.png", "exit-panel.png", "product-info.png",
                             "product-info-code.png", "exit-panel-back.png", "gate-leave.png", "gate-reset.png"})
      EXPECT_TRUE(std::filesystem::exists(path(shot))) << shot;
    std::filesystem::remove_all(path("data"));
  }
}

}  // namespace
}  // namespace durar
