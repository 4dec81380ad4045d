#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "runtime/display/Geometry.hpp"
#include "runtime/display/Shape.hpp"
#include "runtime/display/Stage.hpp"

namespace {

using rt::Container;
using rt::Matrix;
using rt::Point;
using rt::Rect;

constexpr double kEps = 1e-9;

void expectNear(Point actual, Point expected, const std::string& what) {
  EXPECT_NEAR(actual.x, expected.x, kEps) << what;
  EXPECT_NEAR(actual.y, expected.y, kEps) << what;
}

void expectNear(const Rect& actual, const Rect& expected, const std::string& what) {
  EXPECT_NEAR(actual.x, expected.x, kEps) << what;
  EXPECT_NEAR(actual.y, expected.y, kEps) << what;
  EXPECT_NEAR(actual.width, expected.width, kEps) << what;
  EXPECT_NEAR(actual.height, expected.height, kEps) << what;
}

struct Transform {
  double x, y, scaleX, scaleY, rotation;
};

TEST(Geometry, TransformMapsPoints) {
  struct Case {
    const char* label;
    Transform t;
    Point in, out;
  };
  const Case cases[] = {
      {"Identity", {0, 0, 1, 1, 0}, {3, 4}, {3, 4}},
      {"Translate", {10, -5, 1, 1, 0}, {3, 4}, {13, -1}},
      {"Scale", {0, 0, 2, 3, 0}, {3, 4}, {6, 12}},
      {"NegativeScale", {0, 0, -1, 1, 0}, {3, 4}, {-3, 4}},
      {"Rotate90IsClockwiseOnScreen", {0, 0, 1, 1, 90}, {1, 0}, {0, 1}},
      {"Rotate180", {0, 0, 1, 1, 180}, {3, 4}, {-3, -4}},
      {"RotateMinus90", {0, 0, 1, 1, -90}, {1, 0}, {0, -1}},
      {"ScaleThenRotateThenTranslate", {100, 50, 2, 1, 90}, {1, 1}, {99, 52}},
  };
  for (const Case& c : cases) {
    Matrix m = Matrix::fromTransform(c.t.x, c.t.y, c.t.scaleX, c.t.scaleY, c.t.rotation);
    expectNear(m.apply(c.in), c.out, c.label);
    expectNear(m.inverted().apply(c.out), c.in, std::string(c.label) + " inverted");
  }
}

TEST(Geometry, ProductAppliesInnerFirst) {
  Matrix outer = Matrix::fromTransform(5, 7, 2, -1, 30);
  Matrix inner = Matrix::fromTransform(-3, 1, 0.5, 4, -75);
  for (Point p : {Point{0, 0}, Point{1, 0}, Point{-2.5, 9}}) {
    expectNear((outer * inner).apply(p), outer.apply(inner.apply(p)), "product");
    expectNear((outer * inner).inverted().apply((outer * inner).apply(p)), p, "inverse of product");
    expectNear((inner.inverted() * outer.inverted()).apply(outer.apply(inner.apply(p))), p, "inverses reversed");
  }
}

TEST(Geometry, SingularMatrixIsNotInvertible) {
  Matrix flat = Matrix::fromTransform(10, 10, 0, 1, 0);
  EXPECT_FALSE(flat.invertible());
  EXPECT_EQ(flat.inverted(), Matrix{});
  EXPECT_TRUE(Matrix::fromTransform(0, 0, -1e-3, 1e-3, 45).invertible());
}

TEST(Geometry, MapRectGivesTheBoxOfTheTurnedCorners) {
  Rect r{0, 0, 10, 10};
  expectNear(Matrix::fromTransform(0, 0, 1, 1, 45).mapRect(r), {-std::sqrt(50.0), 0, std::sqrt(200.0), std::sqrt(200.0)},
             "45 degrees");
  expectNear(Matrix::fromTransform(5, 0, -2, 1, 0).mapRect(r), {-15, 0, 20, 10}, "mirrored");
}

TEST(Geometry, RectEdgesUnionAndIntersection) {
  Rect r{10, 20, 30, 40};
  EXPECT_TRUE(r.contains({10, 20}));
  EXPECT_TRUE(r.contains({39.999, 59.999}));
  EXPECT_FALSE(r.contains({40, 30})) << "the right edge is outside";
  EXPECT_FALSE(r.contains({20, 60})) << "the bottom edge is outside";
  EXPECT_FALSE(r.contains({9.999, 30}));
  EXPECT_TRUE((Rect{0, 0, 0, 5}).empty());
  EXPECT_TRUE((Rect{0, 0, -1, 5}).empty());
  EXPECT_EQ(r.united(Rect{}), r) << "an empty rectangle adds nothing";
  EXPECT_EQ(Rect{}.united(r), r);
  EXPECT_EQ(r.united(Rect{0, 0, 5, 5}), (Rect{0, 0, 40, 60}));
  EXPECT_EQ(r.intersected(Rect{30, 50, 100, 100}), (Rect{30, 50, 10, 10}));
  EXPECT_TRUE(r.intersected(Rect{40, 20, 5, 5}).empty()) << "touching edges share nothing";
  EXPECT_TRUE(r.intersected(Rect{100, 100, 5, 5}).empty());
}

/// stage > a (at 100,50, scale 2) > b (at 10,0, rotated 90) > shape 0..20 × 0..10; stage > other (at 500,500).
struct Scene {
  std::shared_ptr<rt::Stage> stage = std::make_shared<rt::Stage>();
  std::shared_ptr<Container> a = std::make_shared<Container>();
  std::shared_ptr<Container> b = std::make_shared<Container>();
  std::shared_ptr<rt::Shape> shape = std::make_shared<rt::Shape>();
  std::shared_ptr<Container> other = std::make_shared<Container>();
  Scene() {
    a->x = 100, a->y = 50, a->scaleX = a->scaleY = 2;
    b->x = 10, b->rotation = 90;
    other->x = other->y = 500;
    shape->graphics().beginFill(0);
    shape->graphics().drawRect(0, 0, 20, 10);
    stage->addChild(a);
    a->addChild(b);
    b->addChild(shape);
    stage->addChild(other);
  }
};

TEST(Geometry, BoundsInAnySpace) {
  Scene s;
  struct Case {
    const char* label;
    const rt::DisplayObject* of;
    const rt::DisplayObject* space;
    Rect expected;
  };
  const Case cases[] = {
      {"ShapeInItsOwnSpace", s.shape.get(), s.shape.get(), {0, 0, 20, 10}},
      {"ShapeInParent", s.shape.get(), s.b.get(), {0, 0, 20, 10}},
      {"ShapeInGrandparent", s.shape.get(), s.a.get(), {0, 0, 10, 20}},
      {"ShapeOnStage", s.shape.get(), nullptr, {100, 50, 20, 40}},
      {"ShapeOnStageExplicitly", s.shape.get(), s.stage.get(), {100, 50, 20, 40}},
      {"ShapeInSibling", s.shape.get(), s.other.get(), {-400, -450, 20, 40}},
      {"ContainerInItsOwnSpace", s.b.get(), s.b.get(), {0, 0, 20, 10}},
      {"ContainerInParent", s.b.get(), s.a.get(), {0, 0, 10, 20}},
      {"ContainerOnStage", s.a.get(), nullptr, {100, 50, 20, 40}},
      {"EmptyContainer", s.other.get(), nullptr, {}},
  };
  for (const Case& c : cases) expectNear(c.of->getBounds(c.space), c.expected, c.label);
  EXPECT_NEAR(s.b->width(), 10, kEps) << "width is measured in the parent's space";
  EXPECT_NEAR(s.b->height(), 20, kEps);
  EXPECT_NEAR(s.a->width(), 20, kEps);
}

TEST(Geometry, LocalGlobalRoundTrip) {
  Scene s;
  s.other->scaleX = -0.5;
  s.other->rotation = 33;
  auto deep = std::make_shared<Container>();
  deep->x = -7, deep->y = 3, deep->scaleY = 3, deep->rotation = -120;
  s.other->addChild(deep);
  expectNear(s.shape->localToGlobal({0, 0}), {120, 50}, "origin of the shape");
  expectNear(s.shape->localToGlobal({20, 10}), {100, 90}, "far corner of the shape");
  expectNear(s.a->globalToLocal({120, 90}), {10, 20}, "into a");
  for (const rt::DisplayObject* node : {static_cast<const rt::DisplayObject*>(s.shape.get()),
                                        static_cast<const rt::DisplayObject*>(s.b.get()),
                                        static_cast<const rt::DisplayObject*>(deep.get())}) {
    for (Point p : {Point{0, 0}, Point{13, -4}, Point{640, 384}}) {
      expectNear(node->localToGlobal(node->globalToLocal(p)), p, "global round trip");
      expectNear(node->globalToLocal(node->localToGlobal(p)), p, "local round trip");
    }
  }
}

TEST(Geometry, ContainerBoundsSkipMasksAndClipToThem) {
  auto stage = std::make_shared<rt::Stage>();
  auto view = std::make_shared<Container>();
  view->x = 100;
  stage->addChild(view);
  auto wide = std::make_shared<rt::Shape>();
  wide->graphics().beginFill(0);
  wide->graphics().drawRect(0, 0, 400, 100);
  auto window = std::make_shared<rt::Shape>();
  window->graphics().beginFill(0);
  window->graphics().drawRect(50, 0, 100, 1000);
  view->addChild(wide);
  view->addChild(window);
  expectNear(view->getBounds(nullptr), {100, 0, 400, 1000}, "unmasked");
  wide->setMask(window);
  EXPECT_TRUE(window->isMask());
  expectNear(view->getBounds(nullptr), {150, 0, 100, 100}, "only what the mask lets through, the mask not itself");
  wide->setMask(nullptr);
  EXPECT_FALSE(window->isMask());
}

TEST(Geometry, StrokeWidensShapeBounds) {
  rt::Shape s;
  s.graphics().lineStyle(4);
  s.graphics().drawRect(10, 10, 20, 20);
  expectNear(s.contentBounds(), {8, 8, 24, 24}, "stroke");
  EXPECT_TRUE(s.graphics().hits({11, 20})) << "on the line";
  EXPECT_FALSE(s.graphics().hits({20, 20})) << "inside an unfilled outline";
}

TEST(Geometry, PolygonTriangulationCoversItsArea) {
  auto area = [](const std::vector<Point>& p) {
    double a = 0;
    for (size_t i = 0, j = p.size() - 1; i < p.size(); j = i++) a += p[j].x * p[i].y - p[i].x * p[j].y;
    return std::abs(a) / 2;
  };
  struct Case {
    const char* label;
    std::vector<Point> outline;
  };
  const Case cases[] = {
      {"Square", {{0, 0}, {10, 0}, {10, 10}, {0, 10}}},
      {"SquareCounterClockwise", {{0, 0}, {0, 10}, {10, 10}, {10, 0}}},
      {"LShape", {{0, 0}, {20, 0}, {20, 10}, {10, 10}, {10, 30}, {0, 30}}},
      {"Star", {{50, 0}, {61, 35}, {98, 35}, {68, 57}, {79, 91}, {50, 70}, {21, 91}, {32, 57}, {2, 35}, {39, 35}}},
      {"Comb", {{0, 0}, {50, 0}, {50, 40}, {40, 40}, {40, 10}, {30, 10}, {30, 40}, {20, 40}, {20, 10}, {10, 10},
                {10, 40}, {0, 40}}},
  };
  for (const Case& c : cases) {
    std::vector<int> idx = rt::triangulatePolygon(c.outline);
    ASSERT_EQ(idx.size() % 3, 0u) << c.label;
    EXPECT_EQ(idx.size(), 3 * (c.outline.size() - 2)) << c.label;
    double covered = 0;
    for (size_t i = 0; i < idx.size(); i += 3) covered += area({c.outline[idx[i]], c.outline[idx[i + 1]], c.outline[idx[i + 2]]});
    EXPECT_NEAR(covered, area(c.outline), 1e-9) << c.label << ": triangles neither overlap nor leave gaps";
  }
  EXPECT_TRUE(rt::triangulatePolygon({{0, 0}, {1, 1}}).empty());
}

TEST(Geometry, ConcaveShapeIsHitOnlyInside) {
  rt::Shape s;
  s.graphics().beginFill(0);
  s.graphics().drawPolygon({{0, 0}, {20, 0}, {20, 10}, {10, 10}, {10, 30}, {0, 30}});
  EXPECT_TRUE(s.graphics().hits({5, 25}));
  EXPECT_TRUE(s.graphics().hits({15, 5}));
  EXPECT_FALSE(s.graphics().hits({15, 20})) << "the notch of the L";
  expectNear(s.contentBounds(), {0, 0, 20, 30}, "L bounds");
}

}  // namespace
