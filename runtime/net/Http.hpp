#pragma once
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "runtime/events/Connection.hpp"

namespace rt {

struct CurlLibrary;

class App;

struct HttpRequest {
  std::string url;
  std::string method = "GET";  // "GET" or "POST"
  std::string body;            // POST: already encoded (see Http::formBody)
  std::string contentType = "application/x-www-form-urlencoded";
  long connectTimeoutMs = 5000;
  long totalTimeoutMs = 15000;
  std::size_t maxBytes = 64 * 1024;  // a longer answer fails as too large
  long maxRedirects = 3;
};

struct HttpResponse {
  bool ok = false;   // a whole answer with status 2xx arrived
  long status = 0;   // HTTP status, 0 when none arrived
  std::string body;
  std::string error;  // why it failed, for the log
};

/// HTTP GET and POST over libcurl's multi interface, polled from the loop: nothing blocks, and completions
/// run on the loop as ordinary callbacks. Only http and https, redirects and sizes capped, timeouts always on.
class Http {
 public:
  using Callback = std::function<void(const HttpResponse&)>;

  /// The app's HTTP client; polls through App::setNetworkPoll and adds the "http" dump section.
  explicit Http(App& app);
  Http();
  ~Http();
  Http(const Http&) = delete;
  Http& operator=(const Http&) = delete;

  /// Starts a transfer. The callback runs once, from poll(), unless the handle is dropped first, which
  /// cancels the transfer.
  Connection request(HttpRequest request, Callback done);
  Connection get(const std::string& url, std::size_t maxBytes, Callback done);

  /// Moves transfers along and delivers the finished ones; returns how many are still in flight.
  int poll();
  int inFlight() const { return static_cast<int>(transfers_.size()); }

  /// The transfers of this run, oldest first: method, url, status, bytes, error, started and ended (virtual
  /// ms). Only the newest HISTORY_LIMIT are kept; older ones are dropped and counted.
  nlohmann::json history() const;
  std::size_t droppedHistory() const { return dropped_; }
  static constexpr std::size_t HISTORY_LIMIT = 1024;

  /// Percent-encodes a form value (spaces as %20, everything but unreserved characters escaped).
  static std::string urlEncode(std::string_view text);
  /// name=value pairs joined with '&', both sides encoded.
  static std::string formBody(const std::vector<std::pair<std::string, std::string>>& fields);

 private:
  struct Transfer;
  void finish(Transfer& t, int curlCode);
  /// Starts the log entry of a new transfer; its number for entry().
  std::uint64_t log(nlohmann::json entry);
  /// The log entry of a transfer by its number; null once it has been dropped.
  nlohmann::json* entry(std::uint64_t number);
  /// Opens libcurl when the time has come (at once, or in a window once a frame is shown) and sends what
  /// waited; whether transfers can run now.
  bool ready();
  /// Sets a transfer up and adds it to the ones running (or logs why it cannot run).
  void begin(std::unique_ptr<Transfer> t);
  const CurlLibrary* curl_ = nullptr;
  bool triedCurl_ = false;
  std::function<bool()> shown_;
  void* multi_ = nullptr;
  std::vector<std::unique_ptr<Transfer>> transfers_;
  std::deque<nlohmann::json> history_;
  std::uint64_t dropped_ = 0;
  std::function<double()> clockMs_;
  Connection pollHook_, dumpSection_;
};

}  // namespace rt
