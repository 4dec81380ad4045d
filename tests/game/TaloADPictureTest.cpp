#include "game/lib/ad/TaloADPicture.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "game/lib/ad/TaloADPictureCheck.hpp"
#include "tests/game/PictureBytes.hpp"
#include "tests/support/Executable.hpp"
#include "tests/support/TestApp.hpp"
#include "tests/support/Corpus.hpp"

namespace durar {
namespace {

namespace fs = std::filesystem;
using test::afterHeader;
using test::bigEndian32;
using test::pngChunk;

/// A picture of `w` x `h` as SDL_image's encoders write it: "png" or "jpg".
std::string encoded(int w, int h, const std::string& format) {
  rt::test::TempDir dir;
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  for (int y = 0; y < h; ++y) {
    SDL_Rect row{0, y, w, 1};
    SDL_FillRect(surface, &row, 0xFF000000u | static_cast<std::uint32_t>(y * 3) << 8 | 0x8F00D3u);
  }
  const std::string path = dir.str() + "/p." + format;
  const int saved = format == "png" ? IMG_SavePNG(surface, path.c_str()) : IMG_SaveJPG(surface, path.c_str(), 90);
  SDL_FreeSurface(surface);
  EXPECT_EQ(saved, 0) << IMG_GetError();
  return rt::test::readFile(path);
}

/// Offset of the first JPEG segment with `marker`, walking the segments from the start.
std::size_t segmentAt(const std::string& jpeg, unsigned char marker) {
  std::size_t at = 2;
  while (at + 4 <= jpeg.size()) {
    if (static_cast<unsigned char>(jpeg[at + 1]) == marker) return at;
    at += 2 + ((static_cast<unsigned char>(jpeg[at + 2]) << 8) | static_cast<unsigned char>(jpeg[at + 3]));
  }
  ADD_FAILURE() << "no marker " << int{marker};
  return 0;
}

std::string withByte(std::string bytes, std::size_t at, char value) {
  bytes[at] = value;
  return bytes;
}

std::string jpegSegment(unsigned char marker, const std::string& body) {
  const std::size_t length = body.size() + 2;
  return std::string{'\xFF', static_cast<char>(marker), static_cast<char>(length >> 8), static_cast<char>(length)} +
         body;
}

TaloADPictureCheck::Result check(const std::string& bytes) { return TaloADPictureCheck::check(bytes, 1024, 512); }

TEST(TaloADPictureCheck, AcceptsWhatEncodersWriteAndEndsAtThePicturesEnd) {
  struct Case {
    const char* what;
    std::string bytes;
    const char* type;
    std::uint32_t w, h;
    std::size_t length;
  };
  const std::string png = encoded(300, 80, "png"), jpg = encoded(300, 80, "jpg");
  const std::string withGamma = afterHeader(png, pngChunk("gAMA", bigEndian32(45455)));
  const Case cases[] = {
      {"a PNG", png, "PNG", 300, 80, png.size()},
      {"a PNG with a gAMA chunk after its header", withGamma, "PNG", 300, 80, withGamma.size()},
      {"a PNG with bytes after IEND", png + std::string(100, '\x3A'), "PNG", 300, 80, png.size()},
      {"a JPEG", jpg, "JPG", 300, 80, jpg.size()},
      {"a JPEG with bytes after its end", jpg + "\xFF\xD8trailing", "JPG", 300, 80, jpg.size()},
      {"a JPEG with fill bytes before a marker", jpg.substr(0, 2) + "\xFF\xFF" + jpg.substr(2), "JPG", 300, 80,
       jpg.size() + 2},
      {"a PNG of the largest size", encoded(1024, 512, "png"), "PNG", 1024, 512, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto r = check(c.bytes);
    ASSERT_TRUE(r.ok) << r.why;
    EXPECT_STREQ(r.type, c.type);
    EXPECT_EQ(r.width, c.w);
    EXPECT_EQ(r.height, c.h);
    EXPECT_EQ(r.length, c.length ? c.length : c.bytes.size());
  }

  // Every picture the build rasterises, whatever its size: the walk refuses no real encoder's output.
  int pictures = 0;
  for (const auto& entry : fs::recursive_directory_iterator(rt::test::assetDir())) {
    if (entry.path().extension() != ".png") continue;
    const std::string bytes = rt::test::readFile(entry.path().string());
    auto r = TaloADPictureCheck::check(bytes, 1 << 16, 1 << 16);
    EXPECT_TRUE(r.ok && r.length == bytes.size()) << entry.path() << ": " << r.why;
    ++pictures;
  }
  EXPECT_GT(pictures, 0) << "the built assets hold pictures";
}

TEST(TaloADPictureCheck, RefusesPicturesWhoseStructureIsWrong) {
  struct Case {
    const char* what;
    std::string bytes;
    const char* why;  // part of the reason
  };
  const std::string png = encoded(300, 80, "png"), jpg = encoded(300, 80, "jpg");
  const std::string gamma = afterHeader(png, pngChunk("gAMA", bigEndian32(45455)));
  const std::size_t idat = gamma.find("IDAT") - 4, iend = gamma.find("IEND") - 4;
  std::string manyChunks = png.substr(0, 33);
  for (int i = 0; i < TaloADPictureCheck::MAX_PNG_CHUNKS; ++i) manyChunks += pngChunk("tEXt", "");
  manyChunks += png.substr(33);
  const std::size_t app0 = segmentAt(jpg, 0xE0), sof = segmentAt(jpg, 0xC0), sos = segmentAt(jpg, 0xDA);
  const std::string sofSegment = jpg.substr(sof, 2 + 8 + 3 * 3);
  const std::string tinyScan = jpegSegment(0xDA, std::string("\x01\x01\x00\x00\x3F\x00", 6)) + '\0';
  std::string manyScans = jpg.substr(0, sos);
  for (int i = 0; i <= TaloADPictureCheck::MAX_JPEG_SCANS; ++i) manyScans += tinyScan;
  std::string manySegments = jpg.substr(0, 2);
  for (int i = 0; i <= TaloADPictureCheck::MAX_JPEG_SEGMENTS; ++i) manySegments += jpegSegment(0xFE, "c");
  manySegments += jpg.substr(2);

  const Case cases[] = {
      {"the chunk after IHDR claims 0x3A000004 bytes", withByte(gamma, 33, '\x3A'), "(gAMA) claims 973078532 bytes"},
      {"a bKGD chunk whose length runs past the end", afterHeader(png, pngChunk("bKGD", "\0\1\0\2\0\3", 0x7FFF0000)),
       "(bKGD) claims 2147418112 bytes"},
      {"a length over 2^31", withByte(gamma, 33, '\x80'), "claims"},
      {"a PNG cut inside its image data", gamma.substr(0, idat + 30), "claims"},
      {"a PNG cut before IEND", gamma.substr(0, iend), "ends before its IEND chunk"},
      {"a PNG of its signature only", png.substr(0, 8), "ends before its IEND chunk"},
      {"a first chunk other than IHDR", png.substr(0, 8) + pngChunk("gAMA", bigEndian32(1)) + png.substr(8),
       "first chunk is not a 13-byte IHDR"},
      {"a second IHDR", afterHeader(png, png.substr(8, 25)), "second IHDR"},
      {"IEND before any IDAT", gamma.substr(0, idat) + gamma.substr(iend), "no IDAT"},
      {"IDAT chunks split by another chunk",
       afterHeader(png, pngChunk("IDAT", "") + pngChunk("tEXt", "a")), "split"},
      {"a chunk type that is not letters", withByte(gamma, 38, '4'), "has no chunk type"},
      {"a bit depth of 3", withByte(png, 24, '\3'), "format PNG does not have"},
      {"a PNG wider than the cap", withByte(png, 18, '\x10'), "not within 1x1 to 1024x512"},
      {"a PNG of height 0", withByte(withByte(png, 22, 0), 23, 0), "not within"},
      {"more chunks than the cap", manyChunks, "more than 4096 chunks"},
      {"a JPEG segment whose length runs past the end", withByte(withByte(jpg, app0 + 2, '\xFF'), app0 + 3, '\xFF'),
       "claims 65535 bytes"},
      {"a JPEG segment of length 0", withByte(withByte(jpg, app0 + 2, 0), app0 + 3, 0), "claims 0 bytes"},
      {"a JPEG cut inside its scan", jpg.substr(0, sos + 40), "ends inside scan 1"},
      {"a JPEG without its end marker", jpg.substr(0, jpg.size() - 2), "ends inside scan 1"},
      {"a JPEG cut inside a segment's length", jpg.substr(0, app0 + 3), "ends inside the segment"},
      {"a JPEG that ends before any scan", std::string("\xFF\xD8\xFF\xD9", 4), "ends before any scan"},
      {"a second frame header", jpg.substr(0, sof) + sofSegment + jpg.substr(sof), "second frame header"},
      {"a scan before the frame header", withByte(jpg, sof + 1, '\xE5'), "before the frame header"},
      {"a frame of no components", withByte(jpg, sof + 9, 0), "lists 0 components"},
      {"a JPEG taller than the cap", withByte(jpg, sof + 5, '\x7F'), "not within"},
      {"more scans than the cap", manyScans, "more than 64 scans"},
      {"more segments than the cap", manySegments, "more than 1024 segments"},
      {"a second start marker", jpg.substr(0, 2) + jpg, "out of place"},
      {"a stray byte between segments", jpg.substr(0, sof) + "x" + jpg.substr(sof), "should start a marker"},
      {"a page of text", "<html>Service unavailable</html>", "neither a PNG nor a JPEG"},
      {"nothing", "", "neither a PNG nor a JPEG"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto r = check(c.bytes);
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.why.find(c.why), std::string::npos) << r.why;
  }
}

/// Runs `work` and fails the whole run, naming what it was doing, if it has not returned within `boundS`.
/// A decoder that never returns would otherwise hold the test until the suite's timeout.
template <class Work>
void withWatchdog(const char* what, std::atomic<const char*>& current, int boundS, Work work) {
  std::mutex m;
  std::condition_variable cv;
  bool done = false;
  std::thread guard([&] {
    std::unique_lock lock(m);
    if (!cv.wait_for(lock, std::chrono::seconds(boundS), [&] { return done; })) {
      std::fprintf(stderr, "%s never returned on %s\n", what, current.load());
      std::abort();
    }
  });
  work();
  {
    std::lock_guard lock(m);
    done = true;
  }
  cv.notify_one();
  guard.join();
}

TEST(TaloADPicture, EveryCorpusPictureIsCheckedAndNeverStopsTheDecoder) {
  const std::vector<fs::path> files = rt::test::corpusFiles("ad-picture");
  ASSERT_FALSE(files.empty()) << "no ad-picture corpus";
  std::atomic<const char*> current{""};
  std::vector<std::string> names(files.size());
  withWatchdog("the picture check and decoder", current, 120, [&] {
    for (std::size_t i = 0; i < files.size(); ++i) {
      names[i] = files[i].filename().string();
      current = names[i].c_str();
      SCOPED_TRACE(names[i]);
      const std::string bytes = rt::test::readFile(files[i].string());
      std::string why;
      auto picture = TaloADPicture::decode(bytes, TaloADLimits{}, why);
      if (names[i].starts_with("seed-")) {
        EXPECT_TRUE(picture) << "a seed is a good picture: " << why;
      } else if (!picture) {
        EXPECT_FALSE(why.empty()) << "a refusal says why";
      }
    }
  });
  // The pictures of the fault that froze the game are refused by the walk, before any decoder.
  for (const char* name : {"gama-length-3a.png", "bkgd-length-past-end.png"}) {
    auto r = check(rt::test::readFile((files.front().parent_path() / name).string()));
    EXPECT_FALSE(r.ok) << name;
  }
}

}  // namespace
}  // namespace durar
