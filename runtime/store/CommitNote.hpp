#pragma once
#include <string_view>

#include <nlohmann/json.hpp>

namespace rt {

/// With DURAR_NOTE_SAVES=1 in the environment, every write of the store is told on stderr once its commit
/// has returned (so once it is on disk): "store: committed AREA/KEY VALUE", or "store: committed AREA cleared".
/// Something that kills the game at random takes these lines as what the store acknowledged.
class CommitNote {
 public:
  static bool enabled();
  static void written(std::string_view area, std::string_view key, const nlohmann::json& value);
  static void cleared(std::string_view area);
};

}  // namespace rt
