// The per-level art of the hidden-object game, built through the library for every level key: the frames,
// labels and named children the level asks for, the creatures coming to life, the controller's buttons, and
// pictures of the cards (kept in DURAR_SHOT_DIR when it is set).
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "runtime/display/Bitmap.hpp"
#include "runtime/display/Clip.hpp"
#include "runtime/display/Shape.hpp"
#include "runtime/display/SimpleButton.hpp"
#include "runtime/display/TextField.hpp"
#include "runtime/library/Library.hpp"
#include "runtime/render/Renderer.hpp"
#include "tests/support/TestApp.hpp"

namespace {

using rt::Clip;

struct Level {
  const char* key;
  int expressionNum;
  int bugCount;
};
// The fifteen levels with their expression variants and creatures.
const Level kLevels[] = {{"A1", 1, 1}, {"B1", 1, 1}, {"C1", 1, 1}, {"D1", 1, 1}, {"D2", 1, 1},
                         {"D3", 1, 1}, {"E1", 1, 1}, {"E2", 1, 1}, {"F1", 1, 1}, {"G1", 1, 1},
                         {"G2", 1, 1}, {"H1", 1, 1}, {"I1", 1, 1}, {"I2", 1, 1}, {"J1", 4, 10}};
const char* const kLanguages[] = {"en", "tc", "sc"};

nlohmann::json regions() {
  std::ifstream in(rt::test::sourceDir() + "/tools/find-cards/regions.json");
  return nlohmann::json::parse(in);
}

/// Every pose and frame in a subtree, folded into one number: it changes when anything in it moves.
double poseSum(const rt::DisplayObject& o) {
  double sum = o.x * 1.1 + o.y * 1.3 + o.scaleX * 17 + o.scaleY * 19 + o.rotation * 0.7 + o.alpha * 23 + (o.visible ? 1 : 0);
  if (auto* clip = dynamic_cast<const Clip*>(&o)) sum += clip->currentFrame() * 0.01;
  if (auto* c = dynamic_cast<const rt::Container*>(&o))
    for (int i = 0; i < c->numChildren(); ++i) sum += (i + 1) * poseSum(*c->getChildAt(i));
  return sum;
}

std::string textIn(const rt::Container& parent, const char* name) {
  auto field = parent.getChildAs<rt::TextField>(name);
  return field ? field->text() : "";
}

class FindCards : public rt::test::TestApp {
 protected:
  rt::Library& lib() { return app->service<rt::Library>(); }
};

/// Topic and closing cards: each level's frame, its texts in three languages, star_mc, close_btn.
TEST_F(FindCards, CardsHaveEveryLevelsFrameAndChildren) {
  auto topic = lib().createClip("Find_TopicTxt");
  auto end = lib().createClip("Find_EndTxt");
  for (const Level& level : kLevels) {
    SCOPED_TRACE(level.key);
    topic->gotoAndStop(level.key);
    end->gotoAndStop(level.key);
    ASSERT_EQ(topic->currentFrameLabel(), level.key);
    ASSERT_EQ(end->currentFrameLabel(), level.key);
    auto star = topic->getChildAs<Clip>("star_mc");
    ASSERT_NE(star, nullptr);
    EXPECT_EQ(star->totalFrames(), 6);
    ASSERT_NE(end->getChildAs<rt::SimpleButton>("close_btn"), nullptr);
    ASSERT_NE(topic->getChildAs<rt::Bitmap>("portrait"), nullptr);
    std::vector<std::string> names, facts;
    for (const char* lang : kLanguages) {
      auto topicText = topic->getChildAs<Clip>("txt_mc");
      auto endText = end->getChildAs<Clip>("txt_mc");
      ASSERT_NE(topicText, nullptr);
      ASSERT_NE(endText, nullptr);
      topicText->gotoAndStop(lang);
      endText->gotoAndStop(lang);
      ASSERT_EQ(topicText->currentFrameLabel(), lang);
      names.push_back(textIn(*topicText, "name_txt"));
      EXPECT_FALSE(textIn(*topicText, "prompt_txt").empty()) << lang;
      facts.push_back(textIn(*endText, "fact_txt"));
      EXPECT_FALSE(names.back().empty()) << lang;
      EXPECT_FALSE(facts.back().empty()) << lang;
    }
    EXPECT_NE(facts[0], facts[1]) << "English and Chinese differ";
    EXPECT_NE(facts[1], facts[2]) << "traditional and simplified differ";
  }
  // Each level's card carries its own words: the txt_mc found after a goto is the level's.
  topic->gotoAndStop("A1");
  std::string a1 = textIn(*topic->getChildAs<Clip>("txt_mc"), "name_txt");
  topic->gotoAndStop("J1");
  EXPECT_NE(textIn(*topic->getChildAs<Clip>("txt_mc"), "name_txt"), a1);
}

/// Every text of the topic and closing cards fits its box in every language: no line runs past the box's
/// sides and no line is cut off at its foot.
TEST_F(FindCards, CardTextsFitTheirBoxes) {
  auto topic = lib().createClip("Find_TopicTxt");
  auto end = lib().createClip("Find_EndTxt");
  for (const Level& level : kLevels) {
    topic->gotoAndStop(level.key);
    end->gotoAndStop(level.key);
    for (const char* lang : kLanguages)
      for (const auto& card : {topic, end}) {
        auto texts = card->getChildAs<Clip>("txt_mc");
        ASSERT_NE(texts, nullptr);
        texts->gotoAndStop(lang);
        for (int i = 0; i < texts->numChildren(); ++i) {
          auto field = std::dynamic_pointer_cast<rt::TextField>(texts->getChildAt(i));
          if (!field) continue;
          SCOPED_TRACE(std::string(level.key) + " " + lang + " " + field->name + ": " + field->text());
          if (field->boxWidth() > 0) {
            EXPECT_LE(field->textWidth(), field->boxWidth());
          }
          if (field->boxHeight() > 0) {
            EXPECT_LE(field->textHeight(), field->boxHeight()) << field->numLines() << " lines";
          }
        }
      }
  }
}

/// The star row: frames 1-3 show 1-3 stars to win, 4-6 the same number won, in other pictures.
TEST_F(FindCards, TopicStarsShowTheWorthAndWhetherItIsWon) {
  auto topic = lib().createClip("Find_TopicTxt");
  auto star = topic->getChildAs<Clip>("star_mc");
  ASSERT_NE(star, nullptr);
  for (int frame = 1; frame <= 6; ++frame) {
    star->gotoAndStop(frame);
    int count = (frame - 1) % 3 + 1;
    EXPECT_EQ(star->numChildren(), count) << "frame " << frame;
    auto first = std::dynamic_pointer_cast<rt::Bitmap>(star->getChildAt(0));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->symbolName, frame > 3 ? "FindTopicStarOn" : "FindTopicStarOff") << "frame " << frame;
  }
}

/// The layers over the picture: each level's hint, overlay and expression, where the region table puts the
/// creatures, inside the picture, and the overlay as big as the picture (the scene's, once it is there).
TEST_F(FindCards, PictureLayersSitOverTheCreatures) {
  nlohmann::json table = regions();
  auto prompt = lib().createClip("Find_Prompt");
  auto mask = lib().createClip("Find_BlackMask");
  auto expression = lib().createClip("Find_Expression");
  app->stage().addChild(expression);
  for (const Level& level : kLevels) {
    SCOPED_TRACE(level.key);
    const auto& region = table.at(level.key);
    double w = region["picture"][0], h = region["picture"][1];
    ASSERT_EQ(static_cast<int>(region["creatures"].size()), level.bugCount);

    prompt->gotoAndStop(level.key);
    auto glow = prompt->getChildByName("glow");
    ASSERT_NE(glow, nullptr);
    EXPECT_TRUE(glow->x > 0 && glow->x < w && glow->y > 0 && glow->y < h) << "the hint is on the picture";

    mask->gotoAndStop(level.key);
    auto overlay = mask->getChildAs<rt::Bitmap>("mask");
    ASSERT_NE(overlay, nullptr);
    ASSERT_NE(overlay->bitmapData(), nullptr);
    std::string scene = std::string("Find_Img") + level.key;
    if (lib().has(scene)) {
      auto picture = lib().bitmapData(scene);
      ASSERT_NE(picture, nullptr);
      w = picture->width();
      h = picture->height();
    }
    EXPECT_DOUBLE_EQ(overlay->bitmapData()->width(), w) << "the overlay covers the picture";
    EXPECT_DOUBLE_EQ(overlay->bitmapData()->height(), h);

    expression->gotoAndStop(level.key);
    auto e = expression->getChildAs<Clip>("e_mc");
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->totalFrames(), level.expressionNum + 1);
    EXPECT_EQ(e->numChildren(), 0) << "frame 1 shows nothing";
    std::vector<double> moves;
    for (int frame = 2; frame <= level.expressionNum + 1; ++frame) {
      e->gotoAndStop(1);
      e->gotoAndPlay(frame);
      ASSERT_EQ(e->numChildren(), 1);
      auto variant = std::dynamic_pointer_cast<Clip>(e->getChildAt(0));
      ASSERT_NE(variant, nullptr);
      // Each creature comes to life where the table says it is (some a little later than others).
      ASSERT_NE(variant->getChildByName("c1"), nullptr);
      int j = 1;
      for (const auto& c : region["creatures"]) {
        if (auto creature = variant->getChildByName("c" + std::to_string(j++))) {
          EXPECT_NEAR(creature->x, c["x"].get<double>(), 0.5) << "creature " << j - 1;
          EXPECT_NEAR(creature->y, c["y"].get<double>(), 0.5) << "creature " << j - 1;
        }
      }
      double before = poseSum(*variant);
      frames(60);
      EXPECT_EQ(e->currentFrame(), frame) << "each expression holds its own frame";
      EXPECT_FALSE(e->isPlaying());
      double after = poseSum(*variant);
      EXPECT_NE(before, after) << "frame " << frame << ": the creature comes to life";
      moves.push_back(after);
      frames(80);
      for (int n = 1; n <= level.bugCount; ++n)
        EXPECT_NE(variant->getChildByName("c" + std::to_string(n)), nullptr) << "frame " << frame << ", creature " << n;
      frames(160);
      EXPECT_FALSE(variant->isPlaying()) << "frame " << frame << ": the expression ends and holds";
    }
    for (size_t a = 0; a < moves.size(); ++a)
      for (size_t b = a + 1; b < moves.size(); ++b) EXPECT_NE(moves[a], moves[b]) << "variants " << a + 2 << " and " << b + 2 << " differ";
  }
  app->stage().removeChild(*expression);
}

/// The controller's art: buttons big enough to hit with a pressed state, the badge's text, the overlay
/// switch, the arrow panel, the sleeping clip and the star display.
TEST_F(FindCards, ControllerArtHasItsStatesAndFrames) {
  for (const char* name : {"ButtonPrompt", "ButtonAns", "ButtonTopic", "ButtonPageNext", "ButtonPagePrev",
                           "ButtonEndComment", "ButtonAgain", "FindMenuButton"}) {
    SCOPED_TRACE(name);
    auto button = lib().createButton(name);
    ASSERT_NE(button->hitState(), nullptr);
    ASSERT_NE(button->downState(), nullptr);
    rt::Rect hit = button->hitState()->getBounds(button.get());
    EXPECT_GE(hit.width, 90);
    EXPECT_GE(hit.height, 90);
    EXPECT_NE(button->downState()->symbolName, button->upState()->symbolName) << "a pressed state of its own";
    EXPECT_NE(button->overState()->symbolName, button->upState()->symbolName);
  }
  // Page buttons stand at the screen's edges: their faces lie inside the screen, clear of the outer 40 px.
  auto next = lib().createButton("ButtonPageNext");
  auto prev = lib().createButton("ButtonPagePrev");
  EXPECT_LE(next->upState()->getBounds(next.get()).right(), -40 + 8);
  EXPECT_GE(prev->upState()->getBounds(prev.get()).x, 40 - 8);

  auto badge = lib().createClip("NumCount");
  auto txt = badge->getChildAs<rt::TextField>("txt");
  ASSERT_NE(txt, nullptr);
  txt->setText("0");
  EXPECT_EQ(txt->text(), "0");

  auto btnMask = lib().createClip("Find_BtnMask");
  EXPECT_EQ(btnMask->totalFrames(), 2);
  auto hidden = btnMask->getChildAt(0)->symbolName;
  btnMask->gotoAndStop(2);
  EXPECT_NE(btnMask->getChildAt(0)->symbolName, hidden) << "the two states look different";

  for (const char* lang : kLanguages) {
    lib().setLanguage(lang);
    auto panel = lib().createClip("Find_ArrowTxt");
    EXPECT_EQ(panel->currentFrameLabel(), lang);
    auto arrow = panel->getChildAs<Clip>("btnArrow");
    ASSERT_NE(arrow, nullptr);
    EXPECT_EQ(arrow->totalFrames(), 2);
    for (const char* b : {"home_btn", "menu_btn", "share_btn"}) EXPECT_NE(panel->getChildAs<rt::SimpleButton>(b), nullptr) << b;
    // Closed at y 752 only the tab shows; opened 122 px higher the buttons show above y 768.
    EXPECT_LT(arrow->getBounds(panel.get()).y, -16);
    EXPECT_LT(panel->getChildByName("menu_btn")->getBounds(panel.get()).bottom(), 122 + 16);
  }
  lib().setLanguage("en");

  auto zzz = lib().createClip("Find_ZZZMC");
  app->stage().addChild(zzz);
  EXPECT_EQ(zzz->getChildByName("zzz"), nullptr) << "frame 1 is still";
  zzz->gotoAndPlay(2);
  double before = poseSum(*zzz);
  frames(30);
  EXPECT_NE(poseSum(*zzz), before) << "from frame 2 it moves";
  EXPECT_GE(zzz->totalFrames(), 241) << "4 s on show without looping back to the still frame";
  app->stage().removeChild(*zzz);

  auto big = lib().createClip("Star_Big");
  for (int n = 1; n <= 3; ++n) {
    big->gotoAndStop(n);
    EXPECT_EQ(big->numChildren(), n);
  }
  for (const char* centred : {"Star_Small", "Sprinkle", "Star_Big"}) {
    auto o = lib().create(centred);
    rt::Rect b = o->getBounds(o.get());
    EXPECT_NEAR(b.x + b.width / 2, 0, 8) << centred << " turns and grows about its centre";
    EXPECT_NEAR(b.y + b.height / 2, 0, 24) << centred;
  }
  EXPECT_NE(lib().bitmapData("Find_Hook"), nullptr);
}

/// Pictures of the cards and of the layers over a stand-in picture, to look at. The stage holds the scene
/// with its origin 256 px in, as on Android.
TEST_F(FindCards, CardPictures) {
  const char* shotDir = std::getenv("DURAR_SHOT_DIR");
  nlohmann::json table = regions();
  app->stage().background = {0x8FD3F4, 1};
  auto shoot = [&](const std::string& name) {
    app->render();
    auto picture = app->renderer().snapshot();
    if (picture && shotDir) rt::savePng(*picture, std::string(shotDir) + "/find-" + name + ".png");
    return picture;
  };
  for (const char* lang : kLanguages) {
    lib().setLanguage(lang);
    for (const Level& level : kLevels) {
      auto scene = std::make_shared<rt::Container>();
      scene->x = 256;
      app->stage().addChild(scene);
      auto topic = lib().createClip("Find_TopicTxt");
      topic->gotoAndStop(level.key);
      topic->getChildAs<Clip>("star_mc")->gotoAndStop(level.bugCount > 1 ? 6 : 2);
      scene->addChild(topic);
      auto card = shoot(std::string("topic-") + level.key + "-" + lang);
      ASSERT_NE(card, nullptr);
      // The card's cream face at the scene's centre line, the name in ink on it.
      std::uint32_t face = card->pixel(256 + 384, 143);
      EXPECT_TRUE(((face >> 16) & 0xFF) > 0xF0 && ((face >> 8) & 0xFF) > 0xE8 && (face & 0xFF) > 0xC8) << level.key << ": cream";
      scene->removeChild(*topic);
      auto end = lib().createClip("Find_EndTxt");
      end->gotoAndStop(level.key);
      end->x = 384;
      end->y = 384;
      scene->addChild(end);
      shoot(std::string("end-") + level.key + "-" + lang);
      app->stage().removeChild(*scene);
    }
  }
  lib().setLanguage("en");
  // The layers over a plain stand-in of the picture, at the scale the level shows it on its end card.
  for (const Level& level : kLevels) {
    const auto& region = table.at(level.key);
    double w = region["picture"][0], h = region["picture"][1];
    auto view = std::make_shared<rt::Container>();
    view->x = 256 + 384;
    view->y = 376;
    view->scaleX = view->scaleY = 0.9;
    app->stage().addChild(view);
    auto holder = std::make_shared<rt::Container>();
    holder->x = w > 1000 ? -640 : -330;
    holder->y = w > 1000 ? -437 : -450;
    view->addChild(holder);
    std::string sceneName = std::string("Find_Img") + level.key;
    if (lib().has(sceneName)) {
      holder->addChild(lib().createBitmap(sceneName));
    } else {
      auto stand = std::make_shared<rt::Shape>();
      stand->graphics().beginFill(0x7A9A3A);
      stand->graphics().drawRect(0, 0, w, h);
      holder->addChild(stand);
    }
    for (const char* layer : {"Find_BlackMask", "Find_Prompt", "Find_Expression"}) {
      auto clip = lib().createClip(layer);
      clip->gotoAndStop(level.key);
      holder->addChild(clip);
      if (std::string(layer) == "Find_Expression") clip->getChildAs<Clip>("e_mc")->gotoAndPlay(2);
    }
    frames(50);
    shoot(std::string("layers-") + level.key);
    app->stage().removeChild(*view);
  }
}

/// The controller's pieces where the level puts them (wide layout, scene origin 256 px in): the tool row with
/// its badges, the page arrows, the arrow panel closed and open, the sleeping clip, the stars, and the end
/// card's row over the dimmed picture. DURAR_SHOT_DIR keeps the pictures.
TEST_F(FindCards, LevelScreenPictures) {
  const char* shotDir = std::getenv("DURAR_SHOT_DIR");
  app->stage().background = {0x8FD3F4, 1};
  auto place = [](const std::shared_ptr<rt::DisplayObject>& o, double x, double y) {
    o->x = x;
    o->y = y;
    return o;
  };
  for (const char* key : {"A1", "G1", "J1"}) {
    SCOPED_TRACE(key);
    nlohmann::json region = regions().at(key);
    double w = region["picture"][0], h = region["picture"][1];
    auto scene = std::make_shared<rt::Container>();
    scene->x = 256;
    app->stage().addChild(scene);
    auto view = std::make_shared<rt::Container>();
    place(view, 384, 376);
    view->scaleX = view->scaleY = 0.9;
    scene->addChild(view);
    auto holder = std::make_shared<rt::Container>();
    place(holder, w > 1000 ? -640 : -330, w > 1000 ? -437 : -450);
    view->addChild(holder);
    auto stand = std::make_shared<rt::Shape>();
    stand->graphics().beginFill(0x9BD56B);
    stand->graphics().drawRect(0, 0, w, h);
    holder->addChild(stand);
    auto mask = lib().createClip("Find_BlackMask");
    mask->gotoAndStop(key);
    holder->addChild(mask);
    if (std::string(key) == "J1")
      for (const auto& c : region["creatures"])
        holder->addChild(place(lib().createBitmap("Find_Hook"), c["x"].get<double>() - 40, c["y"].get<double>() - 40));

    // play: the tool row with its counts (the answer spent), the page arrows, the panel closed, the sleeper
    std::vector<std::shared_ptr<rt::DisplayObject>> play;
    const char* tools[] = {"ButtonPrompt", "ButtonAns", "ButtonTopic"};
    for (int i = 0; i < 3; ++i) {
      play.push_back(place(lib().createButton(tools[i]), 730 + 115 * i, 72));
      if (i < 2) {
        auto badge = lib().createClip("NumCount");
        badge->getChildAs<rt::TextField>("txt")->setText(i == 0 ? "3" : "0");
        play.push_back(place(badge, 730 + 115 * i + 42, 23));
        if (i == 1) play[play.size() - 2]->alpha = play.back()->alpha = 0.3;
      }
    }
    play.push_back(place(lib().createButton("ButtonPageNext"), 1024, 384));
    if (std::string(key) != "A1") play.push_back(place(lib().createButton("ButtonPagePrev"), -256, 384));
    auto panel = lib().createClip("Find_ArrowTxt");
    panel->getChildByName("share_btn")->visible = false;
    play.push_back(place(panel, 0, 752));
    auto zzz = lib().createClip("Find_ZZZMC");
    play.push_back(zzz);
    for (auto& o : play) scene->addChild(o);
    zzz->gotoAndPlay(2);
    frames(40);
    app->render();
    auto shot = app->renderer().snapshot();
    ASSERT_NE(shot, nullptr);
    if (shotDir) rt::savePng(*shot, std::string(shotDir) + "/find-screen-play-" + key + ".png");
    panel->y = 752 - 122;
    panel->getChildAs<Clip>("btnArrow")->gotoAndStop(2);
    app->render();
    shot = app->renderer().snapshot();
    if (shotDir) rt::savePng(*shot, std::string(shotDir) + "/find-screen-panel-" + key + ".png");
    for (auto& o : play)
      if (o != play.back() && o != panel) scene->removeChild(*o);
    scene->removeChild(*zzz);

    // the stars at the height of their tween: glow and stars full size
    auto glow = place(lib().create("Star_Small"), 384, 384);
    auto stars = lib().createClip("Star_Big");
    stars->gotoAndStop(3);
    place(stars, 384, 384);
    scene->addChild(glow);
    scene->addChild(stars);
    for (int i = 0; i < 6; ++i) {
      auto sparkle = place(lib().create("Sprinkle"), 200 + 80 * i, 150 + 20 * (i % 2));
      sparkle->rotation = 30 * i;
      scene->addChild(sparkle);
    }
    app->render();
    shot = app->renderer().snapshot();
    if (shotDir) rt::savePng(*shot, std::string(shotDir) + "/find-screen-stars-" + key + ".png");
    while (scene->numChildren() > 2) scene->removeChildAt(scene->numChildren() - 1);

    // the end card's row over the dimmed picture, the fact card open
    auto btnMask = lib().createClip("Find_BtnMask");
    btnMask->gotoAndStop(2);
    scene->addChild(place(btnMask, 730, 72));
    scene->addChild(place(lib().createButton("ButtonEndComment"), 845, 72));
    scene->addChild(place(lib().createButton("ButtonAgain"), 960, 72));
    scene->addChild(place(lib().createButton("ButtonPageNext"), 1024, 384));
    auto end = lib().createClip("Find_EndTxt");
    end->gotoAndStop(key);
    scene->addChild(place(end, 384, 384));
    app->render();
    shot = app->renderer().snapshot();
    if (shotDir) rt::savePng(*shot, std::string(shotDir) + "/find-screen-end-" + key + ".png");
    scene->removeChild(*end);
    app->render();
    shot = app->renderer().snapshot();
    if (shotDir) rt::savePng(*shot, std::string(shotDir) + "/find-screen-mask-" + key + ".png");
    // The overlay is dark away from the creature and clear over it.
    const auto& c = region["creatures"][0];
    double cx = 256 + 384 + 0.9 * ((w > 1000 ? -640 : -330) + c["x"].get<double>());
    double cy = 376 + 0.9 * ((w > 1000 ? -437 : -450) + c["y"].get<double>());
    std::uint32_t over = shot->pixel(static_cast<int>(cx), static_cast<int>(cy));
    // a point near the picture's top-left corner, far from every creature of these levels
    double ax = 256 + 384 + 0.9 * ((w > 1000 ? -640 : -330) + 0.1 * w);
    double ay = 376 + 0.9 * ((w > 1000 ? -437 : -450) + 0.1 * h);
    std::uint32_t away = shot->pixel(static_cast<int>(ax), static_cast<int>(ay));
    EXPECT_EQ(over & 0xFFFFFF, 0x9BD56Bu) << "clear over the creature";
    EXPECT_LT((away >> 8) & 0xFF, 0x60u) << "dark elsewhere";
    app->stage().removeChild(*scene);
  }
}

}  // namespace
