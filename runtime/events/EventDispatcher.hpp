#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "runtime/events/Connection.hpp"
#include "runtime/events/Event.hpp"

namespace rt {

/// Listeners by event type, and dispatch to the target and then up its parent chain.
///
/// Dispatch walks a snapshot: the objects on the path are held alive until the dispatch returns (so a
/// handler may remove and drop its own object), a listener added during a dispatch is first called by the
/// next one, and a listener disconnected during a dispatch is not called again, not even by this one.
class EventDispatcher : public std::enable_shared_from_this<EventDispatcher> {
 public:
  using Listener = std::function<void(Event&)>;

  EventDispatcher() = default;
  EventDispatcher(const EventDispatcher&) = delete;
  EventDispatcher& operator=(const EventDispatcher&) = delete;
  virtual ~EventDispatcher() = default;

  /// Registers a listener; it stays registered for as long as the returned handle lives.
  Connection addEventListener(std::string_view type, Listener fn);
  bool hasEventListener(std::string_view type) const;

  /// Dispatches on this object, then (for a bubbling event) on each parent. Returns false when a
  /// listener prevented the default action.
  bool dispatchEvent(Event& event);
  bool dispatchEvent(Event&& event) { return dispatchEvent(event); }

 protected:
  /// The next object up for bubbling; display objects answer with their parent.
  virtual EventDispatcher* eventParent() const { return nullptr; }

 private:
  using SlotPtr = std::shared_ptr<detail::Slot<void(Event&)>>;
  void invokeListeners(Event& event, const std::vector<SlotPtr>& snapshot);
  void prune(std::vector<SlotPtr>& list);

  std::unordered_map<std::string, std::vector<SlotPtr>> listeners_;
};

}  // namespace rt
