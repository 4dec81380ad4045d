// The sticker book in the real game: on a fresh store and after A1 is found (tests/e2e/sticker-book-pass.txt),
// then in later runs on the same data folder in each language and view (tests/e2e/sticker-book.txt).
#include <filesystem>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "game/shell/FindLevelTable.hpp"
#include "tests/support/Executable.hpp"

namespace {

using nlohmann::json;
using rt::test::findNamed;
using rt::test::findPath;

// Runs the game from script templates and reads back the dumps they leave. Runs within one test
// share the data folder, so what one run stores is there for the next, and a dump has to be read
// before a later run writes the same name.
class StickerBookE2E : public rt::test::Executable {
 protected:
  // A failed assertion here returns from this helper only, so callers check HasFatalFailure before
  // they read any dump.
  void run(const std::string& scriptName, const std::string& lang, const std::string& options) {
    std::string script = rt::test::readFile(rt::test::sourceDir() + "/tests/e2e/" + scriptName);
    ASSERT_FALSE(script.empty());
    // The search resumes where the last replacement began, so lang must not itself contain the
    // marker, or the loop would never end. The 6 below is the marker's length.
    for (auto at = script.find("@LANG@"); at != std::string::npos; at = script.find("@LANG@", at))
      script.replace(at, 6, lang);
    write("run.txt", script);
    Result r = durar("--headless --script run.txt --data-dir data " + options);
    ASSERT_EQ(r.status, 0) << r.err;
  }
  json dump(const std::string& name) { return rt::test::readJson(path(name)); }
  // Returns a copy of the string, so it can be called on a dump that is only a temporary.
  static std::string screenOf(const json& d) { return d["state"]["sceneMain"]["screen"]; }
  // The result points into d, so the dump must be kept in a variable for as long as the pointer is
  // used.
  static const json* book(const json& d) { return findPath(d["stage"], "main/sceneMain/content/stickerBook"); }
  static const json& texts() {
    // Read and parsed on the first call and then shared, so the expected words come from the card
    // texts and are not repeated in the test.
    static const json t = json::parse(rt::test::readFile(rt::test::sourceDir() + "/tools/find-cards/texts.json"));
    return t;
  }
  /// Every sticker on its frame, and a name only under those found.
  static void expectFound(const json& d, const std::string& only) {
    const json* b = book(d);
    ASSERT_NE(b, nullptr);
    // Goes through the level table and not the dump, so a sticker missing from the book is a
    // failure. The first one missing ends the check.
    for (const durar::FindLevel& level : durar::FindLevelTable::LEVELS) {
      const std::string key(level.key);
      SCOPED_TRACE(key);
      const json* sticker = findNamed(*b, "sticker_" + key);
      const json* name = findNamed(*b, "name_" + key);
      ASSERT_NE(sticker, nullptr);
      ASSERT_NE(name, nullptr);
      EXPECT_EQ((*sticker)["currentLabel"], key == only ? "found" : "hidden");
      EXPECT_EQ((*name)["visible"], key == only);
    }
  }
  static int events(const json& d, const std::string& event) {
    int n = 0;
    // An entry without an event field counts as an empty name instead of throwing, and each match
    // adds 1.
    for (const json& entry : d["analytics"]) n += entry.value("event", "") == event;
    return n;
  }
};

TEST_F(StickerBookE2E, GreyOnAFreshStoreInColourOnceFoundAndAfterARestart) {
  run("sticker-book-pass.txt", "en", "");
  if (HasFatalFailure()) return;
  const json fresh = dump("book_fresh.json");
  EXPECT_EQ(screenOf(fresh), "StickerBook");
  expectFound(fresh, "");
  const json hidden = dump("book_hidden.json");
  EXPECT_EQ(findNamed(*book(hidden), "factCard"), nullptr) << "a grey sticker has no card";
  const json* bubble = findNamed(*book(hidden), "hiddenBubble");
  ASSERT_NE(bubble, nullptr);
  EXPECT_TRUE((*bubble)["visible"].get<bool>());
  EXPECT_EQ(screenOf(dump("after_close.json")), "ZOVa_TitlePage");
  EXPECT_EQ(screenOf(dump("found.json")), "Find");

  const json passed = dump("book_passed.json");
  expectFound(passed, "A1");
  // Counted over the whole list in this dump, which by now covers the book on the fresh store and
  // again after the find.
  EXPECT_EQ(events(passed, "StickerBook"), 2);
  const json fact = dump("book_fact.json");
  const json* card = findNamed(*book(fact), "factCard");
  ASSERT_NE(card, nullptr);
  EXPECT_EQ((*card)["currentLabel"], "A1");
  const json* words = findNamed(*card, "fact_txt");
  ASSERT_NE(words, nullptr);
  EXPECT_EQ((*words)["text"], texts()["levels"]["A1"]["fact"]["en"]);
  EXPECT_EQ(screenOf(dump("back.json")), "ZOVa_TitlePage");

  struct Case {
    const char* lang;
    const char* options;
  };
  // Three languages in three views make nine runs. The first run must come before them: these
  // start the game again on its data folder, and A1 is expected to be found from what was stored
  // there.
  for (const Case& c : {Case{"en", ""}, Case{"tc", ""}, Case{"sc", ""},
                        Case{"en", "--os iOS --screen-height 1136"}, Case{"tc", "--os iOS --screen-height 1136"},
                        Case{"sc", "--os iOS --screen-height 1136"}, Case{"en", "--os iOS --screen-height 1536"},
                        Case{"tc", "--os iOS --screen-height 1536"}, Case{"sc", "--os iOS --screen-height 1536"}}) {
    SCOPED_TRACE(std::string(c.lang) + " " + c.options);
    run("sticker-book.txt", c.lang, c.options);
    if (HasFatalFailure()) return;
    const json again = dump("book.json");
    expectFound(again, "A1");
    const json* name = findNamed(*findNamed(*book(again), "name_A1"), "name_txt");
    ASSERT_NE(name, nullptr);
    // The expected name and fact are looked up by the language of the run, so a book left in
    // another language fails here.
    EXPECT_EQ((*name)["text"], texts()["levels"]["A1"]["name"][c.lang]);
    const json factDump = dump("fact.json");
    const json* shownCard = findNamed(*book(factDump), "factCard");
    ASSERT_NE(shownCard, nullptr);
    EXPECT_EQ((*findNamed(*shownCard, "fact_txt"))["text"], texts()["levels"]["A1"]["fact"][c.lang]);
    const json still = dump("hidden.json");
    EXPECT_EQ(findNamed(*book(still), "factCard"), nullptr) << "the card's close button took it away";
    EXPECT_TRUE((*findNamed(*book(still), "hiddenBubble"))["visible"].get<bool>());
    EXPECT_EQ(screenOf(dump("home.json")), "ZOVa_TitlePage");
    for (const char* shot : {"title_card.png", "book.png", "fact.png", "hidden.png"})
      EXPECT_TRUE(std::filesystem::exists(path(shot))) << shot;
  }
}

}  // namespace
