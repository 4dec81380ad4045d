#include "runtime/app/InputRouter.hpp"

#include <cmath>
#include <vector>

namespace rt {

namespace {

/// The target and its ancestors, nearest first.
std::vector<std::shared_ptr<DisplayObject>> chain(const std::shared_ptr<DisplayObject>& node) {
  std::vector<std::shared_ptr<DisplayObject>> out;
  for (DisplayObject* p = node.get(); p; p = p->parent()) out.push_back(p->self());
  return out;
}

bool inChain(const std::vector<std::shared_ptr<DisplayObject>>& c, const DisplayObject* o) {
  for (const auto& n : c)
    if (n.get() == o) return true;
  return false;
}

}  // namespace

void InputRouter::send(const std::shared_ptr<DisplayObject>& target, const char* type, Point p) {
  if (!target) return;
  MouseEvent e(type, p.x, p.y, true);
  target->dispatchEvent(e);
}

void InputRouter::updateCursor(const std::shared_ptr<DisplayObject>& target) {
  bool hand = false;
  for (DisplayObject* node = target.get(); node && !hand; node = node->parent()) {
    if (auto* c = dynamic_cast<Container*>(node)) hand = c->showsHandCursor();
  }
  if (hand == hand_) return;
  hand_ = hand;
  if (cursorHook_) cursorHook_(hand);
}

void InputRouter::refreshCursor() { updateCursor(stage_.findTarget(stage_.pointer())); }

void InputRouter::updateHover(const std::shared_ptr<DisplayObject>& target, Point p) {
  updateCursor(target);
  auto old = hover_.lock();
  if (old == target) return;
  hover_ = target;
  auto oldChain = old ? chain(old) : std::vector<std::shared_ptr<DisplayObject>>{};
  auto newChain = target ? chain(target) : std::vector<std::shared_ptr<DisplayObject>>{};
  if (old) {
    send(old, EventType::MOUSE_OUT, p);
    // rollOut goes to each object the pointer left, not to those it is still over; it does not bubble.
    for (const auto& n : oldChain) {
      if (inChain(newChain, n.get())) break;
      MouseEvent e(EventType::ROLL_OUT, p.x, p.y, false);
      n->dispatchEvent(e);
    }
  }
  if (target) {
    send(target, EventType::MOUSE_OVER, p);
    for (auto it = newChain.rbegin(); it != newChain.rend(); ++it) {
      if (inChain(oldChain, it->get())) continue;
      MouseEvent e(EventType::ROLL_OVER, p.x, p.y, false);
      (*it)->dispatchEvent(e);
    }
  }
}

void InputRouter::press(Point p) {
  stage_.pointerMoved(p);
  auto target = stage_.findTarget(p);
  updateHover(target, p);
  down_ = true;
  pressTarget_ = target;
  send(target, EventType::MOUSE_DOWN, p);
}

void InputRouter::move(Point p) {
  stage_.pointerMoved(p);
  auto target = stage_.findTarget(p);
  updateHover(target, p);
  send(target, EventType::MOUSE_MOVE, p);
}

void InputRouter::release(Point p) {
  stage_.pointerMoved(p);
  auto target = stage_.findTarget(p);
  updateHover(target, p);
  bool wasDown = down_;
  down_ = false;
  send(target, EventType::MOUSE_UP, p);
  // A click needs the press and the release on the same object (which may have been removed meanwhile).
  auto pressed = pressTarget_.lock();
  pressTarget_.reset();
  if (wasDown && pressed && pressed == target && target->stage() == &stage_) send(target, EventType::CLICK, p);
}

void InputRouter::fingerDown(long id, Point p) {
  fingers_[id] = p;
  if (fingers_.size() == 1) {
    pointerFinger_ = id;
    press(p);
  } else if (fingers_.size() == 2) {
    // A pinch is not a tap: the first finger's press no longer ends in a click.
    pressTarget_.reset();
    auto a = fingers_.begin(), b = std::next(a);
    pinchDistance_ = std::hypot(a->second.x - b->second.x, a->second.y - b->second.y);
  }
}

void InputRouter::fingerMove(long id, Point p) {
  auto it = fingers_.find(id);
  if (it == fingers_.end()) return;
  it->second = p;
  if (fingers_.size() >= 2) {
    auto a = fingers_.begin(), b = std::next(a);
    double d = std::hypot(a->second.x - b->second.x, a->second.y - b->second.y);
    if (pinchDistance_ > 0 && d > 0 && d != pinchDistance_) {
      zoom(d / pinchDistance_, {(a->second.x + b->second.x) / 2, (a->second.y + b->second.y) / 2});
    }
    pinchDistance_ = d;
    return;
  }
  if (id == pointerFinger_) move(p);
}

void InputRouter::fingerUp(long id, Point p) {
  if (fingers_.erase(id) == 0) return;
  if (id == pointerFinger_) {
    pointerFinger_ = -1;
    release(p);
  }
  pinchDistance_ = 0;
  if (fingers_.size() >= 2) {
    auto a = fingers_.begin(), b = std::next(a);
    pinchDistance_ = std::hypot(a->second.x - b->second.x, a->second.y - b->second.y);
  }
}

void InputRouter::zoom(double factor, Point p) {
  if (!(factor > 0) || !std::isfinite(factor)) return;
  auto target = stage_.findTarget(p);
  GestureEvent e(EventType::GESTURE_ZOOM, factor, factor, p.x, p.y);
  target->dispatchEvent(e);
}

void InputRouter::wheel(double notches, bool ctrlHeld, Point p) {
  if (notches == 0 || !std::isfinite(notches)) return;
  if (ctrlHeld) {
    zoom(std::pow(WHEEL_ZOOM_STEP, notches), p);
    return;
  }
  auto target = stage_.findTarget(p);
  WheelEvent e(notches, p.x, p.y);
  target->dispatchEvent(e);
}

}  // namespace rt
