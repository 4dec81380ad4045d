/*
 * Runs rt::StartPictures through successive starts: build it on a list path, look at listed(),
 * take() pictures, call done(), then compare the list left on disk with what was asked for. The
 * fixture writes two small PNGs of different colours into a temporary folder, so a pixel tells
 * which file a surface came from. Surfaces handed out by take() are freed by the tests.
 */
#include "runtime/library/StartPictures.hpp"

#include <SDL.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "runtime/display/BitmapData.hpp"
#include "runtime/render/Renderer.hpp"
#include "tests/support/TestApp.hpp"

namespace {

std::vector<std::string> linesOf(const std::string& file) {
  std::vector<std::string> lines;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::uint32_t pixelOf(SDL_Surface* s) {
  // Converting first lets the pixel be read as one 32-bit ARGB value whatever format s has. Only
  // the converted copy is freed here; s stays with the caller.
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
  std::uint32_t p = static_cast<const std::uint32_t*>(argb->pixels)[0];
  SDL_FreeSurface(argb);
  return p;
}

class StartPicturesFiles : public ::testing::Test {
 protected:
  StartPicturesFiles() {
    for (int i = 1; i <= 2; ++i) {
      rt::BitmapData picture(4, 4);
      SDL_FillRect(picture.surface(), nullptr, colour(i));
      rt::savePng(picture, picture_(i));
    }
  }
  // Opaque, with the number in the red byte: 1 gives 0xFF400000 and 2 gives 0xFF800000. No result
  // is 0, which leaves 0 free to mean "no picture" in the case table below. From 4 on the product
  // would spill out of the red byte.
  static std::uint32_t colour(int i) { return 0xFF000000u | (0x40u * std::uint32_t(i)) << 16; }
  std::string picture_(int i) const { return dir.str() + "/p" + std::to_string(i) + ".png"; }
  std::string list() const { return dir.str() + "/data/start-pictures.txt"; }
  rt::test::TempDir dir;
};

TEST_F(StartPicturesFiles, WhatTheLastStartAskedForIsDecodedAheadAndTheListFollowsThisStart) {
  const std::string missing = dir.str() + "/gone.png";
  {
    rt::StartPictures first(list());
    EXPECT_TRUE(first.listed().empty()) << "no list yet";
    EXPECT_EQ(first.take(picture_(1)), nullptr);
    // A path with no file behind it is still noted, so it turns up in the list below.
    EXPECT_EQ(first.take(missing), nullptr);
    first.done();
    EXPECT_EQ(first.take(picture_(2)), nullptr) << "after the first frame nothing is noted any more";
  }
  EXPECT_EQ(linesOf(list()), (std::vector<std::string>{picture_(1), missing}));

  rt::StartPictures second(list());
  EXPECT_EQ(second.listed(), (std::vector<std::string>{picture_(1), missing}));
  struct Case {
    std::string path;
    std::uint32_t colour;  // 0: nothing decoded ahead
  };
  // The order differs from the list's on purpose: the rewritten list must follow the order of
  // asking. The second take of picture 1 gets null because the first took the surface away, and
  // the repeat adds no second line.
  for (const Case& c : {Case{missing, 0}, Case{picture_(2), 0}, Case{picture_(1), colour(1)}, Case{picture_(1), 0}}) {
    SCOPED_TRACE(c.path);
    SDL_Surface* s = second.take(c.path);
    EXPECT_EQ(s != nullptr, c.colour != 0);
    if (s) {
      EXPECT_EQ(pixelOf(s), c.colour);
    }
    // SDL_FreeSurface accepts null, so the cases without a picture need no branch.
    SDL_FreeSurface(s);
  }
  second.done();
  EXPECT_EQ(linesOf(list()), (std::vector<std::string>{missing, picture_(2), picture_(1)}));
}

TEST_F(StartPicturesFiles, TheGamesOwnListStandsInUntilThePlayerHasOne) {
  // The game's list names its pictures from the assets folder; the player's names them as they were asked for.
  const std::string assets = dir.str();
  // The temporary stream closes at the end of the statement, so the list is on disk before it is
  // read. One entry is relative and one absolute; both must come out as full paths.
  std::ofstream(assets + "/" + rt::StartPictures::SHIPPED_LIST) << "p1.png\n" << picture_(2) << "\n";
  {
    rt::StartPictures first(list(), assets);
    EXPECT_EQ(first.listed(), (std::vector<std::string>{picture_(1), picture_(2)}));
    SDL_Surface* s = first.take(picture_(1));
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(pixelOf(s), colour(1));
    SDL_FreeSurface(s);
    SDL_FreeSurface(first.take(picture_(2)));
    first.done();
  }
  EXPECT_FALSE(std::filesystem::exists(list())) << "the start went as the game's list said: nothing to note";
  {
    rt::StartPictures second(list(), assets);
    // Only one of the two listed pictures is asked for, and this difference is what gets the
    // player's list written.
    SDL_FreeSurface(second.take(picture_(2)));
    second.done();
  }
  EXPECT_EQ(linesOf(list()), (std::vector<std::string>{picture_(2)}));
  rt::StartPictures third(list(), assets);
  EXPECT_EQ(third.listed(), (std::vector<std::string>{picture_(2)})) << "once the player has a list, it is the one";
  std::ofstream(list(), std::ios::trunc) << "";
  rt::StartPictures emptied(list(), assets);
  EXPECT_TRUE(emptied.listed().empty()) << "an empty list of the player's own is no reason to take the game's";
  rt::StartPictures noAssets(dir.str() + "/none.txt", dir.str() + "/no/such/folder");
  EXPECT_TRUE(noAssets.listed().empty());
}

TEST_F(StartPicturesFiles, AListThatIsNoListCostsNothingButItsDecoding) {
  // std::ofstream creates no folders, so without this the lists below would not be written.
  std::filesystem::create_directories(dir.path() / "data");
  struct Case {
    const char* what;
    std::string text;
    std::size_t listed;
  };
  std::string many;
  for (std::size_t i = 0; i < rt::StartPictures::MAX_FILES + 5; ++i) many += dir.str() + "/n" + std::to_string(i) + ".png\n";
  // The counts are of names, not of pictures that decode: the files in the long list don't exist.
  // The binary text needs its explicit length because it begins with a null byte; its blank second
  // line is not counted, which leaves 1.
  const Case cases[] = {
      {"empty", "", 0},
      {"binary", std::string("\0\x01\xff\n\n", 5), 1},
      {"one line far too long", std::string(100000, 'x'), 0},
      {"longer than the bound", many, rt::StartPictures::MAX_FILES},
      {"the same file twice", picture_(2) + "\n" + picture_(2) + "\n", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::ofstream(list(), std::ios::binary | std::ios::trunc) << c.text;
    rt::StartPictures start(list());
    EXPECT_EQ(start.listed().size(), c.listed);
    SDL_Surface* s = start.take(picture_(2));
    if (c.text.starts_with(picture_(2))) {
      ASSERT_NE(s, nullptr);
      EXPECT_EQ(pixelOf(s), colour(2));
    } else {
      EXPECT_EQ(s, nullptr);
    }
    SDL_FreeSurface(s);
  }
  rt::StartPictures unread(dir.str() + "/no/such/folder/list.txt");
  EXPECT_TRUE(unread.listed().empty());
}

}  // namespace
