#include <SDL.h>
#include <SDL_image.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "runtime/display/Bitmap.hpp"
#include "runtime/display/Shape.hpp"
#include "runtime/display/Stage.hpp"
#include "runtime/render/HeadlessRenderer.hpp"
#include "runtime/render/WindowRenderer.hpp"
#include "tests/support/TestApp.hpp"
#include "tests/support/SmallWindow.hpp"

namespace {

using rt::Bitmap;
using rt::BitmapData;
using rt::Container;
using rt::Point;
using rt::Shape;
using rt::Stage;

struct Rgba {
  int r, g, b, a;
};

Rgba at(const BitmapData& picture, int x, int y) {
  std::uint32_t p = picture.pixel(x, y);
  return {int((p >> 16) & 0xFF), int((p >> 8) & 0xFF), int(p & 0xFF), int(p >> 24)};
}

::testing::AssertionResult near(const BitmapData& picture, int x, int y, unsigned rgb, int tolerance = 0) {
  Rgba p = at(picture, x, y);
  int want[3] = {int((rgb >> 16) & 0xFF), int((rgb >> 8) & 0xFF), int(rgb & 0xFF)};
  int got[3] = {p.r, p.g, p.b};
  for (int i = 0; i < 3; ++i)
    if (std::abs(want[i] - got[i]) > tolerance) {
      char buf[96];
      std::snprintf(buf, sizeof buf, "pixel (%d, %d) is %02x%02x%02x, expected %06x", x, y, p.r, p.g, p.b, rgb);
      return ::testing::AssertionFailure() << buf;
    }
  return ::testing::AssertionSuccess();
}

std::shared_ptr<Shape> rect(double x, double y, double w, double h, unsigned rgb, double alpha = 1) {
  auto s = std::make_shared<Shape>();
  s->graphics().beginFill(rgb, alpha);
  s->graphics().drawRect(x, y, w, h);
  return s;
}

/// A picture of solid colour, or of four quadrants (top-left, top-right, bottom-left, bottom-right).
std::shared_ptr<BitmapData> quadrants(int w, int h, std::uint32_t tl, std::uint32_t tr, std::uint32_t bl,
                                      std::uint32_t br) {
  auto pic = std::make_shared<BitmapData>(w, h);
  SDL_Surface* s = pic->surface();
  for (int y = 0; y < h; ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < w; ++x) row[x] = y < h / 2 ? (x < w / 2 ? tl : tr) : (x < w / 2 ? bl : br);
  }
  pic->markChanged();
  return pic;
}

std::shared_ptr<BitmapData> solid(int w, int h, std::uint32_t argb) { return quadrants(w, h, argb, argb, argb, argb); }

constexpr unsigned BG = 0x204060;

class RenderTest : public ::testing::Test {
 protected:
  void SetUp() override { stage->background = {BG, 1}; }
  std::shared_ptr<BitmapData> shot() {
    renderer.renderStage(*stage);
    return renderer.snapshot();
  }
  rt::HeadlessRenderer renderer{320, 240};
  std::shared_ptr<Stage> stage = std::make_shared<Stage>(320, 240);
};

TEST_F(RenderTest, ShapesFillWhatTheyOutline) {
  stage->addChild(rect(10, 10, 50, 40, 0xFF0000));
  auto circle = std::make_shared<Shape>();
  circle->graphics().beginFill(0x00FF00);
  circle->graphics().drawCircle(150, 60, 30);
  stage->addChild(circle);
  // An L: the notch at its top right must stay empty.
  auto ell = std::make_shared<Shape>();
  ell->graphics().beginFill(0x0000FF);
  ell->graphics().drawPolygon({{200, 100}, {240, 100}, {240, 140}, {280, 140}, {280, 180}, {200, 180}});
  stage->addChild(ell);
  auto outlined = std::make_shared<Shape>();
  outlined->graphics().lineStyle(4, 0xFFFF00);
  outlined->graphics().drawRect(20, 120, 60, 60);
  stage->addChild(outlined);

  auto pic = shot();
  ASSERT_EQ(pic->pixelWidth(), 320);
  ASSERT_EQ(pic->pixelHeight(), 240);
  struct Case {
    int x, y;
    unsigned rgb;
  } cases[] = {
      // Edges are soft over one device pixel: the cases stay a pixel clear of them.
      {11, 11, 0xFF0000},  {58, 48, 0xFF0000},  {8, 10, BG},         {61, 30, BG},       {30, 51, BG},
      {150, 60, 0x00FF00}, {150, 32, 0x00FF00}, {122, 60, 0x00FF00}, {150, 25, BG},      {175, 85, BG},
      {210, 170, 0x0000FF}, {270, 150, 0x0000FF}, {220, 110, 0x0000FF}, {260, 120, BG}, {238, 138, 0x0000FF},
      {20, 150, 0xFFFF00}, {50, 120, 0xFFFF00}, {50, 150, BG},       {50, 116, BG},
  };
  for (const Case& c : cases) EXPECT_TRUE(near(*pic, c.x, c.y, c.rgb)) << "at " << c.x << "," << c.y;
  EXPECT_EQ(at(*pic, 0, 0).a, 255) << "a frame is opaque";
}

TEST_F(RenderTest, ShapeEdgesAreSmooth) {
  auto circle = std::make_shared<Shape>();
  circle->graphics().beginFill(0xFFFFFF);
  circle->graphics().lineStyle(6, 0xFF0000);
  circle->graphics().drawCircle(160, 120, 60);
  stage->addChild(circle);
  auto pic = shot();
  // Along a row through the circle's edge the colour passes through shades, not from one to the other.
  auto inBetween = [&](int x0, int x1, int y) {
    int shades = 0;
    for (int x = x0; x <= x1; ++x) {
      auto p = at(*pic, x, y);
      if (p.r > 40 && p.r < 220 && p.g < 200) ++shades;
    }
    return shades;
  };
  EXPECT_GE(inBetween(95, 105, 120), 1) << "the outer edge of the ring is soft";
  EXPECT_TRUE(near(*pic, 160, 120, 0xFFFFFF)) << "the inside is solid";
  EXPECT_TRUE(near(*pic, 101, 120, 0xFF0000, 8)) << "the ring is solid between its edges";
}

TEST_F(RenderTest, AlphaBlendsEvenlyOverTheBackground) {
  stage->background = {0x000000, 1};
  auto holder = std::make_shared<Container>();
  holder->alpha = 0.5;
  holder->addChild(rect(0, 0, 100, 100, 0xFFFFFF, 0.5));
  stage->addChild(holder);
  auto disc = std::make_shared<Shape>();
  disc->graphics().beginFill(0xFFFFFF, 0.5);
  disc->graphics().drawCircle(200, 120, 60);
  stage->addChild(disc);

  auto pic = shot();
  EXPECT_TRUE(near(*pic, 50, 50, 0x404040, 2)) << "alpha multiplies down the tree";
  // The disc is a fan of triangles: a seam drawn twice would show as a brighter line.
  for (int x = 145; x <= 255; ++x) ASSERT_TRUE(near(*pic, x, 120, 0x808080, 2));
  for (int y = 65; y <= 175; ++y) ASSERT_TRUE(near(*pic, 200, y, 0x808080, 2));
}

TEST_F(RenderTest, BitmapsAreRotatedScaledAndFaded) {
  auto pic = quadrants(20, 10, 0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF);
  auto plain = std::make_shared<Bitmap>(pic);
  plain->x = 10, plain->y = 10;
  stage->addChild(plain);
  auto turned = std::make_shared<Bitmap>(pic);
  turned->x = 200, turned->y = 40;
  turned->scaleX = 4, turned->scaleY = 6;
  turned->rotation = 90;
  stage->addChild(turned);
  auto faded = std::make_shared<Bitmap>(solid(10, 10, 0xFFFFFFFF));
  faded->x = 10, faded->y = 200;
  faded->alpha = 0.25;
  stage->addChild(faded);

  auto frame = shot();
  // At its own size and a whole-pixel position a picture is copied pixel for pixel.
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 20; ++x) ASSERT_EQ(frame->pixel(10 + x, 10 + y), pic->pixel(x, y)) << x << "," << y;
  EXPECT_TRUE(near(*frame, 9, 10, BG));
  EXPECT_TRUE(near(*frame, 30, 19, BG));

  // Quadrant centres, in the picture's space, land where the transform puts them.
  struct Case {
    Point local;
    unsigned rgb;
  } cases[] = {{{5, 2.5}, 0xFF0000}, {{15, 2.5}, 0x00FF00}, {{5, 7.5}, 0x0000FF}, {{15, 7.5}, 0xFFFFFF}};
  for (const Case& c : cases) {
    Point p = turned->localToGlobal(c.local);
    EXPECT_TRUE(near(*frame, int(p.x), int(p.y), c.rgb)) << c.local.x << "," << c.local.y;
  }
  // A quarter turn clockwise: 80 by 60 becomes 60 wide (left of its origin) by 80 tall.
  for (auto [x, y] : {std::pair{137, 60}, {203, 60}, {170, 37}, {170, 123}}) EXPECT_TRUE(near(*frame, x, y, BG));
  for (auto [x, y] : {std::pair{142, 42}, {198, 42}, {142, 118}, {198, 118}}) EXPECT_FALSE(near(*frame, x, y, BG));

  EXPECT_TRUE(near(*frame, 15, 205, 0x587088, 2)) << "a quarter of white over the background";
}

TEST_F(RenderTest, APictureFromAFileWithoutAlphaIsOpaqueAndStillFadesWhenFaded) {
  // An opaque picture drawn whole is drawn without blending; faded, it must blend as any other.
  rt::test::TempDir dir;
  auto save = [&](const char* name, Uint32 format, Uint32 pixel) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, format);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, Uint8(pixel >> 16), Uint8(pixel >> 8), Uint8(pixel), Uint8(pixel >> 24)));
    std::string path = dir.str() + "/" + name;
    EXPECT_EQ(IMG_SavePNG(s, path.c_str()), 0);
    SDL_FreeSurface(s);
    return path;
  };
  auto plain = BitmapData::load(save("plain.png", SDL_PIXELFORMAT_RGB888, 0xFFE0E0E0));
  auto seeThrough = BitmapData::load(save("see-through.png", SDL_PIXELFORMAT_ARGB8888, 0x80E0E0E0));
  ASSERT_TRUE(plain && seeThrough);
  EXPECT_TRUE(plain->opaque());
  EXPECT_FALSE(seeThrough->opaque());
  EXPECT_FALSE(solid(4, 4, 0xFFFFFFFF)->opaque()) << "made in memory";

  auto whole = std::make_shared<Bitmap>(plain), faded = std::make_shared<Bitmap>(plain);
  for (auto& [b, x] : {std::pair{whole, 10.0}, {faded, 60.0}}) {
    b->x = x, b->y = 10, b->scaleX = b->scaleY = 3.5;  // stretched: SDL's scaling path
    stage->addChild(b);
  }
  faded->alpha = 0.5;
  auto frame = shot();
  EXPECT_TRUE(near(*frame, 20, 20, 0xE0E0E0, 2));
  EXPECT_TRUE(near(*frame, 70, 20, 0x8090A0, 3)) << "half of the picture over the background";
  plain->markChanged();
  EXPECT_FALSE(plain->opaque()) << "changed, it may hold anything";
}

TEST_F(RenderTest, AStretchedPictureReachingPastTheFrameShowsEveryEdgeAndItsPartsInPlace) {
  // Drawn in software, only the part that reaches the frame is handed to SDL: no edge of the frame may go
  // uncovered, and where the picture's quadrants meet may move by no more than SDL's own rounding.
  struct Case {
    const char* name;
    int size;  // of the square picture, in texels
    double x, y, scale;
  } cases[] = {
      {"past the left and top", 100, -40.4, -30.7, 1.5},
      {"past the right and bottom", 100, 200.3, 150.6, 1.5},
      {"past every side", 400, -140.5, -105.25, 1.5},
      {"shrunk, past the left", 100, -20.6, 30, 0.85},
      {"stretched more, left to SDL", 100, -130.4, -110.7, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto pic = quadrants(c.size, c.size, 0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF);
    stage->removeChildren();
    auto b = std::make_shared<Bitmap>(pic);
    b->x = c.x, b->y = c.y, b->scaleX = b->scaleY = c.scale;
    stage->addChild(b);
    auto frame = shot();
    const double span = c.size * c.scale;
    const int l = int(std::max(c.x, 0.0)), t = int(std::max(c.y, 0.0));
    const int r = int(std::min(c.x + span, 320.0)) - 1, bt = int(std::min(c.y + span, 240.0)) - 1;
    for (auto [x, y] : {std::pair{l, t}, {r, t}, {l, bt}, {r, bt}}) EXPECT_FALSE(near(*frame, x, y, BG)) << x << "," << y;
    // Blue meets white along a row of the lower half, green meets white down a column of the right half: the
    // red channel crosses half way where the quadrants meet.
    const double midX = c.x + span / 2, midY = c.y + span / 2;
    auto red = [&](int x, int y) { return int((frame->pixel(x, y) >> 16) & 0xFF); };
    const int row = int((midY + bt) / 2), column = int((midX + r) / 2);
    int across = 0, down = 0;
    while (across < 319 && red(across, row) < 128) ++across;
    while (down < 239 && red(column, down) < 128) ++down;
    EXPECT_NEAR(across, midX, 1.5);
    EXPECT_NEAR(down, midY, 1.5);
  }
}

// SDL's software renderer crashes or smears on a turned picture this large drawn in one piece.
TEST(RenderLargeTurnedPicture, IsDrawnWholeWithEveryPartInItsPlace) {
  rt::HeadlessRenderer big{1280, 768};
  auto stage = std::make_shared<Stage>(1280, 768);
  stage->background = {BG, 1};
  auto pic = quadrants(1024, 600, 0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF);
  for (double rotation : {3.0, 35.0, -20.0}) {
    SCOPED_TRACE(rotation);
    auto sheet = std::make_shared<Bitmap>(pic);
    sheet->x = 160, sheet->y = 60;
    sheet->rotation = rotation;
    stage->addChild(sheet);
    big.renderStage(*stage);
    auto frame = big.snapshot();
    for (double u = 20; u < 1024; u += 61)
      for (double v = 20; v < 600; v += 53) {
        if (std::abs(u - 512) < 3 || std::abs(v - 300) < 3) continue;
        Point p = sheet->localToGlobal({u, v});
        if (p.x < 0 || p.y < 0 || p.x >= 1280 || p.y >= 768) continue;
        const unsigned want = v < 300 ? (u < 512 ? 0xFF0000 : 0x00FF00) : (u < 512 ? 0x0000FF : 0xFFFFFF);
        ASSERT_TRUE(near(*frame, int(p.x), int(p.y), want, 8)) << u << "," << v;
      }
    stage->removeChild(*sheet);
  }
}

TEST_F(RenderTest, SmoothingOffKeepsHardPixels) {
  auto pic = quadrants(2, 2, 0xFFFF0000, 0xFF0000FF, 0xFFFF0000, 0xFF0000FF);
  auto big = std::make_shared<Bitmap>(pic);
  big->smoothing = false;
  big->x = 40, big->y = 40;
  big->scaleX = big->scaleY = 50;
  stage->addChild(big);
  auto frame = shot();
  for (int x = 40; x < 140; ++x) ASSERT_TRUE(near(*frame, x, 90, x < 90 ? 0xFF0000 : 0x0000FF)) << x;
}

TEST_F(RenderTest, MasksClipToWholePixelsRoundedOutward) {
  struct Case {
    rt::Rect mask;
    int left, top, right, bottom;  // the first and last pixels shown
  } cases[] = {
      {{30, 20, 40, 30}, 30, 20, 69, 49},
      {{30.4, 20.6, 39.2, 29.1}, 30, 20, 69, 49},
      {{-10, -10, 25, 25}, 0, 0, 14, 14},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.left);
    stage->removeChildren();
    auto content = rect(0, 0, 320, 240, 0xFF0000);
    auto mask = rect(c.mask.x, c.mask.y, c.mask.width, c.mask.height, 0xFFFFFF);
    content->setMask(mask);
    stage->addChild(content);
    stage->addChild(mask);
    auto frame = shot();
    EXPECT_TRUE(near(*frame, c.left, c.top, 0xFF0000));
    EXPECT_TRUE(near(*frame, c.right, c.bottom, 0xFF0000));
    EXPECT_TRUE(near(*frame, c.right + 1, c.bottom, BG));
    EXPECT_TRUE(near(*frame, c.right, c.bottom + 1, BG));
    if (c.left > 0) {
      EXPECT_TRUE(near(*frame, c.left - 1, c.top, BG));
    }
    if (c.top > 0) {
      EXPECT_TRUE(near(*frame, c.left, c.top - 1, BG));
    }
  }
}

TEST_F(RenderTest, NestedMasksShowOnlyTheirIntersection) {
  auto outer = std::make_shared<Container>();
  auto outerMask = rect(50, 50, 100, 100, 0);
  outer->setMask(outerMask);
  auto inner = rect(0, 0, 320, 240, 0x00FF00);
  auto innerMask = rect(100, 20, 150, 80, 0);
  inner->setMask(innerMask);
  outer->addChild(inner);
  outer->addChild(innerMask);
  stage->addChild(outer);
  stage->addChild(outerMask);
  // A sibling after the masked subtree is not clipped.
  stage->addChild(rect(300, 200, 10, 10, 0xFF0000));

  auto frame = shot();
  EXPECT_TRUE(near(*frame, 100, 50, 0x00FF00));
  EXPECT_TRUE(near(*frame, 149, 99, 0x00FF00));
  EXPECT_TRUE(near(*frame, 99, 60, BG)) << "inside the outer mask only";
  EXPECT_TRUE(near(*frame, 120, 100, BG)) << "inside the outer mask only";
  EXPECT_TRUE(near(*frame, 160, 60, BG)) << "inside the inner mask only";
  EXPECT_TRUE(near(*frame, 120, 40, BG)) << "inside the inner mask only";
  EXPECT_TRUE(near(*frame, 305, 205, 0xFF0000));

  innerMask->x = 200;  // no overlap left: nothing at all
  frame = shot();
  for (int y = 0; y < 240; y += 7)
    for (int x = 0; x < 320; x += 7) ASSERT_FALSE(at(*frame, x, y).g == 0xFF && at(*frame, x, y).r == 0) << x << "," << y;
  EXPECT_TRUE(near(*frame, 305, 205, 0xFF0000)) << "the clip stack is back to the frame after the empty clip";
}

TEST_F(RenderTest, MaskMovesAndScalesWithItsObject) {
  auto box = std::make_shared<Container>();
  box->addChild(rect(0, 0, 100, 100, 0xFF0000));
  auto window = rect(10, 10, 20, 20, 0);
  box->addChild(window);
  box->setMask(window);
  stage->addChild(box);

  auto frame = shot();
  EXPECT_TRUE(near(*frame, 10, 10, 0xFF0000));
  EXPECT_TRUE(near(*frame, 29, 29, 0xFF0000));
  EXPECT_TRUE(near(*frame, 30, 30, BG));

  box->x = 100, box->y = 50;
  box->scaleX = box->scaleY = 2;
  frame = shot();
  EXPECT_TRUE(near(*frame, 29, 29, BG));
  EXPECT_TRUE(near(*frame, 120, 70, 0xFF0000));
  EXPECT_TRUE(near(*frame, 159, 109, 0xFF0000));
  EXPECT_TRUE(near(*frame, 160, 110, BG));
  EXPECT_TRUE(near(*frame, 119, 70, BG));
}

TEST_F(RenderTest, ClippedDrawingKeepsTheUnclippedPixels) {
  // Figures and pictures much taller than the clip, slanting across it, upright and turned, soft-edged and
  // half transparent. Drawn whole into a view that holds them all, nothing of them crosses a clip; under a
  // clip (a mask, or the stage's edge) each pixel inside must be the one drawn so, and nothing may show
  // outside.
  auto scene = std::make_shared<Container>();
  auto panel = std::make_shared<Shape>();
  panel->graphics().beginFill(0xE8D8B0);
  panel->graphics().drawRoundRect(0, 0, 180, 900, 40);
  panel->x = 150, panel->y = 50, panel->rotation = -14;
  scene->addChild(panel);
  auto star = std::make_shared<Shape>();
  star->graphics().beginFill(0x2060C0, 0.6);
  star->graphics().lineStyle(3, 0x102040);
  star->graphics().drawPolygon({{0, -300}, {40, 60}, {260, 90}, {50, 130}, {10, 520}, {-20, 140}, {-150, 100}});
  star->x = 160, star->y = 305;
  scene->addChild(star);
  auto ring = std::make_shared<Shape>();
  ring->graphics().lineStyle(8, 0xC03020, 0.7);
  ring->graphics().drawCircle(250, 90, 70);
  scene->addChild(ring);
  // A sliver that passes the first clip's corner without entering it.
  auto sliver = std::make_shared<Shape>();
  sliver->graphics().beginFill(0x00FF00);
  sliver->graphics().drawPolygon({{3, 100}, {100, 5}, {104, 5}});
  scene->addChild(sliver);
  auto checks = quadrants(24, 300, 0xFFFF0000, 0xFF00FF00, 0xC00000FF, 0xFFFFFF00);
  auto turned = std::make_shared<Bitmap>(checks);
  turned->x = 200, turned->y = 140, turned->rotation = 35, turned->scaleX = 1.5;
  turned->smoothing = false;
  scene->addChild(turned);
  auto upright = std::make_shared<Bitmap>(checks);
  upright->x = 20.5, upright->y = 10.25, upright->scaleX = 2, upright->alpha = 0.8;
  scene->addChild(upright);
  stage->addChild(scene);

  rt::HeadlessRenderer roomy{rt::Rect{0, 0, 800, 1200}};
  rt::Rect all = scene->getBounds(nullptr);
  ASSERT_TRUE(all.x >= 1 && all.y >= 1 && all.right() < 799 && all.bottom() < 1199) << "the roomy view holds it all: " << all.x << "," << all.y << " " << all.right() << "," << all.bottom();
  ASSERT_TRUE(all.right() > 320 && all.bottom() > 240) << "the scene crosses the stage's edge";
  roomy.renderStage(*stage);
  auto whole = roomy.snapshot();

  const rt::Rect clips[] = {{0, 0, 320, 240}, {60, 50, 170, 110}, {0, 0, 320, 37}, {101, 3, 7, 230}};
  for (const rt::Rect& clip : clips) {
    SCOPED_TRACE(testing::Message() << "clip " << clip.x << "," << clip.y << " " << clip.width << "x" << clip.height);
    auto mask = rect(clip.x, clip.y, clip.width, clip.height, 0);
    scene->setMask(mask);
    stage->addChild(mask);
    auto clipped = shot();
    scene->setMask(nullptr);
    stage->removeChild(*mask);
    int shown = 0;
    for (int y = 0; y < 240; ++y)
      for (int x = 0; x < 320; ++x) {
        bool inside = x >= clip.x && x < clip.right() && y >= clip.y && y < clip.bottom();
        std::uint32_t want = inside ? whole->pixel(x, y) : 0xFF000000u | BG;
        ASSERT_EQ(clipped->pixel(x, y), want) << "at " << x << "," << y << (inside ? " inside" : " outside");
        shown += inside && want != (0xFF000000u | BG);
      }
    EXPECT_GT(shown, 0) << "the scene shows in the clip";
  }
}

TEST_F(RenderTest, DrawToBitmapRendersASubtreeInItsOwnSpace) {
  auto group = std::make_shared<Container>();
  group->x = 250, group->y = 30, group->rotation = 30, group->alpha = 0.3;  // all ignored
  group->addChild(rect(10, 20, 40, 30, 0xFF0000));
  auto half = rect(30, 20, 20, 30, 0x0000FF, 0.5);
  group->addChild(half);
  // A masked child: only its part inside the mask shows.
  auto masked = rect(10, 40, 40, 10, 0x00FF00);
  auto maskShape = rect(10, 40, 10, 10, 0);
  masked->setMask(maskShape);
  group->addChild(masked);
  group->addChild(maskShape);
  stage->addChild(group);

  auto pic = renderer.drawToBitmap(*group, 2);
  ASSERT_EQ(pic->pixelWidth(), 80);
  ASSERT_EQ(pic->pixelHeight(), 60);
  EXPECT_DOUBLE_EQ(pic->density(), 2);
  EXPECT_DOUBLE_EQ(pic->width(), 40);
  EXPECT_EQ(pic->pixel(0, 0), 0xFFFF0000u);
  EXPECT_EQ(pic->pixel(38, 38), 0xFFFF0000u);
  // Blue at half strength over opaque red.
  EXPECT_TRUE(near(*pic, 50, 10, 0x800080, 2));
  EXPECT_EQ(at(*pic, 50, 10).a, 255);
  EXPECT_EQ(pic->pixel(10, 50), 0xFF00FF00u) << "inside the mask";
  // The group is turned on the stage, the mask is square to it: the clip is the mask's own box.
  for (int x : {24, 30}) EXPECT_EQ(pic->pixel(x, 50), 0xFFFF0000u) << "outside the mask the green is clipped";

  // Over nothing, a half-transparent colour keeps its colour and carries its alpha.
  auto lone = rect(0, 0, 10, 10, 0x0000FF, 0.5);
  auto alone = renderer.drawToBitmap(*lone, 1);
  ASSERT_EQ(alone->pixelWidth(), 10);
  EXPECT_TRUE(near(*alone, 5, 5, 0x0000FF, 2));
  EXPECT_NEAR(at(*alone, 5, 5).a, 128, 2);

  // What the picture shows equals what the stage showed of the same subtree at scale 1.
  group->rotation = 0, group->alpha = 1, group->x = 100, group->y = 100;
  auto frame = shot();
  auto same = renderer.drawToBitmap(*group, 1);
  for (int y = 0; y < same->pixelHeight(); ++y)
    for (int x = 0; x < same->pixelWidth(); ++x)
      if (at(*same, x, y).a == 255) {
        ASSERT_EQ(same->pixel(x, y), frame->pixel(110 + x, 120 + y)) << x << "," << y;
      }

  auto empty = renderer.drawToBitmap(*std::make_shared<Container>(), 1);
  EXPECT_EQ(empty->pixelWidth(), 1);
  EXPECT_EQ(empty->pixel(0, 0), 0u);
}

TEST_F(RenderTest, TextureCacheFollowsPicturesThatChangeOrGo) {
  auto pic = solid(8, 8, 0xFFFF0000);
  auto sprite = std::make_shared<Bitmap>(pic);
  sprite->x = sprite->y = 20;
  stage->addChild(sprite);
  EXPECT_TRUE(near(*shot(), 24, 24, 0xFF0000));
  EXPECT_EQ(renderer.canvas().cachedTextures(), 1u);

  SDL_FillRect(pic->surface(), nullptr, 0xFF00FF00);
  pic->markChanged();
  EXPECT_TRUE(near(*shot(), 24, 24, 0x00FF00)) << "a changed picture is uploaded again";

  // A picture of another size in the same Bitmap.
  sprite->setBitmapData(solid(16, 16, 0xFF0000FF));
  pic.reset();
  auto frame = shot();
  EXPECT_TRUE(near(*frame, 34, 34, 0x0000FF));
  EXPECT_EQ(renderer.canvas().cachedTextures(), 1u) << "the texture of the dropped picture goes with it";

  // A new picture at the address of one just freed, of the same size and version, is not mistaken for it.
  alignas(BitmapData) static unsigned char slot[sizeof(BitmapData)];
  const BitmapData* previous = nullptr;
  for (std::uint32_t colour : {0xFFFFFF00u, 0xFF00FFFFu}) {
    sprite->setBitmapData(nullptr);
    auto fresh = std::shared_ptr<BitmapData>(new (slot) BitmapData(16, 16), [](BitmapData* p) { p->~BitmapData(); });
    SDL_FillRect(fresh->surface(), nullptr, colour);
    if (previous) {
      ASSERT_EQ(fresh.get(), previous);
    }
    previous = fresh.get();
    sprite->setBitmapData(std::move(fresh));
    EXPECT_TRUE(near(*shot(), 30, 30, colour & 0xFFFFFF));
    EXPECT_EQ(sprite->bitmapData()->textures(), 1u) << "the texture is counted as the new picture's";
  }
  sprite->setBitmapData(nullptr);

  // A picture that lives on but is no longer drawn keeps its texture: a screen made again costs no upload.
  auto kept = solid(8, 8, 0xFFFF0000);
  sprite->setBitmapData(kept);
  shot();
  sprite->visible = false;
  for (int i = 0; i < 1000; ++i) renderer.renderStage(*stage);
  EXPECT_EQ(renderer.canvas().cachedTextures(), 1u);
  sprite->visible = true;
  EXPECT_TRUE(near(*shot(), 24, 24, 0xFF0000));
}

TEST_F(RenderTest, ClipStackMisuseIsReported) {
  rt::SdlCanvas& canvas = renderer.canvas();
  EXPECT_THROW(canvas.pushClip({0, 0, 10, 10}), std::logic_error);
  canvas.beginFrame({}, {0, 0, 320, 240});
  EXPECT_THROW(canvas.popClip(), std::logic_error);
  canvas.pushClip({5, 5, 10, 10});
  canvas.pushClip({-5, -5, 12.5, 12.5});
  SDL_Rect clip = canvas.currentClip();
  EXPECT_EQ(clip.x, 5);
  EXPECT_EQ(clip.w, 3);
  canvas.popClip();
  canvas.popClip();
  canvas.endFrame();
}

TEST(Render, SavePngWritesThePictureAndReportsFailure) {
  rt::test::TempDir dir;
  auto pic = quadrants(4, 4, 0xFFFF0000, 0x8000FF00, 0xFF0000FF, 0x00000000);
  std::string path = dir.str() + "/pic.png";
  ASSERT_TRUE(rt::savePng(*pic, path));
  auto back = BitmapData::load(path);
  ASSERT_TRUE(back);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) EXPECT_EQ(back->pixel(x, y), pic->pixel(x, y));
  EXPECT_FALSE(rt::savePng(*pic, dir.str() + "/no/such/folder/pic.png"));
}

/// Sets an environment variable for one scope.
TEST(Render, HeadlessShowsExactlyTheView) {
  // A 1280x768 stage with marks off its left edge, at its left edge, past x 1024 and off its right edge.
  auto stage = std::make_shared<Stage>();
  stage->background = {BG, 1};
  stage->addChild(rect(-100, 100, 20, 20, 0xFF0000));
  stage->addChild(rect(0, 300, 20, 20, 0x00FF00));
  stage->addChild(rect(1100, 100, 20, 20, 0x0000FF));
  stage->addChild(rect(1200, 500, 100, 20, 0xFFFF00));  // reaches past the stage's right edge
  struct Mark {
    int x, y;
    unsigned rgb;
  };
  struct Case {
    const char* what;
    rt::Rect view;
    int width, height;
    std::vector<Mark> marks;  // pixels of the shot
    bool blueShown;
  } cases[] = {
      {"whole stage", {0, 0, 1280, 768}, 1280, 768, {{10, 310, 0x00FF00}, {1110, 110, 0x0000FF}, {1279, 510, 0xFFFF00}}, true},
      {"wide, offset left", {-128, 0, 1280, 768}, 1280, 768,
       {{28, 110, 0xFF0000}, {10, 110, BG}, {138, 310, 0x00FF00}, {1238, 110, 0x0000FF}, {1270, 510, BG}}, true},
      {"narrow", {0, 0, 1024, 768}, 1024, 768, {{10, 310, 0x00FF00}, {1000, 110, BG}}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    rt::HeadlessRenderer renderer(c.view);
    EXPECT_EQ(renderer.view(), c.view);
    renderer.renderStage(*stage);
    auto pic = renderer.snapshot();
    ASSERT_EQ(pic->pixelWidth(), c.width);
    ASSERT_EQ(pic->pixelHeight(), c.height);
    for (const Mark& m : c.marks) EXPECT_TRUE(near(*pic, m.x, m.y, m.rgb)) << "at " << m.x << "," << m.y;
    bool blue = false;
    for (int y = 0; y < pic->pixelHeight(); ++y)
      for (int x = 0; x < pic->pixelWidth(); ++x) blue = blue || (pic->pixel(x, y) & 0xFFFFFF) == 0x0000FF;
    EXPECT_EQ(blue, c.blueShown) << "the mark at stage x 1100";
    // Input on the device maps back to stage coordinates through the view.
    Point corner = renderer.letterbox().toStage({0, 0});
    EXPECT_DOUBLE_EQ(corner.x, c.view.x);
    EXPECT_DOUBLE_EQ(renderer.pixelScale(), 1);
  }
}

TEST(Render, WindowErrorSuggestsHeadless) {
  rt::test::ScopedEnv driver("SDL_VIDEODRIVER", "no-such-driver");
  try {
    rt::Renderer::createWindow({}, 1280, 768);
    FAIL() << "a window opened without a video driver";
  } catch (const rt::WindowError& e) {
    std::string message = e.what();
    EXPECT_NE(message.find("no window could be opened"), std::string::npos) << message;
    EXPECT_NE(message.find("--headless"), std::string::npos) << message;
  }
}

TEST(Render, WindowLetterboxesTheStage) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the GL and EGL libraries behind SDL's offscreen driver leak on unload; the plain build runs this";
#endif
  rt::test::ScopedEnv driver("SDL_VIDEODRIVER", "offscreen");
  struct Case {
    bool software;
    int width, height;
  } cases[] = {{true, 640, 480}, {false, 640, 480}};
  for (const Case& c : cases) {
    std::unique_ptr<rt::Renderer> window;
    rt::Renderer::WindowSettings settings;
    settings.width = c.width, settings.height = c.height, settings.forceSoftware = c.software;
    try {
      window = rt::Renderer::createWindow(settings, 320, 240 / 2);
    } catch (const rt::WindowError& e) {
      if (!c.software) continue;  // no GL here: the software case already covers the window
      GTEST_SKIP() << e.what();
    }
    SCOPED_TRACE(window->backendName());
    if (c.software) {
      EXPECT_EQ(window->backendName(), "software");
    }
    rt::Letterbox box = window->letterbox();
    EXPECT_DOUBLE_EQ(box.scale, 2);
    EXPECT_DOUBLE_EQ(box.offsetX, 0);
    EXPECT_DOUBLE_EQ(box.offsetY, 120);
    EXPECT_DOUBLE_EQ(window->pixelScale(), 2);

    auto stage = std::make_shared<Stage>(320, 120);
    stage->background = {BG, 1};
    stage->addChild(rect(0, 0, 160, 60, 0xFF0000));
    stage->addChild(rect(10, -50, 50, 40, 0x00FF00));  // off the stage: never in the bars
    window->renderStage(*stage);
    for (auto [x, y] : {std::pair{40, 60}, {600, 400}}) {
      std::uint32_t px = 0;
      SDL_Rect one{x, y, 1, 1};
      ASSERT_EQ(SDL_RenderReadPixels(window->sdlRenderer(), &one, SDL_PIXELFORMAT_ARGB8888, &px, 4), 0);
      EXPECT_EQ(px & 0xFFFFFF, BG) << "the bars show the background at " << x << "," << y;
    }
    window->present();
    auto frame = window->snapshot();
    ASSERT_EQ(frame->pixelWidth(), 320);
    ASSERT_EQ(frame->pixelHeight(), 120);
    EXPECT_TRUE(near(*frame, 80, 30, 0xFF0000, 2));
    EXPECT_TRUE(near(*frame, 240, 90, BG, 2));
    EXPECT_TRUE(near(*frame, 2, 2, 0xFF0000, 2));
    EXPECT_TRUE(near(*frame, 317, 117, BG, 2));

    SDL_SetWindowSize(window->window(), 400, 300);
    window->windowResized(400, 300);
    box = window->letterbox();
    EXPECT_DOUBLE_EQ(box.scale, 1.25);
    EXPECT_DOUBLE_EQ(box.offsetY, 75);
  }
}

TEST(Render, OpeningAWindowLeavesTheComposeSettingAsItFoundIt) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the GL and EGL libraries behind SDL's offscreen driver leak on unload; the plain build runs this";
#endif
  // Video starts without the system's compose table; what the game launches afterwards must not inherit that.
  rt::test::ScopedEnv driver("SDL_VIDEODRIVER", "offscreen");
  for (const char* before : {static_cast<const char*>(nullptr), "/home/someone/.XCompose"}) {
    SCOPED_TRACE(before ? before : "unset");
    if (before) setenv("XCOMPOSEFILE", before, 1);
    else unsetenv("XCOMPOSEFILE");
    rt::Renderer::WindowSettings settings;
    settings.forceSoftware = true;
    settings.width = 64, settings.height = 64;
    try {
      auto window = rt::Renderer::createWindow(settings, 64, 64);
    } catch (const rt::WindowError& e) {
      GTEST_SKIP() << e.what();
    }
    const char* after = std::getenv("XCOMPOSEFILE");
    EXPECT_EQ(after ? std::string(after) : "unset", before ? std::string(before) : "unset");
  }
  unsetenv("XCOMPOSEFILE");
}

TEST(Render, WindowLetterboxesTheView) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the GL and EGL libraries behind SDL's offscreen driver leak on unload; the plain build runs this";
#endif
  rt::test::ScopedEnv driver("SDL_VIDEODRIVER", "offscreen");
  rt::Renderer::WindowSettings settings;
  settings.width = 640, settings.height = 240, settings.forceSoftware = true;
  std::unique_ptr<rt::Renderer> window;
  try {
    // A view 160x120 reaching 40 units left of a 320x120 stage, doubled into the window with bars left and right.
    window = rt::Renderer::createWindow(settings, rt::Rect{-40, 0, 160, 120});
  } catch (const rt::WindowError& e) {
    GTEST_SKIP() << e.what();
  }
  rt::Letterbox box = window->letterbox();
  EXPECT_DOUBLE_EQ(box.scale, 2);
  EXPECT_DOUBLE_EQ(box.offsetX, 160);
  Point stagePoint = box.toStage({160, 0});
  EXPECT_DOUBLE_EQ(stagePoint.x, -40);
  Point windowPoint = box.toWindow({0, 60});
  EXPECT_DOUBLE_EQ(windowPoint.x, 240);
  EXPECT_DOUBLE_EQ(windowPoint.y, 120);

  auto stage = std::make_shared<Stage>(320, 120);
  stage->background = {BG, 1};
  stage->addChild(rect(-30, 10, 20, 20, 0xFF0000));   // off the stage, in the view
  stage->addChild(rect(100, 10, 100, 20, 0x00FF00));  // partly past the view's right edge
  window->renderStage(*stage);
  window->present();
  auto frame = window->snapshot();
  ASSERT_EQ(frame->pixelWidth(), 160);
  ASSERT_EQ(frame->pixelHeight(), 120);
  EXPECT_TRUE(near(*frame, 20, 20, 0xFF0000, 2));
  EXPECT_TRUE(near(*frame, 5, 20, BG, 2));
  EXPECT_TRUE(near(*frame, 150, 20, 0x00FF00, 2));
  std::uint32_t px = 0;
  SDL_Rect beyond{600, 40, 1, 1};  // stage x 180, in the bar right of the view
  ASSERT_EQ(SDL_RenderReadPixels(window->sdlRenderer(), &beyond, SDL_PIXELFORMAT_ARGB8888, &px, 4), 0);
  EXPECT_EQ(px & 0xFFFFFF, BG) << "nothing past the view is drawn in the bars";
}

TEST(Render, TellsGlDrawnOnTheCpuFromAGpu) {
  struct Case {
    const char* glRenderer;
    bool software;
  } cases[] = {
      {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
      {"softpipe", true},
      {"Software Rasterizer", true},
      {"Google SwiftShader", true},
      {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
      {"AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0-13-amd64)", false},
      {"", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(rt::WindowRenderer::isSoftwareRasteriser(c.glRenderer), c.software) << c.glRenderer;

  // Without a GPU device node GL is not even tried.
  struct Dev {
    std::vector<std::string> dirs, files;
    bool gpu;
  } devs[] = {{{"dri"}, {"null"}, true}, {{}, {"nvidia0", "nvidiactl"}, true}, {{"input", "shm"}, {"null", "fb0"}, false}};
  for (const Dev& d : devs) {
    rt::test::TempDir dev;
    for (const auto& name : d.dirs) std::filesystem::create_directory(dev.path() / name);
    for (const auto& name : d.files) std::ofstream(dev.path() / name).put('x');
    EXPECT_EQ(rt::WindowRenderer::hasGpuDevice(dev.str()), d.gpu) << (d.dirs.empty() ? d.files[0] : d.dirs[0]);
  }
  EXPECT_FALSE(rt::WindowRenderer::hasGpuDevice("/no/such/dev"));
}

TEST(Render, SoftwareDrawingNeverAsksForGl) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the GL and EGL libraries behind SDL's offscreen driver leak on unload; the plain build runs this";
#endif
  rt::test::ScopedEnv driver("SDL_VIDEODRIVER", "offscreen");
  for (bool software : {true, false}) {
    SCOPED_TRACE(software ? "software" : "auto");
    SDL_ResetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION);
    rt::Renderer::WindowSettings settings;
    settings.width = 64, settings.height = 48, settings.forceSoftware = software;
    std::unique_ptr<rt::Renderer> window;
    try {
      window = rt::Renderer::createWindow(settings, 64, 48);
    } catch (const rt::WindowError& e) {
      GTEST_SKIP() << e.what();
    }
    auto& sdl = static_cast<rt::WindowRenderer&>(*window);
    bool gpu = rt::WindowRenderer::hasGpuDevice();
    bool drawsInSoftware = software || !gpu || rt::WindowRenderer::isSoftwareRasteriser(sdl.glRenderer());
    if (software || !gpu) {
      EXPECT_EQ(sdl.glRenderer(), "") << "GL was tried where it cannot help";
    }
    if (!drawsInSoftware) {
      EXPECT_NE(window->backendName(), "software") << sdl.glRenderer();
      continue;
    }
    EXPECT_EQ(window->backendName(), "software") << sdl.glRenderer();
    const char* hint = SDL_GetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION);
    EXPECT_STREQ(hint ? hint : "(unset)", "0") << "the window's surface would be a GL texture";
    EXPECT_EQ(SDL_GetWindowFlags(window->window()) & SDL_WINDOW_OPENGL, 0u);
    auto stage = std::make_shared<Stage>(64, 48);
    stage->addChild(rect(0, 0, 32, 48, 0xFF0000));
    window->renderStage(*stage);
    window->present();
    EXPECT_TRUE(near(*window->snapshot(), 10, 10, 0xFF0000, 2));
  }
}

class RenderAppTest : public rt::test::TestApp {};

TEST_F(RenderAppTest, HeadlessAppShotsAreStageSized) {
  app->stage().background = {0x336699, 1};
  app->stage().addChild(rect(1000, 600, 100, 100, 0xFFFFFF));
  app->render();
  auto frame = app->renderer().snapshot();
  ASSERT_EQ(frame->pixelWidth(), rt::Stage::DEFAULT_WIDTH);
  ASSERT_EQ(frame->pixelHeight(), rt::Stage::DEFAULT_HEIGHT);
  EXPECT_TRUE(near(*frame, 1050, 650, 0xFFFFFF));
  EXPECT_TRUE(near(*frame, 10, 10, 0x336699));
  EXPECT_DOUBLE_EQ(app->renderer().pixelScale(), 1);
}


class ViewAppTest : public rt::test::TestApp {
 protected:
  void SetUp() override {
    options.view = {-128, 0, 1280, 768};
    TestApp::SetUp();
  }
};

TEST_F(ViewAppTest, HeadlessAppShotsShowTheOptionsView) {
  app->stage().addChild(rect(-100, 100, 20, 20, 0xFFFFFF));
  app->render();
  auto frame = app->renderer().snapshot();
  ASSERT_EQ(frame->pixelWidth(), 1280);
  EXPECT_TRUE(near(*frame, 38, 110, 0xFFFFFF));
  EXPECT_EQ(app->renderer().view(), (rt::Rect{-128, 0, 1280, 768}));
}

TEST(RenderApp, AnEmptyViewIsRefused) {
  rt::Options options;
  options.view = {0, 0, 0, 768};
  EXPECT_THROW(rt::App(rt::App::Mode::Headless, options), std::logic_error);
}

}  // namespace
