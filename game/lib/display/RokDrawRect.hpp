#pragma once
#include "runtime/display/Shape.hpp"

namespace durar {

/// A shape holding one filled rectangle, drawn at once; the scene's mask is one.
class RokDrawRect : public rt::Shape {
 public:
  explicit RokDrawRect(unsigned color = 0, double fillAlpha = 1, int left = 0, int top = 0, int width = 100, int height = 100);
  /// Clears the shape and draws the new rectangle.
  void drawNewRect(unsigned color = 0, double fillAlpha = 1, int left = 0, int top = 0, int width = 100, int height = 100);
  std::string className() const override { return "RokDrawRect"; }
};

}  // namespace durar
