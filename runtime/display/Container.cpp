#include "runtime/display/Container.hpp"

#include <algorithm>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "runtime/display/DrawingRecord.hpp"
#include "runtime/display/Stage.hpp"

namespace rt {

namespace {

void announce(const Container& parent, const std::shared_ptr<DisplayObject>& root, const char* type, Stage* stage) {
  // Handlers may rearrange the tree: each object is told only while it is still below `root` and `root`
  // is still in `parent` on that stage. An object moved meanwhile got its own news from the move.
  const auto* rootContainer = dynamic_cast<const Container*>(root.get());
  forEachInTree(root, [&](const std::shared_ptr<DisplayObject>& node) {
    if (root->parent() != &parent || parent.stage() != stage) return;
    if (node != root && !(rootContainer && rootContainer->contains(*node))) return;
    node->dispatchEvent(Event(type));
  });
}

}  // namespace

void forEachInTree(const std::shared_ptr<DisplayObject>& root,
                   const std::function<void(const std::shared_ptr<DisplayObject>&)>& fn) {
  std::vector<std::shared_ptr<DisplayObject>> order;
  std::vector<std::shared_ptr<DisplayObject>> pending{root};
  while (!pending.empty()) {
    auto node = std::move(pending.back());
    pending.pop_back();
    if (auto* c = dynamic_cast<Container*>(node.get())) {
      const auto& kids = c->children();
      for (auto it = kids.rbegin(); it != kids.rend(); ++it) pending.push_back(*it);
    }
    order.push_back(std::move(node));
  }
  for (const auto& node : order) fn(node);
}

Container::~Container() {
  for (auto& child : children_) child->parent_ = nullptr;
}

void Container::checkIndex(int index, int last, const char* what) const {
  if (index >= 0 && index <= last) return;
  std::string range = last < 0 ? "'" + name + "' has no children" : "the range is 0.." + std::to_string(last);
  throw std::logic_error(std::string(what) + ": index " + std::to_string(index) + " is out of range (" + range +
                         " in '" + name + "')");
}

void Container::detach(const DisplayObject& child) {
  auto it = std::find_if(children_.begin(), children_.end(), [&](const auto& c) { return c.get() == &child; });
  if (it == children_.end()) return;
  (*it)->parent_ = nullptr;
  children_.erase(it);
}

DisplayObject& Container::addChild(std::shared_ptr<DisplayObject> child) {
  int n = numChildren();
  if (child && child->parent_ == this) --n;  // re-adding moves it to the top
  return addChildAt(std::move(child), n);
}

DisplayObject& Container::addChildAt(std::shared_ptr<DisplayObject> child, int index) {
  if (!child) throw std::logic_error("addChild: the child is null");
  if (child.get() == this) throw std::logic_error("addChild: a container cannot contain itself");
  if (auto* asContainer = dynamic_cast<Container*>(child.get()); asContainer && asContainer->contains(*this)) {
    throw std::logic_error("addChild: '" + child->name + "' is an ancestor of '" + name + "'");
  }
  if (child->parent_ == this) {
    setChildIndex(*child, index);
    return *child;
  }
  // Checked before the child leaves its old parent, so that a refused call changes nothing.
  checkIndex(index, numChildren(), "addChildAt");
  if (child->parent_) child->parent_->removeChild(*child);
  // A handler of that removal may have put the child somewhere again; this call has the last word.
  if (child->parent_) child->parent_->detach(*child);
  checkIndex(index, numChildren(), "addChildAt");
  children_.insert(children_.begin() + index, child);
  child->parent_ = this;
  child->dispatchEvent(Event(EventType::ADDED, true));
  if (Stage* s = stage(); s && child->parent_ == this) announce(*this, child, EventType::ADDED_TO_STAGE, s);
  return *child;
}

std::shared_ptr<DisplayObject> Container::removeChild(DisplayObject& child) {
  int index = getChildIndex(child);
  if (index < 0) throw std::logic_error("removeChild: '" + child.name + "' is not a child of '" + name + "'");
  return removeChildAt(index);
}

std::shared_ptr<DisplayObject> Container::removeChildAt(int index) {
  checkIndex(index, numChildren() - 1, "removeChildAt");
  std::shared_ptr<DisplayObject> child = children_[index];
  // Its removal is being announced already and a handler asks again: the outer call finishes the job.
  if (std::find(removing_.begin(), removing_.end(), child.get()) != removing_.end()) return child;
  removing_.push_back(child.get());
  struct Done {
    std::vector<const DisplayObject*>& list;
    ~Done() { list.pop_back(); }
  } done{removing_};
  child->dispatchEvent(Event(EventType::REMOVED, true));
  if (Stage* s = stage(); s && child->parent_ == this) announce(*this, child, EventType::REMOVED_FROM_STAGE, s);
  // A handler may already have moved or removed it.
  if (child->parent_ == this) detach(*child);
  return child;
}

void Container::removeChildren() {
  while (!children_.empty()) removeChildAt(numChildren() - 1);
}

const std::shared_ptr<DisplayObject>& Container::getChildAt(int index) const {
  checkIndex(index, numChildren() - 1, "getChildAt");
  return children_[index];
}

std::shared_ptr<DisplayObject> Container::getChildByName(std::string_view childName) const {
  for (const auto& c : children_)
    if (c->name == childName) return c;
  return nullptr;
}

int Container::getChildIndex(const DisplayObject& child) const {
  for (int i = 0; i < numChildren(); ++i)
    if (children_[i].get() == &child) return i;
  return -1;
}

void Container::setChildIndex(DisplayObject& child, int index) {
  int from = getChildIndex(child);
  if (from < 0) throw std::logic_error("setChildIndex: '" + child.name + "' is not a child of '" + name + "'");
  checkIndex(index, numChildren() - 1, "setChildIndex");
  auto keep = children_[from];
  children_.erase(children_.begin() + from);
  children_.insert(children_.begin() + index, std::move(keep));
}

void Container::swapChildren(DisplayObject& a, DisplayObject& b) {
  int ia = getChildIndex(a), ib = getChildIndex(b);
  if (ia < 0 || ib < 0) throw std::logic_error("swapChildren: both objects must be children of '" + name + "'");
  std::swap(children_[ia], children_[ib]);
}

bool Container::contains(const DisplayObject& object) const {
  for (const DisplayObject* node = &object; node; node = node->parent())
    if (node == this) return true;
  return false;
}

Rect Container::contentBounds() const {
  Rect box;
  for (const auto& c : children_) {
    if (c->isMask()) continue;
    Rect inner = c->contentBounds();
    if (inner.empty()) continue;
    Rect mapped = c->localMatrix().mapRect(inner);
    if (c->mask()) {
      // Only what the mask lets through counts; the mask's box comes via the root's space.
      Matrix rootToHere = concatenatedMatrix().inverted();
      mapped = mapped.intersected(rootToHere.mapRect(c->mask()->getBounds(nullptr)));
    }
    box = box.united(mapped);
  }
  return box;
}

bool Container::hitTestPoint(Point stagePoint) const {
  if (!visible) return false;
  if (mask() && !mask()->getBounds(nullptr).contains(stagePoint)) return false;
  for (auto it = children_.rbegin(); it != children_.rend(); ++it)
    if (!(*it)->isMask() && (*it)->hitTestPoint(stagePoint)) return true;
  return false;
}

std::shared_ptr<DisplayObject> Container::findTarget(Point stagePoint) {
  if (!visible) return nullptr;
  if (mask() && !mask()->getBounds(nullptr).contains(stagePoint)) return nullptr;
  for (auto it = children_.rbegin(); it != children_.rend(); ++it) {
    const auto& child = *it;
    if (!child->visible || child->isMask()) continue;
    bool isContainer = dynamic_cast<Container*>(child.get()) != nullptr;
    if (mouseChildren && isContainer) {
      // A child container that is disabled and holds no enabled container lets the point through.
      if (auto target = child->findTarget(stagePoint)) return target;
    } else if (mouseEnabled && child->hitTestPoint(stagePoint)) {
      // Shapes, pictures and texts are never targets: the container that holds them is.
      return self();
    }
  }
  return nullptr;
}

void Container::describe(nlohmann::json& out) const {
  DisplayObject::describe(out);
  out["mouseChildren"] = mouseChildren;
  nlohmann::json kids = nlohmann::json::array();
  for (const auto& c : children_) {
    nlohmann::json k;
    c->describe(k);
    kids.push_back(std::move(k));
  }
  out["children"] = std::move(kids);
}

void Container::draw(Canvas& canvas, const Matrix& toDevice, double worldAlpha) const {
  for (const auto& child : children_) child->render(canvas, toDevice, worldAlpha);
}

void Container::recordContent(DrawingRecord& record, double worldAlpha) const {
  record.word(children_.size());
  for (const auto& child : children_) child->recordDrawing(record, worldAlpha);
}

}  // namespace rt
