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
  // (a static dispatcher, say) is kept alive by its owner instead.
  std::vector<std::shared_ptr<EventDispatcher>> keepAlive;
  std::vector<EventDispatcher*> path;
  for (EventDispatcher* node = this; node; node = event.bubbles() ? node->eventParent() : nullptr) {
    path.push_back(node);
    if (auto strong = node->weak_from_this().lock()) keepAlive.push_back(std::move(strong));
  }
  event.target_ = this;
  event.stopped_ = event.stoppedNow_ = false;
  for (EventDispatcher* node : path) {
    event.currentTarget_ = node;
    node->invokeListeners(event);
    if (event.stopped_) break;
  }
  event.currentTarget_ = nullptr;
  return !event.prevented_;
}

void EventDispatcher::invokeListeners(Event& event) {
  auto it = listeners_.find(event.type());
  if (it == listeners_.end()) return;
  const std::vector<SlotPtr> snapshot = it->second;
  for (const SlotPtr& slot : snapshot) {
    (*slot)(event);
    if (event.stoppedNow_) break;
  }
  // Listeners may have been added meanwhile (rehashing the map): look the list up again.
  if (auto again = listeners_.find(event.type()); again != listeners_.end()) prune(again->second);
}

}  // namespace rt
