#pragma once
#include <algorithm>

#include "runtime/display/Geometry.hpp"

namespace rt {

/// Fits the stage into a window of any size and shape: scaled uniformly, centred, bars on the long sides.
struct Letterbox {
  double scale = 1;
  double offsetX = 0, offsetY = 0;  // where the stage's top-left corner lands, in window pixels

  static Letterbox fit(double stageW, double stageH, double windowW, double windowH) {
    Letterbox box;
    if (stageW <= 0 || stageH <= 0 || windowW <= 0 || windowH <= 0) return box;
    box.scale = std::min(windowW / stageW, windowH / stageH);
    box.offsetX = (windowW - stageW * box.scale) / 2;
    box.offsetY = (windowH - stageH * box.scale) / 2;
    return box;
  }
  Matrix stageToWindow() const { return {scale, 0, 0, scale, offsetX, offsetY}; }
  Point toStage(Point window) const { return {(window.x - offsetX) / scale, (window.y - offsetY) / scale}; }
  Point toWindow(Point stage) const { return {stage.x * scale + offsetX, stage.y * scale + offsetY}; }
};

}  // namespace rt
