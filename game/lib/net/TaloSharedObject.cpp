#include "game/lib/net/TaloSharedObject.hpp"

#include <stdexcept>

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

std::optional<nlohmann::json> TaloSharedObject::localLoad(const std::string& storeName, const std::string& key) {
  mySO = storeName;
  return store().load(storeName, key);
}

void TaloSharedObject::clearSO(const std::string& storeName) {
  mySO = storeName;
  store().clear(storeName);
}

}  // namespace durar
