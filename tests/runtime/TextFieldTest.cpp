#include <cmath>
#include <cstdint>
#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "runtime/display/Fonts.hpp"
#include "runtime/display/Shape.hpp"
#include "runtime/display/TextField.hpp"
#include "runtime/render/Renderer.hpp"
#include "tests/support/TestApp.hpp"

namespace {

using rt::BitmapData;
using rt::TextField;
using rt::TextFormat;

class TextFieldTest : public rt::test::TestApp {
 protected:
  static std::shared_ptr<TextField> field(const std::string& text, double size = 40, unsigned color = 0x203040) {
    TextFormat format;
    format.size = size;
    format.color = color;
    return std::make_shared<TextField>(text, format);
  }
};

int opaquePixels(const BitmapData& picture) {
  int n = 0;
  for (int y = 0; y < picture.pixelHeight(); ++y)
    for (int x = 0; x < picture.pixelWidth(); ++x) n += (picture.pixel(x, y) >> 24) > 128;
  return n;
}

TEST_F(TextFieldTest, PictureIsCachedUntilSomethingChanges) {
  auto text = field("Ladybird");
  auto first = text->picture(1);
  ASSERT_TRUE(first);
  EXPECT_EQ(text->picture(1), first) << "nothing changed";
  text->setText("Ladybird");
  EXPECT_EQ(text->picture(1), first) << "the same text again changes nothing";
  text->setBox(0, 0);
  EXPECT_EQ(text->picture(1), first);

  struct Change {
    const char* what;
    void (*apply)(TextField&);
  };
  const Change changes[] = {
      {"text", [](TextField& t) { t.setText("Ladybug"); }},
      {"colour", [](TextField& t) { auto f = t.format(); f.color = 0xFF0000; t.setFormat(f); }},
      {"size", [](TextField& t) { auto f = t.format(); f.size = 30; t.setFormat(f); }},
      {"bold", [](TextField& t) { auto f = t.format(); f.bold = true; t.setFormat(f); }},
      {"box", [](TextField& t) { t.setBox(90, 0); }},
      {"word wrap", [](TextField& t) { t.setWordWrap(false); }},
  };
  for (const Change& c : changes) {
    auto before = text->picture(1);
    c.apply(*text);
    EXPECT_NE(text->picture(1), before) << c.what;
  }
  auto before = text->picture(1);
  EXPECT_NE(text->picture(2), before) << "a new device scale";
  EXPECT_EQ(text->picture(2.01), text->picture(2)) << "a scale within the same step";
  EXPECT_EQ(text->picture(2)->density(), 2);
}

TEST_F(TextFieldTest, ColourChangeKeepsTheLayoutAndRepaints) {
  auto text = field("Snail");
  double width = text->textWidth();
  auto dark = text->picture(1);
  TextFormat f = text->format();
  f.color = 0xFFCC00;
  text->setFormat(f);
  EXPECT_EQ(text->textWidth(), width);
  auto yellow = text->picture(1);
  ASSERT_TRUE(yellow);
  EXPECT_EQ(opaquePixels(*yellow), opaquePixels(*dark));
}

// Edges of glyphs keep the text's colour (only their alpha fades), so light text on a dark panel gets no
// dark fringe.
TEST_F(TextFieldTest, EveryPixelHasTheTextColour) {
  for (const char* sample : {"Moth", "飛蛾", "飞蛾"}) {
    auto text = field(sample, 36, 0xF0E0C0);
    auto pic = text->picture(1.5);
    ASSERT_TRUE(pic);
    int visible = 0;
    for (int y = 0; y < pic->pixelHeight(); ++y)
      for (int x = 0; x < pic->pixelWidth(); ++x) {
        std::uint32_t p = pic->pixel(x, y);
        if ((p >> 24) == 0) continue;
        ++visible;
        ASSERT_EQ(p & 0xFFFFFF, 0xF0E0C0u) << sample << " at " << x << "," << y;
      }
    EXPECT_GT(visible, 100) << sample;
  }
}

TEST_F(TextFieldTest, BoxIsTheContentBoundsAndAnEmptySideFollowsTheText) {
  auto text = field("Cicada");
  rt::Rect natural = text->contentBounds();
  EXPECT_EQ(natural, (rt::Rect{0, 0, text->textWidth(), text->textHeight()}));
  EXPECT_GT(natural.width, 0);
  text->setBox(500, 120);
  EXPECT_EQ(text->contentBounds(), (rt::Rect{0, 0, 500, 120}));
  EXPECT_EQ(text->boxWidth(), 500);
  text->setBoxHeight(0);
  EXPECT_EQ(text->contentBounds().height, text->textHeight());
  text->x = 100;
  text->y = 50;
  EXPECT_EQ(text->getBounds(nullptr), (rt::Rect{100, 50, 500, text->textHeight()}));
  auto empty = field("");
  EXPECT_TRUE(empty->contentBounds().empty());
  EXPECT_EQ(empty->numLines(), 0);
  EXPECT_FALSE(empty->picture(1));
}

TEST_F(TextFieldTest, WrapsInsideItsBox) {
  auto text = field("A stick insect can look just like a twig, so birds fly right past it.", 30);
  int oneLine = text->numLines();
  text->setBoxWidth(260);
  EXPECT_EQ(oneLine, 1);
  EXPECT_GT(text->numLines(), 2);
  EXPECT_LE(text->textWidth(), 260);
  text->setWordWrap(false);
  EXPECT_EQ(text->numLines(), 1);
}

TEST_F(TextFieldTest, IsNeverAPointerTargetItself) {
  auto button = std::make_shared<rt::Container>();
  auto label = field("Play");
  label->x = 10;
  label->y = 10;
  button->addChild(label);
  app->stage().addChild(button);
  EXPECT_EQ(app->stage().findTarget({20, 20}), button);
  EXPECT_NE(app->stage().findTarget({5, 5}), button);
}

TEST_F(TextFieldTest, DescribeAddsTheText) {
  auto text = field("蝴蝶 butterfly");
  text->name = "caption";
  nlohmann::json out;
  text->describe(out);
  EXPECT_EQ(out["class"], "TextField");
  EXPECT_EQ(out["name"], "caption");
  EXPECT_EQ(out["text"], "蝴蝶 butterfly");
}

// At twice the stage's size the text is drawn from a picture made at twice the density, pixel for pixel.
TEST_F(TextFieldTest, DrawnAtTheDeviceScaleIsSharp) {
  auto text = field("Beetle 甲蟲", 32, 0x000000);
  auto drawn = app->renderer().drawToBitmap(*text, 2);
  auto pic = text->picture(2);
  ASSERT_TRUE(pic);
  ASSERT_EQ(pic->density(), 2);
  rt::Point origin = text->pictureOrigin();
  int ox = static_cast<int>(std::lround(origin.x * 2)), oy = static_cast<int>(std::lround(origin.y * 2));
  int differ = 0, total = 0;
  for (int y = 0; y < pic->pixelHeight(); ++y)
    for (int x = 0; x < pic->pixelWidth(); ++x) {
      int want = static_cast<int>(pic->pixel(x, y) >> 24);
      int got = static_cast<int>(drawn->pixel(x + ox, y + oy) >> 24);
      if (want > 0) ++total;
      if (std::abs(want - got) > 8) ++differ;
    }
  ASSERT_GT(total, 200);
  EXPECT_LT(differ, total / 50) << differ << " of " << total << " pixels are resampled";
}

TEST_F(TextFieldTest, OddSizesFromDataFilesStillDraw) {
  struct Case {
    double size, boxWidth, leading;
  };
  for (const Case& c : {Case{0, 100, 0}, Case{-5, -10, 0}, Case{NAN, NAN, NAN}, Case{1e12, 300, 0}, Case{30, INFINITY, -1e9}}) {
    SCOPED_TRACE(std::to_string(c.size) + " / " + std::to_string(c.boxWidth));
    TextFormat format;
    format.size = c.size;
    format.leading = c.leading;
    auto text = std::make_shared<TextField>("Frog 青蛙\nhops", format);
    text->setBox(c.boxWidth, 0);
    EXPECT_GE(text->numLines(), 2);
    auto pic = text->picture(1);
    ASSERT_TRUE(pic);
    EXPECT_LE(pic->pixelWidth(), 4096);
    EXPECT_LE(pic->pixelHeight(), 4096);
  }
}

TEST_F(TextFieldTest, WithoutAnAppItSaysWhatToDo) {
  auto text = field("Ant");
  app.reset();
  EXPECT_THROW(text->textWidth(), std::logic_error);
}

// A title in Andika, lines in traditional and simplified Chinese in WenKai, drawn as the player sees them.
TEST_F(TextFieldTest, SceneShot) {
  app->stage().background = {0xFFF8E7, 1};
  auto panel = std::make_shared<rt::Shape>();
  panel->graphics().beginFill(0x3C6E47);
  panel->graphics().drawRoundRect(60, 420, 1160, 300, 28);
  app->stage().addChild(panel);

  struct Item {
    std::string text;
    double y, size;
    unsigned color;
    TextFormat::Align align;
    bool bold;
  };
  const Item items[] = {
      {"Garden Friends: the Ladybird", 40, 64, 0xB3261E, TextFormat::Align::Center, true},
      {"A ladybird is a small beetle. It eats aphids, so gardeners are happy to see it.", 140, 34, 0x2B2B2B,
       TextFormat::Align::Left, false},
      {"瓢蟲是一種小小的甲蟲。牠吃蚜蟲，所以園丁看到牠都很開心！「你好，小瓢蟲！」", 280, 40, 0x2B2B2B,
       TextFormat::Align::Left, false},
      {"瓢虫是一种小小的甲虫。它吃蚜虫，所以园丁看到它都很开心！「你好，小瓢虫！」", 450, 40, 0xFFFFFF,
       TextFormat::Align::Right, false},
      {"我最喜歡 ladybirds 和蝴蝶。", 610, 44, 0xFFE38A, TextFormat::Align::Center, true},
  };
  for (const Item& item : items) {
    TextFormat format;
    format.size = item.size;
    format.color = item.color;
    format.align = item.align;
    format.bold = item.bold;
    format.leading = 6;
    auto text = std::make_shared<TextField>(item.text, format);
    text->setBox(1080, 0);
    text->x = 100;
    text->y = item.y;
    app->stage().addChild(text);
  }
  app->render();
  auto shot = app->renderer().snapshot();
  ASSERT_TRUE(shot);
  EXPECT_TRUE(rt::savePng(*shot, "/tmp/durar-text-shot.png"));

  // Ink where each line of text is, background where none is.
  auto inkIn = [&](int x0, int y0, int x1, int y1, unsigned background) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) n += (shot->pixel(x, y) & 0xFFFFFF) != background;
    return n;
  };
  EXPECT_GT(inkIn(300, 40, 980, 130, 0xFFF8E7), 2000) << "title";
  EXPECT_GT(inkIn(100, 140, 1180, 260, 0xFFF8E7), 2000) << "English";
  EXPECT_GT(inkIn(100, 280, 1180, 400, 0xFFF8E7), 4000) << "traditional";
  EXPECT_GT(inkIn(100, 450, 1180, 580, 0x3C6E47), 4000) << "simplified";
  EXPECT_GT(inkIn(300, 610, 980, 680, 0x3C6E47), 2000) << "mixed";
  EXPECT_EQ(inkIn(0, 0, 40, 768, 0xFFF8E7), 0) << "the margin stays clear";
}

}  // namespace
