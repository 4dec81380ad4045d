/*
 * Reads a game's store file directly through SQLite and lists what the game could not have left
 * there. The file's integrity comes first, then each row's area, JSON and value, the last judged
 * by valueProblem, which can also be called alone. Findings are collected as text instead of
 * stopping at the first one. At the end the file is opened once more through rt::Store, after the
 * direct connection is closed.
 */
#include "tests/monkey/StoreCheck.hpp"

#include <regex>

#include <sqlite3.h>

#include "game/find/Find_Inf_AF.hpp"
#include "game/quiz/QuizRecords.hpp"
#include "game/shell/FindLevelTable.hpp"
#include "runtime/app/BuildInfo.hpp"
#include "runtime/store/Store.hpp"

namespace durar::monkey {

namespace {

constexpr int QUIZ_LEVELS = 5;

// The type is tested before the number is read, so 2.5 and the string "2" are refused without a
// conversion that could throw.
bool isCount(const nlohmann::json& v, int lo, int hi) {
  return v.is_number_integer() && v.get<long long>() >= lo && v.get<long long>() <= hi;
}

}  // namespace

std::string StoreCheck::valueProblem(const std::string& key, const nlohmann::json& v) {
  if (key == FindLevelTable::STORE_KEY) {
    if (!v.is_array() || v.size() != FindLevelTable::PASS_SLOTS) return "is not an array of 17 flags";
    for (const auto& flag : v)
      if (!flag.is_boolean()) return "holds a flag that is not true or false";
    // Only the slots between the first and the last stand for levels. The checks above must come
    // first: front and back need a filled array, and get<bool> throws on other types.
    if (v.front().get<bool>() || v.back().get<bool>()) return "marks a slot that is no level as passed";
    return "";
  }
  if (key == Find_Inf_AF::PROMPT_KEY || key == Find_Inf_AF::ANS_KEY)
    return isCount(v, 0, Find_Inf_AF::DEFAULT_COUNT) ? "" : "is not a count from 0 to 3";
  static const std::regex quizKey("LV([0-9]+)(Click|Clear|Right)");
  std::smatch m;
  if (std::regex_match(key, m, quizKey)) {
    const int level = std::stoi(m[1]);
    const std::string what = m[2];
    // Passing the last level opens the one after it, which the table shows as coming.
    const int last = what == "Click" ? QUIZ_LEVELS + 1 : QUIZ_LEVELS;
    if (level < 1 || level > last) return "names a quiz level that does not exist";
    if (what == "Right") return isCount(v, 0, QuizRecords::FULL_MARKS) ? "" : "is not a count from 0 to 5";
    // These keys are stored only as true, so a stored false is a problem too.
    return v == true ? "" : "is not true";
  }
  return "is no key the game writes";
}

std::vector<std::string> StoreCheck::problems(const std::filesystem::path& dataDir) {
  std::vector<std::string> out;
  const auto file = dataDir / "store.db";
  if (!std::filesystem::exists(file)) return out;
  sqlite3* db = nullptr;
  // Without the create flag SQLite does not make a new file here.
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    out.push_back(std::string("store.db does not open: ") + sqlite3_errmsg(db));
    // A failed open can still hand back a handle, which supplies the message and has to be closed.
    sqlite3_close(db);
    return out;
  }
  // Runs one statement and passes each row to the callback. A statement that fails to prepare or
  // breaks off midway becomes a problem in the list.
  auto each = [&](const char* sql, auto&& row) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK) {
      out.push_back(std::string(sql) + ": " + sqlite3_errmsg(db));
      return;
    }
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) row(st);
    if (rc != SQLITE_DONE) out.push_back(std::string(sql) + ": " + sqlite3_errmsg(db));
    sqlite3_finalize(st);
  };
  auto text = [](sqlite3_stmt* st, int col) {
    const unsigned char* t = sqlite3_column_text(st, col);
    return t ? std::string(reinterpret_cast<const char*>(t)) : std::string();
  };
  each("PRAGMA integrity_check", [&](sqlite3_stmt* st) {
    // SQLite answers with a single row "ok", or with a row for each fault it found.
    if (text(st, 0) != "ok") out.push_back("integrity_check: " + text(st, 0));
  });
  const std::string area = rt::BuildInfo::compiled().appName();
  each("SELECT area, key, value FROM kv", [&](sqlite3_stmt* st) {
    const std::string a = text(st, 0), key = text(st, 1), value = text(st, 2);
    const std::string where = a + "/" + key + " = " + value;
    // Returning here leaves a row with one problem at most: a foreign area is not also judged by
    // its value.
    if (a != area) return out.push_back(where + ": an area the game does not write");
    // With exceptions off, broken text comes back as a discarded value, so the remaining rows are
    // still read.
    auto parsed = nlohmann::json::parse(value, nullptr, false);
    if (parsed.is_discarded()) return out.push_back(where + ": not JSON");
    if (auto why = valueProblem(key, parsed); !why.empty()) out.push_back(where + ": " + why);
  });
  sqlite3_close(db);
  // The game's own opening of it must not find it damaged.
  rt::Store store(file);
  store.contents();
  if (store.recoveries() > 0) out.push_back("the store set the file aside as damaged");
  return out;
}

}  // namespace durar::monkey
