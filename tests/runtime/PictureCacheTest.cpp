#include "runtime/library/PictureCache.hpp"

#include <SDL.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "runtime/anim/Clock.hpp"
#include "runtime/display/Bitmap.hpp"
#include "runtime/display/Clip.hpp"
#include "runtime/library/Library.hpp"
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

  // Pictures in memory are not queued again; into a full cache nothing is decoded ahead.
  lib.preload({"Screen"});
  EXPECT_EQ(lib.preloadsQueued(), 0u);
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
