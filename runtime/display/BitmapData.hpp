#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "runtime/display/DrawingRecord.hpp"

struct SDL_Surface;

namespace rt {

/// A picture in memory: 32-bit RGBA pixels with a pixel density (2 for pictures made at twice their size,
/// so they stay sharp when zoomed). Shared by every Bitmap that shows it.
///
/// A picture loaded from a file is held once: a renderer that keeps a texture of it lets its pixels go
/// (dropPixels), and whatever reads them afterwards (surface(), pixel(), a texture made again) decodes the
/// file again. Pictures made in memory, or changed since they were loaded, always keep their pixels.
///
/// Owned by std::shared_ptr as a rule: renderers track their cached textures through weak references.
class BitmapData : public std::enable_shared_from_this<BitmapData> {
 public:
  /// Takes ownership of the surface, converted to 32-bit RGBA if it is not already.
  explicit BitmapData(SDL_Surface* surface, double density = 1);
  /// A transparent picture of the given size in pixels.
  BitmapData(int pixelWidth, int pixelHeight, double density = 1);
  ~BitmapData();
  BitmapData(const BitmapData&) = delete;
  BitmapData& operator=(const BitmapData&) = delete;

  /// Loads a PNG (or any format SDL_image reads); null when the file is missing or unreadable. The picture
  /// remembers its file, so its pixels may be let go and read again.
  static std::shared_ptr<BitmapData> load(const std::string& path, double density = 1);
  /// The file's pixels in the format pictures keep, or null when it cannot be read or converted (SDL's error
  /// text says why). Safe on any thread: the conversion is half of what it costs to make a picture. The
  /// surface's blend mode is none when the file has no alpha channel (as SDL's conversion leaves it).
  static SDL_Surface* decode(const std::string& path);
  /// What load() gives, from a surface decode() or IMG_Load has already read from `path` (it takes the
  /// surface).
  static std::shared_ptr<BitmapData> loaded(SDL_Surface* surface, const std::string& path, double density);

  int pixelWidth() const { return width_; }
  int pixelHeight() const { return height_; }
  double density() const { return density_; }
  /// Size in stage units.
  double width() const { return pixelWidth() / density_; }
  double height() const { return pixelHeight() / density_; }

  /// Alpha (0-255) of the pixel under a point given in stage units; 0 outside.
  std::uint8_t alphaAt(double x, double y) const;
  /// 0xAARRGGBB of a pixel; 0 outside.
  std::uint32_t pixel(int px, int py) const;

  /// The pixels, decoded again from the file first if they were let go. Never null: a file that can no
  /// longer be read gives a transparent picture of the same size (logged once).
  SDL_Surface* surface() const;
  /// Changes whenever the pixels change, so that cached textures are rebuilt and a still window draws again.
  /// A content stamp (DrawingRecord::nextStamp): no two pictures of a run share one. Decoding the file again
  /// keeps it.
  std::uint64_t version() const { return version_; }
  /// Call after changing the pixels. The picture is no longer its file's: it keeps its pixels from now on.
  void markChanged();

  /// Whether no pixel lets anything behind it show: the picture was read from a file without an alpha
  /// channel and not changed since. Such a picture drawn whole needs no blending.
  bool opaque() const { return opaque_; }
  /// The file the pixels can be read from again; empty for a picture made in memory or changed since.
  const std::string& source() const { return source_; }
  /// Whether the pixels are in memory now.
  bool hasPixels() const { return surface_ != nullptr; }
  /// Lets the pixels go when they can be read again from the file; false (nothing done) otherwise.
  bool dropPixels() const;
  /// Times the pixels were decoded again after being let go.
  std::uint32_t decodesAgain() const { return decodesAgain_; }

  /// Bytes of one copy of the picture: 4 a pixel.
  std::size_t pixelBytes() const { return std::size_t(width_) * std::size_t(height_) * 4; }
  /// Bytes held for it now: its pixels if in memory, and every texture a renderer keeps of it.
  std::size_t heldBytes() const { return (hasPixels() ? pixelBytes() : 0) + textures_ * pixelBytes(); }
  /// Renderers count the textures they keep of the picture (uploaded copies of its pixels).
  void textureMade() const { ++textures_; }
  void textureGone() const {
    if (textures_ > 0) --textures_;
  }
  std::size_t textures() const { return textures_; }

 private:
  mutable SDL_Surface* surface_;
  int width_ = 0, height_ = 0;
  double density_;
  std::uint64_t version_ = DrawingRecord::nextStamp();
  mutable std::string source_;
  mutable std::uint32_t decodesAgain_ = 0;
  mutable std::size_t textures_ = 0;
  bool opaque_ = false;
};

}  // namespace rt
