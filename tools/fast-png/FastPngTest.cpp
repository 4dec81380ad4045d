// fast_png must give back every pixel of every kind of PNG exactly, and fail clearly on what it cannot read.
#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

/// What a PNG holds, as libpng reads it without changing it.
struct Decoded {
  png_uint_32 width = 0, height = 0;
  int depth = 0, colour = 0;
  std::vector<png_color> palette;
  // Transparency per palette entry; it stays empty for the other colour types.
  std::vector<png_byte> alpha;
  // The transparent colour, or -1 when the picture has none, which no real sample value can equal.
  int keyRed = -1, keyGrey = -1;
  std::vector<std::vector<png_byte>> rows;
  bool operator==(const Decoded& o) const {
    // png_color is a plain C struct without operator==, so the entries are compared channel by
    // channel.
    auto sameColours = [](const std::vector<png_color>& a, const std::vector<png_color>& b) {
      if (a.size() != b.size()) return false;
      for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i].red != b[i].red || a[i].green != b[i].green || a[i].blue != b[i].blue) return false;
      return true;
    };
    return width == o.width && height == o.height && depth == o.depth && colour == o.colour &&
           sameColours(palette, o.palette) && alpha == o.alpha && keyRed == o.keyRed && keyGrey == o.keyGrey &&
           rows == o.rows;
  }
};

// Copies everything out of libpng into d, because decode destroys the structures that own the rows
// and palette right afterwards.
bool readInto(const fs::path& file, png_structp png, png_infop info, Decoded& d) {
  std::FILE* f = std::fopen(file.c_str(), "rb");
  if (!f) return false;
  // libpng reports an error by jumping back here. f was set before this point and not changed
  // since, so it still holds the open file to close.
  if (setjmp(png_jmpbuf(png))) {
    std::fclose(f);
    return false;
  }
  png_init_io(png, f);
  // The identity transform leaves samples as stored. Expanding palettes or depths here would hide
  // a change of format that the comparison is meant to catch.
  png_read_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
  std::fclose(f);
  int interlace, compression, filter;
  png_get_IHDR(png, info, &d.width, &d.height, &d.depth, &d.colour, &interlace, &compression, &filter);
  png_colorp palette;
  int colours;
  if (png_get_PLTE(png, info, &palette, &colours)) d.palette.assign(palette, palette + colours);
  png_bytep alpha;
  int alphas;
  png_color_16p key;
  if (png_get_tRNS(png, info, &alpha, &alphas, &key)) {
    // The tRNS chunk means different things by colour type: a list of alphas for a palette, a
    // single transparent colour for RGB and grey.
    if (alpha && d.colour == PNG_COLOR_TYPE_PALETTE) d.alpha.assign(alpha, alpha + alphas);
    if (key && d.colour == PNG_COLOR_TYPE_RGB) d.keyRed = key->red;
    if (key && d.colour == PNG_COLOR_TYPE_GRAY) d.keyGrey = key->gray;
  }
  png_bytepp rows = png_get_rows(png, info);
  std::size_t bytes = png_get_rowbytes(png, info);
  // Below 8 bits a row may end inside its last byte: the bits past it are no pixel.
  std::size_t bits = std::size_t(d.width) * png_get_channels(png, info) * d.depth;
  // Keeps the used top bits of the last byte. 37 pixels of 1 bit leave 37 % 8 = 5 bits, so the
  // shift is 3 and the mask 0xf8; when the row fills its last byte the shift is 0 and the mask
  // 0xff.
  png_byte last = png_byte(0xff << ((8 - bits % 8) % 8));
  for (png_uint_32 y = 0; y < d.height; ++y) {
    d.rows.emplace_back(rows[y], rows[y] + bytes);
    d.rows.back().back() &= last;
  }
  return true;
}

// Owns the libpng structures, so they are released whether readInto succeeds or fails.
bool decode(const fs::path& file, Decoded& d) {
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  bool ok = readInto(file, png, info, d);
  png_destroy_read_struct(&png, &info, nullptr);
  return ok;
}

struct Kind {
  const char* name;
  int colour;
  int depth;
  bool palette;  // with a palette and partly transparent entries
  bool key;      // with a transparent colour
};

int channels(int colour) {
  switch (colour) {
    case PNG_COLOR_TYPE_RGB: return 3;
    case PNG_COLOR_TYPE_RGB_ALPHA: return 4;
    case PNG_COLOR_TYPE_GRAY_ALPHA: return 2;
    // Grey and palette pictures both store one sample per pixel.
    default: return 1;
  }
}

// The caller keeps rows and pointers alive, since libpng is given the addresses and reads through
// them while writing.
bool writeInto(const fs::path& file, const Kind& k, png_structp png, png_infop info,
               const std::vector<std::vector<png_byte>>& rows, std::vector<png_bytep>& pointers) {
  std::FILE* f = std::fopen(file.c_str(), "wb");
  if (!f) return false;
  if (setjmp(png_jmpbuf(png))) {
    std::fclose(f);
    return false;
  }
  png_init_io(png, f);
  png_set_IHDR(png, info, 37, 23, k.depth, k.colour, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  std::vector<png_color> palette(16);
  std::vector<png_byte> alpha(16);
  // Sixteen entries are as many as a 4-bit index can reach. Alpha runs from 0 to 15 * 17 = 255, so
  // the palette goes from clear to opaque.
  for (int i = 0; i < 16; ++i) {
    palette[i] = {png_byte(i * 16), png_byte(255 - i * 8), png_byte(i * 5)};
    alpha[i] = png_byte(i * 17);
  }
  if (k.palette) {
    png_set_PLTE(png, info, palette.data(), 16);
    png_set_tRNS(png, info, alpha.data(), 16, nullptr);
  }
  png_color_16 key{};
  // Setting every channel lets one key serve RGB and grey alike. In the grey picture the second
  // pixel of the first row is 1 * 3 + 0 * 5 = 3, so the key matches a real pixel.
  key.red = key.green = key.blue = key.gray = 3;
  if (k.key) png_set_tRNS(png, info, nullptr, 0, &key);
  // The filters the art's first writer leaves, Paeth and Average among them.
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_ALL_FILTERS);
  for (auto& r : rows) pointers.push_back(const_cast<png_bytep>(r.data()));
  png_set_rows(png, info, pointers.data());
  png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
  // Buffered bytes may reach the disk only on closing, so a failed close counts as a failed write.
  return std::fclose(f) == 0;
}

// A 37 x 23 picture of the kind, with gradients, noise and flat runs so that every filter is worth trying.
void write(const fs::path& file, const Kind& k) {
  int bitsPerPixel = channels(k.colour) * k.depth;
  // Rounds up to whole bytes: 37 pixels of 1 bit need (37 + 7) / 8 = 5.
  std::size_t rowBytes = (37 * bitsPerPixel + 7) / 8;
  std::vector<std::vector<png_byte>> rows(23, std::vector<png_byte>(rowBytes));
  // A fixed seed gives the same noise on every run, so a failure can be repeated.
  unsigned seed = 7;
  for (int y = 0; y < 23; ++y)
    for (std::size_t x = 0; x < rowBytes; ++x) {
      seed = seed * 1103515245u + 12345u;
      // Rows 0 to 7 are a gradient, 8 to 15 noise, and 16 to 22 flat.
      png_byte v = y < 8 ? png_byte(x * 3 + y * 5) : y < 16 ? png_byte(seed >> 16) : png_byte(200);
      // An 8-bit index must stay within the 16 palette entries, so 200 becomes 8. At 4 bits each
      // half of the byte is already in range.
      if (k.palette) v &= png_byte(k.depth == 8 ? 0x0f : 0xff);
      rows[y][x] = v;
    }
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  std::vector<png_bytep> pointers;
  bool ok = writeInto(file, k, png, info, rows, pointers);
  png_destroy_write_struct(&png, &info);
  // A fatal assertion returns from this helper alone; the calling test records the failure and
  // carries on.
  ASSERT_TRUE(ok) << file;
}

int runFastPng(const fs::path& in, const fs::path& out) {
  std::string command = std::string("'") + DURAR_FAST_PNG + "' '" + in.string() + "' '" + out.string() + "' 2>/dev/null";
  int status = std::system(command.c_str());
  // A run that did not exit normally gives -1, which matches neither the 0 nor the 1 the tests
  // expect.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class FastPng : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and test name keep tests that run at the same time out of each other's
    // folders.
    dir_ = fs::temp_directory_path() / ("fast-png-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
};

TEST_F(FastPng, KeepsEveryPixelOfEveryKind) {
  const Kind kinds[] = {
      {"rgb", PNG_COLOR_TYPE_RGB, 8, false, false},
      {"rgba", PNG_COLOR_TYPE_RGB_ALPHA, 8, false, false},
      {"rgba16", PNG_COLOR_TYPE_RGB_ALPHA, 16, false, false},
      {"grey", PNG_COLOR_TYPE_GRAY, 8, false, false},
      {"grey-alpha", PNG_COLOR_TYPE_GRAY_ALPHA, 8, false, false},
      {"grey1", PNG_COLOR_TYPE_GRAY, 1, false, false},
      {"palette", PNG_COLOR_TYPE_PALETTE, 8, true, false},
      {"palette4", PNG_COLOR_TYPE_PALETTE, 4, true, false},
      {"rgb-key", PNG_COLOR_TYPE_RGB, 8, false, true},
      {"grey-key", PNG_COLOR_TYPE_GRAY, 8, false, true},
  };
  for (const Kind& k : kinds) {
    SCOPED_TRACE(k.name);
    fs::path in = dir_ / (std::string(k.name) + ".png"), out = dir_ / (std::string(k.name) + "-fast.png");
    write(in, k);
    // Fatal, because without a successful run there is no output worth decoding.
    ASSERT_EQ(runFastPng(in, out), 0);
    Decoded before, after;
    ASSERT_TRUE(decode(in, before));
    ASSERT_TRUE(decode(out, after));
    EXPECT_TRUE(before == after);
    // The tool writes to this name first and renames it when complete, so finding it here would
    // mean the last step was missed.
    EXPECT_FALSE(fs::exists(out.string() + ".part"));
  }
}

TEST_F(FastPng, FailsOnWhatItCannotReadOrWrite) {
  fs::path good = dir_ / "good.png";
  write(good, {"rgb", PNG_COLOR_TYPE_RGB, 8, false, false});
  std::ofstream(dir_ / "text.png") << "not a picture at all";
  std::string bytes;
  {
    std::ifstream in(good, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), {});
  }
  // Half the file still has a whole signature and header, so reading starts normally and fails in
  // the picture data, unlike the text file, which fails at once.
  std::ofstream(dir_ / "cut.png", std::ios::binary) << bytes.substr(0, bytes.size() / 2);
  struct Case {
    const char* name;
    fs::path in, out;
  } cases[] = {
      {"not a PNG", dir_ / "text.png", dir_ / "a.png"},
      {"cut short", dir_ / "cut.png", dir_ / "b.png"},
      {"missing", dir_ / "none.png", dir_ / "c.png"},
      {"no folder to write in", good, dir_ / "no" / "d.png"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Exactly 1 is the tool's own reported failure; a crash would give another value and not pass
    // for one.
    EXPECT_EQ(runFastPng(c.in, c.out), 1);
    // Neither the output nor the partial file may remain, or a later build step could take it for
    // a finished picture.
    EXPECT_FALSE(fs::exists(c.out));
    EXPECT_FALSE(fs::exists(c.out.string() + ".part"));
  }
}

}  // namespace
