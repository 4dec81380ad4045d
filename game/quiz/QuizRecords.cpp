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
  const int count = TaloSharedObject::loadCount(AppData::AppName, rightKey(level), 0, failed);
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
  bool failed = false;
  const int best = right(level, &failed);
  if (failed || count <= best) return;
  TaloSharedObject::localSave(AppData::AppName, rightKey(level), count);
}

}  // namespace durar
