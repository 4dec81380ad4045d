#include "runtime/store/StoreSalvage.hpp"

#include <sqlite3.h>

#include <algorithm>
#include <memory>
#include <optional>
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

/// Past a damaged leaf the walk goes on one row number at a time; this many failing numbers in a row mean
/// nothing readable is left (a page holds a few hundred rows at most).
constexpr sqlite3_int64 FAILING_RUN_LIMIT = 4096;
/// A largest row number read from a damaged page may be garbage: never walk past this.
constexpr sqlite3_int64 WALK_CAP = 1 << 20;

}  // namespace

StoreSalvage::StoreSalvage(const std::filesystem::path& file) {
  sqlite3* raw = nullptr;
  int rc = sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr);
  std::unique_ptr<sqlite3, DbCloser> db(raw);
  if (rc != SQLITE_OK) return;
  // The damaged file stays as it was found: no checkpoint into it on close.
  sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  // A file shorter than its header says (cut off, its last pages gone) is refused as corrupt before any
  // table is read; with the schema writable SQLite reads the pages that are there. The connection is
  // read-only, so nothing is ever written through it.
  sqlite3_exec(raw, "PRAGMA writable_schema=ON", nullptr, nullptr, nullptr);

  // The key index is a b-tree of its own; when it reads whole it tells how many rows there were.
  std::set<std::pair<std::string, std::string>> indexed;
  bool indexWhole = false;
  if (Statement s = prepare(raw, "SELECT area, key FROM kv INDEXED BY sqlite_autoindex_kv_1 ORDER BY area, key")) {
    while ((rc = sqlite3_step(s.get())) == SQLITE_ROW) indexed.emplace(text(s.get(), 0), text(s.get(), 1));
    indexWhole = rc == SQLITE_DONE;
  }
  std::optional<sqlite3_int64> last;
  if (Statement s = prepare(raw, "SELECT max(rowid) FROM kv NOT INDEXED")) {
    if (sqlite3_step(s.get()) == SQLITE_ROW) last = std::min(sqlite3_column_int64(s.get(), 0), WALK_CAP);
  }

  // The table itself, never the index: a lost index page costs no row. The walk seeks the next row number
  // from the last one read, so a damaged leaf costs only the rows on it and the leaves after it still read.
  Statement next =
      prepare(raw, "SELECT rowid, area, key, value FROM kv NOT INDEXED WHERE rowid > ?1 ORDER BY rowid LIMIT 1");
  if (!next) {
    if (indexWhole) lost_ = static_cast<int>(indexed.size());
    return;
  }
  readable_ = true;
  std::set<std::pair<std::string, std::string>> found;
  const sqlite3_int64 end = last ? *last : WALK_CAP;
  int failing = 0;
  bool gaveUp = false;
  for (sqlite3_int64 after = 0, run = 0; after < end;) {
    sqlite3_reset(next.get());
    sqlite3_bind_int64(next.get(), 1, after);
    rc = sqlite3_step(next.get());
    if (rc == SQLITE_DONE) break;
    if (rc == SQLITE_ROW) {
      after = sqlite3_column_int64(next.get(), 0);
      run = 0;
      Row row{text(next.get(), 1), text(next.get(), 2), text(next.get(), 3)};
      if (found.emplace(row.area, row.key).second) rows_.push_back(std::move(row));
    } else if (++run > FAILING_RUN_LIMIT) {
      gaveUp = true;
      break;
    } else {
      ++after;
      ++failing;
    }
  }
  if (indexWhole) {
    lost_ = static_cast<int>(
        std::count_if(indexed.begin(), indexed.end(), [&](const auto& k) { return !found.count(k); }));
  } else if (last && !gaveUp) {
    lost_ = failing;
  } else {
    // Numbers that fail past the last row read were perhaps never used: how many rows went is not known.
    lost_ = std::nullopt;
  }
}

}  // namespace rt
