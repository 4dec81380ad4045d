#include "runtime/display/Bitmap.hpp"

#include "runtime/render/Canvas.hpp"

namespace rt {

Rect Bitmap::contentBounds() const {
  if (!data_) return {};
  return {0, 0, data_->width(), data_->height()};
}

void Bitmap::draw(Canvas& canvas, const Matrix& toDevice, double worldAlpha) const {
  if (data_) canvas.drawBitmap(*data_, toDevice, worldAlpha, smoothing);
}

void Bitmap::recordContent(DrawingRecord& record, double) const {
  record.word(data_ ? data_->version() : 0);
  record.word(smoothing ? 1 : 0);
}

bool Bitmap::hitsLocal(Point local) const {
  if (!contentBounds().contains(local)) return false;
  return !hitByPixels || data_->alphaAt(local.x, local.y) > alphaThreshold;
}

}  // namespace rt
