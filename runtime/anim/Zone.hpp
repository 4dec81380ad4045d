#pragma once
#include "runtime/display/Geometry.hpp"

namespace rt {

/// A region that particles are placed in (position) or whose points are velocities (velocity).
///
/// Angles are in degrees, 0 pointing along +x and growing clockwise on screen (y points down), as rotation does.
class Zone {
 public:
  static Zone point(double x, double y);
  static Zone rect(double x, double y, double width, double height);
  static Zone line(Point from, Point to);
  /// A disc or ring about (cx, cy). The radius is inner + (outer - inner) × √u: a whole disc is covered evenly.
  static Zone disc(double cx, double cy, double outerRadius, double innerRadius = 0);
  /// The part of a ring between two angles.
  static Zone sector(double cx, double cy, double outerRadius, double innerRadius, double minAngle, double maxAngle);

  /// The point for two uniform numbers in [0, 1).
  Point at(double u, double v) const;

 private:
  enum class Kind { Point, Rect, Line, Sector };
  Kind kind_ = Kind::Point;
  double a_ = 0, b_ = 0, c_ = 0, d_ = 0, e_ = 0, f_ = 0;
};

}  // namespace rt
