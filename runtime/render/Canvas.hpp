#pragma once
#include <span>

#include "runtime/display/Geometry.hpp"

namespace rt {

class BitmapData;

/// Where the display tree draws itself. One implementation sits over SDL's renderer, for a window and for
/// off-screen surfaces alike; display objects see only this interface.
class Canvas {
 public:
  virtual ~Canvas() = default;

  /// Triangles in device pixels, filled with one colour. `indices` picks vertices three at a time. `coverage`,
  /// when given, scales the colour's alpha per vertex (0 to 1), blended across each triangle: soft edges.
  virtual void fillTriangles(std::span<const Point> vertices, std::span<const int> indices, Color color,
                             std::span<const float> coverage) = 0;
  void fillTriangles(std::span<const Point> vertices, std::span<const int> indices, Color color) {
    fillTriangles(vertices, indices, color, {});
  }
  /// A picture drawn over its logical box (0, 0, width, height), mapped to device pixels by `toDevice`.
  virtual void drawBitmap(const BitmapData& picture, const Matrix& toDevice, double alpha, bool smoothing) = 0;

  /// Clips all drawing to a device rectangle, intersected with the clip already in force.
  virtual void pushClip(const Rect& deviceRect) = 0;
  virtual void popClip() = 0;

  /// Maps stage coordinates to device pixels (the letterbox in a window).
  virtual Matrix stageToDevice() const = 0;
};

}  // namespace rt
