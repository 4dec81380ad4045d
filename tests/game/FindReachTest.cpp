// Every creature within a child's reach, on both layouts: in the start view no creature lies under the tool
// row, a page button or the arrow panel and its tab, and at every zoom at which the picture drags, a drag can
// bring the creature into the free middle of the screen (the visible strip without those). Creatures are the
// circles of tools/find-cards/regions.json; buttons and drag bounds are the real level's. Zoomed in, a
// circle may grow wider than the room between the buttons; what must come clear is then its middle, a disc a
// third of the screen's height across, plenty to see the creature and tap it.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tests/game/FindPlayFixture.hpp"

namespace durar {
namespace {

using rt::Point;
using rt::Rect;

struct Layout {
  const char* name;
  const char* os;
  double sceneX;  // where the switcher puts scene x 0 on the stage
};
const Layout kLayouts[] = {{"wide (Android)", "Android", 256}, {"narrow (iOS)", "iOS", 128}};
constexpr double kMiddle = 768.0 / 6;  // stage px: the radius of a zoomed creature's middle

struct Obstacle {
  std::string name;
  Rect box;  // controller coordinates
};

bool overlaps(Point c, double r, const Rect& b) {
  const double dx = std::max({b.left() - c.x, 0.0, c.x - b.right()});
  const double dy = std::max({b.top() - c.y, 0.0, c.y - b.bottom()});
  return dx * dx + dy * dy < r * r;
}

class FindReach : public test::FindPlayFixture {
 protected:
  /// What covers the picture once play has started: the tool row with its badges, the page buttons shown,
  /// the closed arrow panel and its tab (its visible parts).
  std::vector<Obstacle> obstacles() {
    std::vector<Obstacle> out;
    auto add = [&](const std::string& name, const std::shared_ptr<rt::DisplayObject>& object) {
      if (object && object->visible && object->parent()) out.push_back({name, object->getBounds(content.get())});
    };
    add("hint button", content->btnPrompt);
    add("answer button", content->btnAns);
    add("topic button", content->btnTopic);
    add("hint count", content->numCountPrompt);
    add("answer count", content->numCountAns);
    add("next-page button", content->btnPageNext);
    add("previous-page button", content->btnPagePrev);
    for (const auto& part : content->arrowTools->children())
      add(part->name == "btnArrow" ? "arrow tab" : "arrow panel", part);
    return out;
  }
  /// A creature's circle in controller coordinates at the view's present place and zoom.
  std::pair<Point, double> circle(const nlohmann::json& c) {
    const Point at = content->globalToLocal(view->bugClick->localToGlobal({c["x"].get<double>(), c["y"].get<double>()}));
    return {at, c["r"].get<double>() * view->scaleX};
  }
};

TEST_F(FindReach, EveryCreatureIsClearOfTheButtonsAtTheStartAndCanBeDraggedIntoTheFreeMiddle) {
  std::ifstream in(rt::test::sourceDir() + "/tools/find-cards/regions.json");
  const nlohmann::json regions = nlohmann::json::parse(in);
  std::string report;
  std::map<std::string, std::string> table;  // per level: start view and drag, per layout
  for (const Layout& layout : kLayouts) {
    AppData::OperatingSystem = layout.os;
    for (const auto& [level, row] : regions.items()) {
      if (level == "comment") continue;
      open(level);
      layer->x = layout.sceneX;
      startPlay();
      const std::vector<Obstacle> covers = obstacles();
      const double left = AppData::leftEdge(), right = AppData::rightEdge(), bottom = 768;
      int n = 0;
      bool clear = true, reach = true;
      for (const auto& creature : row["creatures"]) {
        ++n;
        const std::string who = std::string(layout.name) + " " + level + " creature " + std::to_string(n) + " (" +
                                creature["kind"].get<std::string>() + ")";
        // The start view, as the topic card leaves it.
        view->x = Find_Content::bgXp, view->y = Find_Content::bgYp;
        view->scaleX = view->scaleY = Find_Content::START_SCALE;
        auto [start, startR] = circle(creature);
        for (const Obstacle& o : covers)
          if (overlaps(start, startR, o.box)) {
            report += who + ": under the " + o.name + " in the start view\n";
            clear = false;
          }
        // Every zoom that drags, from just above the drag threshold to the largest.
        std::vector<double> zooms{Find_Content::DRAG_SCALE + 0.01};
        for (double z = 0.95; z < Find_Content::MAX_SCALE; z += 0.05) zooms.push_back(z);
        zooms.push_back(Find_Content::MAX_SCALE);
        std::string out;
        for (double z : zooms) {
          view->scaleX = view->scaleY = z;
          const Rect b = content->dragBounds();
          const double x0 = std::min(b.left(), b.right()), x1 = std::max(b.left(), b.right());
          const double y0 = std::min(b.top(), b.bottom()), y1 = std::max(b.top(), b.bottom());
          view->x = x0, view->y = y0;
          auto [c, r] = circle(creature);
          r = std::min(r, kMiddle);
          // The creature's centre moves with the view's origin one for one.
          const Point offset{c.x - x0, c.y - y0};
          bool reached = false;
          const double step = 6;
          for (double vy = y0; vy <= y1 + step && !reached; vy += step)
            for (double vx = x0; vx <= x1 + step && !reached; vx += step) {
              const Point p{std::min(vx, x1) + offset.x, std::min(vy, y1) + offset.y};
              if (p.x - r < left || p.x + r > right || p.y - r < 0 || p.y + r > bottom) continue;
              reached = std::none_of(covers.begin(), covers.end(), [&](const Obstacle& o) { return overlaps(p, r, o.box); });
            }
          if (!reached) {
            char z_[16];
            std::snprintf(z_, sizeof z_, " %.2f", z);
            out += z_;
          }
        }
        if (!out.empty()) {
          report += who + ": cannot be dragged clear into the screen's free middle at zoom" + out + "\n";
          reach = false;
        }
      }
      char cell[40];
      std::snprintf(cell, sizeof cell, "  %-6s %-6s", clear ? "clear" : "UNDER", reach ? "yes" : "NO");
      table[level] += cell;
    }
  }
  std::printf("reach: creatures clear of the buttons at the start, and dragged clear at every zoom 0.91-1.95\n"
              "level   wide: start  drag   narrow: start  drag\n");
  for (const auto& [level, cells] : table) std::printf("%-6s%s\n", level.c_str(), cells.c_str());
  EXPECT_EQ(report, "") << "creatures out of a child's reach:\n" << report;
}

}  // namespace
}  // namespace durar
