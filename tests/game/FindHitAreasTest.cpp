// Hit areas a fingertip can hit, played through a real level: taps at a distance beyond a thin creature's
// outline, at the start zoom and the largest, and taps between two close creatures of the ten-creature level.
#include <algorithm>
#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tests/game/FindPlayFixture.hpp"

namespace durar {
namespace {

using rt::Point;
using Outline = std::vector<Point>;

/// The outlines the generator grew the hit areas from (tools/scenes/outlines.json), per level.
std::vector<Outline> outlines(const std::string& level) {
  std::ifstream in(rt::test::sourceDir() + "/tools/scenes/outlines.json");
  const nlohmann::json doc = nlohmann::json::parse(in);
  std::vector<Outline> out;
  for (const auto& flat : doc.at(level)) {
    Outline o;
    for (size_t i = 0; i + 1 < flat.size(); i += 2) o.push_back({flat[i].get<double>(), flat[i + 1].get<double>()});
    out.push_back(o);
  }
  return out;
}

/// Distance from a point to a filled outline (0 inside, nonzero winding).
double distanceTo(Point p, const Outline& o) {
  double best = 1e18;
  int winding = 0;
  for (size_t i = 0; i < o.size(); ++i) {
    const Point a = o[i], b = o[(i + 1) % o.size()];
    const double dx = b.x - a.x, dy = b.y - a.y, len2 = dx * dx + dy * dy;
    const double t = len2 > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / len2, 0.0, 1.0) : 0.0;
    best = std::min(best, std::hypot(a.x + t * dx - p.x, a.y + t * dy - p.y));
    if ((a.y <= p.y) != (b.y <= p.y) && a.x + (p.y - a.y) * dx / dy > p.x) winding += b.y > a.y ? 1 : -1;
  }
  return winding != 0 ? 0 : best;
}

struct Edge {
  Point at, out;  // a point of the outline and the way out of the creature, square to the outline there
};

/// A thin part of the creature seen side on: a point in the middle of a long straight stretch of the outline,
/// as nearly along the body's long axis as can be found, from which the way out stays clear of the rest of
/// the creature for `clear` picture px.
Edge sideOf(const Outline& o, double clear) {
  Point mean{0, 0};
  for (Point p : o) mean = {mean.x + p.x / o.size(), mean.y + p.y / o.size()};
  double sxx = 0, syy = 0, sxy = 0;
  for (Point p : o) sxx += (p.x - mean.x) * (p.x - mean.x), syy += (p.y - mean.y) * (p.y - mean.y), sxy += (p.x - mean.x) * (p.y - mean.y);
  const double axis = 0.5 * std::atan2(2 * sxy, sxx - syy);
  const Point along{std::cos(axis), std::sin(axis)};
  Edge best{};
  double bestScore = -1;
  for (size_t i = 0; i < o.size(); ++i) {
    const Point a = o[i], b = o[(i + 1) % o.size()];
    const double len = std::hypot(b.x - a.x, b.y - a.y);
    if (len < 10) continue;
    const Point mid{(a.x + b.x) / 2, (a.y + b.y) / 2}, dir{(b.x - a.x) / len, (b.y - a.y) / len};
    for (double side : {1.0, -1.0}) {
      const Point out{-dir.y * side, dir.x * side};
      bool clean = true;
      for (double d = 1; d <= clear && clean; d += 1)
        clean = std::abs(distanceTo({mid.x + out.x * d, mid.y + out.y * d}, o) - d) < 0.75;
      const double score = std::abs(dir.x * along.x + dir.y * along.y);
      if (clean && score > bestScore) bestScore = score, best = {mid, out};
    }
  }
  EXPECT_GT(bestScore, 0.8) << "a straight stretch of outline along the body, clear outside";
  return best;
}

class FindHitAreas : public test::FindPlayFixture {
 protected:
  /// Zooms the started level to `scale` and drags the picture point `p` towards the middle of the screen.
  void zoomTo(double scale, Point towards) {
    app->input().zoom(scale / view->scaleX, bare());
    ASSERT_NEAR(view->scaleX, scale, 1e-9);
    if (scale <= Find_Content::DRAG_SCALE) return;
    const Point at = view->bugClick->localToGlobal(towards), from = bare();
    const Point to{from.x + 640 - at.x, from.y + 384 - at.y};
    app->input().press(from);
    app->input().move(to);
    app->input().release(to);
  }
  /// The stage point of a picture point.
  Point onStage(Point picture) { return view->bugClick->localToGlobal(picture); }
};

TEST_F(FindHitAreas, ATapFindsAThinCreatureUpToAFingertipBeyondItsOutline) {
  // The area is fixed in picture px, grown 32 px beyond the outline: 27 stage px at the start zoom, 62 at
  // the largest. So 40 stage px off misses at 0.85 and is still on the area at 1.95.
  struct Case {
    double scale, stagePx;
    bool found;
  };
  const Case cases[] = {{0.85, 0, true},  {0.85, 12, true}, {0.85, 24, true}, {0.85, 40, false},
                        {1.95, 0, true},  {1.95, 12, true}, {1.95, 24, true}, {1.95, 40, true},
                        {1.95, 70, false}};
  const Edge edge = sideOf(outlines("E1").at(0), 80);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.stagePx) + " stage px beyond the stick insect at zoom " + std::to_string(c.scale));
    Find_Content& level = open("E1");
    startPlay();
    const double d = c.stagePx / c.scale;
    const Point picture{edge.at.x + edge.out.x * d, edge.at.y + edge.out.y * d};
    zoomTo(c.scale, picture);
    const Point tap = onStage(picture);
    ASSERT_TRUE(within(app->stage().findTarget(tap).get(), *view)) << "the tap lands on the picture at " << tap.x << ", " << tap.y;
    tapAt(tap);
    EXPECT_EQ(level.levelEnded(), c.found);
  }
}

TEST_F(FindHitAreas, BetweenTwoCloseCreaturesATapGoesToTheNearerOne) {
  // Pairs of the ten whose grown areas meet; each tap is a few px nearer one outline than the other.
  struct Pair {
    int a, b;
  };
  const std::vector<Outline> all = outlines("J1");
  for (Pair pair : {Pair{5, 6}, Pair{9, 10}, Pair{5, 7}}) {
    const Outline &oa = all.at(pair.a - 1), &ob = all.at(pair.b - 1);
    // Walk from one creature's middle to the other's and find where they are equally near.
    auto middle = [](const Outline& o) {
      Point m{0, 0};
      for (Point p : o) m = {m.x + p.x / o.size(), m.y + p.y / o.size()};
      return m;
    };
    const Point ma = middle(oa), mb = middle(ob);
    auto at = [&](double t) { return Point{ma.x + (mb.x - ma.x) * t, ma.y + (mb.y - ma.y) * t}; };
    double lo = 0, hi = 1;
    for (int i = 0; i < 40; ++i) {
      const double t = (lo + hi) / 2;
      (distanceTo(at(t), oa) < distanceTo(at(t), ob) ? lo : hi) = t;
    }
    const double step = 5 / std::hypot(mb.x - ma.x, mb.y - ma.y);  // 5 picture px either side of the cut
    for (auto [t, n] : {std::pair{lo - step, pair.a}, std::pair{lo + step, pair.b}}) {
      SCOPED_TRACE("creatures " + std::to_string(pair.a) + " and " + std::to_string(pair.b) + ", nearer " +
                   std::to_string(n));
      ASSERT_GT(distanceTo(at(t), n == pair.a ? ob : oa), distanceTo(at(t), n == pair.a ? oa : ob));
      ASSERT_GT(distanceTo(at(t), n == pair.a ? oa : ob), 0) << "the tap lies between the two outlines";
      for (int k = 1; k <= 10; ++k) {
        if (k != pair.a && k != pair.b) {
          ASSERT_GT(distanceTo(at(t), all.at(k - 1)), distanceTo(at(t), all.at(n - 1))) << "no third creature is nearer";
        }
      }
      open("J1");
      startPlay();
      tapAt(onStage(at(t)));
      for (int k = 1; k <= 10; ++k) EXPECT_EQ(view->aryBugBoo[k], k == n) << "creature " << k;
    }
  }
}

}  // namespace
}  // namespace durar
