#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace durar::monkey {

/// What the game may have stored, checked from outside it: the file passes SQLite's integrity check, every
/// row is a key the game writes with a value in its range (the passes, the hint and answer counts, the quiz
/// levels opened and cleared and their best counts), and the store opens again without being set aside.
class StoreCheck {
 public:
  /// The problems found in the store file of a data folder, one line each; none when all is well. A folder
  /// with no store yet is well.
  static std::vector<std::string> problems(const std::filesystem::path& dataDir);
  /// The problem with one stored value of the game's area, or "" when it is one the game could have written.
  static std::string valueProblem(const std::string& key, const nlohmann::json& value);
};

}  // namespace durar::monkey
