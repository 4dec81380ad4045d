#include "tests/monkey/Monkey.hpp"

#include <algorithm>
#include <cstdio>

#include "runtime/app/App.hpp"
#include "runtime/app/InputRouter.hpp"
#include "runtime/display/Container.hpp"
#include "runtime/events/Event.hpp"

namespace durar::monkey {

namespace {

bool listensToPointer(const rt::DisplayObject& o) {
  for (const char* type : {rt::EventType::CLICK, rt::EventType::MOUSE_DOWN, rt::EventType::MOUSE_UP})
    if (o.hasEventListener(type)) return true;
  if (auto* c = dynamic_cast<const rt::Container*>(&o)) return c->showsHandCursor();
  return false;
}

bool within(const rt::DisplayObject* target, const rt::DisplayObject* object) {
  for (const rt::DisplayObject* p = target; p; p = p->parent())
    if (p == object) return true;
  return false;
}

std::string at(const char* what, rt::Point p) {
  char line[96];
  std::snprintf(line, sizeof line, "%s %.0f %.0f", what, p.x, p.y);
  return line;
}

/// Buttons that leave what is in front for what came before it.
bool leadsBack(const std::string& name) {
  for (const char* word : {"previous", "quit", "exit", "home", "Home", "back"})
    if (name.find(word) != std::string::npos) return true;
  return false;
}

}  // namespace

Monkey::Monkey(rt::App& app, std::uint64_t seed) : app_(app), random_(seed), view_(app.options().view) {}

int Monkey::between(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random_); }

rt::Point Monkey::anywhere() {
  std::uniform_real_distribution<double> x(view_.x, view_.x + view_.width), y(view_.y, view_.y + view_.height);
  return {x(random_), y(random_)};
}

void Monkey::collect(const std::shared_ptr<rt::DisplayObject>& node, std::vector<rt::Point>& out) {
  if (!node->visible || !node->mouseEnabled) return;
  if (listensToPointer(*node) && !(carryOn_ && leadsBack(node->name))) {
    rt::Rect b = node->getBounds(nullptr);
    rt::Rect seen{std::max(b.x, view_.x), std::max(b.y, view_.y), 0, 0};
    seen.width = std::min(b.x + b.width, view_.x + view_.width) - seen.x;
    seen.height = std::min(b.y + b.height, view_.y + view_.height) - seen.y;
    if (seen.width > 0 && seen.height > 0) {
      // A few points inside the box: the first that lands on the object (not on a cover over it) is its.
      std::uniform_real_distribution<double> fx(0.1, 0.9);
      rt::Stage& stage = app_.stage();
      for (int tries = 0; tries < 4; ++tries) {
        rt::Point p{seen.x + seen.width * (tries == 0 ? 0.5 : fx(random_)),
                    seen.y + seen.height * (tries == 0 ? 0.5 : fx(random_))};
        auto target = stage.findTarget(p);
        if (target && within(target.get(), node.get())) {
          out.push_back(p);
          break;
        }
      }
    }
  }
  auto* container = dynamic_cast<rt::Container*>(node.get());
  if (!container || !container->mouseChildren) return;
  // A copy: nothing runs here that changes the tree, but the walk must not depend on that.
  auto children = container->children();
  for (auto it = children.rbegin(); it != children.rend(); ++it) collect(*it, out);
}

std::vector<rt::Point> Monkey::buttonPoints() {
  std::vector<rt::Point> out;
  collect(app_.stagePtr(), out);
  return out;
}

rt::Point Monkey::aButton() {
  auto points = buttonPoints();
  if (points.empty()) return anywhere();
  // Often one of the front-most: what a screen brought up last (a card, a question) is what leads on.
  const int last = static_cast<int>(points.size()) - 1;
  return points[static_cast<std::size_t>(between(0, between(0, 9) < 4 ? std::min(2, last) : last))];
}

bool Monkey::frames(int n) {
  for (int i = 0; i < n && !app_.exitRequested(); ++i) app_.step();
  return !app_.exitRequested();
}

std::string Monkey::tap(rt::Point p) {
  app_.input().press(p);
  if (frames(1)) app_.input().release(p);
  frames(1);
  return at("tap", p);
}

std::string Monkey::next() {
  rt::InputRouter& input = app_.input();
  std::string did;
  // Now and then a stretch of play that carries on: no Back, no going to the background, no button that
  // leads back, so that what takes many taps in a row (a quiz level to its board) gets done too.
  if (--stretchLeft_ <= 0) {
    stretchLeft_ = between(50, 300);
    carryOn_ = between(0, 9) < 4;
  }
  int roll = between(0, 99);
  if (carryOn_ && roll >= 82 && roll < 90) roll = 0;
  if (roll < 42) {
    did = tap(aButton());
  } else if (roll < 53) {
    did = tap(anywhere());
  } else if (roll < 60) {
    rt::Point p = roll < 57 ? aButton() : anywhere();
    tap(p);
    if (frames(between(0, 6))) tap(p);
    did = at("double tap", p);
  } else if (roll < 69) {
    rt::Point from = roll < 66 ? aButton() : anywhere(), to = anywhere();
    input.press(from);
    const int steps = between(1, 30);
    bool on = frames(1);
    for (int i = 1; i <= steps && on; ++i) {
      double t = static_cast<double>(i) / steps;
      input.move({from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t});
      on = frames(1);
    }
    // Now and then no release before the next press: a finger the window lost track of.
    if (on && between(0, 9) > 0) input.release(to);
    frames(1);
    did = at("drag from", from) + at(" to", to);
  } else if (roll < 73) {
    rt::Point p = anywhere();
    double factor = std::uniform_real_distribution<double>(0.4, 2.5)(random_);
    input.zoom(factor, p);
    did = at(("zoom " + std::to_string(factor)).c_str(), p);
  } else if (roll < 76) {
    rt::Point p = anywhere();
    const int notches = between(-3, 3);
    const bool ctrl = between(0, 2) == 0;
    input.wheel(notches, ctrl, p);
    did = at(("wheel " + std::to_string(notches) + (ctrl ? " ctrl" : "")).c_str(), p);
  } else if (roll < 79) {
    // Two fingers: down one after the other, apart or together, then lifted in either order.
    rt::Point a = aButton(), b = anywhere();
    input.fingerDown(1, a);
    bool on = frames(between(0, 2));
    if (on) input.fingerDown(2, b);
    const int steps = between(1, 12);
    for (int i = 1; i <= steps && on; ++i) {
      double t = static_cast<double>(i) / steps;
      input.fingerMove(2, {b.x + (a.x - b.x) * t * 0.8, b.y + (a.y - b.y) * t * 0.8});
      on = frames(1);
    }
    if (between(0, 1)) {
      input.fingerUp(1, a);
      input.fingerUp(2, b);
    } else {
      input.fingerUp(2, b);
      input.fingerUp(1, a);
    }
    did = at("pinch", a) + at(" with", b);
  } else if (roll < 82) {
    // Taps faster than a frame: a child drumming on the screen.
    const int taps = between(2, 6);
    for (int i = 0; i < taps; ++i) {
      rt::Point p = aButton();
      input.press(p);
      input.release(p);
    }
    frames(1);
    did = "a burst of " + std::to_string(taps) + " taps";
  } else if (roll < 86) {
    // An iPhone has no Back key, and one leaves the app there: the taps take most of its share.
    if (app_.options().os == "iOS" && between(0, 4) > 0) return tap(aButton());
    app_.keyDown(between(0, 3) == 0 ? rt::Keyboard::BACKSPACE : rt::Keyboard::BACK);
    did = "key back";
  } else if (roll < 90) {
    app_.setActive(false);
    if (frames(between(0, 120))) app_.setActive(true);
    did = "app deactivate, activate";
  } else {
    int ms = between(0, 99) < 80 ? between(0, 800) : between(800, 6000);
    did = "wait " + std::to_string(ms);
    frames(static_cast<int>(ms / rt::Clock::FRAME_MS) + 1);
  }
  frames(between(0, 4));
  return did;
}

}  // namespace durar::monkey
