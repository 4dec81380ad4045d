// Writes a PNG again so that it decodes fast, with the same pixels, colour type and depth.
//
// rsvg-convert leaves the choice of row filters to libpng, which picks Paeth and Average for most rows of
// our pictures; undoing those is most of what decoding them costs. Rows left unfiltered cost nothing to undo,
// and Up costs little. Each picture is deflated both ways at the highest level and the unfiltered one is kept
// unless it is over a tenth larger: over all our art that halves the decoding time and the files get smaller.
//
//   fast_png IN.png OUT.png
#include <png.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

int fail(const std::string& why) {
  std::fprintf(stderr, "fast_png: %s\n", why.c_str());
  return 1;
}

void quiet(png_structp, png_const_charp) {}

struct Picture {
  png_uint_32 width = 0, height = 0;
  int depth = 0, colour = 0;
  std::vector<png_color> palette;
  std::vector<png_byte> alpha;
  bool hasKey = false;
  png_color_16 key{};
  std::vector<png_bytep> rows;  // owned by the reader
};

class Reader {
 public:
  ~Reader() { png_destroy_read_struct(&png_, &info_, nullptr); }
  // Null when the file is no PNG libpng can read.
  const Picture* read(std::FILE* f) {
    png_ = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, quiet);
    if (!png_ || !(info_ = png_create_info_struct(png_))) return nullptr;
    // libpng reports errors by longjmp; everything this writes to lives in the object, none on this frame
    // but the locals filled after the read.
    if (setjmp(png_jmpbuf(png_))) return nullptr;
    png_init_io(png_, f);
    png_read_png(png_, info_, PNG_TRANSFORM_IDENTITY, nullptr);
    int interlace = 0, compression = 0, filter = 0;
    png_get_IHDR(png_, info_, &picture_.width, &picture_.height, &picture_.depth, &picture_.colour, &interlace,
                 &compression, &filter);
    png_colorp palette = nullptr;
    int colours = 0;
    if (png_get_PLTE(png_, info_, &palette, &colours)) picture_.palette.assign(palette, palette + colours);
    png_bytep alpha = nullptr;
    int alphas = 0;
    png_color_16p key = nullptr;
    if (png_get_tRNS(png_, info_, &alpha, &alphas, &key)) {
      if (alpha) picture_.alpha.assign(alpha, alpha + alphas);
      if (key) picture_.hasKey = true, picture_.key = *key;
    }
    png_bytepp rows = png_get_rows(png_, info_);
    picture_.rows.assign(rows, rows + picture_.height);
    return &picture_;
  }

 private:
  png_structp png_ = nullptr;
  png_infop info_ = nullptr;
  Picture picture_;
};

void append(png_structp png, png_bytep data, png_size_t size) {
  auto* out = static_cast<std::vector<png_byte>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + size);
}

// Fills `out` with the whole file, every row filtered by `filter` (a PNG_FILTER_ mask); false if libpng failed.
// `out` lives in the caller's frame, so a longjmp out of libpng leaves it in a known state.
bool encodeInto(const Picture& p, int filter, png_structp png, png_infop info, std::vector<png_byte>& out) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_write_fn(png, &out, append, nullptr);
  png_set_IHDR(png, info, p.width, p.height, p.depth, p.colour, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  if (!p.palette.empty()) png_set_PLTE(png, info, const_cast<png_colorp>(p.palette.data()), int(p.palette.size()));
  if (!p.alpha.empty() || p.hasKey)
    png_set_tRNS(png, info, p.alpha.empty() ? nullptr : const_cast<png_bytep>(p.alpha.data()), int(p.alpha.size()),
                 p.hasKey ? const_cast<png_color_16p>(&p.key) : nullptr);
  png_set_filter(png, PNG_FILTER_TYPE_BASE, filter);
  png_set_compression_level(png, 9);
  png_set_rows(png, info, const_cast<png_bytepp>(p.rows.data()));
  png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
  return true;
}

// The whole file, every row filtered by `filter`; empty if libpng failed.
std::vector<png_byte> encode(const Picture& p, int filter) {
  std::vector<png_byte> out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, quiet);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!png || !info || !encodeInto(p, filter, png, info, out)) out.clear();
  png_destroy_write_struct(&png, &info);
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) return fail("usage: fast_png IN.png OUT.png");
  std::FILE* in = std::fopen(argv[1], "rb");
  if (!in) return fail(std::string("cannot open ") + argv[1]);
  Reader reader;
  const Picture* picture = reader.read(in);
  std::fclose(in);
  if (!picture) return fail(std::string(argv[1]) + " is not a PNG that can be read");

  std::vector<png_byte> plain = encode(*picture, PNG_FILTER_NONE);
  std::vector<png_byte> up = encode(*picture, PNG_FILTER_UP);
  if (plain.empty() || up.empty()) return fail(std::string("cannot encode ") + argv[1]);
  const std::vector<png_byte>& best = plain.size() * 10 <= up.size() * 11 ? plain : up;

  // Written whole under another name first, so that a build cut short leaves no half picture behind.
  std::string out = argv[2], part = out + ".part";
  std::FILE* f = std::fopen(part.c_str(), "wb");
  bool written = f && std::fwrite(best.data(), 1, best.size(), f) == best.size();
  if (f && std::fclose(f) != 0) written = false;
  if (!written || std::rename(part.c_str(), out.c_str()) != 0) {
    std::remove(part.c_str());
    return fail("cannot write " + out);
  }
  return 0;
}
