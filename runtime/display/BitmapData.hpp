#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "runtime/display/DrawingRecord.hpp"

struct SDL_Surface;

namespace rt {

/// A picture in memory: 32-bit RGBA pixels with a pixel density (2 for pictures made at twice their size,
/// so they stay sharp when zoomed). Shared by every Bitmap that shows it.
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

  /// Loads a PNG (or any format SDL_image reads); null when the file is missing or unreadable.
  static std::shared_ptr<BitmapData> load(const std::string& path, double density = 1);

  int pixelWidth() const;
  int pixelHeight() const;
  double density() const { return density_; }
  /// Size in stage units.
  double width() const { return pixelWidth() / density_; }
  double height() const { return pixelHeight() / density_; }

  /// Alpha (0-255) of the pixel under a point given in stage units; 0 outside.
  std::uint8_t alphaAt(double x, double y) const;
  /// 0xAARRGGBB of a pixel; 0 outside.
  std::uint32_t pixel(int px, int py) const;

  SDL_Surface* surface() const { return surface_; }
  /// Changes whenever the pixels change, so that cached textures are rebuilt and a still window draws again.
  /// A content stamp (DrawingRecord::nextStamp): no two pictures of a run share one.
  std::uint64_t version() const { return version_; }
  void markChanged() { version_ = DrawingRecord::nextStamp(); }

 private:
  SDL_Surface* surface_;
  double density_;
  std::uint64_t version_ = DrawingRecord::nextStamp();
};

}  // namespace rt
