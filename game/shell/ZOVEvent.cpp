#include "game/shell/ZOVEvent.hpp"

namespace durar {

std::string ZOVEvent::dataString() const {
  if (const auto* s = std::any_cast<std::string>(&data)) return *s;
  if (const auto* c = std::any_cast<const char*>(&data)) return *c;
  return {};
}

rt::EventDispatcher& ZOVEvent::dispatcher() {
  static const std::shared_ptr<rt::EventDispatcher> shared = std::make_shared<rt::EventDispatcher>();
  return *shared;
}

std::string ZOVEvent::toString() const {
  std::string shownData;
  if (!data.has_value()) shownData = "null";
  else if (const auto* s = std::any_cast<std::string>(&data)) shownData = "\"" + *s + "\"";
  else if (const auto* c = std::any_cast<const char*>(&data)) shownData = "\"" + std::string(*c) + "\"";
  else shownData = "[object]";
  return "[ZOVEvent type=\"" + type() + "\" data=" + shownData + " bubbles=" + (bubbles() ? "true" : "false") +
         " cancelable=" + (cancelable() ? "true" : "false") + " eventPhase=" + std::to_string(eventPhase()) + "]";
}

}  // namespace durar
