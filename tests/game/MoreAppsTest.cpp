// The list of the maker's other apps: the real art under a real switcher, the grown-ups' question answered
// by taps on its keys.
#include "game/browse/MoreApps.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "game/front/FrontScreens.hpp"
#include "runtime/app/BuildInfo.hpp"
#include "tests/game/BrowseFixture.hpp"
#include "tests/game/GateTaps.hpp"

namespace durar {
namespace {

class MoreAppsScreen : public test::BrowseFixture {
 protected:
  std::shared_ptr<ParentGate> gate() { return test::findGate(app->stage()); }
  std::shared_ptr<rt::SimpleButton> button(MoreApps& page, int n) { return page.appButtons[n - 1]; }
  std::string link(const char* setting) { return rt::BuildInfo::compiled().value(setting); }
  /// Scrolls the list until the button lies well inside the screen (the last one starts below it).
  void reveal(MoreApps& page, const rt::SimpleButton& button) {
    for (int i = 0; i < 4 && centre(button).y > 600; ++i) {
      drag({SCENE_X + 700, 650}, -250);
      ASSERT_TRUE(settle(*page.scroller));
    }
    for (int i = 0; i < 4 && centre(button).y < 160; ++i) {
      drag({SCENE_X + 700, 150}, 250);
      ASSERT_TRUE(settle(*page.scroller));
    }
    waitMs(600);  // a button a drag began on has shrunk back
  }
};

TEST_F(MoreAppsScreen, ListFollowsLanguageAndLayout) {
  struct Case {
    const char* lang;
    const char* os;
    std::string screenWidth;
    double listX, closeX, closeY;
  };
  const Case cases[] = {{"en", "Android", "", MoreApps::LIST_X, 965, 70},
                        {"tc", "iOS", AppData::SCREEN_WIDTH_I5, MoreApps::LIST_X, 965, 70},
                        {"sc", "iOS", "", MoreApps::LIST_X_NARROW, 835, MoreApps::CLOSE_Y_NARROW}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.lang) + " " + c.os);
    AppData::LANGUAGE = c.lang;
    AppData::OperatingSystem = c.os;
    AppData::ScreenWidth = c.screenWidth;
    auto page = open<MoreApps>("More");
    ASSERT_NE(page, nullptr);
    auto texts = page->editable_mc->getChildAs<rt::Clip>("txt_mc");
    ASSERT_NE(texts, nullptr);
    EXPECT_EQ(texts->currentLabel(), c.lang);
    EXPECT_EQ(page->editable_mc->x, c.listX);
    ASSERT_NE(page->scroller->dragContainer, nullptr) << "the list is taller than the screen and scrolls";
    EXPECT_EQ(page->scroller->dragMask->getBounds(nullptr).x, page->editable_mc->getBounds(nullptr).x)
        << "the window starts where the list does";
    EXPECT_EQ(page->btnClose->name, "close_btn");
    EXPECT_EQ(page->btnClose->x, c.closeX);
    EXPECT_EQ(page->btnClose->y, c.closeY);
    for (int n = 1; n <= 3; ++n) EXPECT_EQ(button(*page, n)->parent(), page->editable_mc.get()) << n;

    // The close button keeps clear of the background's sun (its disc, outline included, in the picture at
    // (1040, 110)) and stands 20 px from the list.
    auto bg = page->getChildByName("bg");
    ASSERT_NE(bg, nullptr);
    const rt::Point sun = bg->localToGlobal({1040, 110});
    const rt::Rect close = page->btnClose->getBounds(nullptr);
    const double nearestX = std::clamp(sun.x, close.x, close.x + close.width);
    const double nearestY = std::clamp(sun.y, close.y, close.y + close.height);
    EXPECT_GT(std::hypot(sun.x - nearestX, sun.y - nearestY), 52) << "the close button covers the sun";
    for (const char* tile : {"tile1", "tile2", "tile3"}) {
      auto card = page->editable_mc->getChildByName(tile);
      ASSERT_NE(card, nullptr) << tile;
      const rt::Rect box = card->getBounds(nullptr);
      EXPECT_GE(close.x - (box.x + box.width), 20) << "the close button stands on " << tile;
    }
    go("Home");
  }
}

TEST_F(MoreAppsScreen, OnAndroidATapAsksTheGrownUpsThenLogsAndOpensTheStorePageEachTime) {
  struct Case {
    int button;
    const char* url;
    const char* setting;
  };
  // The second app twice: each further tap does it all again.
  const Case cases[] = {{2, "Android_Pirrup", "pirrupLink"},
                        {2, "Android_Pirrup", "pirrupLink"},
                        {1, "Android_Glenmoor", "glenmoorLink"},
                        {3, "Android_Wendal", "wendalLink"}};
  auto page = open<MoreApps>("More");
  ASSERT_NE(page, nullptr);
  std::size_t opened = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    reveal(*page, *button(*page, c.button));
    tap(*button(*page, c.button));
    auto asked = gate();
    ASSERT_NE(asked, nullptr);
    EXPECT_EQ(asked->reason(), ParentGate::Reason::Leave);
    EXPECT_TRUE(urlLinks().size() == opened && urls().size() == opened) << "nothing happens before the answer";
    test::typeOnGate(*app, *asked, test::rightAnswer(*asked));
    EXPECT_EQ(gate(), nullptr);
    ++opened;
    auto logged = urlLinks();
    ASSERT_EQ(logged.size(), opened);
    EXPECT_EQ(logged.back(), (nlohmann::json{{"Url", c.url}}));
    ASSERT_EQ(urls().size(), opened);
    EXPECT_EQ(urls().back()["url"], link(c.setting));
    EXPECT_EQ(urls().back()["opened"], true);
  }
}

TEST_F(MoreAppsScreen, ARefusedQuestionLogsAndOpensNothing) {
  auto page = open<MoreApps>("More");
  ASSERT_NE(page, nullptr);
  for (bool close : {false, true}) {
    SCOPED_TRACE(close ? "closed" : "wrong answer");
    tap(*button(*page, 2));
    auto asked = gate();
    ASSERT_NE(asked, nullptr);
    if (close) tap(*asked->close_btn);
    else test::typeOnGate(*app, *asked, test::wrongAnswer(*asked));
    EXPECT_EQ(gate(), nullptr);
    EXPECT_TRUE(urlLinks().empty());
    EXPECT_TRUE(urls().empty());
  }
  // The list still answers.
  tap(*button(*page, 2));
  EXPECT_NE(gate(), nullptr);
}

TEST_F(MoreAppsScreen, ADragBegunOnAnAppButtonScrollsAndOpensNothing) {
  auto page = open<MoreApps>("More");
  ASSERT_NE(page, nullptr);
  auto pirrup = button(*page, 2);
  drag(centre(*pirrup), -300);
  EXPECT_TRUE(settle(*page->scroller));
  EXPECT_LT(page->scroller->offset(), -150) << "the list scrolled";
  EXPECT_EQ(gate(), nullptr);
  EXPECT_TRUE(urlLinks().empty());
  EXPECT_TRUE(urls().empty());
  waitMs(600);
  EXPECT_EQ(pirrup->scaleX, 1) << "the button shrank back";
  // After the release the button takes a tap again.
  tap(*pirrup);
  EXPECT_NE(gate(), nullptr);
}

TEST_F(MoreAppsScreen, WhileTheGrownUpsAreAskedTheListStaysStill) {
  auto page = open<MoreApps>("More");
  ASSERT_NE(page, nullptr);
  tap(*button(*page, 2));
  auto asked = gate();
  ASSERT_NE(asked, nullptr);
  const double before = page->scroller->offset();
  auto key = asked->keys[5];
  auto box = key->getBounds(nullptr);
  app->input().press({box.x + box.width / 2, box.y + box.height / 2});
  waitMs(600);
  EXPECT_EQ(key->scaleX, 1) << "a key of the question is no button of the list";
  app->input().release({box.x + box.width / 2, box.y + box.height / 2});
  drag({SCENE_X + 700, 650}, -300);
  waitMs(1500);
  EXPECT_EQ(page->scroller->offset(), before) << "a drag over the question moves nothing under it";
}

TEST_F(MoreAppsScreen, OnIOSTheButtonsShowAsUnavailableAndTheListStillScrolls) {
  AppData::OperatingSystem = "iOS";
  auto page = open<MoreApps>("More");
  ASSERT_NE(page, nullptr);
  for (int n = 1; n <= 3; ++n) {
    SCOPED_TRACE(n);
    auto app_btn = button(*page, n);
    reveal(*page, *app_btn);
    EXPECT_FALSE(app_btn->mouseEnabled);
    const rt::Point p = centre(*app_btn);
    app->input().press(p);
    waitMs(300);
    EXPECT_EQ(app_btn->scaleX, 1) << "it takes no press";
    app->input().release(p);
    app->step();
    EXPECT_EQ(gate(), nullptr);
    waitMs(600);
  }
  EXPECT_LT(page->scroller->offset(), 0) << "the list scrolled to each of the places";
  EXPECT_TRUE(urlLinks().empty());
  EXPECT_TRUE(urls().empty());
}

TEST_F(MoreAppsScreen, CloseLeadsToTheTitlePageAndARefusalLeavesTheListWorking) {
  auto page = open<MoreApps>("More");
  ASSERT_NE(page, nullptr);
  ZOVa_SceneMain::unregisterScreen("TitlePage");
  tap(*page->btnClose);
  EXPECT_EQ(showing(), "MoreApps");
  drag({SCENE_X + 384, 600}, -300);
  ASSERT_TRUE(settle(*page->scroller));
  EXPECT_LT(page->scroller->offset(), -150) << "the list still scrolls";
  reveal(*page, *button(*page, 3));
  tap(*button(*page, 3));
  auto asked = gate();
  ASSERT_NE(asked, nullptr) << "the app buttons still answer";
  tap(*asked->close_btn);

  registerFrontScreens();
  tap(*page->btnClose);
  EXPECT_EQ(showing(), "ZOVa_TitlePage");
  EXPECT_EQ(page->scroller, nullptr);
}

}  // namespace
}  // namespace durar
