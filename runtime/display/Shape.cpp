#include "runtime/display/Shape.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "runtime/render/Canvas.hpp"

namespace rt {

namespace {

constexpr double kPi = std::numbers::pi;

int segmentsFor(double radius) { return std::clamp(static_cast<int>(std::ceil(radius * 0.8)), 12, 96); }

void arc(std::vector<Point>& out, double cx, double cy, double rx, double ry, double from, double to, int steps) {
  for (int i = 0; i <= steps; ++i) {
    double t = from + (to - from) * i / steps;
    out.push_back({cx + rx * std::cos(t), cy + ry * std::sin(t)});
  }
}

double signedArea(const std::vector<Point>& p) {
  double a = 0;
  for (size_t i = 0, j = p.size() - 1; i < p.size(); j = i++) a += p[j].x * p[i].y - p[i].x * p[j].y;
  return a / 2;
}

bool insideTriangle(Point p, Point a, Point b, Point c) {
  auto cross = [](Point o, Point u, Point v) { return (u.x - o.x) * (v.y - o.y) - (u.y - o.y) * (v.x - o.x); };
  double d1 = cross(a, b, p), d2 = cross(b, c, p), d3 = cross(c, a, p);
  bool neg = d1 < 0 || d2 < 0 || d3 < 0, pos = d1 > 0 || d2 > 0 || d3 > 0;
  return !(neg && pos);
}

bool pointInPolygon(Point p, const std::vector<Point>& poly) {
  bool inside = false;
  for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
    if ((poly[i].y > p.y) != (poly[j].y > p.y) &&
        p.x < (poly[j].x - poly[i].x) * (p.y - poly[i].y) / (poly[j].y - poly[i].y) + poly[i].x)
      inside = !inside;
  }
  return inside;
}

double distanceToSegment(Point p, Point a, Point b) {
  double dx = b.x - a.x, dy = b.y - a.y, len2 = dx * dx + dy * dy;
  double t = len2 > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / len2, 0.0, 1.0) : 0.0;
  return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

}  // namespace

std::vector<int> triangulatePolygon(const std::vector<Point>& polygon) {
  std::vector<int> result;
  int n = static_cast<int>(polygon.size());
  if (n < 3) return result;
  std::vector<int> idx(n);
  for (int i = 0; i < n; ++i) idx[i] = i;
  if (signedArea(polygon) < 0) std::reverse(idx.begin(), idx.end());
  int guard = 0;
  while (idx.size() > 3 && guard++ < n * n) {
    bool clipped = false;
    for (size_t i = 0; i < idx.size(); ++i) {
      int ia = idx[(i + idx.size() - 1) % idx.size()], ib = idx[i], ic = idx[(i + 1) % idx.size()];
      Point a = polygon[ia], b = polygon[ib], c = polygon[ic];
      if ((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x) <= 0) continue;  // reflex corner
      bool empty = true;
      for (int k : idx)
        if (k != ia && k != ib && k != ic && insideTriangle(polygon[k], a, b, c)) {
          empty = false;
          break;
        }
      if (!empty) continue;
      result.insert(result.end(), {ia, ib, ic});
      idx.erase(idx.begin() + static_cast<long>(i));
      clipped = true;
      break;
    }
    if (!clipped) break;  // degenerate outline: draw what was found
  }
  if (idx.size() == 3) result.insert(result.end(), {idx[0], idx[1], idx[2]});
  return result;
}

void Graphics::add(std::vector<Point> outline, bool convex) {
  if (outline.size() < 2 || (!fill_ && !stroke_)) return;
  paths_.push_back({std::move(outline), convex, fill_, stroke_});
}

void Graphics::drawRect(double x, double y, double width, double height) {
  add({{x, y}, {x + width, y}, {x + width, y + height}, {x, y + height}}, true);
}

void Graphics::drawRoundRect(double x, double y, double width, double height, double radius) {
  double r = std::clamp(radius, 0.0, std::min(std::abs(width), std::abs(height)) / 2);
  if (r <= 0) return drawRect(x, y, width, height);
  std::vector<Point> out;
  int steps = std::max(3, segmentsFor(r) / 4);
  arc(out, x + width - r, y + r, r, r, -kPi / 2, 0, steps);
  arc(out, x + width - r, y + height - r, r, r, 0, kPi / 2, steps);
  arc(out, x + r, y + height - r, r, r, kPi / 2, kPi, steps);
  arc(out, x + r, y + r, r, r, kPi, 3 * kPi / 2, steps);
  add(std::move(out), true);
}

void Graphics::drawCircle(double cx, double cy, double radius) { drawEllipse(cx - radius, cy - radius, 2 * radius, 2 * radius); }

void Graphics::drawEllipse(double x, double y, double width, double height) {
  std::vector<Point> out;
  int steps = segmentsFor(std::max(width, height) / 2);
  arc(out, x + width / 2, y + height / 2, width / 2, height / 2, 0, 2 * kPi * (steps - 1) / steps, steps - 1);
  add(std::move(out), true);
}

void Graphics::drawPolygon(std::vector<Point> points) { add(std::move(points), false); }

Rect Graphics::bounds() const {
  Rect box;
  for (const Path& p : paths_) {
    double l = p.outline[0].x, t = p.outline[0].y, r = l, b = t;
    for (Point q : p.outline) l = std::min(l, q.x), t = std::min(t, q.y), r = std::max(r, q.x), b = std::max(b, q.y);
    double half = p.stroke ? p.stroke->thickness / 2 : 0;
    box = box.united({l - half, t - half, r - l + 2 * half, b - t + 2 * half});
  }
  return box;
}

bool Graphics::hits(Point local) const {
  for (const Path& p : paths_) {
    if (p.fill && pointInPolygon(local, p.outline)) return true;
    if (p.stroke) {
      for (size_t i = 0, j = p.outline.size() - 1; i < p.outline.size(); j = i++)
        if (distanceToSegment(local, p.outline[j], p.outline[i]) <= p.stroke->thickness / 2) return true;
    }
  }
  return false;
}

void Shape::draw(Canvas& canvas, const Matrix& toDevice, double worldAlpha) const {
  std::vector<Point> verts;
  std::vector<int> indices;
  for (const Graphics::Path& path : graphics_.paths()) {
    if (path.fill) {
      verts.clear();
      indices.clear();
      for (Point p : path.outline) verts.push_back(toDevice.apply(p));
      if (path.convex) {
        for (int i = 1; i + 1 < static_cast<int>(verts.size()); ++i) indices.insert(indices.end(), {0, i, i + 1});
      } else {
        indices = triangulatePolygon(path.outline);
      }
      Color c = *path.fill;
      c.alpha *= worldAlpha;
      canvas.fillTriangles(verts, indices, c);
    }
    if (path.stroke) {
      // Each edge as a quad, thickness measured in the shape's own space.
      verts.clear();
      indices.clear();
      double half = path.stroke->thickness / 2;
      size_t n = path.outline.size();
      for (size_t i = 0; i < n; ++i) {
        Point a = path.outline[i], b = path.outline[(i + 1) % n];
        double dx = b.x - a.x, dy = b.y - a.y, len = std::hypot(dx, dy);
        if (len <= 0) continue;
        double nx = -dy / len * half, ny = dx / len * half;
        // Stretch along the edge by half the thickness so corners close.
        double ex = dx / len * half, ey = dy / len * half;
        int base = static_cast<int>(verts.size());
        verts.push_back(toDevice.apply({a.x - ex + nx, a.y - ey + ny}));
        verts.push_back(toDevice.apply({b.x + ex + nx, b.y + ey + ny}));
        verts.push_back(toDevice.apply({b.x + ex - nx, b.y + ey - ny}));
        verts.push_back(toDevice.apply({a.x - ex - nx, a.y - ey - ny}));
        indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
      }
      Color c = path.stroke->color;
      c.alpha *= worldAlpha;
      canvas.fillTriangles(verts, indices, c);
    }
  }
}

}  // namespace rt
