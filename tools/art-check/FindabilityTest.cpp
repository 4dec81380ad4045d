#include <gtest/gtest.h>

#include <fstream>
#include <map>

#include "tests/support/TestApp.hpp"
#include "tools/art-check/Camouflage.hpp"
#include "tools/art-check/Findability.hpp"

namespace {

using rt::test::TempDir;

// Three creatures of one size on vertical stripes of two greens, each far enough from the others that their
// rings stay apart: creature1 in the middle is hidden (the same two greens, the dark one wider, so its mean colour
// is a little off), creature2 is the stripes themselves with two small orange eyes, creature3 the same two greens
// in stripes across the grain. The visible-pixel mean calls creature1 the most visible of the three.
const char* kScene = R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="600" height="200" viewBox="0 0 600 200">
<defs>
<pattern id="grain" width="8" height="8" patternUnits="userSpaceOnUse"><rect width="4" height="8" fill="#5E8F4A"/><rect x="4" width="4" height="8" fill="#7FB063"/></pattern>
<pattern id="dark" width="8" height="8" patternUnits="userSpaceOnUse"><rect width="6" height="8" fill="#5E8F4A"/><rect x="6" width="2" height="8" fill="#7FB063"/></pattern>
<pattern id="across" width="8" height="8" patternUnits="userSpaceOnUse"><rect width="8" height="4" fill="#5E8F4A"/><rect y="4" width="8" height="4" fill="#7FB063"/></pattern>
</defs>
<rect width="600" height="200" fill="url(#grain)"/>
<g id="creature1"><ellipse cx="300" cy="100" rx="44" ry="26" fill="url(#dark)"/></g>
<g id="creature2"><ellipse cx="100" cy="100" rx="44" ry="26" fill="url(#grain)"/><circle cx="128" cy="92" r="3" fill="#F08A24"/><circle cx="128" cy="108" r="3" fill="#F08A24"/></g>
<g id="creature3"><ellipse cx="500" cy="100" rx="44" ry="26" fill="url(#across)"/></g>
<g id="fg"></g>
<g id="light"></g>
</svg>
)svg";

struct Measured {
  std::map<std::string, Camouflage::Row> camouflage;
  std::map<std::string, Findability::Row> findability;
  std::vector<std::string> problems;
};

/// Measures the scene through the art check's own table, with the given lines.
Measured measure(const TempDir& dir, const std::string& table) {
  std::filesystem::create_directories(dir.path() / "art");
  std::ofstream(dir.path() / "art" / "scene.svg") << kScene;
  std::ofstream(dir.path() / "pictures.txt") << table;
  Camouflage camouflage((dir.path() / "art").string(), DURAR_RSVG_CONVERT);
  Findability findability;
  camouflage.measure((dir.path() / "pictures.txt").string(), [&](const Camouflage::Rasters& r) { findability.add(r); });
  Measured out;
  for (const auto& row : camouflage.rows()) out.camouflage[row.key + "/" + row.creature] = row;
  for (const auto& row : findability.rows()) out.findability[row.key + "/" + row.creature] = row;
  out.problems = findability.problems();
  return out;
}

}  // namespace

TEST(Findability, AGiveAwayScoresEasierThanAHiddenCreatureThatTheMeanColourCallsPlainer) {
  TempDir dir;
  Measured m = measure(dir, "S 2 scene creature1 creature2 creature3\n");
  ASSERT_EQ(m.findability.size(), 3u);
  const auto& hidden = m.findability.at("S/creature1");
  struct Case {
    const char* creature;
    const char* why;
  };
  for (Case c : {Case{"creature2", "bright eyes"}, Case{"creature3", "markings across the grain"}}) {
    SCOPED_TRACE(c.why);
    const auto& shown = m.findability.at(std::string("S/") + c.creature);
    EXPECT_LT(m.camouflage.at(std::string("S/") + c.creature).deltaE, m.camouflage.at("S/creature1").deltaE)
        << "the fixture no longer fools the visible-pixel mean";
    EXPECT_LT(shown.score + 5, hidden.score);
  }
  EXPECT_GT(m.findability.at("S/creature2").terms.salient, hidden.terms.salient + 10);
  EXPECT_GT(m.findability.at("S/creature3").terms.grain, hidden.terms.grain + 0.3);
}

TEST(Findability, FailsWhenMoreStarsScoreNoHarder) {
  struct Case {
    const char* table;
    std::vector<std::string> failing;
  };
  const Case cases[] = {
      {"EYES 1 scene creature2\nHIDDEN 2 scene creature1\n", {}},
      {"HIDDEN 1 scene creature1\nEYES 2 scene creature2\n", {"EYES"}},
      // Many creatures: their mean decides, so one plain creature among hidden ones does not fail the level.
      {"EYES 1 scene creature2\nMANY 2 scene creature1 creature1 creature2\n", {}},
      {"HIDDEN 1 scene creature1\nACROSS 2 scene creature3\nEYES 3 scene creature2\n", {"ACROSS", "EYES"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.table);
    TempDir dir;
    Measured m = measure(dir, c.table);
    ASSERT_EQ(m.problems.size(), c.failing.size());
    for (size_t i = 0; i < c.failing.size(); ++i)
      EXPECT_EQ(m.problems[i].rfind("findability: " + c.failing[i] + " ", 0), 0u) << m.problems[i];
  }
}
