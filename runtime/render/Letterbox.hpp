#pragma once
#include <algorithm>

#include "runtime/display/Geometry.hpp"

namespace rt {

/// Fits a view of the stage (the rectangle of stage coordinates the device shows) into a window of any size
/// and shape: scaled uniformly, centred, bars on the long sides.
struct Letterbox {
  double scale = 1;
  double offsetX = 0, offsetY = 0;  // where the view's top-left corner lands, in window pixels
  double originX = 0, originY = 0;  // the view's top-left corner in stage coordinates

  static Letterbox fit(double stageW, double stageH, double windowW, double windowH) {
    return fit(Rect{0, 0, stageW, stageH}, windowW, windowH);
  }
  static Letterbox fit(const Rect& view, double windowW, double windowH) {
    Letterbox box;
    box.originX = view.x;
    box.originY = view.y;
    if (view.empty() || windowW <= 0 || windowH <= 0) return box;
    box.scale = std::min(windowW / view.width, windowH / view.height);
    box.offsetX = (windowW - view.width * box.scale) / 2;
    box.offsetY = (windowH - view.height * box.scale) / 2;
    return box;
  }
  Matrix stageToWindow() const {
    return {scale, 0, 0, scale, offsetX - originX * scale, offsetY - originY * scale};
  }
  Point toStage(Point window) const {
    return {(window.x - offsetX) / scale + originX, (window.y - offsetY) / scale + originY};
  }
  Point toWindow(Point stage) const {
    return {(stage.x - originX) * scale + offsetX, (stage.y - originY) * scale + offsetY};
  }
};

}  // namespace rt
