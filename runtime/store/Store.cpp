#include "runtime/store/Store.hpp"

#include <sqlite3.h>

#include <memory>
#include <stdexcept>

#include "runtime/app/App.hpp"
#include "runtime/app/Log.hpp"

namespace rt {

namespace {

/// The file is damaged (or not a database at all): the one failure that moving it aside mends.
class CorruptStore : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct StatementDeleter {
  void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

bool isCorruption(int code) {
  int primary = code & 0xFF;
  return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

void check(sqlite3* db, int code, const char* what) {
  if (code == SQLITE_OK || code == SQLITE_DONE || code == SQLITE_ROW) return;
  std::string message = std::string(what) + ": " + (db ? sqlite3_errmsg(db) : sqlite3_errstr(code));
  if (isCorruption(code)) throw CorruptStore(message);
  throw std::runtime_error(message);
}

Statement prepare(sqlite3* db, const char* sql) {
  sqlite3_stmt* raw = nullptr;
  check(db, sqlite3_prepare_v2(db, sql, -1, &raw, nullptr), "store: prepare");
  return Statement(raw);
}

void bindText(sqlite3_stmt* s, int index, std::string_view text) {
  sqlite3_bind_text(s, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

void exec(sqlite3* db, const char* sql) { check(db, sqlite3_exec(db, sql, nullptr, nullptr, nullptr), sql); }

}  // namespace

Store::Store(App& app) : Store(std::filesystem::path(app.dataDir()) / "store.db") {
  dumpSection_ = app.addDumpSection("store", [this] { return contents(); });
}

Store::Store(std::filesystem::path file) : file_(std::move(file)) {
  std::error_code ec;
  if (file_.has_parent_path()) std::filesystem::create_directories(file_.parent_path(), ec);
  open();
}

Store::~Store() { close(); }

void Store::close() {
  if (db_) sqlite3_close_v2(db_);
  db_ = nullptr;
}

void Store::openFresh() {
  close();
  int rc = sqlite3_open_v2(file_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) {
    std::string message = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
    close();
    if (isCorruption(rc)) throw CorruptStore(message);
    throw std::runtime_error("store: cannot open " + file_.string() + ": " + message);
  }
  sqlite3_busy_timeout(db_, 2000);
  exec(db_, "PRAGMA journal_mode=WAL");
  exec(db_, "PRAGMA synchronous=FULL");
  exec(db_,
       "CREATE TABLE IF NOT EXISTS kv(area TEXT NOT NULL, key TEXT NOT NULL, value TEXT NOT NULL, "
       "PRIMARY KEY(area, key))");
}

bool Store::healthy() {
  Statement s = prepare(db_, "PRAGMA quick_check");
  int rc = sqlite3_step(s.get());
  if (rc != SQLITE_ROW) return false;
  const unsigned char* answer = sqlite3_column_text(s.get(), 0);
  return answer && std::string_view(reinterpret_cast<const char*>(answer)) == "ok";
}

void Store::open() {
  try {
    openFresh();
    if (healthy()) return;
    logLine("store: " + file_.string() + " is damaged; keeping it aside and starting a fresh one");
  } catch (const CorruptStore& e) {
    logLine(std::string(e.what()) + "; keeping " + file_.string() + " aside and starting a fresh one");
  } catch (const std::exception& e) {
    logLine(std::string(e.what()) + "; keeping " + file_.string() + " aside and starting a fresh one");
  }
  moveAside();
  try {
    openFresh();
  } catch (const std::exception& e) {
    // No disk to write to at all: play on with nothing saved rather than not at all.
    logLine(std::string("store: no store can be made, progress will not be kept: ") + e.what());
    close();
  }
}

void Store::moveAside() {
  close();
  std::error_code ec;
  for (int n = 1;; ++n) {
    std::filesystem::path aside = file_;
    aside += ".corrupt-" + std::to_string(n);
    if (std::filesystem::exists(aside, ec)) continue;
    if (std::filesystem::exists(file_, ec)) std::filesystem::rename(file_, aside, ec);
    break;
  }
  // The write-ahead log and its index belong to the file moved aside.
  for (const char* suffix : {"-wal", "-shm"}) {
    std::filesystem::path side = file_;
    side += suffix;
    std::filesystem::remove(side, ec);
  }
  ++recoveries_;
}

template <typename Op>
auto Store::withRecovery(Op op) -> decltype(op()) {
  try {
    if (!db_) open();
    if (!db_) return decltype(op())();
    return op();
  } catch (const CorruptStore& e) {
    logLine(std::string(e.what()) + "; keeping " + file_.string() + " aside and starting a fresh one");
    moveAside();
    try {
      openFresh();
      return op();
    } catch (const std::exception& again) {
      logLine(std::string("store: ") + again.what());
      close();
    }
  } catch (const std::exception& e) {
    logLine(std::string("store: ") + e.what());
  }
  return decltype(op())();
}

std::optional<nlohmann::json> Store::load(std::string_view area, std::string_view key) {
  return withRecovery([&]() -> std::optional<nlohmann::json> {
    Statement s = prepare(db_, "SELECT value FROM kv WHERE area = ?1 AND key = ?2");
    bindText(s.get(), 1, area);
    bindText(s.get(), 2, key);
    int rc = sqlite3_step(s.get());
    check(db_, rc, "store: load");
    if (rc != SQLITE_ROW) return std::nullopt;
    const char* text = reinterpret_cast<const char*>(sqlite3_column_text(s.get(), 0));
    if (!text) return std::nullopt;
    nlohmann::json value = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (value.is_discarded()) return std::nullopt;
    return value;
  });
}

bool Store::save(std::string_view area, std::string_view key, const nlohmann::json& value) {
  return withRecovery([&] {
    Statement s = prepare(db_, "INSERT INTO kv(area, key, value) VALUES(?1, ?2, ?3) "
                               "ON CONFLICT(area, key) DO UPDATE SET value = excluded.value");
    bindText(s.get(), 1, area);
    bindText(s.get(), 2, key);
    bindText(s.get(), 3, value.dump());
    check(db_, sqlite3_step(s.get()), "store: save");
    return true;
  });
}

bool Store::clear(std::string_view area) {
  return withRecovery([&] {
    Statement s = prepare(db_, "DELETE FROM kv WHERE area = ?1");
    bindText(s.get(), 1, area);
    check(db_, sqlite3_step(s.get()), "store: clear");
    return true;
  });
}

nlohmann::json Store::contents() {
  return withRecovery([&] {
    nlohmann::json out = nlohmann::json::object();
    Statement s = prepare(db_, "SELECT area, key, value FROM kv ORDER BY area, key");
    int rc;
    while ((rc = sqlite3_step(s.get())) == SQLITE_ROW) {
      auto col = [&](int i) { return std::string(reinterpret_cast<const char*>(sqlite3_column_text(s.get(), i))); };
      nlohmann::json value = nlohmann::json::parse(col(2), nullptr, false);
      out[col(0)][col(1)] = value.is_discarded() ? nlohmann::json(col(2)) : value;
    }
    check(db_, rc, "store: read all");
    return out;
  });
}

}  // namespace rt
