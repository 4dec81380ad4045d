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
  stamp_ = DrawingRecord::nextStamp();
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

namespace {

/// Moves each corner of a closed outline along its mitred outward normal by `distance` (inward when
/// negative). Outward is told from the outline's own winding, so mirrored transforms need no care.
std::vector<Point> offsetOutline(const std::vector<Point>& p, double distance) {
  size_t n = p.size();
  std::vector<Point> out(n);
  double side = signedArea(p) >= 0 ? 1 : -1;
  auto outward = [&](Point a, Point b) {
    double dx = b.x - a.x, dy = b.y - a.y, len = std::hypot(dx, dy);
    if (len <= 1e-12) return Point{0, 0};
    return Point{side * dy / len, -side * dx / len};
  };
  for (size_t i = 0; i < n; ++i) {
    Point n1 = outward(p[(i + n - 1) % n], p[i]), n2 = outward(p[i], p[(i + 1) % n]);
    Point m{n1.x + n2.x, n1.y + n2.y};
    double len = std::hypot(m.x, m.y);
    if (len <= 1e-12) m = n1.x != 0 || n1.y != 0 ? n1 : n2, len = 1;
    m = {m.x / len, m.y / len};
    // Mitre: keep the offset edges parallel to the originals, but cap it at sharp corners.
    double cosHalf = m.x * n2.x + m.y * n2.y;
    double scale = cosHalf > 0.5 ? 1 / cosHalf : 2;
    out[i] = {p[i].x + m.x * distance * scale, p[i].y + m.y * distance * scale};
  }
  return out;
}

/// Appends a band between two outlines of the same corners, its coverage going from `fromCoverage` to
/// `toCoverage`.
void appendBand(const std::vector<Point>& from, float fromCoverage, const std::vector<Point>& to, float toCoverage,
                std::vector<Point>& verts, std::vector<float>& coverage, std::vector<int>& indices) {
  int base = static_cast<int>(verts.size());
  int n = static_cast<int>(from.size());
  for (int i = 0; i < n; ++i) {
    verts.push_back(from[i]);
    coverage.push_back(fromCoverage);
    verts.push_back(to[i]);
    coverage.push_back(toCoverage);
  }
  for (int i = 0; i < n; ++i) {
    int a = base + 2 * i, b = base + 2 * ((i + 1) % n);
    indices.insert(indices.end(), {a, b, b + 1, a, b + 1, a + 1});
  }
}

std::vector<Point> mapped(const Matrix& m, const std::vector<Point>& points) {
  std::vector<Point> out;
  out.reserve(points.size());
  for (Point p : points) out.push_back(m.apply(p));
  return out;
}

/// Half a device pixel either side of every edge fades from full to nothing: edges look smooth.
constexpr double kFeather = 0.5;

}  // namespace

void Shape::draw(Canvas& canvas, const Matrix& toDevice, double worldAlpha) const {
  std::vector<Point> verts;
  std::vector<float> coverage;
  std::vector<int> indices;
  for (const Graphics::Path& path : graphics_.paths()) {
    if (path.outline.size() < 3) continue;
    if (path.fill) {
      verts.clear(), coverage.clear(), indices.clear();
      std::vector<Point> device = mapped(toDevice, path.outline);
      std::vector<Point> inner = offsetOutline(device, -kFeather), outer = offsetOutline(device, kFeather);
      verts = inner;
      coverage.assign(inner.size(), 1.0f);
      if (path.convex) {
        for (int i = 1; i + 1 < static_cast<int>(inner.size()); ++i) indices.insert(indices.end(), {0, i, i + 1});
      } else {
        indices = triangulatePolygon(path.outline);
      }
      appendBand(inner, 1.0f, outer, 0.0f, verts, coverage, indices);
      Color c = *path.fill;
      c.alpha *= worldAlpha;
      canvas.fillTriangles(verts, indices, c, coverage);
    }
    if (path.stroke) {
      // The stroke is the ring between the outline moved out and in by half its thickness (in the shape's
      // own space), with mitred corners, and soft on both sides.
      verts.clear(), coverage.clear(), indices.clear();
      double half = path.stroke->thickness / 2;
      std::vector<Point> outside = mapped(toDevice, offsetOutline(path.outline, half));
      std::vector<Point> inside = mapped(toDevice, offsetOutline(path.outline, -half));
      std::vector<Point> outsideSoft = offsetOutline(outside, kFeather), outsideFull = offsetOutline(outside, -kFeather);
      std::vector<Point> insideFull = offsetOutline(inside, kFeather), insideSoft = offsetOutline(inside, -kFeather);
      appendBand(outsideSoft, 0.0f, outsideFull, 1.0f, verts, coverage, indices);
      appendBand(outsideFull, 1.0f, insideFull, 1.0f, verts, coverage, indices);
      appendBand(insideFull, 1.0f, insideSoft, 0.0f, verts, coverage, indices);
      Color c = path.stroke->color;
      c.alpha *= worldAlpha;
      canvas.fillTriangles(verts, indices, c, coverage);
    }
  }
}

}  // namespace rt
