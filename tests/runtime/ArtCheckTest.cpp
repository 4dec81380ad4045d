#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "runtime/library/LibraryCheck.hpp"
#include "tests/support/TestApp.hpp"

namespace {

std::string joined(const std::vector<std::string>& lines) {
  std::string out;
  for (const auto& l : lines) out += "\n  " + l;
  return out;
}

TEST(ArtCheck, FindsEachFaultOfTheBrokenFixture) {
  std::string fixture = rt::test::sourceDir() + "/tests/fixtures/art-check-bad";
  rt::LibraryCheck check(fixture);
  check.addRequired(fixture + "/required.txt");
  check.addSoundSources(fixture + "/scores");
  std::vector<std::string> problems = check.run();

  const char* expected[] = {
      "truncated.json: not valid JSON",
      "faults.json: LostPicture: its picture art/nowhere/missing.svg does not exist",
      "faults.json: Card: a language clip needs a frame labelled \"sc\"",
      "faults.json: Card/children/1: no symbol named \"GhostSymbol\"",
      "faults.json: Card/children/2: \"Card\" is a clip, not a picture (bitmap)",
      "faults.json: Card/children/4: a second child named \"twin\" on frame 2 (first: Card/children/3)",
      "faults.json: Caption: no \"tc\" text",
      "faults.json: Unprintable: '\U0010FFFD' (U+10FFFD) is in no installed font",
      "faults.json: OddFont: font \"No Such Font Family\" is not installed",
      "faults.json: Pong/children/0: contains itself: Ping > Pong > Ping",
      "required.txt:8: the game asks for symbol \"Butterfly\", which the library lacks",
      "required.txt:9: the game asks for \"Caption\" as a clip; it is a text",
      "required.txt:10: the game asks for \"Card/wing\" but Card has no child named \"wing\"",
      "required.txt:11: the game asks for \"Ping/pong/nothing/deeper\" but Ping/pong has no child named \"nothing\"",
      "required.txt:12: the game asks for label \"sc\" of \"Card\", which it lacks",
      "required.txt:13: the game asks for sound \"sound/common/buzz.mp3\", which does not exist",
      "required.txt:14: cannot read \"frobnicate Card\"",
      "required.txt:21: the game asks for \"Levels@B1/card\" but Levels@B1 has no child named \"card\" on that frame",
      "required.txt:22: the game asks for \"Levels@C1/card\" but Levels has no frame \"C1\"",
      "required.txt:23: the game asks for 7 frames of \"Levels@A1/card\", which has 6",
      "required.txt:24: the game asks for 2 frames of \"Levels/dot\", which is not a clip of the library",
      "required.txt:25: the game asks for \"Levels/card@9\" but Levels/card has no frame \"9\"",
  };
  for (const char* want : expected) {
    bool found = false;
    for (const auto& p : problems) found = found || p.find(want) != std::string::npos;
    EXPECT_TRUE(found) << "missing: " << want << "\ngot:" << joined(problems);
  }
  // Nothing else: what is right in the fixture is not reported.
  EXPECT_EQ(problems.size(), std::size(expected)) << joined(problems);
}

TEST(ArtCheck, AMissingListIsAProblem) {
  rt::LibraryCheck check(rt::test::sourceDir() + "/assets");
  check.addRequired("/nonexistent/required.txt");
  std::vector<std::string> problems = check.run();
  ASSERT_EQ(problems.size(), 1u) << joined(problems);
  EXPECT_NE(problems[0].find("required.txt: cannot be read"), std::string::npos);
}

}  // namespace
