#include "runtime/anim/Zone.hpp"

#include <cmath>
#include <numbers>

namespace rt {

Zone Zone::point(double x, double y) {
  Zone z;
  z.kind_ = Kind::Point;
  z.a_ = x, z.b_ = y;
  return z;
}

Zone Zone::rect(double x, double y, double width, double height) {
  Zone z;
  z.kind_ = Kind::Rect;
  z.a_ = x, z.b_ = y, z.c_ = width, z.d_ = height;
  return z;
}

Zone Zone::line(Point from, Point to) {
  Zone z;
  z.kind_ = Kind::Line;
  z.a_ = from.x, z.b_ = from.y, z.c_ = to.x, z.d_ = to.y;
  return z;
}

Zone Zone::disc(double cx, double cy, double outerRadius, double innerRadius) {
  return sector(cx, cy, outerRadius, innerRadius, -180, 180);
}

Zone Zone::sector(double cx, double cy, double outerRadius, double innerRadius, double minAngle, double maxAngle) {
  Zone z;
  z.kind_ = Kind::Sector;
  z.a_ = cx, z.b_ = cy, z.c_ = outerRadius, z.d_ = innerRadius, z.e_ = minAngle, z.f_ = maxAngle;
  return z;
}

Point Zone::at(double u, double v) const {
  switch (kind_) {
    case Kind::Point:
      return {a_, b_};
    case Kind::Rect:
      return {a_ + u * c_, b_ + v * d_};
    case Kind::Line:
      return {a_ + u * (c_ - a_), b_ + u * (d_ - b_)};
    case Kind::Sector: {
      double radius = d_ + (c_ - d_) * std::sqrt(u);
      double angle = (e_ + (f_ - e_) * v) * std::numbers::pi / 180.0;
      return {a_ + radius * std::cos(angle), b_ + radius * std::sin(angle)};
    }
  }
  return {a_, b_};
}

}  // namespace rt
