#pragma once
#include <filesystem>

#include <sqlite3.h>

namespace rt::test {

/// Another copy of the game holding a store file's lock for as long as it lives (or until release()): the
/// whole file when no one has it open, else its write lock.
class StoreLock {
 public:
  explicit StoreLock(const std::filesystem::path& file) {
    sqlite3_open(file.c_str(), &db_);
    if (sqlite3_exec(db_, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; SELECT count(*) FROM kv", nullptr, nullptr,
                     nullptr) != SQLITE_OK) {
      // The file is open elsewhere already (in WAL mode, then, no one may hold it whole): the write lock, which
      // a copy in the middle of a save holds, is what can be had; reads still go on.
      sqlite3_exec(db_, "PRAGMA locking_mode=NORMAL", nullptr, nullptr, nullptr);
      sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    }
  }
  ~StoreLock() { release(); }
  StoreLock(const StoreLock&) = delete;
  StoreLock& operator=(const StoreLock&) = delete;
  void release() {
    if (!db_) return;
    sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db_);
    db_ = nullptr;
  }

 private:
  sqlite3* db_ = nullptr;
};

}  // namespace rt::test
