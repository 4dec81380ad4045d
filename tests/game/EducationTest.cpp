// The lessons page as the player meets it: the real art under a real switcher.
#include "game/browse/Education.hpp"

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "game/front/FrontScreens.hpp"
#include "runtime/display/TextField.hpp"
#include "runtime/library/Library.hpp"
#include "runtime/render/Renderer.hpp"
#include "tests/game/BrowseFixture.hpp"

namespace durar {
namespace {

constexpr double WINDOW_TOP = 130, WINDOW_BOTTOM = 670, WINDOW_RIGHT = 768;

class EducationScreen : public test::BrowseFixture {
 protected:
  std::shared_ptr<rt::Clip> lessonTexts(Education& page) { return page.editable_mc->getChildAs<rt::Clip>("txt_mc"); }
  std::string shown(rt::Container& clip, const std::string& field) {
    auto text = clip.getChildAs<rt::TextField>(field);
    return text ? text->text() : "";
  }
  /// A finger dragged up through the middle of the window, then the strip left to come to rest.
  void scrollUp(Education& page, double by) {
    drag({SCENE_X + 384, 560}, -by);
    ASSERT_TRUE(settle(*page.scroller));
  }
  std::shared_ptr<rt::BitmapData> picture() {
    app->render();
    return app->renderer().snapshot();
  }
};

TEST_F(EducationScreen, TitleLessonsAndCloseButtonFollowLanguageAndLayout) {
  struct Case {
    const char* lang;
    const char* os;
    std::string screenWidth;
    const char* title;
    double closeX;
  };
  const Case cases[] = {
      {"en", "Android", "", "Garden Lessons", 965},
      {"tc", "iOS", AppData::SCREEN_WIDTH_I5, "花園小課堂", 965},
      {"sc", "iOS", "", "花园小课堂", 835},
  };
  std::set<std::string> headings;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.lang) + " " + c.os);
    AppData::LANGUAGE = c.lang;
    AppData::OperatingSystem = c.os;
    AppData::ScreenWidth = c.screenWidth;
    auto page = open<Education>("Edu");
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->title_mc->currentLabel(), c.lang);
    EXPECT_EQ(shown(*page->title_mc, "title_txt"), c.title);
    auto texts = lessonTexts(*page);
    ASSERT_NE(texts, nullptr);
    EXPECT_EQ(texts->currentLabel(), c.lang);
    EXPECT_EQ(page->editable_mc->currentFrame(), 1);
    const std::string heading = shown(*texts, "heading1");
    EXPECT_FALSE(heading.empty());
    headings.insert(heading);
    EXPECT_EQ(page->btnClose->name, "close_btn");
    EXPECT_EQ(page->btnClose->x, c.closeX);
    EXPECT_EQ(page->btnClose->y, 70);
    // The picture behind everything, from the left edge of the widest view.
    EXPECT_EQ(page->getChildIndex(*page->bg), 0);
    EXPECT_EQ(page->bg->x, -256);
    go("Home");
  }
  EXPECT_EQ(headings.size(), 3u) << "each language has its own lessons";
}

TEST_F(EducationScreen, EveryWordOfTheLessonsAndOfTheAppsListFitsItsBox) {
  for (const char* language : {"en", "tc", "sc"}) {
    AppData::LANGUAGE = language;
    app->service<rt::Library>().setLanguage(language);
    for (const char* key : {"Edu", "More"}) {
      SCOPED_TRACE(std::string(key) + " " + language);
      auto screen = open<rt::Container>(key);
      ASSERT_NE(screen, nullptr);
      // The list lies in the scroller's strip.
      std::function<std::shared_ptr<rt::Container>(const rt::Container&)> wordsIn =
          [&](const rt::Container& at) -> std::shared_ptr<rt::Container> {
        for (const auto& child : at.children())
          if (auto inner = std::dynamic_pointer_cast<rt::Container>(child)) {
            if (inner->name == "txt_mc") return inner;
            if (auto found = wordsIn(*inner)) return found;
          }
        return nullptr;
      };
      auto texts = wordsIn(*screen);
      ASSERT_NE(texts, nullptr);
      ASSERT_GT(texts->numChildren(), 0);
      for (const auto& child : texts->children()) {
        auto text = std::dynamic_pointer_cast<rt::TextField>(child);
        if (!text) continue;
        SCOPED_TRACE(text->name + ": " + text->text());
        EXPECT_LE(text->textWidth(), text->width() + 0.5);
        // A font's line stands a little taller than its letters: half of the last line inside the box is
        // all of its letters; less is a line fallen off the card.
        const double line = text->textHeight() / std::max(1, text->numLines());
        EXPECT_LE(text->textHeight() - line / 2, text->height()) << text->numLines() << " lines";
      }
      go("Home");
    }
  }
}

TEST_F(EducationScreen, OnlyTheLessonsMoveAndWhatLiesOutsideTheWindowIsClipped) {
  auto page = open<Education>("Edu");
  ASSERT_NE(page, nullptr);
  ASSERT_NE(page->scroller->dragContainer, nullptr) << "the lessons are taller than the window";
  const rt::Rect title = page->title_mc->getBounds(nullptr), close = page->btnClose->getBounds(nullptr),
                 bg = page->bg->getBounds(nullptr);
  const double lessonsY = page->editable_mc->getBounds(nullptr).y;
  const auto before = picture();

  scrollUp(*page, 400);
  const double offset = page->scroller->offset();
  EXPECT_LT(offset, -300);
  EXPECT_NEAR(page->editable_mc->getBounds(nullptr).y, lessonsY + offset, 0.01);
  for (const auto& [what, was, now] : {std::tuple{"title", title, page->title_mc->getBounds(nullptr)},
                                       std::tuple{"close", close, page->btnClose->getBounds(nullptr)},
                                       std::tuple{"background", bg, page->bg->getBounds(nullptr)}}) {
    SCOPED_TRACE(what);
    EXPECT_EQ(now.x, was.x);
    EXPECT_EQ(now.y, was.y);
  }

  // With the lessons drawn and without them, the view differs only inside the window.
  const auto scrolled = picture();
  page->editable_mc->visible = false;
  const auto without = picture();
  page->editable_mc->visible = true;
  ASSERT_EQ(scrolled->pixelWidth(), 1280);
  int changedInside = 0, changedOutside = 0, movedInside = 0;
  for (int y = 2; y < 768; y += 6)
    for (int x = 2; x < 1280; x += 6) {
      const double sceneX = x - SCENE_X;
      // A pixel clear of the window's edges, where smoothing may blend the two sides.
      const bool inside = sceneX > 1 && sceneX < WINDOW_RIGHT - 1 && y > WINDOW_TOP + 1 && y < WINDOW_BOTTOM - 1;
      const bool outside = sceneX < -1 || sceneX > WINDOW_RIGHT + 1 || y < WINDOW_TOP - 1 || y > WINDOW_BOTTOM + 1;
      const bool differs = scrolled->pixel(x, y) != without->pixel(x, y);
      if (inside && differs) ++changedInside;
      if (outside && differs) ++changedOutside;
      if (inside && scrolled->pixel(x, y) != before->pixel(x, y)) ++movedInside;
    }
  EXPECT_EQ(changedOutside, 0) << "the lessons show outside their window";
  EXPECT_GT(changedInside, 1000) << "the lessons are not drawn in their window";
  EXPECT_GT(movedInside, 1000) << "what the window shows did not scroll";
}

TEST_F(EducationScreen, CloseLeadsToTheTitlePageAndARefusalLeavesTheLessonsWorking) {
  auto page = open<Education>("Edu");
  ASSERT_NE(page, nullptr);
  ZOVa_SceneMain::unregisterScreen("TitlePage");
  tap(*page->btnClose);
  EXPECT_EQ(showing(), "Education");
  ASSERT_NE(page->scroller, nullptr);
  scrollUp(*page, 300);
  EXPECT_LT(page->scroller->offset(), -200) << "the lessons still scroll";

  registerFrontScreens();
  tap(*page->btnClose);
  EXPECT_EQ(showing(), "ZOVa_TitlePage");
  EXPECT_EQ(page->scroller, nullptr);
}

TEST_F(EducationScreen, EachVisitStartsAtTheTopOfTheLessons) {
  auto first = open<Education>("Edu");
  ASSERT_NE(first, nullptr);
  scrollUp(*first, 400);
  ASSERT_LT(first->scroller->offset(), 0);
  // The Back key takes the page away without its close button; the next visit is a new page.
  go("Keyboard");
  EXPECT_EQ(showing(), "ZOVa_TitlePage");
  EXPECT_EQ(first->scroller->dragContainer, nullptr) << "the scroller ends with its screen";
  auto second = open<Education>("Edu");
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second, first);
  EXPECT_EQ(second->scroller->offset(), 0);
}

}  // namespace
}  // namespace durar
