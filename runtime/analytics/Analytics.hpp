#pragma once
#include <cstdint>
#include <deque>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "runtime/events/Connection.hpp"

namespace rt {

class App;

/// Where analytics records go. The default writes JSON lines to a local file; nothing leaves the machine.
class AnalyticsBackend {
 public:
  virtual ~AnalyticsBackend() = default;
  virtual void write(const nlohmann::json& record) = 0;
};

/// Appends one JSON object a line to a file, starting afresh (the old file kept as FILE.1) past a size.
class JsonLinesBackend : public AnalyticsBackend {
 public:
  static constexpr std::uintmax_t DEFAULT_ROTATE_BYTES = 1024 * 1024;
  explicit JsonLinesBackend(std::filesystem::path file, std::uintmax_t rotateBytes = DEFAULT_ROTATE_BYTES);
  void write(const nlohmann::json& record) override;
  const std::filesystem::path& file() const { return file_; }

 private:
  std::filesystem::path file_;
  std::uintmax_t rotateBytes_;
};

/// Usage reporting: sessions with an application key, named events with parameter maps, timed events.
/// Calls never fail and never wait; a backend that cannot write loses the record quietly.
///
/// This is a children's game: records carry only the event vocabulary the game defines, no device
/// identifiers and nothing about the player.
class Analytics {
 public:
  using Value = std::variant<std::string, std::int64_t>;
  using Params = std::map<std::string, Value>;

  /// The app's analytics, writing to analytics.jsonl in the data folder; adds the "analytics" dump section.
  explicit Analytics(App& app);
  Analytics(std::unique_ptr<AnalyticsBackend> backend, std::function<double()> clockMs);

  void startSession(const std::string& applicationKey);
  void endSession();
  void logEvent(const std::string& name, const Params& params = {});
  void startTimedEvent(const std::string& name);
  void endTimedEvent(const std::string& name);

  /// The calls of this run, oldest first, for the dump; application keys appear masked. Only the newest
  /// HISTORY_LIMIT are kept (the backend still gets every one); older ones are dropped and counted.
  nlohmann::json history() const;
  std::size_t droppedHistory() const { return dropped_; }
  static constexpr std::size_t HISTORY_LIMIT = 4096;
  void setBackend(std::unique_ptr<AnalyticsBackend> backend) { backend_ = std::move(backend); }

  /// A key shown as its first four characters and stars.
  static std::string mask(const std::string& key);

 private:
  void record(nlohmann::json entry, const std::string& key = {});
  std::unique_ptr<AnalyticsBackend> backend_;
  std::function<double()> clockMs_;
  std::map<std::string, double> timedStarts_;
  std::deque<nlohmann::json> history_;
  std::size_t dropped_ = 0;
  Connection dumpSection_;
};

}  // namespace rt
