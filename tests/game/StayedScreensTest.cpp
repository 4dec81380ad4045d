// A screen that asks to leave, tears itself down, and is still the one showing when the navigation has been
// heard (something ahead of the switcher swallowed it) must work again: every screen that can find itself
// in that place, through the real switcher and the real screens.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/browse/Category.hpp"
#include "game/browse/ComingSoon.hpp"
#include "game/browse/Education.hpp"
#include "game/browse/MoreApps.hpp"
#include "game/find/Find.hpp"
#include "game/find/Find_Content.hpp"
#include "game/find/ZOVa_SceneUnit.hpp"
#include "game/front/ZOVa_TitlePage.hpp"
#include "tests/game/BrowseFixture.hpp"

namespace durar {
namespace {

class StayedScreens : public test::BrowseFixture {
 protected:
  void tapChild(const rt::DisplayObject& screen, const std::shared_ptr<rt::DisplayObject>& object) {
    ASSERT_NE(object, nullptr) << "on " << screen.className();
    tap(*object);
  }
  /// A finger up through the middle of a browsing window; the strip then comes to rest.
  void scrollUp(const BitmapScroller& scroller) {
    drag({SCENE_X + 384, 560}, -300);
    settle(scroller);
  }
  /// A level's topic card dropped in and tapped away: its tools come.
  void startPlay(Find_Content& content) {
    waitMs(600);
    tapChild(content, content.topicTxt);
    waitMs(600);
  }
  /// A swipe across the map's strip, one unit on.
  void swipeMap() {
    const double x = SCENE_X + ZOVa_SceneUnit::UNIT_CENTRE_X, y = 690;
    app->input().press({x, y});
    for (int i = 1; i <= 6; ++i) {
      app->step();
      app->input().move({x - 200.0 * i / 6, y});
    }
    app->input().release({x - 200, y});
    waitMs(1000);
  }
};

template <class Screen>
Screen& as(rt::DisplayObject& screen) {
  return dynamic_cast<Screen&>(screen);
}

TEST_F(StayedScreens, ASwallowedLeaveLeavesTheScreenWorkingAndTheNextTapLeaves) {
  struct Row {
    const char* key;     // what opens it
    double settleMs;     // until its buttons take taps
    std::function<void(rt::DisplayObject&)> leave;
    std::function<void(rt::DisplayObject&)> answers;  // a real use, with its checks
    const char* leadsTo;
  };
  const Row rows[] = {
      {"Home", 3500, [this](rt::DisplayObject& s) { tapChild(s, as<ZOVa_TitlePage>(s).btnEdu_mc); },
       [this](rt::DisplayObject& s) {
         auto& page = as<ZOVa_TitlePage>(s);
         tapChild(s, page.bugInf_mc);
         EXPECT_TRUE(page.isbugInf) << "the star card opens";
       },
       "Education"},
      {"Menu", 800, [this](rt::DisplayObject& s) { tapChild(s, as<ZOVa_SceneUnit>(s).btnHome); },
       [this](rt::DisplayObject& s) {
         auto& map = as<ZOVa_SceneUnit>(s);
         waitMs(1000);
         const int before = map.packNum;
         swipeMap();
         EXPECT_EQ(map.packNum, before + 1) << "the map swipes";
       },
       "ZOVa_TitlePage"},
      {"u4", 600,
       [this](rt::DisplayObject& s) {
         auto content = as<Find>(s).content;
         ASSERT_NE(content, nullptr);
         if (content->arrowTools->parent() != content.get()) startPlay(*content);
         if (!content->isArrow) tapChild(s, content->arrowTools->getChildByName("btnArrow"));
         waitMs(600);
         tapChild(s, content->arrowTools->getChildByName("home_btn"));
       },
       [this](rt::DisplayObject& s) {
         auto content = as<Find>(s).content;
         ASSERT_NE(content, nullptr) << "the level starts afresh";
         EXPECT_FALSE(content->tornDown());
         startPlay(*content);
         EXPECT_EQ(content->arrowTools->parent(), content.get()) << "the topic card takes its tap";
         tapChild(s, content->arrowTools->getChildByName("btnArrow"));
         EXPECT_TRUE(content->isArrow) << "the arrow panel opens";
       },
       "ZOVa_TitlePage"},
      {"u15", 0, [this](rt::DisplayObject& s) { tapChild(s, as<Category>(s).btnClose); },
       [this](rt::DisplayObject& s) {
         auto& gallery = as<Category>(s);
         ASSERT_NE(gallery.scroller, nullptr);
         scrollUp(*gallery.scroller);
         EXPECT_LT(gallery.scroller->offset(), -200) << "the gallery scrolls";
       },
       "ZOVa_SceneUnit"},
      {"Edu", 0, [this](rt::DisplayObject& s) { tapChild(s, as<Education>(s).btnClose); },
       [this](rt::DisplayObject& s) {
         auto& lessons = as<Education>(s);
         ASSERT_NE(lessons.scroller, nullptr);
         scrollUp(*lessons.scroller);
         EXPECT_LT(lessons.scroller->offset(), -200) << "the lessons scroll";
       },
       "ZOVa_TitlePage"},
      {"More", 0, [this](rt::DisplayObject& s) { tapChild(s, as<MoreApps>(s).btnClose); },
       [this](rt::DisplayObject& s) {
         auto& apps = as<MoreApps>(s);
         ASSERT_NE(apps.scroller, nullptr);
         scrollUp(*apps.scroller);
         EXPECT_LT(apps.scroller->offset(), -100) << "the list scrolls";
       },
       "ZOVa_TitlePage"},
      {"u20", 0, [this](rt::DisplayObject& s) { tapChild(s, as<ComingSoon>(s).btnClose); },
       [this](rt::DisplayObject& s) {
         auto& soon = as<ComingSoon>(s);
         tapChild(s, soon.btnPageNext);
         EXPECT_EQ(soon.pageNum, 2) << "the next page shows";
       },
       "ZOVa_SceneUnit"},
  };

  // Heard ahead of the switcher, which starts listening when it goes on the stage.
  auto swallow = std::make_shared<bool>(false);
  auto swallowed = std::make_shared<std::vector<std::string>>();
  rt::Connection ahead =
      ZOVEvent::dispatcher().addEventListener(ZOVEvent::CHANGE_PACK, [swallow, swallowed](rt::Event& e) {
        if (!*swallow) return;
        if (auto* zov = dynamic_cast<ZOVEvent*>(&e)) swallowed->push_back(zov->dataString());
        e.stopImmediatePropagation();
      });
  for (const Row& row : rows) {
    SCOPED_TRACE(row.key);
    ZOVa_SceneMain::Map_PackNum = 2;
    *swallow = false;
    auto screen = open<rt::DisplayObject>(row.key);
    ASSERT_NE(screen, nullptr);
    const std::string name = screen->className();
    waitMs(row.settleMs);

    *swallow = true;
    swallowed->clear();
    row.leave(*screen);
    ASSERT_EQ(swallowed->size(), 1u) << name << " asked to leave once";
    ASSERT_EQ(scene->tempContainer, screen) << name << " stays";
    *swallow = false;
    row.answers(*screen);
    EXPECT_EQ(scene->tempContainer, screen) << name << " is still showing after its use";

    row.leave(*screen);
    EXPECT_EQ(showing(), row.leadsTo) << "the second tap leaves " << name;
  }
  ahead.disconnect();
}

}  // namespace
}  // namespace durar
