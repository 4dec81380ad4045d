/*
 * Moves a view by an eased zoom or a glide, one at a time: starting a zoom stops the glide, and
 * starting a glide finishes the zoom. Each step of both goes through place, which notes the wanted
 * position and then lets the bounds callback correct the view.
 */
#include "game/find/PictureMotion.hpp"

namespace durar {

PictureMotion::PictureMotion(rt::Clock& clock, std::shared_ptr<rt::DisplayObject> view,
                             std::function<void()> keepInBounds)
    : view_(std::move(view)), keepInBounds_(std::move(keepInBounds)), zoom_(clock), glide_(clock) {}

void PictureMotion::place(double scale, rt::Point at) {
  unbounded_ = at;
  view_->scaleX = view_->scaleY = scale;
  view_->x = at.x;
  view_->y = at.y;
  if (keepInBounds_) keepInBounds_();
}

rt::Point PictureMotion::from() const { return zoom_.active() ? unbounded_ : rt::Point{view_->x, view_->y}; }

void PictureMotion::zoomAbout(double scale, rt::Point at) {
  glide_.stop();
  const double s0 = view_->scaleX;
  // Guards the division below; the negated test turns away NaN as well as zero and negative
  // scales.
  if (!(s0 > 0)) return;
  // The picture's own point under `at`, which each step puts back under it.
  const rt::Point p0 = from();
  // At scale 1 with the view at x -100, a point at 200 marks 300; at scale 2 the view ends at 200
  // - 600 = -400.
  const rt::Point mark{(at.x - p0.x) / s0, (at.y - p0.y) / s0};
  targetScale_ = scale;
  zoom_.start(ZOOM_MS, ZOOM_EASE, [this, s0, scale, at, mark](double e) {
    const double s = s0 + (scale - s0) * e;
    place(s, {at.x - mark.x * s, at.y - mark.y * s});
  });
}

void PictureMotion::zoomTo(double scale, rt::Point home) {
  glide_.stop();
  const double s0 = view_->scaleX;
  const rt::Point p0 = from();
  targetScale_ = scale;
  zoom_.start(ZOOM_MS, ZOOM_EASE, [this, s0, scale, p0, home](double e) {
    place(s0 + (scale - s0) * e, {p0.x + (home.x - p0.x) * e, p0.y + (home.y - p0.y) * e});
  });
}

void PictureMotion::glide(rt::Point velocity) {
  // Finished before the view's position is read, so the glide sets out from the zoom's end.
  zoom_.finish();
  glide_.start({view_->x, view_->y}, velocity, [this](rt::Point wanted) {
    place(view_->scaleX, wanted);
    // Hands back the position after the bounds correction, which may differ from the wanted one.
    return rt::Point{view_->x, view_->y};
  });
}

double PictureMotion::targetScale() const { return zoom_.active() ? targetScale_ : view_->scaleX; }

void PictureMotion::settle() {
  zoom_.finish();
  glide_.stop();
}

void PictureMotion::stop() {
  zoom_.stop();
  glide_.stop();
}

}  // namespace durar
