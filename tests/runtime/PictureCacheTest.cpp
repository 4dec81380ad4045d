#include "runtime/library/PictureCache.hpp"

#include <SDL.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "runtime/anim/Clock.hpp"
#include "runtime/display/Bitmap.hpp"
#include "runtime/display/Clip.hpp"
#include "runtime/display/Stage.hpp"
#include "runtime/library/Library.hpp"
#include "runtime/render/HeadlessRenderer.hpp"
#include "runtime/render/Renderer.hpp"
#include "tests/support/TestApp.hpp"

namespace {

using rt::BitmapData;
using rt::Clip;
using rt::Library;

constexpr int SIDE = 16;
constexpr std::size_t PICTURE_BYTES = SIDE * SIDE * 4;

/// A folder with a library of four 16x16 pictures P1..P4 of distinct colours, a screen "Screen" showing P1
/// and P2 (P2 inside a nested clip, and as a button state), and "Lost", whose file is missing.
class PictureFiles {
 public:
  PictureFiles() {
    std::filesystem::create_directories(dir.path() / "art" / "pics");
    std::filesystem::create_directories(dir.path() / "library");
    for (int i = 1; i <= 4; ++i) {
      BitmapData picture(SIDE, SIDE);
      SDL_FillRect(picture.surface(), nullptr, colour(i));
      rt::savePng(picture, (dir.path() / "art" / "pics" / ("p" + std::to_string(i) + ".png")).string());
    }
    std::ofstream(dir.path() / "library" / "pics.json") << R"({"symbols": {
      "P1": {"kind": "bitmap", "art": "pics/p1"}, "P2": {"kind": "bitmap", "art": "pics/p2"},
      "P3": {"kind": "bitmap", "art": "pics/p3"}, "P4": {"kind": "bitmap", "art": "pics/p4"},
      "Lost": {"kind": "bitmap", "art": "pics/lost"},
      "Inner": {"kind": "clip", "children": [{"name": "two", "picture": "P2"}]},
      "Press": {"kind": "button", "up": "P2", "hit": "P1"},
      "Screen": {"kind": "clip", "children": [{"name": "one", "picture": "P1"}, {"name": "inner", "symbol": "Inner"},
                                              {"name": "press", "symbol": "Press"}]}}})";
  }
  static std::uint32_t colour(int i) { return 0xFF000000u | (0x3Fu * std::uint32_t(i)) << 8; }
  std::string str() const { return dir.str(); }
  std::string libraryDir() const { return dir.str() + "/library"; }
  std::string picturePath(int i) const { return dir.str() + "/art/pics/p" + std::to_string(i) + ".png"; }

  rt::test::TempDir dir;
};

TEST(PictureCache, AScreenMadeAgainCostsNoDecodingAndShowsTheSamePixels) {
  PictureFiles files;
  Library lib(files.libraryDir(), files.str());
  auto screen = lib.createClip("Screen");
  EXPECT_EQ(lib.pictures().decodes(), 2u) << "P2 is decoded once though the screen shows it twice";
  auto one = screen->getChildAs<rt::Bitmap>("one")->bitmapData();
  ASSERT_NE(one, nullptr);
  const BitmapData* first = one.get();
  one.reset();
  screen.reset();
  EXPECT_EQ(lib.pictures().size(), 2u) << "the pictures outlive the screen";
  EXPECT_EQ(lib.pictures().bytes(), 2 * PICTURE_BYTES);

  screen = lib.createClip("Screen");
  EXPECT_EQ(lib.pictures().decodes(), 2u);
  auto again = screen->getChildAs<rt::Bitmap>("one")->bitmapData();
  EXPECT_EQ(again.get(), first);
  EXPECT_EQ(again->pixel(3, 3), PictureFiles::colour(1));
  auto two = screen->getChildAs<Clip>("inner")->getChildAs<rt::Bitmap>("two")->bitmapData();
  EXPECT_EQ(two->pixel(3, 3), PictureFiles::colour(2));
  EXPECT_EQ(two, lib.bitmapData("P2"));
}

TEST(PictureCache, PastTheBoundTheLeastRecentlyUsedGoFirst) {
  PictureFiles files;
  rt::PictureCache cache(3 * PICTURE_BYTES);
  for (int i : {1, 2, 3}) cache.get(files.picturePath(i), 1);
  cache.get(files.picturePath(1), 1);  // P1 used again: P2 is now the least recently used
  cache.get(files.picturePath(4), 1);
  EXPECT_EQ(cache.decodes(), 4u);
  EXPECT_EQ(cache.bytes(), 3 * PICTURE_BYTES);
  EXPECT_FALSE(cache.holds(files.picturePath(2), 1));
  for (int i : {1, 3, 4}) EXPECT_TRUE(cache.holds(files.picturePath(i), 1)) << i;

  // The one let go is decoded again on its next use, and the next least recently used goes for it.
  EXPECT_EQ(cache.get(files.picturePath(2), 1)->pixel(0, 0), PictureFiles::colour(2));
  EXPECT_EQ(cache.decodes(), 5u);
  EXPECT_FALSE(cache.holds(files.picturePath(3), 1));

  // A density is part of a picture's identity: the same file at 2x is another picture.
  auto twice = cache.get(files.picturePath(1), 2);
  EXPECT_DOUBLE_EQ(twice->width(), SIDE / 2.0);
  EXPECT_NE(twice, cache.get(files.picturePath(1), 1));

  // With no room at all only what is in use stays.
  cache.setBudget(0);
  EXPECT_EQ(cache.size(), 1u);
  EXPECT_EQ(cache.bytes(), PICTURE_BYTES);
  twice.reset();
  cache.trim();
  EXPECT_EQ(cache.size(), 0u);
  EXPECT_EQ(cache.bytes(), 0u);
}

TEST(PictureCache, APictureStillShownIsNeverFreedAndStaysShared) {
  PictureFiles files;
  Library lib(files.libraryDir(), files.str());
  lib.pictures().setBudget(PICTURE_BYTES);
  auto shown = lib.createBitmap("P1");
  std::weak_ptr<BitmapData> watch = shown->bitmapData();
  for (const char* other : {"P2", "P3", "P4", "P2"}) lib.bitmapData(other);
  EXPECT_FALSE(watch.expired());
  EXPECT_EQ(shown->bitmapData()->pixel(5, 5), PictureFiles::colour(1));
  EXPECT_EQ(lib.createBitmap("P1")->bitmapData(), shown->bitmapData()) << "one picture for every Bitmap of a class";
  EXPECT_EQ(lib.pictures().decodes(), 5u) << "P1 once; P2 twice, as it had to go for P3";
  EXPECT_TRUE(lib.pictures().holds(files.picturePath(1), 1));
  EXPECT_GT(lib.pictures().bytes(), lib.pictures().budget()) << "what is in use is over the bound, not freed";

  // Once its screen is gone it is one more picture of the cache: the next trim brings the count back within
  // the bound, and with no room it goes.
  shown.reset();
  lib.pictures().trim();
  EXPECT_LE(lib.pictures().bytes(), lib.pictures().budget());
  lib.pictures().setBudget(0);
  EXPECT_TRUE(watch.expired());
}

TEST(PictureCache, AMissingPictureLogsOnceAndGivesAnEmptyBitmap) {
  PictureFiles files;
  Library lib(files.libraryDir(), files.str());
  testing::internal::CaptureStderr();
  auto lost = lib.createBitmap("Lost");
  auto lostAgain = lib.createBitmap("Lost");
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(lost->bitmapData(), nullptr);
  EXPECT_EQ(lostAgain->bitmapData(), nullptr);
  EXPECT_EQ(lost->width(), 0);
  const std::string line = "cannot load picture " + files.str() + "/art/pics/lost.png";
  auto firstAt = err.find(line);
  ASSERT_NE(firstAt, std::string::npos) << err;
  EXPECT_EQ(err.find(line, firstAt + 1), std::string::npos) << "logged once: " << err;
  EXPECT_EQ(lib.pictures().size(), 0u);
  EXPECT_EQ(lib.pictures().bytes(), 0u);
  EXPECT_EQ(lib.pictures().decodes(), 0u);
}

TEST(PictureCache, PicturesDecodedTogetherAreTheOnesGetGivesOneByOne) {
  PictureFiles files;
  rt::PictureCache cache;
  auto held = cache.get(files.picturePath(2), 1);
  const std::string lost = files.str() + "/art/pics/lost.png";
  struct Case {
    std::string path;
    std::uint32_t colour;  // 0: no picture
  };
  const std::vector<Case> cases{{files.picturePath(1), PictureFiles::colour(1)},
                                {files.picturePath(3), PictureFiles::colour(3)},
                                {lost, 0},
                                {files.picturePath(1), PictureFiles::colour(1)},
                                {files.picturePath(2), PictureFiles::colour(2)},
                                {files.picturePath(4), PictureFiles::colour(4)}};
  std::vector<std::pair<std::string, double>> wanted;
  for (const Case& c : cases) wanted.emplace_back(c.path, 1);
  testing::internal::CaptureStderr();
  auto got = cache.getTogether(wanted);
  std::string err = testing::internal::GetCapturedStderr();
  ASSERT_EQ(got.size(), cases.size());
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].path);
    if (!cases[i].colour) {
      EXPECT_EQ(got[i], nullptr);
      continue;
    }
    ASSERT_NE(got[i], nullptr);
    EXPECT_EQ(got[i]->pixel(3, 3), cases[i].colour);
    EXPECT_EQ(got[i], cache.get(cases[i].path, 1)) << "the cache holds the very picture it gave";
  }
  EXPECT_EQ(got[4], held) << "a picture in memory is not decoded again";
  EXPECT_EQ(cache.decodes(), 4u) << "P2 before, then P1, P3 and P4 once each";
  EXPECT_EQ(cache.size(), 4u);
  EXPECT_NE(err.find("cannot load picture " + lost), std::string::npos) << err;
}

/// A little stage of the PictureFiles' pictures drawn by a headless renderer, which keeps textures as a
/// window's renderer does.
class PictureMemory : public ::testing::Test {
 protected:
  /// A Bitmap of a library picture at a place of the stage.
  std::shared_ptr<rt::Bitmap> show(const std::string& className, double x) {
    auto bitmap = lib.createBitmap(className);
    bitmap->x = x;
    stage->addChild(bitmap);
    return bitmap;
  }
  std::shared_ptr<BitmapData> shot() {
    renderer->renderStage(*stage);
    return renderer->snapshot();
  }

  PictureFiles files;
  Library lib{files.libraryDir(), files.str()};
  std::unique_ptr<rt::Renderer> renderer = std::make_unique<rt::HeadlessRenderer>(80, 20);
  std::shared_ptr<rt::Stage> stage = std::make_shared<rt::Stage>(80, 20);
};

TEST_F(PictureMemory, APictureDrawnIsHeldOnceAsItsTexture) {
  auto one = show("P1", 0)->bitmapData();
  auto two = show("P2", 20)->bitmapData();
  // A picture made in memory has no file to read again: it keeps its pixels beside its texture.
  auto made = std::make_shared<BitmapData>(SIDE, SIDE);
  SDL_FillRect(made->surface(), nullptr, PictureFiles::colour(4));
  made->markChanged();
  auto madeBitmap = std::make_shared<rt::Bitmap>(made);
  madeBitmap->x = 40;
  stage->addChild(madeBitmap);
  EXPECT_TRUE(one->hasPixels()) << "not drawn yet: only its pixels";
  EXPECT_EQ(lib.pictures().bytes(), 2 * PICTURE_BYTES);

  auto frame = shot();
  for (const auto& [picture, x, colour] : {std::tuple{one, 5, 1}, {two, 25, 2}}) {
    EXPECT_FALSE(picture->hasPixels()) << colour;
    EXPECT_EQ(picture->textures(), 1u);
    EXPECT_EQ(picture->heldBytes(), PICTURE_BYTES) << "held once, as its texture";
    EXPECT_EQ(frame->pixel(x, 5), PictureFiles::colour(colour));
  }
  EXPECT_EQ(lib.pictures().bytes(), 2 * PICTURE_BYTES);
  EXPECT_TRUE(made->hasPixels());
  EXPECT_EQ(made->heldBytes(), 2 * PICTURE_BYTES);
  EXPECT_EQ(frame->pixel(45, 5), PictureFiles::colour(4));

  // Drawing into a picture reads again the pixels of what it draws, and lets them go again after.
  auto drawn = renderer->drawToBitmap(*stage->getChildAt(1));
  EXPECT_EQ(drawn->pixel(5, 5), PictureFiles::colour(2));
  EXPECT_EQ(two->decodesAgain(), 1u);
  EXPECT_FALSE(two->hasPixels());

  // Reading a pixel decodes the file again and keeps the pixels for the next read.
  EXPECT_EQ(one->pixel(3, 3), PictureFiles::colour(1));
  EXPECT_EQ(one->pixel(4, 4), PictureFiles::colour(1));
  EXPECT_EQ(one->decodesAgain(), 1u);
  EXPECT_EQ(one->heldBytes(), 2 * PICTURE_BYTES) << "pixels and texture both count";
  EXPECT_EQ(shot()->pixel(5, 5), PictureFiles::colour(1));
  EXPECT_EQ(lib.pictures().decodes(), 2u) << "the cache decoded each file once";
}

TEST_F(PictureMemory, ALostTextureIsDecodedAgainFromItsFile) {
  auto one = show("P1", 0)->bitmapData();
  shot();
  ASSERT_FALSE(one->hasPixels());

  // A device reset: the picture has nothing in memory until it is drawn again, from its file.
  renderer->texturesLost();
  EXPECT_EQ(renderer->textureBytes(), 0u);
  EXPECT_EQ(one->heldBytes(), 0u);
  EXPECT_EQ(shot()->pixel(5, 5), PictureFiles::colour(1));
  EXPECT_EQ(one->decodesAgain(), 1u);
  EXPECT_EQ(one->heldBytes(), PICTURE_BYTES);

  // Another renderer in place of the first: the same.
  renderer = std::make_unique<rt::HeadlessRenderer>(80, 20);
  EXPECT_EQ(one->textures(), 0u) << "the first renderer's texture went with it";
  EXPECT_EQ(shot()->pixel(5, 5), PictureFiles::colour(1));
  EXPECT_EQ(one->decodesAgain(), 2u);

  // A file gone meanwhile: logged once, the picture is drawn empty at its size, and nothing else breaks.
  std::filesystem::remove(files.picturePath(1));
  renderer->texturesLost();
  testing::internal::CaptureStderr();
  auto frame = shot();
  shot();
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(frame->pixel(5, 5), shot()->pixel(60, 5)) << "only the background shows";
  EXPECT_DOUBLE_EQ(one->width(), SIDE);
  const std::string line = "cannot read picture " + files.picturePath(1) + " again";
  ASSERT_NE(err.find(line), std::string::npos) << err;
  EXPECT_EQ(err.find(line, err.find(line) + 1), std::string::npos) << "logged once: " << err;
  EXPECT_TRUE(one->source().empty()) << "not let go again: it has no file left";
}

TEST_F(PictureMemory, TheBudgetCountsPixelsAndTexturesTogetherAndEvictsTheLeastRecentlyUsedNotShown) {
  lib.pictures().setBudget(2 * PICTURE_BYTES);
  auto shown = show("P1", 0);
  shot();
  lib.bitmapData("P2");
  EXPECT_EQ(lib.pictures().size(), 2u) << "P1 drawn is held once: both fit";

  // P1 is the least recently used, but shown: P2 goes for P3.
  lib.bitmapData("P3");
  EXPECT_TRUE(lib.pictures().holds(files.picturePath(1), 1));
  EXPECT_FALSE(lib.pictures().holds(files.picturePath(2), 1));
  EXPECT_TRUE(lib.pictures().holds(files.picturePath(3), 1));

  // P1's pixels read again count beside its texture: P3 goes at the next trim.
  EXPECT_EQ(shown->bitmapData()->pixel(1, 1), PictureFiles::colour(1));
  lib.pictures().trim();
  EXPECT_FALSE(lib.pictures().holds(files.picturePath(3), 1));
  EXPECT_EQ(lib.pictures().bytes(), 2 * PICTURE_BYTES);
}

TEST(PictureCache, AScreenLeftLetsItsPicturesGoOnceNothingHoldsThem) {
  PictureFiles files;
  Library lib(files.libraryDir(), files.str());
  auto held = [&](int i) { return lib.pictures().holds(files.picturePath(i), 1); };

  lib.beginScreen();
  auto first = lib.createClip("Screen");  // P1 and P2
  lib.bitmapData("P3");                    // asked for, not kept by the screen
  std::weak_ptr<BitmapData> one = first->getChildAs<rt::Bitmap>("one")->bitmapData();

  // The next screen is made while the first is still shown, and shares P2 with it.
  const auto second = lib.beginScreen();
  auto next = lib.createBitmap("P2");
  auto p4 = lib.createBitmap("P4");
  lib.leaveScreensBefore(second);
  EXPECT_FALSE(held(3)) << "nothing held it: gone at once";
  EXPECT_TRUE(held(1)) << "the first screen still shows it";
  EXPECT_FALSE(one.expired());

  // Once the first screen is gone, so is what only it showed.
  first.reset();
  lib.pictures().trim();
  EXPECT_TRUE(one.expired());
  EXPECT_FALSE(held(1));
  EXPECT_TRUE(held(2)) << "asked for by the screen shown now";
  EXPECT_TRUE(held(4));

  // What the screen shown now decodes ahead for the next one stays, in memory or queued; the rest goes.
  lib.preload({"P1"});
  EXPECT_FALSE(lib.preloadUntil(rt::Clock::wallMs() + 1000));
  const auto third = lib.beginScreen();
  lib.preload({"P4"});
  EXPECT_EQ(lib.preloadsQueued(), 0u) << "P4 is in memory: kept for the next screen, not queued";
  p4.reset();
  next.reset();
  lib.leaveScreensBefore(third);
  EXPECT_TRUE(held(4));
  EXPECT_FALSE(held(1)) << "decoded ahead for a screen that did not come";
  EXPECT_FALSE(held(2));

  // A picture asked for again before its screen is gone stays with the new screen.
  lib.beginScreen();
  auto again = lib.createBitmap("P4");
  const auto fourth = lib.beginScreen();
  lib.bitmapData("P4");
  lib.leaveScreensBefore(fourth);
  again.reset();
  lib.pictures().trim();
  EXPECT_TRUE(held(4));
  EXPECT_EQ(lib.pictures().decodes(), 5u) << "P1 twice (decoded ahead after it went), P2, P3 and P4 once";
}

TEST(PicturePreload, IdleTimeDecodesTheNextScreensPicturesAhead) {
  PictureFiles files;
  Library lib(files.libraryDir(), files.str());
  lib.preload({"Screen", "NoSuchSymbol", "Screen"});
  EXPECT_EQ(lib.preloadsQueued(), 2u) << "P1 and P2, each once, through the nested clip and the button";
  EXPECT_TRUE(lib.preloadUntil(rt::Clock::wallMs())) << "no time: nothing decoded";
  EXPECT_EQ(lib.pictures().decodes(), 0u);
  EXPECT_FALSE(lib.preloadUntil(rt::Clock::wallMs() + 1000));
  EXPECT_EQ(lib.pictures().decodes(), 2u);
  auto screen = lib.createClip("Screen");
  EXPECT_EQ(lib.pictures().decodes(), 2u) << "the screen is made without decoding";

  // Pictures in memory are not queued again; into a full cache nothing is decoded ahead. A new list takes
  // the place of the one before.
  lib.preload({"Screen"});
  EXPECT_EQ(lib.preloadsQueued(), 0u);
  lib.preload({"P3"});
  lib.preload({"P4"});
  EXPECT_EQ(lib.preloadsQueued(), 1u);
  lib.pictures().setBudget(2 * PICTURE_BYTES);
  lib.preload({"P3", "P4"});
  EXPECT_FALSE(lib.preloadUntil(rt::Clock::wallMs() + 1000));
  EXPECT_EQ(lib.pictures().decodes(), 2u);
}

/// A headless app whose assets are the little library of PictureFiles.
class PicturePreloadApp : public rt::test::TestApp {
 protected:
  void SetUp() override {
    options.assetDir = files.str();
    TestApp::SetUp();
  }
  PictureFiles files;
};

TEST_F(PicturePreloadApp, TheAppsLibraryPreloadsInTheLoopsIdleTime) {
  Library& lib = app->service<Library>();
  ASSERT_TRUE(lib.has("Screen")) << "the app's library reads " << files.str() << "/library";
  lib.preload({"Screen"});
  app->runIdle(0);
  EXPECT_EQ(lib.preloadsQueued(), 2u);
  app->runIdle(1000);
  EXPECT_EQ(lib.preloadsQueued(), 0u);
  EXPECT_EQ(lib.pictures().decodes(), 2u);
}

}  // namespace
