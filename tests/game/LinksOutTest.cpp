// The buttons that lead out of the game (store pages, web links, the full edition) work where they lead
// somewhere, on Android, and on iOS, where they could only do nothing, show as unavailable, as a language the
// game does not offer does.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/browse/Category.hpp"
#include "game/browse/ComingSoon.hpp"
#include "game/browse/MoreApps.hpp"
#include "game/front/ProductInfo.hpp"
#include "game/lib/display/Unavailable.hpp"
#include "tests/game/BrowseFixture.hpp"
#include "tests/game/GateTaps.hpp"

namespace durar {
namespace {

// Each helper puts one screen on show and hands it back with its outward buttons, so that a single
// loop can put the same checks to all of them.
class LinksOut : public test::BrowseFixture {
 public:
  /// The screen showing now and its buttons that leave the game.
  struct Shown {
    std::shared_ptr<rt::DisplayObject> screen;
    std::vector<std::shared_ptr<rt::DisplayObject>> links;
  };
  // The panel goes straight onto the stage instead of through open, so its x has to be set here.
  Shown productInfo() {
    auto panel = std::make_shared<ProductInfo>();
    panel->x = SCENE_X;
    app->stage().addChild(panel);
    return {panel, {panel->taloLink_btn, panel->olenLink_btn}};
  }
  Shown moreApps() {
    auto page = open<MoreApps>("More");
    return {page, {page->appButtons.begin(), page->appButtons.end()}};
  }
  Shown gallery() {
    auto page = open<Category>("u11");
    return {page, {page->banner_mc}};
  }
  Shown comingSoonsLastPage() {
    auto page = open<ComingSoon>("u20");
    // Page 1 needs PAGES - 1 taps to reach the last page: with 4 pages, p runs from 1 to 3.
    for (int p = 1; p < ComingSoon::PAGES; ++p) tap(*page->btnPageNext);
    EXPECT_EQ(page->pageNum, ComingSoon::PAGES);
    return {page, {page->pro_mc}};
  }
};

TEST_F(LinksOut, OnAndroidTheyLeadOnAndOnIOSTheyShowAsUnavailable) {
  struct System {
    const char* os;
    const char* width;
  };
  const std::pair<const char*, std::function<Shown(LinksOut&)>> screens[] = {
      {"product information", [](LinksOut& t) { return t.productInfo(); }},
      {"more apps", [](LinksOut& t) { return t.moreApps(); }},
      {"gallery", [](LinksOut& t) { return t.gallery(); }},
      {"coming soon", [](LinksOut& t) { return t.comingSoonsLastPage(); }},
  };
  for (const System& system : {System{"Android", ""}, System{"iOS", ""}, System{"iOS", "screenWidthI5"}}) {
    // Making a std::string of one side compares the characters; two const char pointers would
    // compare addresses.
    const bool android = system.os == std::string("Android");
    for (const auto& [name, make] : screens) {
      SCOPED_TRACE(std::string(name) + " on " + system.os + " " + system.width);
      // Both fields are set before make runs, so the screen is built for this system.
      AppData::OperatingSystem = system.os;
      AppData::ScreenWidth = system.width;
      const Shown shown = make(*this);
      ASSERT_NE(shown.screen, nullptr);
      for (const auto& link : shown.links) {
        ASSERT_NE(link, nullptr);
        EXPECT_TRUE(link->visible) << link->name;
        EXPECT_EQ(link->alpha, android ? 1 : UNAVAILABLE_ALPHA) << link->name;
        EXPECT_EQ(link->mouseEnabled, android) << link->name;
        const rt::Rect box = link->getBounds(nullptr);
        // The look of such a button is checked above, but its centre is off the screen and cannot
        // be tapped: y 700 with height 160 puts it at 780.
        if (box.y + box.height / 2 > 768) continue;  // further down the list
        const auto visits = urls().size(), logs = urlLinks().size();
        tap(*link);
        auto gate = test::findGate(*shown.screen);
        EXPECT_EQ(gate != nullptr, android) << link->name << ": only a link that leads somewhere asks the grown-ups";
        // The wrong answer sends the player nowhere, so the count of visits must stay the same on
        // Android as well as on iOS.
        if (gate) test::typeOnGate(*app, *gate, test::wrongAnswer(*gate));
        EXPECT_EQ(urls().size(), visits) << link->name;
        if (!android) {
          EXPECT_EQ(urlLinks().size(), logs) << link->name << ": a tap on what cannot be used is not counted";
        }
      }
      // Clears away the screen and a gate that may still be on the stage, so the next pass finds
      // only its own.
      app->stage().removeChildren();
      scene.reset();
    }
  }
}

}  // namespace
}  // namespace durar
