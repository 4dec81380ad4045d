#pragma once
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "runtime/store/Store.hpp"

namespace durar {

/// Static save, load and clear of named values in an area of the player's store. Each load reads the store,
/// each save is on disk when it returns, or kept and written later when the disk refuses it.
class TaloSharedObject {
 public:
  /// The class is only a set of static calls.
  TaloSharedObject();

  /// Saves a value under a key; null is skipped, leaving the old value in place.
  static void localSave(const std::string& storeName, const std::string& key, const nlohmann::json& value);
  /// The key's value, or nothing when the area has no such key; failed() when the store could not be read,
  /// which is not an absent key: a value built on the defaults must not be saved over it.
  static rt::Store::Loaded localLoad(const std::string& storeName, const std::string& key = "");
  /// Saves what `change` makes of the key's stored value, read and written together so that what another
  /// copy of the game saved meanwhile is kept; when the disk refuses, the change is made again on the stored
  /// value when it takes writes.
  static void localUpdate(const std::string& storeName, const std::string& key, rt::Store::Change change);
  /// Removes every key of the area.
  static void clearSO(const std::string& storeName);

  /// A stored array of booleans read as exactly `size` flags: absent, not an array, or entries that are not
  /// booleans read as false; a short array is padded, a long one cut. A failed read gives the defaults and
  /// sets `failed`, when given.
  static std::vector<bool> loadFlags(const std::string& storeName, const std::string& key, std::size_t size,
                                     bool* failed = nullptr);
  /// The same reading of a value already loaded; `wellFormed`, when given, tells whether it needed no mending.
  static std::vector<bool> flagsFrom(const std::optional<nlohmann::json>& stored, std::size_t size,
                                     bool* wellFormed = nullptr);
  /// A stored count: absent, not a whole number, negative, or out of range reads as `fallback`. A failed
  /// read gives `fallback` too and sets `failed`, when given.
  static int loadCount(const std::string& storeName, const std::string& key, int fallback, bool* failed = nullptr);
  /// The same reading of a value already loaded.
  static int countFrom(const std::optional<nlohmann::json>& stored, int fallback);

  /// The area opened by the last call.
  static inline std::string mySO;
};

}  // namespace durar
