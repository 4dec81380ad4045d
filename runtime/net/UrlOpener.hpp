#pragma once
#include <string>

#include <nlohmann/json.hpp>

#include "runtime/events/Connection.hpp"

namespace rt {

class App;

/// Opens addresses in the system's browser or store. Only http, https and market links are opened; anything
/// else (file:, javascript:, an empty string) is refused with a log line. Headless, nothing is launched and
/// the request is only recorded.
class UrlOpener {
 public:
  /// Adds the "urls" dump section.
  explicit UrlOpener(App& app);

  /// True when the link was allowed (and, in a window, handed to the system).
  bool open(const std::string& url);
  static bool allowed(const std::string& url);
  /// Every request of this run: {"url", "opened", "time"}.
  const nlohmann::json& history() const { return history_; }

 private:
  App& app_;
  nlohmann::json history_ = nlohmann::json::array();
  Connection dumpSection_;
};

}  // namespace rt
