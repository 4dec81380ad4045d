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

bool Bitmap::hitsLocal(Point local) const {
  if (!contentBounds().contains(local)) return false;
  return !hitByPixels || data_->alphaAt(local.x, local.y) > alphaThreshold;
}

}  // namespace rt
