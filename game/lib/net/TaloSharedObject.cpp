#include "game/lib/net/TaloSharedObject.hpp"

#include <stdexcept>
#include <utility>

#include "runtime/app/App.hpp"
#include "runtime/store/Store.hpp"

namespace durar {

namespace {

rt::Store& store() { return rt::App::current().service<rt::Store>(); }

}  // namespace

TaloSharedObject::TaloSharedObject() { throw std::logic_error("請使用類別靜態方法而不是new()~"); }

void TaloSharedObject::localSave(const std::string& storeName, const std::string& key, const nlohmann::json& value) {
  if (value.is_null() || value.is_discarded()) return;
  mySO = storeName;
  store().save(storeName, key, value);
}

rt::Store::Loaded TaloSharedObject::localLoad(const std::string& storeName, const std::string& key) {
  mySO = storeName;
  return store().load(storeName, key);
}

std::vector<bool> TaloSharedObject::loadFlags(const std::string& storeName, const std::string& key, std::size_t size,
                                              bool* failed) {
  rt::Store::Loaded stored = localLoad(storeName, key);
  if (failed) *failed = stored.failed();
  return flagsFrom(stored, size);
}

std::vector<bool> TaloSharedObject::flagsFrom(const std::optional<nlohmann::json>& stored, std::size_t size,
                                              bool* wellFormed) {
  std::vector<bool> flags(size, false);
  bool clean = !stored || (stored->is_array() && stored->size() == size);
  if (stored && stored->is_array()) {
    for (std::size_t i = 0; i < size && i < stored->size(); ++i) {
      const auto& v = (*stored)[i];
      if (v.is_boolean()) flags[i] = v.get<bool>();
      else clean = false;
    }
  }
  if (wellFormed) *wellFormed = clean;
  return flags;
}

int TaloSharedObject::loadCount(const std::string& storeName, const std::string& key, int fallback, bool* failed) {
  rt::Store::Loaded stored = localLoad(storeName, key);
  if (failed) *failed = stored.failed();
  return countFrom(stored, fallback);
}

int TaloSharedObject::countFrom(const std::optional<nlohmann::json>& stored, int fallback) {
  if (!stored || !stored->is_number_integer()) return fallback;
  auto value = stored->get<long long>();
  if (value < 0 || value > 1000000) return fallback;
  return static_cast<int>(value);
}

void TaloSharedObject::localUpdate(const std::string& storeName, const std::string& key, rt::Store::Change change) {
  mySO = storeName;
  store().update(storeName, key, std::move(change));
}

void TaloSharedObject::clearSO(const std::string& storeName) {
  mySO = storeName;
  store().clear(storeName);
}

}  // namespace durar
