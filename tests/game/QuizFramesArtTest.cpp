// The art of the quiz's frame built through the library: the table's cards in their three looks, the paper
// and the garden over both layouts, the tick and the cross, the frog beside an answer's card and the two
// result boards; every text fits its box in every language. DURAR_SHOT_DIR keeps pictures of all of it in the
// wide and the narrow view.
#include <SDL.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "runtime/display/Bitmap.hpp"
#include "runtime/display/BitmapData.hpp"
#include "runtime/display/Clip.hpp"
#include "runtime/display/SimpleButton.hpp"
#include "runtime/display/TextField.hpp"
#include "runtime/library/Library.hpp"
#include "runtime/render/Renderer.hpp"
#include "tests/support/TestApp.hpp"

namespace {

using rt::Clip;
using rt::Rect;

const char* const kLanguages[] = {"en", "tc", "sc"};
// The visible strips in scene x, and the banner's row on the table.
constexpr double kWideLeft = -256, kWideRight = 1024, kNarrowLeft = -128, kNarrowRight = 896, kMargin = 40;
constexpr double kBannerTop = 590;

/// Calls `visit` on every object of a subtree on every frame of every clip in it (a clip's children are
/// visited on each of its frames in turn; it is left on its first frame).
void everyFrame(rt::DisplayObject& o, const std::function<void(rt::DisplayObject&)>& visit) {
  visit(o);
  auto* clip = dynamic_cast<Clip*>(&o);
  auto* container = dynamic_cast<rt::Container*>(&o);
  if (!container) return;
  const int frames = clip ? clip->totalFrames() : 1;
  for (int f = 1; f <= frames; ++f) {
    if (clip) clip->gotoAndStop(f);
    for (int i = 0; i < container->numChildren(); ++i) everyFrame(*container->getChildAt(i), visit);
  }
  if (clip) clip->gotoAndStop(1);
}

/// Every text of the subtree, on every frame, must fit its box.
void expectTextsFit(rt::DisplayObject& root, const std::string& where) {
  int fields = 0;
  everyFrame(root, [&](rt::DisplayObject& o) {
    auto* field = dynamic_cast<rt::TextField*>(&o);
    if (!field) return;
    ++fields;
    EXPECT_FALSE(field->text().empty()) << where << "/" << field->name;
    EXPECT_LE(field->textWidth(), field->boxWidth() + 0.5) << where << "/" << field->name << " \"" << field->text() << "\"";
    EXPECT_LE(field->textHeight(), field->boxHeight() + 0.5) << where << "/" << field->name << " \"" << field->text() << "\"";
    EXPECT_GE(field->format().size, 36) << where << "/" << field->name;
  });
  EXPECT_GT(fields, 0) << where << " has its texts";
}

class QuizFramesArt : public rt::test::TestApp {
 protected:
  rt::Library& lib() { return app->service<rt::Library>(); }
  std::vector<std::uint32_t> previous_;

  template <class T>
  std::shared_ptr<T> child(const rt::Container& parent, const char* name) {
    auto found = parent.getChildAs<T>(name);
    EXPECT_NE(found, nullptr) << parent.name << " has " << name;
    return found;
  }

  /// Draws the stage; in the narrow view only the stage's left 1024 pixels are seen, as on a narrow iOS screen.
  /// Each picture must show something over the black stage, and differ from the one before it, where the step
  /// between them (a card sent on, a board put up, a frog turned) changed what shows: art that is missing draws
  /// as nothing, and a step that draws nothing new leaves the picture as it was.
  void shoot(const std::string& name, bool narrow) {
    const char* dir = std::getenv("DURAR_SHOT_DIR");
    app->render();
    auto picture = app->renderer().snapshot();
    ASSERT_NE(picture, nullptr);
    const int w = narrow ? 1024 : picture->pixelWidth(), h = picture->pixelHeight();
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(w * h));
    long drawn = 0, changed = 0;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const std::uint32_t p = picture->pixel(x, y);
        const std::size_t i = static_cast<std::size_t>(y * w + x);
        pixels[i] = p;
        if ((p & 0xFFFFFF) != 0) ++drawn;
        if (previous_.size() == pixels.size() && previous_[i] != p) ++changed;
      }
    EXPECT_GT(drawn, w * h / 2) << name << ": the quiz's garden covers the view";
    if (previous_.size() == pixels.size()) {
      EXPECT_GT(changed, 400) << name << " shows nothing new";
    }
    previous_ = std::move(pixels);
    if (!dir) return;
    if (narrow) {
      auto cut = std::make_shared<rt::BitmapData>(1024, 768);
      SDL_Rect from{0, 0, 1024, 768};
      SDL_SetSurfaceBlendMode(picture->surface(), SDL_BLENDMODE_NONE);
      SDL_BlitSurface(picture->surface(), &from, cut->surface(), nullptr);
      picture = cut;
    }
    rt::savePng(*picture, std::string(dir) + "/quiz-" + name + ".png");
  }

  /// A scene as the switcher holds one: its origin 256 px in (wide) or 128 px in (narrow).
  std::shared_ptr<rt::Container> scene(bool narrow) {
    auto s = std::make_shared<rt::Container>();
    s->x = narrow ? 128 : 256;
    app->stage().addChild(s);
    return s;
  }
};

/// The cards as the table's code drives them: the caption lives on frames 1 and 2 as one object, the count
/// and the medal on frame 2; the pressed look sinks what the open look shows; the locked look shows neither.
TEST_F(QuizFramesArt, LevelCardsHaveTheirThreeLooks) {
  auto table = lib().createClip("QuizATable");
  for (const char* name : {"level1_mc", "level2_mc", "level3_mc"}) {
    SCOPED_TRACE(name);
    auto card = child<Clip>(*table, name);
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->totalFrames(), 3);
    auto caption = child<Clip>(*card, "levelLang_mc");
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(card->getChildByName("correctNum_txt"), nullptr) << "a locked card shows no count";
    EXPECT_EQ(card->getChildByName("medal_mc"), nullptr) << "nor a medal";
    const double lockedAlpha = caption->alpha;
    card->gotoAndStop(2);
    EXPECT_EQ(card->getChildByName("levelLang_mc"), caption) << "the caption is the same object on frames 1 and 2";
    EXPECT_LT(lockedAlpha, caption->alpha) << "the locked caption is greyed";
    auto count = child<rt::TextField>(*card, "correctNum_txt");
    auto medal = child<Clip>(*card, "medal_mc");
    ASSERT_TRUE(count && medal);
    for (const char* lang : kLanguages) {
      caption->gotoAndStop(lang);
      EXPECT_EQ(caption->currentFrameLabel(), lang);
    }
    // The medal's two looks differ.
    medal->gotoAndStop(2);
    auto outline = medal->getChildAs<rt::Bitmap>("art");
    medal->gotoAndStop(3);
    auto gold = medal->getChildAs<rt::Bitmap>("art");
    ASSERT_TRUE(outline && gold);
    EXPECT_NE(outline->bitmapData(), gold->bitmapData());
    // Pressed: everything on the face sits lower, and the face is another picture.
    const Rect open = count->getBounds(card.get());
    auto openFace = card->getChildAs<rt::Bitmap>("face");
    card->gotoAndStop(3);
    EXPECT_EQ(card->getChildByName("correctNum_txt"), count) << "the count keeps its text while pressed";
    EXPECT_GT(count->getBounds(card.get()).y, open.y);
    auto pressedFace = card->getChildAs<rt::Bitmap>("face");
    ASSERT_TRUE(openFace && pressedFace);
    EXPECT_NE(openFace->bitmapData(), pressedFace->bitmapData());
    card->gotoAndStop(2);
    EXPECT_EQ(card->getChildByName("medal_mc"), medal);
  }
}

/// The table and the boards keep above the banner's row and inside the narrow view's safe area; the paper
/// lies where a level's sheet is drawn; the garden fills both views.
TEST_F(QuizFramesArt, EverythingSitsInsideTheViewsAndClearOfTheBanner) {
  auto quiz = lib().createClip("QuizA");
  auto paper = child<Clip>(*quiz, "pagerBg_mc");
  auto table = child<Clip>(*quiz, "table_mc");
  ASSERT_TRUE(paper && table);
  EXPECT_EQ(paper->symbolName, "PaperBg");
  EXPECT_EQ(table->symbolName, "QuizATable");
  const Rect sheet = paper->getBounds(quiz.get());
  EXPECT_DOUBLE_EQ(sheet.x, -128);
  EXPECT_DOUBLE_EQ(sheet.y, 150);
  EXPECT_DOUBLE_EQ(sheet.width, 1024);
  EXPECT_DOUBLE_EQ(sheet.height, 600);
  const Rect all = quiz->getBounds(quiz.get());
  EXPECT_LE(all.x, kWideLeft);
  EXPECT_GE(all.x + all.width, kWideRight + 128) << "wide enough for a quiz placed 128 px further left";
  EXPECT_LE(all.y, 0);
  EXPECT_GE(all.y + all.height, 768);

  auto inSafeArea = [](const Rect& r, const std::string& what) {
    EXPECT_GE(r.x, kNarrowLeft + kMargin) << what;
    EXPECT_LE(r.x + r.width, kNarrowRight - kMargin) << what;
    EXPECT_GE(r.y, kMargin) << what;
    EXPECT_LE(r.y + r.height, kBannerTop) << what << " keeps clear of the banner";
  };
  for (const char* name : {"level1_mc", "level2_mc", "level3_mc", "quitQuiz_btn"}) {
    auto o = table->getChildByName(name);
    ASSERT_NE(o, nullptr) << name;
    if (auto card = std::dynamic_pointer_cast<Clip>(o))
      for (int f = 1; f <= 3; ++f) {
        card->gotoAndStop(f);
        inSafeArea(card->getBounds(quiz.get()), std::string(name) + " frame " + std::to_string(f));
      }
    else
      inSafeArea(o->getBounds(quiz.get()), name);
  }
  auto quit = child<rt::SimpleButton>(*table, "quitQuiz_btn");
  ASSERT_NE(quit, nullptr);
  EXPECT_GE(quit->getBounds(quit.get()).width, 90) << "a finger's width";
  // Cards leave room between them for fingers.
  Rect previous{};
  for (int n = 1; n <= 3; ++n) {
    Rect card = table->getChildByName("level" + std::to_string(n) + "_mc")->getBounds(quiz.get());
    if (n > 1) {
      EXPECT_GE(card.x - (previous.x + previous.width), 20);
    }
    previous = card;
  }
  for (const char* board : {"QuizPassboard", "QuizScoreboard"}) {
    auto b = lib().createClip(board);
    inSafeArea(b->getBounds(b.get()), board);
    auto back = child<rt::SimpleButton>(*b, "previous_btn");
    ASSERT_NE(back, nullptr);
    EXPECT_GE(back->getBounds(back.get()).width, 90);
  }
}

/// The boards' children where the boards' code finds them, with the verdict's two frames of two wordings.
TEST_F(QuizFramesArt, BoardsHoldTheirNamedChildren) {
  auto pass = lib().createClip("QuizPassboard");
  for (const char* name : {"result_mc", "congratulations_mc", "passed_mc"}) {
    auto c = child<Clip>(*pass, name);
    ASSERT_NE(c, nullptr);
    for (const char* lang : kLanguages) {
      c->gotoAndStop(lang);
      EXPECT_EQ(c->currentFrameLabel(), lang) << name;
      if (std::string(name) == "passed_mc") {
        EXPECT_NE(c->getChildAs<rt::TextField>("level_txt"), nullptr) << lang;
      }
    }
  }
  auto score = lib().createClip("QuizScoreboard");
  for (const char* name : {"score_txt", "rightNum_txt", "wrongNum_txt"}) child<rt::TextField>(*score, name);
  auto judgement = child<Clip>(*score, "judgement_mc");
  ASSERT_NE(judgement, nullptr);
  EXPECT_EQ(judgement->totalFrames(), 2);
  std::vector<std::string> wordings;
  for (int verdict = 1; verdict <= 2; ++verdict) {
    judgement->gotoAndStop(verdict);
    auto range = child<Clip>(*judgement, "range_mc");
    ASSERT_NE(range, nullptr);
    EXPECT_EQ(range->totalFrames(), 2);
    for (int wording = 1; wording <= 2; ++wording) {
      range->gotoAndStop(wording);
      auto lang = child<Clip>(*range, "lang_mc");
      ASSERT_NE(lang, nullptr);
      lang->gotoAndStop("en");
      auto words = lang->getChildAs<rt::TextField>("verdict_txt");
      ASSERT_NE(words, nullptr);
      for (const std::string& seen : wordings) EXPECT_NE(words->text(), seen) << "four different wordings";
      wordings.push_back(words->text());
    }
  }
}

/// Every text of the quiz's frame fits its box in every language, also with the widest numbers it shows.
TEST_F(QuizFramesArt, TextsFitInEveryLanguage) {
  for (const char* lang : kLanguages) {
    SCOPED_TRACE(lang);
    lib().setLanguage(lang);
    auto table = lib().createClip("QuizATable");
    for (const char* name : {"level1_mc", "level2_mc", "level3_mc"}) {
      auto card = table->getChildAs<Clip>(name);
      ASSERT_NE(card, nullptr);
      card->gotoAndStop(2);
      child<rt::TextField>(*card, "correctNum_txt")->setText("5");
    }
    expectTextsFit(*table, "QuizATable");
    auto pass = lib().createClip("QuizPassboard");
    pass->getChildAs<Clip>("passed_mc")->getChildAs<rt::TextField>("level_txt")->setText("3");
    expectTextsFit(*pass, "QuizPassboard");
    auto score = lib().createClip("QuizScoreboard");
    score->getChildAs<rt::TextField>("score_txt")->setText("80");
    for (const char* count : {"rightNum_txt", "wrongNum_txt"}) score->getChildAs<rt::TextField>(count)->setText("5");
    expectTextsFit(*score, "QuizScoreboard");
  }
  lib().setLanguage("en");
}

/// The tick and the cross turn about their centres, where an answer puts them; the frog raising its board
/// has two poses and, placed in an answer's card as the level does, stands inside the narrow view.
TEST_F(QuizFramesArt, SignsAndFrogFitWhereTheLevelPutsThem) {
  for (const char* sign : {"SignRight", "SignWrong"}) {
    auto s = lib().createClip(sign);
    const Rect r = s->getBounds(s.get());
    EXPECT_NEAR(r.x + r.width / 2, 0, 2) << sign;
    EXPECT_NEAR(r.y + r.height / 2, 0, 2) << sign;
    EXPECT_GE(r.width, 150) << sign << " is big";
  }
  struct Place {
    const char* symbol;
    double x, y;
  };
  // In the card's coordinates; the card stands at (384, 384) of the level, in scene coordinates.
  for (const Place& p : {Place{"AnimalRight", -450, 67}, Place{"AnimalWrong", -383, -120}}) {
    SCOPED_TRACE(p.symbol);
    auto frog = lib().createClip(p.symbol);
    EXPECT_EQ(frog->totalFrames(), 2);
    std::shared_ptr<rt::BitmapData> poses[2];
    for (int f = 1; f <= 2; ++f) {
      frog->gotoAndStop(f);
      auto art = frog->getChildAs<rt::Bitmap>("art");
      ASSERT_NE(art, nullptr);
      poses[f - 1] = art->bitmapData();
      Rect r = frog->getBounds(frog.get());
      r.x += 384 + p.x;
      r.y += 384 + p.y;
      EXPECT_GE(r.x, kNarrowLeft + kMargin);
      EXPECT_GE(r.y, kMargin);
      EXPECT_LE(r.y + r.height, 768 - kMargin);
      EXPECT_LE(r.x + r.width, 384 - 380 + 100) << "it overlaps the card's left edge only a little";
    }
    EXPECT_NE(poses[0], poses[1]) << "two poses";
  }
}

/// Pictures: the quiz with its table (the free edition's two cards and the full edition's three) in each
/// language and view, each board in each language, and an answer's tick, cross and frog over a stand-in card.
TEST_F(QuizFramesArt, Pictures) {
  app->stage().background = {0x000000, 1};
  for (const char* lang : kLanguages) {
    lib().setLanguage(lang);
    for (bool narrow : {false, true}) {
      const std::string view = std::string(narrow ? "narrow-" : "wide-") + lang;
      auto s = scene(narrow);
      auto quiz = lib().createClip("QuizA");
      s->addChild(quiz);
      auto table = quiz->getChildAs<Clip>("table_mc");
      // level 1 passed, level 2 open with a best of 3, level 3 locked (the full edition)
      const char* counts[] = {"5", "3"};
      for (int n = 1; n <= 2; ++n) {
        auto card = table->getChildAs<Clip>("level" + std::to_string(n) + "_mc");
        card->gotoAndStop(2);
        card->getChildAs<Clip>("levelLang_mc")->gotoAndStop(lang);
        card->getChildAs<rt::TextField>("correctNum_txt")->setText(counts[n - 1]);
        card->getChildAs<Clip>("medal_mc")->gotoAndStop(n == 1 ? 3 : 2);
      }
      shoot("table-a1-" + view, narrow);
      table->getChildAs<Clip>("level2_mc")->gotoAndStop(3);
      table->removeChild(*table->getChildByName("level3_mc"));
      shoot("table-free-pressed-" + view, narrow);
      // The boards over the paper, the table slid away.
      table->x = -1280;
      shoot("paper-" + view, narrow);
      auto pass = lib().createClip("QuizPassboard");
      if (auto passed = child<Clip>(*pass, "passed_mc"))
        if (auto level = child<rt::TextField>(*passed, "level_txt")) level->setText("2");
      quiz->addChild(pass);
      shoot("pass-" + view, narrow);
      quiz->removeChild(*pass);
      for (int verdict = 1; verdict <= 2; ++verdict) {
        auto board = lib().createClip("QuizScoreboard");
        board->getChildAs<rt::TextField>("score_txt")->setText(verdict == 1 ? "40" : "80");
        board->getChildAs<rt::TextField>("rightNum_txt")->setText(verdict == 1 ? "2" : "4");
        board->getChildAs<rt::TextField>("wrongNum_txt")->setText(verdict == 1 ? "3" : "1");
        auto judgement = board->getChildAs<Clip>("judgement_mc");
        judgement->gotoAndStop(verdict);
        auto range = judgement->getChildAs<Clip>("range_mc");
        range->gotoAndStop(verdict);
        range->getChildAs<Clip>("lang_mc")->gotoAndStop(lang);
        quiz->addChild(board);
        shoot("score" + std::to_string(verdict) + "-" + view, narrow);
        quiz->removeChild(*board);
      }
      // An answer: the tick on option 3 and the cross on option 1 of a stand-in question, then a closing card
      // of the hidden-object game with the frog, as the level shows the frog beside the answer's card.
      auto level = std::make_shared<rt::Container>();
      quiz->addChild(level);
      auto right = lib().createClip("SignRight");
      right->x = 673;
      right->y = 470;
      auto wrong = lib().createClip("SignWrong");
      wrong->x = 94;
      wrong->y = 470;
      level->addChild(right);
      shoot("sign-right-" + view, narrow);
      level->addChild(wrong);
      shoot("signs-" + view, narrow);
      level->removeChild(*right);
      level->removeChild(*wrong);
      for (const char* animal : {"AnimalRight", "AnimalWrong"}) {
        for (int pose = 1; pose <= 2; ++pose) {
          auto window = std::make_shared<rt::Container>();
          window->x = window->y = 384;
          auto card = lib().createClip("Find_EndTxt");
          card->gotoAndStop("B1");
          window->addChild(card);
          auto frog = lib().createClip(animal);
          frog->gotoAndStop(pose);
          frog->x = std::string(animal) == "AnimalRight" ? -450 : -383;
          frog->y = std::string(animal) == "AnimalRight" ? 67 : -120;
          window->addChild(frog);
          level->addChild(window);
          if (!narrow || pose == 1) shoot(std::string(animal) + std::to_string(pose) + "-" + view, narrow);
          level->removeChild(*window);
        }
      }
      app->stage().removeChild(*s);
    }
  }
  lib().setLanguage("en");
}

}  // namespace
