#pragma once
#include <optional>
#include <vector>

#include "runtime/display/DisplayObject.hpp"
#include "runtime/display/DrawingRecord.hpp"

namespace rt {

/// The drawing commands of a Shape: filled and stroked rectangles, rounded rectangles, circles, ellipses
/// and polygons, kept as outlines in the shape's own space.
class Graphics {
 public:
  struct Stroke {
    double thickness = 1;
    Color color;
  };
  struct Path {
    std::vector<Point> outline;
    bool convex = true;
    std::optional<Color> fill;
    std::optional<Stroke> stroke;
  };

  void clear() {
    paths_.clear();
    stamp_ = DrawingRecord::nextStamp();
  }
  /// Style for the figures that follow, until changed.
  void beginFill(unsigned rgb, double alpha = 1) { fill_ = Color{rgb, alpha}; }
  void endFill() { fill_.reset(); }
  void lineStyle(double thickness, unsigned rgb = 0, double alpha = 1) { stroke_ = Stroke{thickness, {rgb, alpha}}; }
  void noLine() { stroke_.reset(); }

  void drawRect(double x, double y, double width, double height);
  /// Corners rounded with the given radius (clamped to half the shorter side).
  void drawRoundRect(double x, double y, double width, double height, double radius);
  void drawCircle(double cx, double cy, double radius);
  void drawEllipse(double x, double y, double width, double height);
  /// A closed polygon; it may be concave but must not cross itself.
  void drawPolygon(std::vector<Point> points);

  const std::vector<Path>& paths() const { return paths_; }
  Rect bounds() const;
  bool hits(Point local) const;
  /// A new content stamp whenever the figures change (a copy keeps its original's, as it draws the same).
  std::uint64_t stamp() const { return stamp_; }

 private:
  void add(std::vector<Point> outline, bool convex);
  std::vector<Path> paths_;
  std::optional<Color> fill_;
  std::optional<Stroke> stroke_;
  std::uint64_t stamp_ = DrawingRecord::nextStamp();
};

/// A display object that draws vector figures.
class Shape : public DisplayObject {
 public:
  Graphics& graphics() { return graphics_; }
  const Graphics& graphics() const { return graphics_; }
  Rect contentBounds() const override { return graphics_.bounds(); }
  std::string className() const override { return "Shape"; }

 protected:
  void draw(Canvas& canvas, const Matrix& toDevice, double worldAlpha) const override;
  void recordContent(DrawingRecord& record, double) const override { record.word(graphics_.stamp()); }
  bool hitsLocal(Point local) const override { return graphics_.hits(local); }

 private:
  Graphics graphics_;
};

/// Triangulates a simple polygon (ear clipping); returns vertex indices, three per triangle.
std::vector<int> triangulatePolygon(const std::vector<Point>& polygon);

}  // namespace rt
