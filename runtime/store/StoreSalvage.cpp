#include "runtime/store/StoreSalvage.hpp"

#include <sqlite3.h>

#include <algorithm>
#include <memory>
#include <set>
#include <utility>

namespace rt {

namespace {

struct DbCloser {
  void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
struct StatementDeleter {
  void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

Statement prepare(sqlite3* db, const char* sql) {
  sqlite3_stmt* raw = nullptr;
  if (sqlite3_prepare_v2(db, sql, -1, &raw, nullptr) != SQLITE_OK) {
    sqlite3_finalize(raw);
    return nullptr;
  }
  return Statement(raw);
}

std::string text(sqlite3_stmt* s, int column) {
  const unsigned char* t = sqlite3_column_text(s, column);
  return t ? std::string(reinterpret_cast<const char*>(t), static_cast<std::size_t>(sqlite3_column_bytes(s, column)))
           : std::string();
}

/// With no readable largest row number, probe this far: the game keeps a dozen keys.
constexpr sqlite3_int64 PROBE_LIMIT = 4096;
/// A largest row number read from a damaged page may be garbage: never probe past this.
constexpr sqlite3_int64 PROBE_CAP = 1 << 20;

}  // namespace

StoreSalvage::StoreSalvage(const std::filesystem::path& file) {
  sqlite3* raw = nullptr;
  int rc = sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr);
  std::unique_ptr<sqlite3, DbCloser> db(raw);
  if (rc != SQLITE_OK) return;
  // The damaged file stays as it was found: no checkpoint into it on close.
  sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

  // The key index is a b-tree of its own; when it reads whole it tells how many rows there were.
  std::set<std::pair<std::string, std::string>> indexed;
  bool indexWhole = false;
  if (Statement s = prepare(raw, "SELECT area, key FROM kv INDEXED BY sqlite_autoindex_kv_1 ORDER BY area, key")) {
    while ((rc = sqlite3_step(s.get())) == SQLITE_ROW) indexed.emplace(text(s.get(), 0), text(s.get(), 1));
    indexWhole = rc == SQLITE_DONE;
  }

  sqlite3_int64 last = PROBE_LIMIT;
  if (Statement s = prepare(raw, "SELECT max(rowid) FROM kv")) {
    if (sqlite3_step(s.get()) == SQLITE_ROW) last = std::min(sqlite3_column_int64(s.get(), 0), PROBE_CAP);
  }
  Statement probe = prepare(raw, "SELECT area, key, value FROM kv WHERE rowid = ?1");
  if (!probe) {
    lost_ = static_cast<int>(indexed.size());
    return;
  }
  readable_ = true;
  int errors = 0;
  std::set<std::pair<std::string, std::string>> found;
  for (sqlite3_int64 id = 1; id <= last; ++id) {
    sqlite3_reset(probe.get());
    sqlite3_bind_int64(probe.get(), 1, id);
    rc = sqlite3_step(probe.get());
    if (rc == SQLITE_ROW) {
      Row row{text(probe.get(), 0), text(probe.get(), 1), text(probe.get(), 2)};
      if (found.emplace(row.area, row.key).second) rows_.push_back(std::move(row));
    } else if (rc != SQLITE_DONE) {
      ++errors;
    }
  }
  if (indexWhole) {
    lost_ = 0;
    for (const auto& k : indexed) lost_ += found.count(k) ? 0 : 1;
  } else {
    lost_ = errors;
  }
}

}  // namespace rt
