#include "game/browse/Category.hpp"

#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/Screens.hpp"
#include "game/find/FindScreens.hpp"
#include "game/find/ZOVa_SceneUnit.hpp"
#include "game/lib/media/SoundControl.hpp"
#include "game/lib/utils/TaloTimer.hpp"
#include "game/shell/AppData.hpp"
#include "game/shell/ZOVEvent.hpp"
#include "game/shell/ZOVa_SceneMain.hpp"
#include "runtime/analytics/Analytics.hpp"
#include "runtime/app/InputRouter.hpp"
#include "runtime/display/TextField.hpp"
#include "runtime/library/Library.hpp"
#include "runtime/net/UrlOpener.hpp"
#include "tests/game/GameTestApp.hpp"
#include "tests/game/GateTaps.hpp"
#include "tests/support/TestApp.hpp"

namespace durar {
namespace {

using nlohmann::json;

constexpr const char* STORE_LINK = "market://details?id=org.example.durar.test";
constexpr double SCENE_X = 256;  // where the switcher puts scene x 0 on an Android stage
constexpr const char* LETTERS[] = {"A", "B", "C", "D", "E", "F", "G", "H", "I"};

class CategoryScreen : public test::GameTestApp {
 protected:
  void TearDown() override {
    screen.reset();
    scene.reset();
    GameTestApp::TearDown();
  }

  /// A category screen on its own, in a layer where the switcher puts its screens.
  Category& open(const std::string& letter, bool gate = true) {
    auto layer = std::make_shared<rt::Container>();
    layer->x = SCENE_X;
    app->stage().addChild(layer);
    screen = Category::create(letter, {STORE_LINK, gate});
    layer->addChild(screen);
    return *screen;
  }

  /// The game's screens under the real switcher, showing the unit map.
  void openMap(int unit) {
    registerScreens();
    scene = std::make_shared<ZOVa_SceneMain>();
    scene->x = SCENE_X;
    app->stage().addChild(scene);
    ZOVa_SceneMain::Map_PackNum = unit;
    changePack("Menu");
  }
  void changePack(const std::string& key) {
    ZOVEvent::dispatcher().dispatchEvent(ZOVEvent(ZOVEvent::CHANGE_PACK, key));
  }
  Category* shownCategory() const { return dynamic_cast<Category*>(scene->tempContainer.get()); }

  static rt::Point centreOf(const rt::DisplayObject& object) {
    rt::Rect box = object.getBounds(nullptr);
    return {box.x + box.width / 2, box.y + box.height / 2};
  }
  void tapAt(rt::Point p) {
    app->input().press(p);
    app->step();
    app->input().release(p);
    app->step();
  }
  /// A finger pressed at `from`, moved through `via` (one step a frame) and lifted at the last point.
  void stroke(rt::Point from, const std::vector<rt::Point>& via) {
    app->input().press(from);
    rt::Point at = from;
    for (const rt::Point& to : via) {
      for (int i = 1; i <= 15; ++i) {
        app->step();
        app->input().move({at.x + (to.x - at.x) * i / 15, at.y + (to.y - at.y) * i / 15});
      }
      at = to;
    }
    app->input().release(at);
    app->step();
  }
  std::vector<std::string> opened() const {
    std::vector<std::string> urls;
    for (const json& entry : app->service<rt::UrlOpener>().history()) urls.push_back(entry.value("url", ""));
    return urls;
  }

  std::shared_ptr<Category> screen;
  std::shared_ptr<ZOVa_SceneMain> scene;
};

/// The text fields among an object's children, on the frame it shows.
std::vector<std::shared_ptr<rt::TextField>> textsOf(const rt::Container& clip) {
  std::vector<std::shared_ptr<rt::TextField>> found;
  for (int i = 0; i < clip.numChildren(); ++i)
    if (auto text = std::dynamic_pointer_cast<rt::TextField>(clip.getChildAt(i))) found.push_back(text);
  return found;
}

/// Every text of the clip says something and fits its box, no line and no word cut off.
void expectTextsFit(const rt::Container& clip, const std::string& where) {
  const auto texts = textsOf(clip);
  EXPECT_FALSE(texts.empty()) << where;
  for (const auto& text : texts) {
    SCOPED_TRACE(where + "/" + text->name + ": " + text->text());
    EXPECT_FALSE(text->text().empty());
    EXPECT_LE(text->textWidth(), text->width() + 0.5);
    EXPECT_LE(text->textHeight(), text->height() + 0.5);
  }
}

TEST_F(CategoryScreen, EachGalleryShowsItsFrameAndItsWordsInTheLanguageAndScrolls) {
  for (const char* letter : LETTERS) {
    for (const char* language : {"en", "tc", "sc"}) {
      const std::string where = std::string(letter) + "/" + language;
      SCOPED_TRACE(where);
      app->stage().removeChildren();
      AppData::LANGUAGE = language;
      Category& category = open(letter);
      EXPECT_EQ(category.frameLabel, letter);
      EXPECT_EQ(category.editable_mc->currentLabel(), letter);
      auto txt = category.editable_mc->getChildAs<rt::Clip>("txt_mc");
      ASSERT_NE(txt, nullptr);
      EXPECT_EQ(txt->currentLabel(), language);
      EXPECT_EQ(category.banner_mc->currentLabel(), language);
      expectTextsFit(*txt, where + "/txt_mc");
      expectTextsFit(*category.banner_mc, where + "/banner_mc");

      // Taller than the window, so it scrolls: the gallery lies in the scroller's strip, under its window.
      ASSERT_NE(category.scroller, nullptr);
      EXPECT_EQ(category.editable_mc->parent(), category.scroller->dragContainer.get());
      EXPECT_GT(category.scroller->topY, 0);
      EXPECT_EQ(category.scroller->y, Category::DIS_Y);
    }
  }
}

TEST_F(CategoryScreen, ScrolledToItsEndEachGalleryShowsItsLastCardWholeAboveTheMarkedBanner) {
  for (const char* letter : LETTERS) {
    for (const char* language : {"en", "tc", "sc"}) {
      const std::string where = std::string(letter) + "/" + language;
      SCOPED_TRACE(where);
      app->stage().removeChildren();
      AppData::LANGUAGE = language;
      app->service<rt::Library>().setLanguage(language);
      Category& category = open(letter);
      ASSERT_NE(category.scroller, nullptr);
      for (int i = 0; i < 4; ++i) stroke({SCENE_X + 384, 560}, {{SCENE_X + 384, 100}});
      for (int i = 0; i < 2000 && (category.scroller->following() || category.scroller->rebounding()); ++i) app->step();
      const rt::Rect window = category.scroller->dragMask->getBounds(nullptr);
      const rt::Rect gallery = category.editable_mc->getBounds(nullptr);
      EXPECT_NEAR(gallery.y + gallery.height, window.y + window.height, 0.5) << "at its end";

      // The last card's words, whole, inside the window.
      auto txt = category.editable_mc->getChildAs<rt::Clip>("txt_mc");
      std::shared_ptr<rt::TextField> last;
      for (const auto& text : textsOf(*txt))
        if (!last || text->getBounds(nullptr).y > last->getBounds(nullptr).y) last = text;
      ASSERT_NE(last, nullptr);
      const rt::Rect words = last->getBounds(nullptr);
      EXPECT_LE(words.y + last->textHeight(), window.y + window.height) << last->text();

      // Where the art puts the banner and where a tap moves it, it stands below the window, with its mark.
      for (double bannerY : {category.banner_mc->y, double(Category::BANNER_Y_ANDROID)}) {
        category.banner_mc->y = bannerY;
        EXPECT_GE(category.banner_mc->getBounds(nullptr).y, window.y + window.height) << "banner at " << bannerY;
      }
      auto mark = category.banner_mc->getChildAs<rt::Clip>("adMark");
      ASSERT_NE(mark, nullptr);
      EXPECT_EQ(mark->currentLabel(), language);
      const rt::Rect markBox = mark->getBounds(nullptr), face = category.banner_mc->getChildByName("face")->getBounds(nullptr);
      EXPECT_LE(markBox.x + markBox.width, face.x) << "the mark stands beside the face, not over its words";
      EXPECT_FALSE(mark->mouseEnabled);
    }
  }
}

TEST_F(CategoryScreen, StacksBackgroundGalleryCloseAndBannerAndPlacesCloseByLayout) {
  struct Case {
    const char* os;
    const char* screenWidth;
    double closeX;
  } cases[] = {{"Android", "", 965}, {"iOS", "screenWidthI5", 965}, {"iOS", "", 835}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.os) + " " + c.screenWidth);
    app->stage().removeChildren();
    AppData::OperatingSystem = c.os;
    AppData::ScreenWidth = c.screenWidth;
    Category& category = open("C");
    ASSERT_EQ(category.numChildren(), 4);
    EXPECT_EQ(category.getChildAt(0), category.bg);
    EXPECT_EQ(category.bg->x, -256);
    EXPECT_NE(category.bgBd, nullptr);
    EXPECT_EQ(category.getChildAt(1), category.scroller);
    EXPECT_EQ(category.getChildAt(2), category.btnClose);
    EXPECT_EQ(category.getChildAt(3), category.banner_mc);
    EXPECT_EQ(category.btnClose->name, "close_btn");
    EXPECT_EQ(category.btnClose->x, c.closeX);
    EXPECT_EQ(category.btnClose->y, 70);
  }
}

TEST_F(CategoryScreen, KeyU15FromTheMapShowsGalleryEAndCloseReturnsToTheMapOnUnit5) {
  openMap(1);
  ASSERT_NE(dynamic_cast<ZOVa_SceneUnit*>(scene->tempContainer.get()), nullptr);
  changePack("u15");
  Category* category = shownCategory();
  ASSERT_NE(category, nullptr);
  EXPECT_EQ(category->frameLabel, "E");
  EXPECT_EQ(category->editable_mc->currentLabel(), "E");
  EXPECT_EQ(ZOVa_SceneMain::Map_PackNum, 5);
  bool logged = false;
  for (const json& entry : app->service<rt::Analytics>().history())
    logged |= entry.value("event", "") == "Category" && entry["params"].value("Category", "") == "E5";
  EXPECT_TRUE(logged);

  tapAt(centreOf(*category->btnClose));
  auto* map = dynamic_cast<ZOVa_SceneUnit*>(scene->tempContainer.get());
  ASSERT_NE(map, nullptr) << "close leads to the unit map";
  EXPECT_EQ(map->packNum, 5);
  EXPECT_TRUE(opened().empty());
}

TEST_F(CategoryScreen, ADragBegunOnTheBannerOrTheCloseButtonScrollsAndOpensNothing) {
  struct Case {
    const char* start;
    bool backAgain;  // the finger comes back and is lifted where it began
  } cases[] = {{"banner", false}, {"banner", true}, {"close", false}, {"close", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.start) + (c.backAgain ? ", back again" : ", away"));
    app->stage().removeChildren();
    openMap(1);
    changePack("u12");
    Category* category = shownCategory();
    ASSERT_NE(category, nullptr);
    const std::string start = c.start;
    const rt::DisplayObject& startOn = start == "banner" ? static_cast<rt::DisplayObject&>(*category->banner_mc)
                                                         : static_cast<rt::DisplayObject&>(*category->btnClose);
    const rt::Point from = centreOf(startOn);
    const double bannerY = category->banner_mc->y;
    const rt::Point up{from.x - 40, from.y - 300};
    double lowest = 0;
    app->input().press(from);
    for (int i = 1; i <= 20; ++i) {
      app->step();
      app->input().move({from.x + (up.x - from.x) * i / 20, from.y + (up.y - from.y) * i / 20});
      lowest = std::min(lowest, category->scroller->offset());
    }
    const rt::Point end = c.backAgain ? from : up;
    if (c.backAgain) {
      for (int i = 1; i <= 20; ++i) {
        app->step();
        app->input().move({up.x + (from.x - up.x) * i / 20, up.y + (from.y - up.y) * i / 20});
      }
    }
    app->input().release(end);
    waitMs(1000);
    ASSERT_EQ(shownCategory(), category) << "the screen stays";
    EXPECT_LT(lowest, -100) << "the gallery followed the finger";
    EXPECT_EQ(test::findGate(*category), nullptr);
    EXPECT_TRUE(opened().empty());
    EXPECT_EQ(category->banner_mc->y, bannerY);
    scene.reset();
  }
}

TEST_F(CategoryScreen, OnAndroidEveryBannerTapAsksTheGateAndEachPassOpensTheStoreOnce) {
  Category& category = open("H");
  const auto tapBanner = [&] { tapAt(centreOf(*category.banner_mc)); };

  tapBanner();
  EXPECT_EQ(category.banner_mc->y, Category::BANNER_Y_ANDROID);
  auto gate = test::findGate(category);
  ASSERT_NE(gate, nullptr) << "the store page waits for the grown-ups' answer";
  EXPECT_EQ(gate->reason(), ParentGate::Reason::Leave);
  EXPECT_TRUE(opened().empty());
  test::typeOnGate(*app, *gate, test::rightAnswer(*gate));
  EXPECT_EQ(opened(), std::vector<std::string>{STORE_LINK});

  tapBanner();
  gate = test::findGate(category);
  ASSERT_NE(gate, nullptr);
  test::typeOnGate(*app, *gate, test::wrongAnswer(*gate));
  EXPECT_EQ(opened().size(), 1u) << "a wrong answer opens nothing";

  tapBanner();
  gate = test::findGate(category);
  ASSERT_NE(gate, nullptr);
  test::tapMiddle(*app, *gate->close_btn);
  EXPECT_EQ(test::findGate(category), nullptr);
  EXPECT_EQ(opened().size(), 1u) << "closing the question opens nothing";

  tapBanner();
  gate = test::findGate(category);
  ASSERT_NE(gate, nullptr);
  test::typeOnGate(*app, *gate, test::rightAnswer(*gate));
  EXPECT_EQ(opened(), (std::vector<std::string>{STORE_LINK, STORE_LINK}));
  EXPECT_EQ(category.banner_mc->y, Category::BANNER_Y_ANDROID);
}

TEST_F(CategoryScreen, OnIOSTheBannerShowsAsUnavailableAndATapOnItDoesNothing) {
  for (const char* width : {"screenWidthI5", ""}) {
    SCOPED_TRACE(width);
    app->stage().removeChildren();
    AppData::OperatingSystem = "iOS";
    AppData::ScreenWidth = width;
    Category& category = open("A");
    EXPECT_FALSE(category.banner_mc->mouseEnabled);
    EXPECT_LT(category.banner_mc->alpha, 1);
    const double before = category.banner_mc->y;
    tapAt(centreOf(*category.banner_mc));
    EXPECT_EQ(category.banner_mc->y, before);
    EXPECT_EQ(test::findGate(category), nullptr);
    EXPECT_TRUE(opened().empty());
  }
}

TEST_F(CategoryScreen, ARefusedCloseLeavesTheScreenScrollingAndAnswering) {
  openMap(3);
  changePack("u13");
  Category* category = shownCategory();
  ASSERT_NE(category, nullptr);
  // The map cannot be built now: the close is refused.
  ZOVa_SceneMain::unregisterScreen("SceneUnit");
  tapAt(centreOf(*category->btnClose));
  ASSERT_EQ(shownCategory(), category);
  ASSERT_NE(category->scroller, nullptr);

  stroke({640, 500}, {{640, 200}});
  waitMs(1000);
  EXPECT_LT(category->scroller->offset(), -100) << "the gallery still scrolls";

  AppData::OperatingSystem = "iOS";
  tapAt(centreOf(*category->banner_mc));
  EXPECT_EQ(category->banner_mc->y, Category::BANNER_Y_IOS) << "the banner still answers";

  registerFindScreens();
  tapAt(centreOf(*category->btnClose));
  auto* map = dynamic_cast<ZOVa_SceneUnit*>(scene->tempContainer.get());
  ASSERT_NE(map, nullptr) << "a later close goes through";
  EXPECT_EQ(map->packNum, 3);
}

TEST_F(CategoryScreen, ALetterWithoutAGalleryShowsTheFirstAndStillCloses) {
  Category& category = open("Z");
  EXPECT_EQ(category.editable_mc->currentFrame(), 1);
  std::vector<std::string> sent;
  auto listening = ZOVEvent::dispatcher().addEventListener(
      ZOVEvent::CHANGE_PACK, [&](rt::Event& e) { sent.push_back(static_cast<ZOVEvent&>(e).dataString()); });
  tapAt(centreOf(*category.btnClose));
  EXPECT_EQ(sent, std::vector<std::string>{"Menu"});
}

}  // namespace
}  // namespace durar
