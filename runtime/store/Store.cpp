#include "runtime/store/Store.hpp"

#include <sqlite3.h>
#include <sys/stat.h>

#include <algorithm>
#include <charconv>
#include <memory>
#include <tuple>
#include <stdexcept>
#include <vector>

#include "runtime/app/App.hpp"
#include "runtime/app/Log.hpp"
#include "runtime/store/CommitNote.hpp"
#include "runtime/store/StoreSalvage.hpp"

namespace rt {

namespace {

/// The file is damaged (or not a database at all): the one failure that setting it aside mends.
class CorruptStore : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// Any other failure: the disk, a lock, a limit. The file is left as it is.
class StoreFault : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// How long a busy or locked file is waited for before a call gives up (and is retried later).
constexpr int BUSY_TIMEOUT_MS = 250;
/// Retries of refused writes back off from the first to the last delay, doubling.
constexpr double FIRST_RETRY_MS = 1000;
constexpr double LAST_RETRY_MS = 60000;
/// Set-aside files kept; older ones are removed.
constexpr int ASIDE_KEPT = 3;

struct StatementDeleter {
  void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

bool isCorruption(int code) {
  int primary = code & 0xFF;
  return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

[[noreturn]] void raise(int code, const std::string& message) {
  if (isCorruption(code)) throw CorruptStore(message);
  throw StoreFault(message);
}

void check(sqlite3* db, int code, const char* what) {
  if (code == SQLITE_OK || code == SQLITE_DONE || code == SQLITE_ROW) return;
  raise(code, std::string(what) + ": " + (db ? sqlite3_errmsg(db) : sqlite3_errstr(code)));
}

Statement prepare(sqlite3* db, const char* sql) {
  sqlite3_stmt* raw = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
  Statement s(raw);
  check(db, rc, "prepare");
  return s;
}

void bindText(sqlite3_stmt* s, int index, std::string_view text) {
  sqlite3_bind_text(s, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

std::string column(sqlite3_stmt* s, int i) {
  const unsigned char* t = sqlite3_column_text(s, i);
  return t ? std::string(reinterpret_cast<const char*>(t), static_cast<std::size_t>(sqlite3_column_bytes(s, i)))
           : std::string();
}

void exec(sqlite3* db, const char* sql) { check(db, sqlite3_exec(db, sql, nullptr, nullptr, nullptr), sql); }

std::filesystem::path withSuffix(std::filesystem::path p, const std::string& suffix) {
  p += suffix;
  return p;
}

/// The number N of a set-aside file "store.db.corrupt-N", "-N-wal" or "-N-shm"; 0 for any other name.
int asideNumber(const std::string& name, const std::string& prefix) {
  if (name.compare(0, prefix.size(), prefix) != 0) return 0;
  std::string_view rest(name);
  rest.remove_prefix(prefix.size());
  for (std::string_view tail : {"-wal", "-shm"})
    if (rest.size() > tail.size() && rest.substr(rest.size() - tail.size()) == tail) rest.remove_suffix(tail.size());
  int n = 0;
  auto [end, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), n);
  return (ec == std::errc() && end == rest.data() + rest.size() && n > 0) ? n : 0;
}

/// The value a statement's column holds, or absent when it is not JSON.
std::optional<nlohmann::json> jsonColumn(sqlite3_stmt* s, int i) { return Store::decode(column(s, i)); }

std::optional<std::pair<unsigned long, unsigned long>> identity(const std::filesystem::path& p) {
  struct stat st {};
  if (::stat(p.c_str(), &st) != 0) return std::nullopt;
  return std::make_pair(static_cast<unsigned long>(st.st_dev), static_cast<unsigned long>(st.st_ino));
}

}  // namespace

std::optional<nlohmann::json> Store::decode(std::string_view text) {
  // Copying and writing out a value recurse once per level: a value nested thousands deep (from a damaged
  // or hand-edited file) would overflow the stack the first time the game read it.
  bool tooDeep = false;
  auto watch = [&tooDeep](int depth, nlohmann::json::parse_event_t event, nlohmann::json&) {
    using Parse = nlohmann::json::parse_event_t;
    if ((event == Parse::array_start || event == Parse::object_start) && depth >= MAX_VALUE_DEPTH) tooDeep = true;
    return !tooDeep;
  };
  nlohmann::json value = nlohmann::json::parse(text, watch, /*allow_exceptions=*/false);
  if (tooDeep || value.is_discarded()) return std::nullopt;
  return value;
}

Store::Store(App& app) : Store(std::filesystem::path(app.dataDir()) / "store.db") {
  clock_ = &app.clock();
  dumpSection_ = app.addDumpSection("store", [this] { return contents(); });
  if (!db_ || !pending_.empty()) scheduleRetry();
}

Store::Store(std::filesystem::path file) : file_(std::move(file)) {
  std::error_code ec;
  if (file_.has_parent_path()) std::filesystem::create_directories(file_.parent_path(), ec);
  ensureOpen();
}

Store::~Store() {
  retry_.disconnect();
  clock_ = nullptr;
  // A last try for writes the disk refused; what still fails is reported, the file is left as it is.
  if (!pending_.empty() && !runWrite())
    logLine("store: closing with " + std::to_string(pending_.size()) + " areas not written to " + file_.string());
  close();
}

void Store::close(bool checkpoint) {
  if (!db_) return;
  // A damaged file is kept as it was found: no checkpoint writes into it, and its -wal stays.
  if (!checkpoint) sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  sqlite3_close_v2(db_);
  db_ = nullptr;
}

void Store::openFile() {
  close();
  if (stuckDamaged_ && identity(file_) == stuckDamaged_)
    throw StoreFault(file_.string() + " is damaged and could not be set aside");
  int rc = sqlite3_open_v2(file_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) {
    std::string message = "cannot open " + file_.string() + ": " + (db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc));
    close(false);
    raise(rc, message);
  }
  try {
    sqlite3_busy_timeout(db_, BUSY_TIMEOUT_MS);
    // Checked before anything is written, so that a damaged file is set aside as it was found.
    Statement s = prepare(db_, "PRAGMA quick_check");
    rc = sqlite3_step(s.get());
    check(db_, rc, "quick check");
    std::string answer = rc == SQLITE_ROW ? column(s.get(), 0) : std::string();
    if (answer != "ok") {
      std::replace(answer.begin(), answer.end(), '\n', ' ');
      throw CorruptStore("the quick check found damage: " + answer);
    }
    s.reset();
    exec(db_, "PRAGMA journal_mode=WAL");
    exec(db_, "PRAGMA synchronous=FULL");
    exec(db_,
         "CREATE TABLE IF NOT EXISTS kv(area TEXT NOT NULL, key TEXT NOT NULL, value TEXT NOT NULL, "
         "PRIMARY KEY(area, key))");
    readAll();
  } catch (...) {
    close(false);
    throw;
  }
}

void Store::readAll() {
  std::map<std::string, Area, std::less<>> read;
  Statement s = prepare(db_, "SELECT area, key, value FROM kv");
  int rc;
  while ((rc = sqlite3_step(s.get())) == SQLITE_ROW) {
    if (auto value = decode(column(s.get(), 2))) read[column(s.get(), 0)][column(s.get(), 1)] = std::move(*value);
  }
  check(db_, rc, "read all");
  // Writes still waiting are newer than the file.
  for (const auto& [area, p] : pending_) {
    if (p.cleared) read.erase(area);
    for (const auto& [key, k] : p.keys) {
      std::optional<nlohmann::json> stored;
      if (auto a = read.find(area); a != read.end())
        if (auto v = a->second.find(key); v != a->second.end()) stored = v->second;
      if (auto value = withPending(area, key, std::move(stored))) read[area][key] = std::move(*value);
      else if (auto a = read.find(area); a != read.end()) a->second.erase(key);
    }
  }
  memory_ = std::move(read);
  memoryComplete_ = true;
}

bool Store::ensureOpen() {
  if (db_) return true;
  try {
    openFile();
  } catch (const CorruptStore& e) {
    recover(e.what());
  } catch (const std::exception& e) {
    failed(e.what());
  }
  return db_ != nullptr;
}

bool Store::setAside(std::filesystem::path& aside) {
  std::error_code ec;
  const std::string prefix = file_.filename().string() + ".corrupt-";
  const std::filesystem::path folder = file_.has_parent_path() ? file_.parent_path() : std::filesystem::path(".");
  std::vector<int> numbers;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
    if (int n = asideNumber(entry.path().filename().string(), prefix)) numbers.push_back(n);
  const int next = 1 + (numbers.empty() ? 0 : *std::max_element(numbers.begin(), numbers.end()));
  aside = withSuffix(file_, ".corrupt-" + std::to_string(next));
  std::filesystem::rename(file_, aside, ec);
  if (ec && std::filesystem::exists(file_)) return false;
  // The write-ahead log and its index belong to the file: they go aside with it under the same name.
  for (const char* side : {"-wal", "-shm"}) {
    std::error_code sideEc;
    if (std::filesystem::exists(withSuffix(file_, side), sideEc))
      std::filesystem::rename(withSuffix(file_, side), withSuffix(aside, side), sideEc);
    if (sideEc) logLine("store: cannot move " + withSuffix(file_, side).string() + " aside: " + sideEc.message());
  }
  numbers.push_back(next);
  std::sort(numbers.begin(), numbers.end());
  numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
  for (std::size_t i = 0; i + ASIDE_KEPT < numbers.size(); ++i) {
    auto old = withSuffix(file_, ".corrupt-" + std::to_string(numbers[i]));
    for (const char* side : {"", "-wal", "-shm"}) std::filesystem::remove(withSuffix(old, side), ec);
  }
  return true;
}

void Store::recover(const std::string& why) {
  close(false);
  const auto damaged = identity(file_);
  std::filesystem::path aside;
  if (!setAside(aside)) {
    // Left in place, it would be found damaged again on every call: play on from memory for this run.
    stuckDamaged_ = damaged;
    logLine("store: " + file_.string() + " is damaged (" + why + ") and cannot be set aside; progress is kept in "
            "memory only");
    return;
  }
  ++recoveries_;
  StoreSalvage salvage(aside);
  // Into the fresh file: every row still readable, under what this run has read or saved since.
  int copied = 0;
  for (const auto& row : salvage.rows()) {
    std::optional<nlohmann::json> value = decode(row.value);
    if (!value || clearedAreas_.count(row.area)) continue;
    ++copied;
    auto& area = memory_[row.area];
    if (area.count(row.key)) continue;
    if (auto v = withPending(row.area, row.key, std::move(value))) area[row.key] = std::move(*v);
  }
  // Updates of keys that nothing told of are made on nothing: the fresh file holds nothing of them.
  for (const auto& [name, p] : pending_)
    for (const auto& [key, k] : p.keys) {
      auto a = memory_.find(name);
      if (a != memory_.end() && a->second.count(key)) continue;
      if (auto v = withPending(name, key, std::nullopt)) memory_[name][key] = std::move(*v);
    }
  // What memory holds now includes every write waiting: it goes into the fresh file as it is.
  for (const auto& [name, area] : memory_) {
    auto& p = pending_[name];
    for (const auto& [key, value] : area) p.keys[key] = PendingKey{value, {}};
  }
  memoryComplete_ = true;
  std::size_t kept = 0;
  for (const auto& [name, area] : memory_) kept += area.size();
  const std::string lost = salvage.lost() ? std::to_string(*salvage.lost()) : std::string("an unknown number");
  const std::string read = salvage.readable() ? std::to_string(copied) + " rows read from it, " + lost + " lost"
                                              : "nothing in it could be read";
  logLine("store: " + file_.string() + " is damaged (" + why + "); set aside as " + aside.filename().string() +
          " with its -wal and -shm; " + read + "; " + std::to_string(kept) + " values go into a fresh store");
  try {
    openFile();
    writePending();
    succeeded();
  } catch (const std::exception& e) {
    // Not set aside again in this call: what is known waits in memory for the next try.
    close(false);
    failed(e.what());
  }
}

void Store::writePending() {
  if (pending_.empty()) return;
  std::size_t writes = 0;
  bool updates = false;
  for (const auto& [area, p] : pending_) {
    writes += p.keys.size() + (p.cleared ? 1 : 0);
    for (const auto& [key, k] : p.keys) updates = updates || !k.changes.empty();
  }
  // One statement commits on its own: the usual save costs one sync and no more statements than it needs.
  // An update reads before it writes: the write lock is taken first, so no other copy writes in between.
  const bool single = writes == 1 && !updates;
  std::vector<std::tuple<std::string, std::string, std::optional<nlohmann::json>>> updated;
  // What the commit puts on disk, told only once it has returned (an empty key: the area cleared).
  std::vector<std::tuple<std::string, std::string, nlohmann::json>> notes;
  const bool noting = CommitNote::enabled();
  try {
    if (!single) exec(db_, "BEGIN IMMEDIATE");
    Statement del, put, get;
    for (const auto& [area, p] : pending_) {
      if (p.cleared) {
        if (!del) del = prepare(db_, "DELETE FROM kv WHERE area = ?1");
        sqlite3_reset(del.get());
        bindText(del.get(), 1, area);
        check(db_, sqlite3_step(del.get()), "clear");
        if (noting) notes.emplace_back(area, "", nullptr);
      }
      for (const auto& [key, k] : p.keys) {
        std::optional<nlohmann::json> value = k.value;
        if (!k.changes.empty()) {
          std::optional<nlohmann::json> stored;
          if (!k.value && !p.cleared) {
            if (!get) get = prepare(db_, "SELECT value FROM kv WHERE area = ?1 AND key = ?2");
            sqlite3_reset(get.get());
            bindText(get.get(), 1, area);
            bindText(get.get(), 2, key);
            const int rc = sqlite3_step(get.get());
            check(db_, rc, "read for an update");
            if (rc == SQLITE_ROW) stored = jsonColumn(get.get(), 0);
            value = stored;
          }
          for (const Change& change : k.changes)
            if (auto changed = change(value)) value = std::move(changed);
          updated.emplace_back(area, key, value);
          if (!k.value && value == stored) continue;
        }
        if (!value) continue;
        if (!put)
          put = prepare(db_, "INSERT INTO kv(area, key, value) VALUES(?1, ?2, ?3) "
                             "ON CONFLICT(area, key) DO UPDATE SET value = excluded.value");
        sqlite3_reset(put.get());
        bindText(put.get(), 1, area);
        bindText(put.get(), 2, key);
        bindText(put.get(), 3, value->dump());
        check(db_, sqlite3_step(put.get()), "save");
        if (noting) notes.emplace_back(area, key, *value);
      }
    }
    del.reset();
    put.reset();
    get.reset();
    if (!single) exec(db_, "COMMIT");
  } catch (...) {
    if (db_ && !sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    throw;
  }
  pending_.clear();
  for (const auto& [area, key, value] : notes)
    key.empty() ? CommitNote::cleared(area) : CommitNote::written(area, key, value);
  // The updates were made on what the file held: that is now what the game holds.
  for (const auto& [area, key, value] : updated) {
    remember(area, key, value);
    trust(area, key);
  }
}

bool Store::runWrite() {
  if (ensureOpen()) {
    try {
      writePending();
      succeeded();
    } catch (const CorruptStore& e) {
      recover(e.what());
    } catch (const std::exception& e) {
      // The retry opens afresh: a connection that fell back to reading only, or met an I/O error, may not
      // write again on its own.
      close(false);
      failed(e.what());
    }
  }
  if (!db_ || !pending_.empty()) scheduleRetry();
  return db_ && pending_.empty();
}

void Store::failed(const std::string& message) {
  // Once per outage, not once a call: a screen may save often while the disk is full.
  if (faulted_) return;
  faulted_ = true;
  logLine("store: " + message + "; the game plays on with the values it holds and writes them later");
}

void Store::succeeded() {
  if (faulted_) logLine("store: " + file_.string() + " works again");
  faulted_ = false;
  backoffMs_ = 0;
}

void Store::scheduleRetry() {
  if (!clock_ || retry_.connected()) return;
  backoffMs_ = backoffMs_ == 0 ? FIRST_RETRY_MS : std::min(backoffMs_ * 2, LAST_RETRY_MS);
  retry_ = clock_->callAfter(backoffMs_, [this] {
    retry_.disconnect();
    runWrite();
  });
}

std::optional<nlohmann::json> Store::withPending(std::string_view area, std::string_view key,
                                                std::optional<nlohmann::json> stored) const {
  auto p = pending_.find(area);
  if (p == pending_.end()) return stored;
  auto k = p->second.keys.find(key);
  if (p->second.cleared) stored.reset();
  if (k == p->second.keys.end()) return stored;
  if (k->second.value) stored = k->second.value;
  for (const Change& change : k->second.changes)
    if (auto changed = change(stored)) stored = std::move(changed);
  return stored;
}

bool Store::pendingDecides(std::string_view area, std::string_view key) const {
  auto p = pending_.find(area);
  if (p == pending_.end()) return false;
  if (p->second.cleared) return true;
  auto k = p->second.keys.find(key);
  return k != p->second.keys.end() && k->second.value;
}

bool Store::known(std::string_view area, std::string_view key, Loaded& out) const {
  auto a = memory_.find(area);
  if (a != memory_.end()) {
    auto k = a->second.find(key);
    if (k != a->second.end()) {
      out = Loaded(k->second);
      return true;
    }
  }
  if (memoryComplete_ || clearedAreas_.count(area)) {
    out = Loaded(std::nullopt);
    return true;
  }
  return false;
}

void Store::remember(std::string_view area, std::string_view key, const std::optional<nlohmann::json>& value) {
  auto a = memory_.find(area);
  if (!value) {
    if (a == memory_.end()) return;
    if (auto k = a->second.find(key); k != a->second.end()) a->second.erase(k);
    return;
  }
  if (a == memory_.end()) a = memory_.emplace(std::string(area), Area{}).first;
  if (auto k = a->second.find(key); k == a->second.end()) a->second.emplace(std::string(key), *value);
  else if (k->second != *value) k->second = *value;
}

void Store::trust(std::string_view area, std::string_view key) {
  if (!doubtful_.empty()) doubtful_.erase({std::string(area), std::string(key)});
}

Store::Loaded Store::load(std::string_view area, std::string_view key) {
  // A write still waiting is newer than the file.
  if (pendingDecides(area, key)) return Loaded(withPending(area, key, std::nullopt));
  if (openForRead()) {
    try {
      Statement s = prepare(db_, "SELECT value FROM kv WHERE area = ?1 AND key = ?2");
      bindText(s.get(), 1, area);
      bindText(s.get(), 2, key);
      int rc = sqlite3_step(s.get());
      check(db_, rc, "load");
      std::optional<nlohmann::json> value =
          withPending(area, key, rc == SQLITE_ROW ? jsonColumn(s.get(), 0) : std::nullopt);
      remember(area, key, value);
      trust(area, key);
      return Loaded(std::move(value));
    } catch (const CorruptStore& e) {
      recover(e.what());
    } catch (const std::exception& e) {
      failed(e.what());
      scheduleRetry();
    }
  }
  Loaded out;
  if (known(area, key, out)) {
    trust(area, key);
    return out;
  }
  doubtful_.emplace(area, key);
  return Loaded::failure();
}

bool Store::save(std::string_view area, std::string_view key, const nlohmann::json& value) {
  std::pair<std::string, std::string> id{area, key};
  if (doubtful_.count(id)) {
    logOnce("store-doubt:" + id.first + "/" + id.second,
            "store: not saving " + id.first + "/" + id.second +
                ": its stored value could not be read, so this one may be built on defaults");
    return false;
  }
  memory_[id.first][id.second] = value;
  pending_[id.first].keys[id.second] = PendingKey{value, {}};
  return runWrite();
}

bool Store::update(std::string_view area, std::string_view key, Change change) {
  // Loads give the change made on the value last known until the file says otherwise; a key nothing is
  // known of stays unknown, since a change made on a default is no value to show.
  Loaded before;
  if (known(area, key, before))
    if (auto changed = change(before)) remember(area, key, changed);
  pending_[std::string(area)].keys[std::string(key)].changes.push_back(std::move(change));
  return runWrite();
}

bool Store::clear(std::string_view area) {
  const std::string name(area);
  memory_.erase(name);
  clearedAreas_.insert(name);
  auto& p = pending_[name];
  p.cleared = true;
  p.keys.clear();
  std::erase_if(doubtful_, [&](const auto& id) { return id.first == name; });
  return runWrite();
}

bool Store::flush() { return runWrite(); }

bool Store::openForRead() {
  // With a retry on the clock, reads leave reopening to it rather than each wait out a lock.
  if (!db_ && retry_.connected()) return false;
  return ensureOpen();
}

nlohmann::json Store::contents() {
  nlohmann::json out = nlohmann::json::object();
  if (openForRead()) {
    try {
      Statement s = prepare(db_, "SELECT area, key, value FROM kv ORDER BY area, key");
      int rc;
      while ((rc = sqlite3_step(s.get())) == SQLITE_ROW) {
        std::optional<nlohmann::json> value = decode(column(s.get(), 2));
        out[column(s.get(), 0)][column(s.get(), 1)] = value ? std::move(*value) : nlohmann::json(column(s.get(), 2));
      }
      check(db_, rc, "read all");
      for (const auto& [area, p] : pending_) {
        if (p.cleared) out.erase(area);
        for (const auto& [key, k] : p.keys) {
          std::optional<nlohmann::json> stored;
          if (out.contains(area) && out[area].contains(key)) stored = out[area][key];
          if (auto value = withPending(area, key, std::move(stored))) out[area][key] = std::move(*value);
          else if (out.contains(area)) out[area].erase(key);
        }
      }
      return out;
    } catch (const CorruptStore& e) {
      recover(e.what());
    } catch (const std::exception& e) {
      failed(e.what());
    }
    out = nlohmann::json::object();
  }
  for (const auto& [area, values] : memory_)
    for (const auto& [key, value] : values) out[area][key] = value;
  return out;
}

}  // namespace rt
