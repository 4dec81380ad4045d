#include "runtime/display/Stage.hpp"

#include <algorithm>

namespace rt {

Stage::Stage(int width, int height) : width_(width), height_(height) { name = "stage"; }

std::shared_ptr<DisplayObject> Stage::findTarget(Point stagePoint) {
  // Pointer events that hit nothing go to the stage itself.
  if (auto target = Container::findTarget(stagePoint)) return target;
  return self();
}

void Stage::pointerMoved(Point stagePoint) {
  pointer_ = stagePoint;
  applyDrag();
}

void Stage::beginDrag(DisplayObject& object, bool lockCenter, std::optional<Rect> bounds) {
  drag_.object = object.self();
  drag_.bounds = bounds;
  Point inParent = object.parent() ? object.parent()->globalToLocal(pointer_) : pointer_;
  drag_.grab = lockCenter ? Point{0, 0} : Point{inParent.x - object.x, inParent.y - object.y};
  applyDrag();
}

void Stage::endDrag(const DisplayObject* object) {
  auto current = drag_.object.lock();
  if (!object || current.get() == object) drag_ = {};
}

void Stage::applyDrag() {
  auto object = drag_.object.lock();
  if (!object) return;
  if (object->stage() != this) {
    drag_ = {};
    return;
  }
  Point inParent = object->parent() ? object->parent()->globalToLocal(pointer_) : pointer_;
  double nx = inParent.x - drag_.grab.x, ny = inParent.y - drag_.grab.y;
  if (drag_.bounds) {
    const Rect& b = *drag_.bounds;
    nx = std::clamp(nx, std::min(b.left(), b.right()), std::max(b.left(), b.right()));
    ny = std::clamp(ny, std::min(b.top(), b.bottom()), std::max(b.top(), b.bottom()));
  }
  object->x = nx;
  object->y = ny;
}

void Stage::broadcastEnterFrame() {
  std::vector<std::weak_ptr<DisplayObject>> listeners;
  forEachInTree(self(), [&](const std::shared_ptr<DisplayObject>& node) {
    if (node->hasEventListener(EventType::ENTER_FRAME)) listeners.push_back(node);
  });
  // An earlier callback may take a screen off the stage (and drop it): it is not called again.
  for (const auto& weak : listeners)
    if (auto node = weak.lock(); node && node->stage() == this) node->dispatchEvent(Event(EventType::ENTER_FRAME));
}

}  // namespace rt
