#include "game/quiz/QuizRecords.hpp"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "game/lib/net/TaloSharedObject.hpp"
#include "game/shell/AppData.hpp"

namespace durar {

namespace {

bool storedTrue(const std::string& key) {
  const auto stored = TaloSharedObject::localLoad(AppData::AppName, key);
  return stored && stored->is_boolean() && stored->get<bool>();
}

}  // namespace

bool QuizRecords::clicked(int level) {
  return storedTrue(clickKey(level));
}

bool QuizRecords::cleared(int level) {
  return storedTrue(clearKey(level));
}

int QuizRecords::right(int level, bool* failed) {
  const rt::Store::Loaded stored = TaloSharedObject::localLoad(AppData::AppName, rightKey(level));
  if (failed) *failed = stored.failed();
  return bestOf(stored);
}

int QuizRecords::bestOf(const std::optional<nlohmann::json>& stored) {
  const int count = TaloSharedObject::countFrom(stored, 0);
  return count <= FULL_MARKS ? count : 0;
}

void QuizRecords::openFirst() {
  TaloSharedObject::localSave(AppData::AppName, clickKey(1), true);
}

void QuizRecords::savePass(int level) {
  // A pass owes nothing to what was stored, but the store refuses a key whose last read failed (the table's
  // read, say, while the disk was down): reading each key first lets the pass through once the disk is back.
  for (const std::string& key : {clickKey(level + 1), clearKey(level), rightKey(level)})
    TaloSharedObject::localLoad(AppData::AppName, key);
  TaloSharedObject::localSave(AppData::AppName, clickKey(level + 1), true);
  TaloSharedObject::localSave(AppData::AppName, clearKey(level), true);
  TaloSharedObject::localSave(AppData::AppName, rightKey(level), FULL_MARKS);
}

void QuizRecords::saveBest(int level, int count) {
  count = std::clamp(count, 0, FULL_MARKS);
  // Compared with the best as stored when it is written, in the same transaction: never with a default read
  // while the disk was down, nor with a best that another copy of the game has raised since.
  TaloSharedObject::localUpdate(AppData::AppName, rightKey(level),
                                [count](const std::optional<nlohmann::json>& stored) -> std::optional<nlohmann::json> {
                                  if (count <= bestOf(stored)) return std::nullopt;
                                  return count;
                                });
}

}  // namespace durar
