#include "game/find/Find_Content.hpp"

#include <cmath>
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "game/find/Find.hpp"
#include "runtime/render/Renderer.hpp"
#include "tests/game/FindPlayFixture.hpp"

namespace durar {
namespace {

using nlohmann::json;

class FindPlay : public test::FindPlayFixture {
 protected:
  static constexpr double HOME_X = 384, HOME_Y = 376;
  std::shared_ptr<rt::Clip> starMc() { return content->topicTxt->getChildAs<rt::Clip>("star_mc"); }
  std::string badge(const std::shared_ptr<NumCount>& count) { return count->txt()->text(); }
  /// Four wrong taps make a snore; how many snores so far.
  int snores() { return playsStartingWith("sound/common/Effect_Snore"); }
  /// The sleeping clip waits until the last tap can no longer be the first of a double tap.
  void pastDoubleTap() { waitMs(rt::DoubleTap::WITHIN_MS + rt::Clock::FRAME_MS); }
};

TEST_F(FindPlay, FromTheTopicCardThroughTheFindToTheEndCard) {
  for (const char* key : {"A1", "C1", "G1"}) {
    SCOPED_TRACE(key);
    const int rights = plays(Find_Content::RIGHT_SOUND), stars = plays(Find_Content::STAR_SOUND);
    Find_Content& c = open(key);
    const FindLevel& row = *FindLevelTable::find(key);
    EXPECT_EQ(plays(record->musicPath()), 1) << "the level's music";
    EXPECT_EQ(view->x, HOME_X);
    EXPECT_EQ(view->y, HOME_Y);
    EXPECT_NEAR(view->scaleX, 0.85, 1e-9);
    EXPECT_EQ(c.isStraight, view->photoWidth() <= 1000);
    EXPECT_EQ(c.btnPagePrev->visible, row.pageInt != 1) << "A1 alone has no previous-page button";
    EXPECT_TRUE(c.btnPageNext->visible);
    EXPECT_EQ(c.btnPageNext->x, 1024);
    EXPECT_EQ(c.btnPagePrev->x, -256);
    EXPECT_EQ(starMc()->currentFrame(), row.star) << "not passed yet";
    EXPECT_EQ(c.topicTxt->parent(), &c);
    EXPECT_EQ(c.btnPrompt, nullptr) << "no tools before play";
    tapAt(bare());
    EXPECT_EQ(view->clickCount, 0) << "taps on the picture do not count before play";

    startPlay();
    EXPECT_TRUE(c.isTopicTxt);
    EXPECT_EQ(c.topicTxt->parent(), nullptr) << "the card went up and off";
    const double xs[] = {730, 845, 960};
    int i = 0;
    for (const auto& tool : {c.btnPrompt, c.btnAns, c.btnTopic}) {
      ASSERT_NE(tool, nullptr);
      EXPECT_EQ(tool->x, xs[i++]);
      EXPECT_EQ(tool->y, 72);
    }
    EXPECT_EQ(c.numCountPrompt->x, 772);
    EXPECT_EQ(c.numCountAns->x, 887);
    EXPECT_EQ(c.numCountAns->y, 23);
    EXPECT_EQ(badge(c.numCountPrompt), "3");
    EXPECT_EQ(badge(c.numCountAns), "3");
    EXPECT_EQ(c.arrowTools->y, 752);

    tapAt(creature());
    EXPECT_TRUE(c.levelEnded());
    EXPECT_EQ(plays(Find_Content::RIGHT_SOUND), rights + 1);
    EXPECT_EQ(stored("LevelPassAry")[row.soNum], true);
    ASSERT_FALSE(logged("FindPagePass").empty());
    EXPECT_EQ(logged("FindPagePass").back(), json({{"FindPage", key}}));
    EXPECT_EQ(c.btnPrompt->parent(), nullptr) << "the tool row goes";
    EXPECT_EQ(c.numCountAns->parent(), nullptr);

    waitMs(620);
    EXPECT_NEAR(view->scaleX, 0.9, 1e-9);
    EXPECT_EQ(view->expression->parent(), view.get()) << "the creature's expression";
    waitMs(row.movTimer);
    ASSERT_NE(c.starScore, nullptr) << "the stars";
    EXPECT_EQ(c.starScore->starBig->currentFrame(), row.star);
    EXPECT_EQ(plays(Find_Content::STAR_SOUND), stars + 1);
    EXPECT_FALSE(c.btnPageNext->visible);
    EXPECT_FALSE(c.btnPagePrev->visible);
    EXPECT_EQ(view->expression->parent(), nullptr);

    waitMs(2610);
    EXPECT_EQ(c.starScore, nullptr);
    EXPECT_TRUE(c.btnPageNext->visible);
    EXPECT_EQ(c.btnPagePrev->visible, row.pageInt != 1);
    EXPECT_TRUE(view->blackMask->visible) << "the overlay shows first";
    EXPECT_EQ(c.btnMask->currentFrame(), 2);
    EXPECT_EQ(c.btnMask->x, 730);
    ASSERT_NE(c.btnEndComment, nullptr);
    EXPECT_EQ(c.btnEndComment->name, "Comment");
    EXPECT_EQ(c.btnEndComment->x, 845);
    EXPECT_EQ(c.btnAgain->name, "Again");
    EXPECT_EQ(c.btnAgain->x, 960);

    pressOn(c.btnMask);
    EXPECT_FALSE(view->blackMask->visible);
    EXPECT_EQ(c.btnMask->currentFrame(), 1);
    pressOn(c.btnMask);
    EXPECT_TRUE(view->blackMask->visible);

    tapOn(c.btnEndComment);
    EXPECT_EQ(c.endTxt->parent(), &c);
    EXPECT_EQ(c.endTxt->x, 384);
    EXPECT_EQ(c.endTxt->y, 384);
    waitMs(520);
    EXPECT_NEAR(c.endTxt->scaleX, 1, 1e-9);
    tapOn(c.endTxt->getChildByName("close_btn"));
    waitMs(1300);
    EXPECT_EQ(c.endTxt->parent(), nullptr);
    EXPECT_NEAR(c.btnPageNext->scaleX, 1.2, 1e-9) << "the next-page button pulses and stays larger";
    EXPECT_NEAR(c.btnPageNext->alpha, 1, 1e-9);
    tapOn(c.btnEndComment);
    EXPECT_EQ(c.btnPageNext->scaleX, 1) << "the closing text again puts it back";
    waitMs(600);
    EXPECT_EQ(c.pendingCount(), 0) << "the end card waits for the player with nothing pending";
  }
  // A second visit of a passed level shows the stars as won on its topic card.
  open("C1");
  EXPECT_EQ(starMc()->currentFrame(), 1 + 3);
}

TEST_F(FindPlay, TheHintServesOnceAVisit) {
  Find_Content& c = open("D2");
  startPlay();
  const rt::Point onCreature = creature(), onBare = bare();
  view->x = 500;  // dragged off somewhere
  tapOn(c.btnPrompt);
  EXPECT_EQ(stored("PromptInt"), 2);
  EXPECT_EQ(badge(c.numCountPrompt), "2");
  waitMs(700);
  EXPECT_NEAR(c.numCountPrompt->scaleX, 1.5, 0.3) << "the badge swells";
  EXPECT_EQ(plays(Find_Content::HEART_SOUND), 0);
  waitMs(720);
  EXPECT_NEAR(c.numCountPrompt->scaleX, 1, 1e-9);
  EXPECT_EQ(view->x, HOME_X) << "the picture comes home for the hint";
  EXPECT_NEAR(view->scaleX, 0.9, 1e-9);
  EXPECT_EQ(plays(Find_Content::HEART_SOUND), 1);
  EXPECT_EQ(view->prompt->parent(), view.get());
  EXPECT_FALSE(c.btnPrompt->visible);
  EXPECT_FALSE(c.numCountAns->visible);
  tapAt(onCreature);
  tapAt(onBare);
  EXPECT_FALSE(c.levelEnded()) << "taps during the hint neither find";
  EXPECT_EQ(view->clickCount, 0) << "nor count";
  waitMs(3050);
  EXPECT_TRUE(c.btnPrompt->visible);
  EXPECT_TRUE(c.btnAns->visible);
  EXPECT_EQ(c.btnPrompt->alpha, 0.3) << "the hint is spent for this visit";
  EXPECT_EQ(c.numCountPrompt->alpha, 0.3);
  EXPECT_EQ(c.btnAns->alpha, 1);
  tapOn(c.btnPrompt);
  waitMs(2000);
  EXPECT_EQ(stored("PromptInt"), 2) << "a second hint does nothing";
  EXPECT_EQ(plays(Find_Content::HEART_SOUND), 1);
  waitMs(1000);
  EXPECT_TRUE(view->tapsOpen()) << "after the hint's 4 s the picture takes taps again";
  tapAt(creature());
  EXPECT_TRUE(c.levelEnded());
}

TEST_F(FindPlay, TheAnswerEndsTheLevelWithoutAPassOrStars) {
  Find_Content& c = open("E1");
  startPlay();
  tapOn(c.btnAns);
  EXPECT_EQ(stored("AnsInt"), 2);
  EXPECT_EQ(badge(c.numCountAns), "2");
  waitMs(940);
  EXPECT_FALSE(c.levelEnded());
  waitMs(80);
  EXPECT_TRUE(c.levelEnded());
  EXPECT_FALSE(c.isShowStar);
  EXPECT_EQ(plays(Find_Content::BELL_SOUND), 1);
  EXPECT_EQ(plays(Find_Content::RIGHT_SOUND), 0);
  EXPECT_TRUE(stored("LevelPassAry").is_null()) << "no pass stored";
  EXPECT_TRUE(logged("FindPagePass").empty());
  waitMs(620);
  EXPECT_EQ(view->expression->parent(), view.get());
  waitMs(2520);
  EXPECT_EQ(c.starScore, nullptr) << "no stars after the answer";
  EXPECT_EQ(plays(Find_Content::STAR_SOUND), 0);
  EXPECT_NE(c.btnEndComment, nullptr) << "the end card at once";
  EXPECT_TRUE(view->blackMask->visible);
}

TEST_F(FindPlay, AFindDuringTheAnswersAnimationCountsOnceAsFoundWithoutStars) {
  Find_Content& c = open("F1");
  startPlay();
  tapOn(c.btnAns);
  waitMs(300);
  tapAt(creature());
  EXPECT_EQ(stored("LevelPassAry")[9], true);
  EXPECT_EQ(logged("FindPagePass").size(), 1u);
  waitMs(800);
  EXPECT_EQ(stored("AnsInt"), 2) << "the answer is still charged";
  EXPECT_EQ(plays(Find_Content::RIGHT_SOUND), 1);
  EXPECT_EQ(plays(Find_Content::BELL_SOUND), 0) << "the level end ran once";
  waitMs(600 + 2500 + 100);
  EXPECT_EQ(c.starScore, nullptr);
  EXPECT_NE(c.btnEndComment, nullptr);
}

TEST_F(FindPlay, CountsOfZeroDimTheToolsAndPlayGoesOn) {
  TaloSharedObject::localSave(AppData::AppName, "PromptInt", 0);
  TaloSharedObject::localSave(AppData::AppName, "AnsInt", 0);
  Find_Content& c = open("B1");
  startPlay();
  EXPECT_EQ(badge(c.numCountPrompt), "0");
  EXPECT_EQ(badge(c.numCountAns), "0");
  for (const std::shared_ptr<rt::DisplayObject>& dimmed :
       {c.btnPrompt, c.btnAns, std::shared_ptr<rt::DisplayObject>(c.numCountPrompt),
        std::shared_ptr<rt::DisplayObject>(c.numCountAns)})
    EXPECT_EQ(dimmed->alpha, 0.3);
  EXPECT_EQ(c.btnTopic->alpha, 1);
  tapOn(c.btnPrompt);
  tapOn(c.btnAns);
  waitMs(2000);
  EXPECT_EQ(plays(Find_Content::BUTTON_SOUND), 0) << "dimmed tools do nothing";
  EXPECT_EQ(stored("PromptInt"), 0);
  EXPECT_EQ(stored("AnsInt"), 0);
  EXPECT_FALSE(c.levelEnded());
  tapAt(creature());
  EXPECT_TRUE(c.levelEnded());
}

TEST_F(FindPlay, AFindDuringTheHintsLeadInEndsTheLevelAndTheHintNeverComes) {
  for (double findAtMs : {100.0, 900.0, 1350.0}) {
    SCOPED_TRACE(findAtMs);
    const int hearts = plays(Find_Content::HEART_SOUND);
    Find_Content& c = open("D3");
    startPlay();
    tapOn(c.btnPrompt);
    waitMs(findAtMs);
    tapAt(creature());
    ASSERT_TRUE(c.levelEnded());
    waitMs(12000);
    EXPECT_EQ(plays(Find_Content::HEART_SOUND), hearts) << "no hint after the level ended";
    EXPECT_EQ(view->prompt->parent(), nullptr);
    EXPECT_FALSE(view->tapsOpen()) << "the taps never reopen";
    EXPECT_EQ(c.btnPrompt->parent(), nullptr) << "the tools do not come back";
    EXPECT_NE(c.btnEndComment, nullptr) << "the level ends as usual";
    EXPECT_NEAR(view->scaleX, 0.9, 1e-9);
    EXPECT_EQ(view->x, HOME_X);
  }
}

TEST_F(FindPlay, ZoomStaysInItsRangeAndShortZoomsSnapHome) {
  Find_Content& c = open("H1");
  startPlay();
  const rt::Point p = bare();
  app->input().zoom(3, p);
  EXPECT_NEAR(view->scaleX, 1.95, 1e-9);
  EXPECT_EQ(view->scaleY, view->scaleX);
  app->input().zoom(1.2, p);
  EXPECT_NEAR(view->scaleX, 1.95, 1e-9) << "zooming in stops at 1.95";
  view->x = 500;
  app->input().zoom(0.1, p);
  EXPECT_NEAR(view->scaleX, 0.8, 1e-9) << "zooming out stops at 0.8";
  EXPECT_EQ(view->x, HOME_X) << "and centres the picture";
  app->input().zoom(1.1, bare());
  EXPECT_NEAR(view->scaleX, 0.88, 1e-9);
  view->x = 420;
  const rt::Point q = bare();
  app->input().press(q);
  app->input().move({q.x + 120, q.y + 40});
  EXPECT_FALSE(c.dragging()) << "at 0.9 or below a press does not drag";
  EXPECT_EQ(view->x, HOME_X) << "it snaps home";
  app->input().release({q.x + 120, q.y + 40});
  // Ctrl+wheel on a desktop arrives as the same gesture.
  app->input().wheel(2, true, bare());
  EXPECT_NEAR(view->scaleX, 0.88 * 1.21, 1e-9);
  // Two fingers on the picture moving apart zoom by the change of their distance.
  const double before = view->scaleX;
  const rt::Point a = bare();
  app->input().fingerDown(1, a);
  app->input().fingerDown(2, {a.x + 100, a.y});
  app->input().fingerMove(2, {a.x + 150, a.y});
  app->input().fingerUp(2, {a.x + 150, a.y});
  app->input().fingerUp(1, a);
  EXPECT_NEAR(view->scaleX, std::min(1.95, before * 1.5), 1e-9);
  EXPECT_FALSE(c.levelEnded()) << "a pinch is no tap";
}

TEST_F(FindPlay, DragFollowsTheFingerAndThePictureCoversTheScreen) {
  for (const char* key : {"I1", "C1"}) {
    SCOPED_TRACE(key);
    Find_Content& c = open(key);
    startPlay();
    app->input().zoom(1.95 / 0.85, bare());
    const double w = std::trunc(view->photoWidth() * view->scaleX), h = std::trunc(view->photoHeight() * view->scaleY);
    const rt::Point from = bare();
    const double x0 = view->x, y0 = view->y;
    app->input().press(from);
    ASSERT_TRUE(c.dragging());
    app->input().move({from.x - 5, from.y - 4});
    if (!c.isStraight) {
      EXPECT_NEAR(view->x, x0 - 5, 1e-9) << "the picture stays under the finger";
    }
    EXPECT_NEAR(view->y, y0 - 4, 1e-9);
    // Far past every edge in turn: the picture stops where it still covers the screen area, and comes
    // straight back under the finger.
    for (rt::Point to : {rt::Point{from.x - 900, from.y - 900}, rt::Point{from.x + 900, from.y + 900},
                         rt::Point{from.x - 900, from.y + 900}, rt::Point{from.x + 900, from.y - 900}}) {
      app->input().move(to);
      const double left = view->x - w / 2, right = view->x + w / 2, top = view->y - h / 2, bottom = view->y + h / 2;
      if (c.isStraight) {
        EXPECT_EQ(view->x, HOME_X) << "a tall picture moves up and down only";
      } else if (w >= 1280) {
        EXPECT_LE(left, -256 + 1e-9);
        EXPECT_GE(right, 1024 - 1e-9);
      }
      if (h >= 752) {
        EXPECT_LE(top, 1e-9);
        EXPECT_GE(bottom, 752 - 1e-9);
      } else {
        EXPECT_GE(top, -1e-9);
        EXPECT_LE(bottom, 752 + 1e-9);
      }
    }
    app->input().move({from.x - 5, from.y - 4});
    if (!c.isStraight) {
      EXPECT_NEAR(view->x, x0 - 5, 1e-9);
    }
    EXPECT_NEAR(view->y, y0 - 4, 1e-9);
    app->input().release({from.x - 5, from.y - 4});
    EXPECT_FALSE(c.dragging());
    EXPECT_TRUE(view->mouseChildren);
    // Zooming out at an edge keeps the picture inside its bounds.
    app->input().press(from);
    app->input().move({from.x + 900, from.y + 900});
    app->input().release({from.x + 900, from.y + 900});
    app->input().zoom(0.6, {640, 380});
    const rt::Rect b = c.dragBounds();
    EXPECT_GE(view->x, std::min(b.left(), b.right()) - 1e-9);
    EXPECT_LE(view->x, std::max(b.left(), b.right()) + 1e-9);
    EXPECT_GE(view->y, std::min(b.top(), b.bottom()) - 1e-9);
    EXPECT_LE(view->y, std::max(b.top(), b.bottom()) + 1e-9);
    // Behind the picture the level's own backdrop, never the stage.
    ASSERT_NE(c.backdrop, nullptr);
    EXPECT_EQ(c.getChildIndex(*c.backdrop), 0);
    const rt::Rect back = c.backdrop->getBounds(nullptr);
    EXPECT_LE(back.x, 0);
    EXPECT_GE(back.x + back.width, 1280);
    EXPECT_GE(back.height, 768);
  }
}

TEST_F(FindPlay, ATallPictureGoesSidewaysOnlyOnceZoomedWiderThanTheScreen) {
  struct Case {
    const char* os;
    double strip;  // width of the screen's visible strip
  };
  for (const Case& layout : {Case{"Android", 1280}, Case{"iOS", 1024}}) {
    SCOPED_TRACE(layout.os);
    AppData::OperatingSystem = layout.os;
    Find_Content& c = open("J1");
    startPlay();
    ASSERT_TRUE(c.isStraight);
    auto dragBy = [&](rt::Point by) {
      const rt::Point from = bare();
      app->input().press(from);
      app->input().move({from.x + by.x, from.y + by.y});
      app->input().release({from.x + by.x, from.y + by.y});
    };
    // Narrower than the strip it moves up and down only (at 0.85 a press does not even drag).
    for (double scale : {0.85, 0.95, 1.0, layout.strip / 660 - 0.01}) {
      SCOPED_TRACE(scale);
      app->input().zoom(scale / view->scaleX, bare());
      const double y0 = view->y;
      dragBy({300, 120});
      EXPECT_EQ(view->x, HOME_X);
      if (scale > 0.9) {
        EXPECT_NE(view->y, y0);
      }
      dragBy({-600, -240});
      EXPECT_EQ(view->x, HOME_X);
    }
    // Wider, it goes sideways until either edge reaches the middle of the screen, and no further.
    app->input().zoom(3, bare());
    ASSERT_NEAR(view->scaleX, 1.95, 1e-9);
    const double w = std::trunc(view->photoWidth() * view->scaleX);
    dragBy({-2000, 0});
    EXPECT_NEAR(view->x, HOME_X - w / 2, 1e-9);
    dragBy({4000, 0});
    EXPECT_NEAR(view->x, HOME_X + w / 2, 1e-9);
    // Every creature can be brought to the middle of the screen.
    for (int n = 1; n <= 10; ++n) {
      SCOPED_TRACE("creature " + std::to_string(n));
      const rt::Point middle{view->aryHookXp[n] + 40.0, view->aryHookYp[n] + 40.0};
      auto where = [&] { return c.globalToLocal(view->bugClick->localToGlobal(middle)); };
      dragBy({HOME_X - where().x, HOME_Y - where().y});
      EXPECT_NEAR(where().x, HOME_X, 1e-6);
      EXPECT_NEAR(where().y, HOME_Y, 1e-6);
    }
    // Zoomed out again it comes back to the middle.
    app->input().zoom(1.2 / view->scaleX, bare());
    dragBy({10, 10});
    EXPECT_EQ(view->x, HOME_X);
  }
}

TEST_F(FindPlay, SwipesAndZoomsCreditTheWrongTapCounter) {
  Find_Content& c = open("I2");
  startPlay();
  app->input().zoom(1.2, bare());  // now above 0.9: presses drag
  for (int i = 0; i < 3; ++i) missTap();
  EXPECT_EQ(view->clickCount, 3 - 0) << "the zoom's credit came before any wrong tap";
  app->input().zoom(1.01, bare());
  EXPECT_EQ(view->clickCount, 2);
  missTap();
  pastDoubleTap();
  EXPECT_EQ(snores(), 0) << "the zoom's credit keeps the fourth tap from counting as the fourth";
  EXPECT_EQ(view->clickCount, 3);
  // A sideways swipe of 80 px or more credits once before the click its press raises.
  const rt::Point p = bare();
  app->input().press(p);
  app->input().move({p.x + 40, p.y});
  app->input().move({p.x + 85, p.y});
  app->input().release({p.x + 85, p.y});
  EXPECT_EQ(view->clickCount, 3);
  EXPECT_EQ(snores(), 0);
  missTap();
  pastDoubleTap();
  EXPECT_EQ(snores(), 1) << "the fourth counted wrong tap";
  EXPECT_EQ(view->clickCount, 0);
  // A swipe that starts on the creature is no tap: nothing is found.
  const rt::Point on = creature();
  app->input().press(on);
  app->input().move({on.x + 30, on.y + 30});
  app->input().release({on.x + 30, on.y + 30});
  EXPECT_FALSE(c.levelEnded());
  // A finger that shakes a little is still a tap.
  const rt::Point again = creature();
  app->input().press(again);
  app->input().move({again.x + 2, again.y + 1});
  app->input().release({again.x + 2, again.y + 1});
  EXPECT_TRUE(c.levelEnded());
}

TEST_F(FindPlay, TheSleepingClipShowsForFourSeconds) {
  Find_Content& c = open("A1");
  startPlay();
  for (int i = 0; i < 4; ++i) missTap();
  pastDoubleTap();
  EXPECT_EQ(snores(), 1);
  EXPECT_EQ(c.zzzmc->parent(), &c);
  EXPECT_EQ(c.getChildAt(c.numChildren() - 1), c.zzzmc) << "on top";
  EXPECT_TRUE(c.zzzmc->isPlaying());
  waitMs(3000);
  for (int i = 0; i < 4; ++i) missTap();
  pastDoubleTap();
  EXPECT_EQ(snores(), 2) << "a new call starts it over";
  waitMs(3000);
  EXPECT_EQ(c.zzzmc->parent(), &c);
  waitMs(1100);
  EXPECT_EQ(c.zzzmc->parent(), nullptr);
  EXPECT_EQ(c.zzzmc->currentFrame(), 1);
}

TEST_F(FindPlay, TheArrowPanelOpensClosesAndLeaves) {
  Find_Content& c = open("G2");
  startPlay();
  auto arrow = c.arrowTools->getChildAs<rt::Clip>("btnArrow");
  ASSERT_NE(arrow, nullptr);
  EXPECT_FALSE(c.arrowTools->getChildByName("share_btn")->visible);
  pressOn(arrow);
  EXPECT_EQ(plays(Find_Content::TOOLS_SOUND), 1);
  EXPECT_EQ(arrow->currentFrame(), 2);
  waitMs(520);
  EXPECT_NEAR(c.arrowTools->y, 752 - 122, 1e-9);
  tapOn(c.btnTopic);  // the topic card closes the panel without a sound
  EXPECT_EQ(arrow->currentFrame(), 1);
  waitMs(520);
  EXPECT_NEAR(c.arrowTools->y, 752, 1e-9);
  EXPECT_EQ(plays(Find_Content::TOOLS_SOUND), 1);
  tapOn(c.topicTxt);
  waitMs(600);
  pressOn(arrow);
  waitMs(520);
  pressOn(c.arrowTools->getChildByName("home_btn"));
  EXPECT_EQ(sent, std::vector<std::string>{"Home"});
  EXPECT_TRUE(c.tornDown());
  EXPECT_EQ(screen->content, c.shared_from_this()) << "no switcher here: the screen stays as it was asked";
}

TEST_F(FindPlay, SeveralCreaturesShowTheirMarkersAndTheLastOneEndsTheLevel) {
  Find_Content& c = open("J1");
  startPlay();
  for (int n = 1; n <= 9; ++n) {
    tapAt(creature(n));
    EXPECT_EQ(view->superContainer->numChildren(), n);
  }
  EXPECT_EQ(plays(Find_Content_Image::RIGHT_SOUND), 9);
  tapAt(creature(4));
  EXPECT_EQ(view->clickCount, 1) << "a creature found before is a wrong tap";
  EXPECT_FALSE(c.levelEnded());
  tapAt(creature(10));
  EXPECT_TRUE(c.levelEnded());
  EXPECT_EQ(plays(Find_Content_Image::RIGHT_SOUND), 10) << "the tenth sounds from the level end";
  EXPECT_EQ(stored("LevelPassAry")[15], true);
}

TEST_F(FindPlay, TheAnswerOnSeveralCreaturesShowsEveryMarker) {
  Find_Content& c = open("J1");
  startPlay();
  tapAt(creature(3));
  tapOn(c.btnAns);
  waitMs(1100);
  EXPECT_EQ(view->superContainer->numChildren(), 10);
}

TEST_F(FindPlay, LeavingAtAnyMomentLeavesNothingThatFiresLater) {
  struct Phase {
    const char* what;
    std::function<void()> reach;
  };
  auto play = [this] { startPlay(); };
  auto found = [this] {
    startPlay();
    tapAt(creature());
  };
  const Phase phases[] = {
      {"the topic card dropping in", [this] { waitMs(200); }},
      {"the topic card going up", [this] {
         waitMs(600);
         tapOn(content->topicTxt);
         waitMs(200);
       }},
      {"play", play},
      {"the arrow panel opening", [&] {
         play();
         pressOn(content->arrowTools->getChildByName("btnArrow"));
         waitMs(100);
       }},
      {"the sleeping clip", [&] {
         play();
         for (int i = 0; i < 4; ++i) tapAt(bare());
         waitMs(500);
       }},
      {"the hint's lead-in", [&] {
         play();
         tapOn(content->btnPrompt);
         waitMs(1000);
       }},
      {"the hint showing", [&] {
         play();
         tapOn(content->btnPrompt);
         waitMs(2500);
       }},
      {"the answer's badge", [&] {
         play();
         tapOn(content->btnAns);
         waitMs(500);
       }},
      {"the level end's zoom home", [&] {
         found();
         waitMs(300);
       }},
      {"the expression", [&] {
         found();
         waitMs(1500);
       }},
      {"the stars' first second (bursts emitting)", [&] {
         found();
         waitMs(600 + 2500 + 500);
       }},
      {"the stars fading (bursts draining)", [&] {
         found();
         waitMs(600 + 2500 + 2000);
       }},
      {"the closing text growing", [&] {
         found();
         waitMs(600 + 2500 + 2700);
         tapOn(content->btnEndComment);
         waitMs(200);
       }},
      {"the next-page button pulsing", [&] {
         found();
         waitMs(600 + 2500 + 2700);
         tapOn(content->btnEndComment);
         waitMs(600);
         tapOn(content->endTxt->getChildByName("close_btn"));
         waitMs(300);
       }},
  };
  enum class How { ArrowPanel, Removed };
  for (const Phase& phase : phases) {
    for (How how : {How::ArrowPanel, How::Removed}) {
      SCOPED_TRACE(std::string(phase.what) + (how == How::ArrowPanel ? ", left by Menu" : ", taken off the stage"));
      open("D1");
      phase.reach();
      const json storeBefore = stored("LevelPassAry"), promptBefore = stored("PromptInt"), ansBefore = stored("AnsInt");
      if (how == How::ArrowPanel && content->arrowTools->parent() == content.get()) {
        content->removeMC();
        sent.push_back("Menu");
      } else {
        layer->removeChild(*screen);
      }
      EXPECT_TRUE(content->tornDown());
      EXPECT_EQ(SoundControl::musicChannel(), nullptr) << "the level's music stops";
      app->step();
      EXPECT_EQ(activeTweens(), 0) << "every tween stopped at once";
      EXPECT_EQ(TaloTimer::runningCount(), 0u) << "every timer stopped at once";
      const json soundsBefore = app->service<rt::Mixer>().dump()["log"];
      waitMs(12000);
      const json soundsAfter = app->service<rt::Mixer>().dump()["log"];
      int newPlays = 0;
      for (std::size_t i = soundsBefore.size(); i < soundsAfter.size(); ++i)
        newPlays += soundsAfter[i]["event"] == "play" ? 1 : 0;
      EXPECT_EQ(newPlays, 0) << "no sound of the visit plays later";
      EXPECT_EQ(activeTweens(), 0);
      EXPECT_EQ(TaloTimer::runningCount(), 0u);
      EXPECT_EQ(content->pendingCount(), 0);
      EXPECT_FALSE(view->tapsOpen());
      EXPECT_EQ(stored("LevelPassAry"), storeBefore);
      EXPECT_EQ(stored("PromptInt"), promptBefore);
      EXPECT_EQ(stored("AnsInt"), ansBefore);
      EXPECT_EQ(content->findInf, nullptr) << "the record is dropped";
      EXPECT_TRUE(sent.size() <= 1);
      TaloSharedObject::clearSO(AppData::AppName);
    }
  }
}

}  // namespace
}  // namespace durar

namespace durar {
namespace {

// Pictures of a visit at each step, kept in DURAR_SHOT_DIR when it is set, in the three layouts.
TEST_F(FindPlay, ScreenPictures) {
  const char* shotDir = std::getenv("DURAR_SHOT_DIR");
  struct Layout {
    const char* name;
    const char* os;
    const char* screenWidth;
  } layouts[] = {{"android", "Android", ""}, {"ios-wide", "iOS", "screenWidthI5"}, {"ios-narrow", "iOS", ""}};
  for (const Layout& l : layouts) {
    SCOPED_TRACE(l.name);
    AppData::OperatingSystem = l.os;
    AppData::OperatingSystemMove = std::string(l.os) == "Android" ? -256 : -128;
    AppData::ScreenWidth = l.screenWidth;
    for (const char* key : {"A1", "J1"}) {
      auto shot = [&](const std::string& step) {
        app->render();
        auto picture = app->renderer().snapshot();
        ASSERT_NE(picture, nullptr);
        if (shotDir)
          rt::savePng(*picture, std::string(shotDir) + "/level-" + l.name + "-" + key + "-" + step + ".png");
      };
      TaloSharedObject::clearSO(AppData::AppName);
      open(key);
      layer->x = -AppData::OperatingSystemMove;
      waitMs(600);
      shot("1-topic");
      tapOn(content->topicTxt);
      waitMs(600);
      shot("2-play");
      const bool wide = std::string(l.os) == "Android" || std::string(l.screenWidth) == "screenWidthI5";
      EXPECT_EQ(content->btnPrompt->x, wide ? 730 : 610);
      EXPECT_EQ(content->btnTopic->x, wide ? 960 : 840);
      EXPECT_EQ(content->btnPageNext->x, wide ? 1024 : 896);
      EXPECT_EQ(content->btnPagePrev->x, wide ? -256 : -128);
      EXPECT_EQ(content->arrowTools->y, std::string(l.os) == "iOS" ? 768 : 752);
      pressOn(content->arrowTools->getChildByName("btnArrow"));
      waitMs(600);
      shot("3-panel");
      pressOn(content->arrowTools->getChildByName("btnArrow"));
      app->input().zoom(1.8, bare());
      const rt::Point from = bare();
      app->input().press(from);
      app->input().move({from.x + 2000, from.y + 2000});
      shot("4-zoomed-dragged-to-the-corner");
      app->input().release({from.x + 2000, from.y + 2000});
      tapOn(content->btnPrompt);
      waitMs(1500);
      shot("5-hint");
      waitMs(4000);
      if (std::string(key) == "J1")
        for (int n = 1; n <= 10; ++n) tapAt(creature(n));
      else
        tapAt(creature());
      waitMs(600 + record->movTimer / 2.0);
      shot("6-expression");
      waitMs(record->movTimer / 2.0 + 800);
      shot("7-stars");
      waitMs(2000);
      shot("8-end");
      tapOn(content->btnEndComment);
      waitMs(600);
      shot("9-comment");
    }
  }
}

}  // namespace
}  // namespace durar
