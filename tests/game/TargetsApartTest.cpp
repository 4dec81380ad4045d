// Small fingers miss: on every screen and panel, at least 20 px of nothing lie between any two things that
// take a tap, measured between their tap areas (a button's hit area, else what it shows).
#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/find/Find_Content_Image.hpp"
#include "runtime/display/SimpleButton.hpp"
#include "runtime/display/Stage.hpp"
#include "tests/game/ScreenTour.hpp"

namespace durar {
namespace {

constexpr double APART = 20;      // assets/STYLE.md
constexpr double BACKDROP = 0.5;  // a listener over more than this share of the stage is the screen, not a target

bool takesTaps(const rt::DisplayObject& o) {
  return dynamic_cast<const rt::SimpleButton*>(&o) || o.hasEventListener(rt::EventType::CLICK) ||
         o.hasEventListener(rt::EventType::MOUSE_DOWN) || o.hasEventListener(rt::EventType::MOUSE_UP);
}

std::string pathOf(const rt::DisplayObject& o) {
  std::string path;
  for (const rt::DisplayObject* at = &o; at && at->parent(); at = at->parent())
    path = "/" + (at->name.empty() ? at->className() : at->name) + path;
  return path;
}

bool within(const rt::DisplayObject* inner, const rt::DisplayObject* outer) {
  for (const rt::DisplayObject* at = inner; at; at = at->parent())
    if (at == outer) return true;
  return false;
}

/// Where a tap reaches `o`, on the stage: a button's hit area when it has one, else what it shows.
rt::Rect tapArea(const rt::DisplayObject& o) {
  auto* button = dynamic_cast<const rt::SimpleButton*>(&o);
  if (!button || !button->hitState()) return o.getBounds(nullptr);
  const auto& hit = button->hitState();
  const rt::Rect local = hit->getBounds(hit.get());
  const rt::Matrix toStage = button->concatenatedMatrix() * hit->localMatrix();
  double x0 = 1e9, y0 = 1e9, x1 = -1e9, y1 = -1e9;
  for (rt::Point corner : {rt::Point{local.x, local.y}, rt::Point{local.x + local.width, local.y},
                           rt::Point{local.x, local.y + local.height},
                           rt::Point{local.x + local.width, local.y + local.height}}) {
    const rt::Point p = toStage.apply(corner);
    x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

struct Target {
  const rt::DisplayObject* object;
  rt::Rect area;
};

class TargetsApart : public test::ScreenTour {
 protected:
  /// What takes taps under `at` and shows in the view: not the screens' own backdrops, and not a hidden-object
  /// picture (its creatures' areas are checked with the scenes).
  void targets(const rt::DisplayObject& at, const rt::Rect& view, std::vector<Target>& out) {
    if (!at.visible || at.alpha <= 0 || !at.mouseEnabled) return;
    if (dynamic_cast<const Find_Content_Image*>(&at)) return;
    if (takesTaps(at) && at.parent()) {
      const rt::Rect area = tapArea(at);
      const bool backdrop = area.width * area.height > BACKDROP * view.width * view.height;
      const bool inView = area.x < view.x + view.width && area.x + area.width > view.x && area.y < view.y + view.height &&
                          area.y + area.height > view.y;
      // Under a panel or the grown-ups' question nothing takes a tap: only what a tap at its middle reaches counts.
      const auto reached = app->stage().findTarget({area.x + area.width / 2, area.y + area.height / 2});
      if (!backdrop && inView && within(reached.get(), &at)) out.push_back({&at, area});
      if (dynamic_cast<const rt::SimpleButton*>(&at)) return;  // what a button holds is the button
    }
    auto* container = dynamic_cast<const rt::Container*>(&at);
    if (container && container->mouseChildren)
      for (const auto& child : container->children()) targets(*child, view, out);
  }

  struct Close {
    std::string a, b;
    double gap;
  };
  /// Pairs of targets closer than APART, with the gap between them, in the view the device shows.
  std::vector<Close> tooClose() {
    std::vector<Target> all;
    targets(app->stage(), viewRect(), all);
    std::vector<Close> found;
    for (std::size_t i = 0; i < all.size(); ++i)
      for (std::size_t j = i + 1; j < all.size(); ++j) {
        const Target &a = all[i], &b = all[j];
        if (within(a.object, b.object) || within(b.object, a.object)) continue;
        const double dx = std::max({0.0, b.area.x - (a.area.x + a.area.width), a.area.x - (b.area.x + b.area.width)});
        const double dy = std::max({0.0, b.area.y - (a.area.y + a.area.height), a.area.y - (b.area.y + b.area.height)});
        const double gap = std::max(dx, dy);
        if (gap >= APART - 0.5) continue;
        found.push_back({pathOf(*a.object), pathOf(*b.object), gap});
      }
    return found;
  }

  /// The part of the stage the device shows.
  rt::Rect viewRect() const {
    if (AppData::wideLayout()) return {0, 0, 1280, 768};
    return {128, 0, 1024, 768};
  }
};

TEST_F(TargetsApart, EveryTwoTargetsOnEveryScreenStandTwentyPixelsApart) {
  struct System {
    const char* os;
    const char* width;
  };
  for (const System& system : {System{"Android", ""}, System{"iOS", ""}}) {
    SCOPED_TRACE(system.os);
    AppData::OperatingSystem = system.os;
    AppData::ScreenWidth = system.width;
    speak("en");
    tour([&](const std::string& where) {
      for (const Close& close : tooClose()) {
        ADD_FAILURE() << system.os << ", " << where << ": " << close.a << " and " << close.b << " stand " << close.gap
                      << " px apart";
      }
    });
    app->stage().removeChildren();
    scene.reset();
  }
}

}  // namespace
}  // namespace durar
