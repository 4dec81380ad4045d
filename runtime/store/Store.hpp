#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "runtime/events/Connection.hpp"

struct sqlite3;

namespace rt {

class App;

/// The player's persistent key/value store: one SQLite file per data folder, a table kv(area, key, value)
/// with values as JSON text. Every save is its own committed transaction, synced before it returns (WAL,
/// synchronous=FULL), so a value saved is on disk even if the process is killed the moment after.
///
/// A file that cannot be opened or turns out corrupt is moved aside as "store.db.corrupt-N" and a fresh one
/// is made; the game goes on with every value at its default. A stored value that is not valid JSON reads
/// as absent.
class Store {
 public:
  /// The store of the app's data folder (App::dataDir()/store.db); also adds the "store" dump section.
  explicit Store(App& app);
  /// A store in a given file, made (with its folder) if missing.
  explicit Store(std::filesystem::path file);
  ~Store();
  Store(const Store&) = delete;
  Store& operator=(const Store&) = delete;

  /// The value under `key` in `area`, or nothing when absent or unreadable.
  std::optional<nlohmann::json> load(std::string_view area, std::string_view key);
  /// Saves a value durably; false (with a log line) when the disk refuses, in which case the old value stays.
  bool save(std::string_view area, std::string_view key, const nlohmann::json& value);
  /// Removes every key of one area, and nothing else.
  bool clear(std::string_view area);
  /// Every area with its keys and values: {"area": {"key": value}}.
  nlohmann::json contents();

  const std::filesystem::path& file() const { return file_; }
  /// How many times a corrupt file was moved aside since this store was opened.
  int recoveries() const { return recoveries_; }

 private:
  void open();
  void openFresh();
  void close();
  bool healthy();
  void moveAside();
  /// Runs `op`; if the file turns out corrupt, moves it aside, opens a fresh one and runs `op` once more.
  template <typename Op>
  auto withRecovery(Op op) -> decltype(op());

  std::filesystem::path file_;
  sqlite3* db_ = nullptr;
  int recoveries_ = 0;
  Connection dumpSection_;
};

}  // namespace rt
