#pragma once
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "runtime/events/Connection.hpp"

struct sqlite3;

namespace rt {

class App;
class Clock;

/// The player's persistent key/value store: one SQLite file per data folder, a table kv(area, key, value)
/// with values as JSON text. Every save the disk takes is a committed transaction, synced before it returns
/// (WAL, synchronous=FULL), so a value saved is on disk even if the process is killed the moment after.
///
/// Only real damage (SQLite finds the file corrupt or not a database, or the quick check fails) sets the
/// file aside, with its -wal and -shm, as "store.db.corrupt-N"; the rows that can still be read are copied
/// into the fresh file. Any other failure (disk full, I/O error, a lock, a file-size limit, a read-only
/// folder) leaves the file alone: the store answers from the values it holds in memory, keeps the writes it
/// could not make and tries them again on the next call or after a back-off.
class Store {
 public:
  /// What a load found: a value, no such key, or (failed()) a read that the disk refused while nothing was
  /// known of the key. A failed read is not an absent key: what a caller builds on it must not be saved.
  class Loaded : public std::optional<nlohmann::json> {
   public:
    /// Absent.
    Loaded() = default;
    /// A value, or absent.
    Loaded(std::optional<nlohmann::json> value) : std::optional<nlohmann::json>(std::move(value)) {}
    /// A read that failed.
    static Loaded failure() {
      Loaded out;
      out.failed_ = true;
      return out;
    }
    /// The store could not be read and holds nothing of the key in memory.
    bool failed() const { return failed_; }
    friend void PrintTo(const Loaded& l, std::ostream* os) {
      *os << (l.failed_ ? "failed" : l ? l->dump() : "absent");
    }

   private:
    bool failed_ = false;
  };

  /// What update() makes of a key's stored value (absent when there is none, or it is not JSON): the value to
  /// save, or nothing to leave the key as it is.
  using Change = std::function<std::optional<nlohmann::json>(const std::optional<nlohmann::json>& stored)>;

  /// The store of the app's data folder (App::dataDir()/store.db); adds the "store" dump section and retries
  /// writes it could not make on the app's clock.
  explicit Store(App& app);
  /// A store in a given file, made (with its folder) if missing; retries only when called again or flush().
  explicit Store(std::filesystem::path file);
  ~Store();
  Store(const Store&) = delete;
  Store& operator=(const Store&) = delete;

  /// The value under `key` in `area`: from the file, else the last value this store read or saved, else
  /// absent or failed as the case is. A stored value that is not valid JSON reads as absent.
  Loaded load(std::string_view area, std::string_view key);
  /// Saves a value; true when it is on disk. False when the disk refused: the value is kept in memory (loads
  /// give it) and written later. Also false, with nothing kept, for a key whose last load failed, since the
  /// value was likely built on defaults and would overwrite the player's real progress.
  bool save(std::string_view area, std::string_view key, const nlohmann::json& value);
  /// Saves what `change` makes of the key's stored value, read and written in one transaction, so that a
  /// value another copy of the game saves meanwhile is never written over; nothing is written when the value
  /// stays as it was. True when the result is on disk. When the disk refuses, the change is kept and made
  /// again on the value stored at the next try (loads meanwhile give it made on the value last known); since
  /// it never builds on a default, it is not refused for a key whose last load failed.
  bool update(std::string_view area, std::string_view key, Change change);
  /// Removes every key of one area, and nothing else; true when that is on disk (else kept and retried).
  bool clear(std::string_view area);
  /// Every area with its keys and values as the game holds them: {"area": {"key": value}}; {} when none.
  nlohmann::json contents();
  /// Opens the file if it is closed and writes what earlier calls could not; true when it is open and
  /// nothing is left waiting.
  bool flush();

  /// Deepest nesting of arrays and objects in a stored value; the game's values nest one deep.
  static constexpr int MAX_VALUE_DEPTH = 32;
  /// A stored value's text as the store reads it: the JSON value, or absent when the text is not JSON or
  /// nests deeper than MAX_VALUE_DEPTH.
  static std::optional<nlohmann::json> decode(std::string_view text);

  const std::filesystem::path& file() const { return file_; }
  /// How many damaged files were set aside since this store was opened.
  int recoveries() const { return recoveries_; }
  /// Whether some saves or clears still wait for the disk.
  bool pending() const { return !pending_.empty(); }
  /// Whether the file is open now.
  bool isOpen() const { return db_ != nullptr; }

 private:
  /// A key's write that waits for the disk.
  struct PendingKey {
    /// Saved outright; when empty, the changes build on what the file holds (nothing, once the area is cleared).
    std::optional<nlohmann::json> value;
    /// Updates to make on top, in order.
    std::vector<Change> changes;
  };
  struct PendingArea {
    bool cleared = false;
    std::map<std::string, PendingKey, std::less<>> keys;
  };
  using Area = std::map<std::string, nlohmann::json, std::less<>>;

  bool ensureOpen();
  bool openForRead();
  void openFile();
  void readAll();
  void close(bool checkpoint = true);
  void recover(const std::string& why);
  bool setAside(std::filesystem::path& aside);
  void writePending();
  bool runWrite();
  void failed(const std::string& message);
  void succeeded();
  void scheduleRetry();
  /// The key's value as the game holds it when the file holds `stored`: the writes waiting made on it.
  std::optional<nlohmann::json> withPending(std::string_view area, std::string_view key,
                                            std::optional<nlohmann::json> stored) const;
  /// Whether the writes waiting for the key decide its value whatever the file holds.
  bool pendingDecides(std::string_view area, std::string_view key) const;
  bool known(std::string_view area, std::string_view key, Loaded& out) const;
  void remember(std::string_view area, std::string_view key, const std::optional<nlohmann::json>& value);
  /// A load of the key worked: saving it is allowed again.
  void trust(std::string_view area, std::string_view key);

  std::filesystem::path file_;
  sqlite3* db_ = nullptr;
  Clock* clock_ = nullptr;
  int recoveries_ = 0;
  /// The last value read or saved per area and key: what loads give when the file cannot be read.
  std::map<std::string, Area, std::less<>> memory_;
  /// memory_ holds the whole table (it was read once and every write since went into it).
  bool memoryComplete_ = false;
  /// Areas cleared in this run: every key of them is known, absent unless saved since.
  std::set<std::string, std::less<>> clearedAreas_;
  /// Writes the disk refused, in the order areas were touched; flushed as one transaction.
  std::map<std::string, PendingArea, std::less<>> pending_;
  /// Keys whose last load failed: saving them is refused until a load of them succeeds.
  std::set<std::pair<std::string, std::string>> doubtful_;
  /// A damaged file that could not be set aside (dev, inode): not tried again in this run.
  std::optional<std::pair<unsigned long, unsigned long>> stuckDamaged_;
  bool faulted_ = false;
  double backoffMs_ = 0;
  Connection retry_;
  Connection dumpSection_;
};

}  // namespace rt
