#pragma once
#include <memory>

#include "runtime/display/BitmapData.hpp"
#include "runtime/display/DisplayObject.hpp"

namespace rt {

/// Shows a picture at its logical size, with its top-left corner at the origin.
class Bitmap : public DisplayObject {
 public:
  explicit Bitmap(std::shared_ptr<BitmapData> data = nullptr) : data_(std::move(data)) {}

  const std::shared_ptr<BitmapData>& bitmapData() const { return data_; }
  void setBitmapData(std::shared_ptr<BitmapData> data) { data_ = std::move(data); }

  /// Filter when scaled (on by default; off gives hard pixels).
  bool smoothing = true;
  /// Hit by its opaque pixels (alpha above the threshold) instead of its whole box.
  bool hitByPixels = false;
  std::uint8_t alphaThreshold = 16;

  Rect contentBounds() const override;
  std::string className() const override { return "Bitmap"; }

 protected:
  void draw(Canvas& canvas, const Matrix& toDevice, double worldAlpha) const override;
  void recordContent(DrawingRecord& record, double worldAlpha) const override;
  bool hitsLocal(Point local) const override;

 private:
  std::shared_ptr<BitmapData> data_;
};

}  // namespace rt
