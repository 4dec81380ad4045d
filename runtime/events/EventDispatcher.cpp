#include "runtime/events/EventDispatcher.hpp"

#include <algorithm>

namespace rt {

Connection EventDispatcher::addEventListener(std::string_view type, Listener fn) {
  auto slot = std::make_shared<detail::Slot<void(Event&)>>(std::move(fn));
  auto& list = listeners_[std::string(type)];
  prune(list);
  list.push_back(slot);
  return Connection(slot);
}

bool EventDispatcher::hasEventListener(std::string_view type) const {
  auto it = listeners_.find(std::string(type));
  if (it == listeners_.end()) return false;
  return std::any_of(it->second.begin(), it->second.end(), [](const SlotPtr& s) { return s->active(); });
}

void EventDispatcher::prune(std::vector<SlotPtr>& list) {
  std::erase_if(list, [](const SlotPtr& s) { return !s->active(); });
}

bool EventDispatcher::dispatchEvent(Event& event) {
  // Hold every object of the path for the whole dispatch; an object not owned by a shared_ptr
  // (a static dispatcher, say) is kept alive by its owner instead. The listener lists are copied up front
  // too, so that a listener added anywhere on the path during this dispatch waits for the next one.
  std::vector<std::shared_ptr<EventDispatcher>> keepAlive;
  std::vector<std::pair<EventDispatcher*, std::vector<SlotPtr>>> path;
  for (EventDispatcher* node = this; node; node = event.bubbles() ? node->eventParent() : nullptr) {
    auto it = node->listeners_.find(event.type());
    path.emplace_back(node, it == node->listeners_.end() ? std::vector<SlotPtr>{} : it->second);
    if (auto strong = node->weak_from_this().lock()) keepAlive.push_back(std::move(strong));
  }
  event.target_ = this;
  event.stopped_ = event.stoppedNow_ = false;
  for (auto& [node, snapshot] : path) {
    event.currentTarget_ = node;
    node->invokeListeners(event, snapshot);
    if (event.stopped_) break;
  }
  event.currentTarget_ = nullptr;
  return !event.prevented_;
}

void EventDispatcher::invokeListeners(Event& event, const std::vector<SlotPtr>& snapshot) {
  if (snapshot.empty()) return;
  for (const SlotPtr& slot : snapshot) {
    (*slot)(event);  // a slot disconnected meanwhile does nothing
    if (event.stoppedNow_) break;
  }
  if (auto it = listeners_.find(event.type()); it != listeners_.end()) prune(it->second);
}

}  // namespace rt
