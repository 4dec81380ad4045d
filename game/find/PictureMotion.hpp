#pragma once
#include <functional>
#include <memory>

#include "runtime/anim/Glide.hpp"
#include "runtime/anim/Motion.hpp"
#include "runtime/display/DisplayObject.hpp"

namespace durar {

/// What moves the picture of a hidden-object level by itself: a zoom that eases to its new scale (about a
/// point, which stays where it is, or to a home position) and the glide that carries the picture on after a
/// fling. `keepInBounds` puts the view back inside its drag bounds at its present scale; it runs at every step
/// of both, so the bounds hold all the way.
class PictureMotion {
 public:
  static constexpr double ZOOM_MS = 200;
  static inline const char* const ZOOM_EASE = "easeOutCubic";

  PictureMotion(rt::Clock& clock, std::shared_ptr<rt::DisplayObject> view, std::function<void()> keepInBounds);

  /// Eases to `scale`; the point `at` (in the view's parent's coordinates) stays put, as far as the bounds let.
  void zoomAbout(double scale, rt::Point at);
  /// Eases to `scale` at `home`.
  void zoomTo(double scale, rt::Point home);
  /// Carries the view on at `velocity` (pixels per millisecond), slowing to a stop.
  void glide(rt::Point velocity);
  /// The scale the zoom heads for, or the present scale when none is under way.
  double targetScale() const;
  bool zooming() const { return zoom_.active(); }
  bool gliding() const { return glide_.active(); }
  /// A zoom under way jumps to its end; a glide stops where it is.
  void settle();
  /// Both stop where they are.
  void stop();

 private:
  void place(double scale, rt::Point at);
  /// The zoom's position before the bounds held it back: a zoom that takes over from one under way starts from
  /// there, so that a point zoomed about twice stays the same point of the picture.
  rt::Point from() const;

  std::shared_ptr<rt::DisplayObject> view_;
  std::function<void()> keepInBounds_;
  rt::Motion zoom_;
  rt::Glide glide_;
  double targetScale_ = 1;
  rt::Point unbounded_;
};

}  // namespace durar
