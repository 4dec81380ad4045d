#pragma once
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace durar {

/// The quiz's records in the store area named AppData::AppName, three keys per level n: "LV" + n + "Click"
/// (the level is open), "LV" + n + "Clear" (passed) and "LV" + n + "Right" (the best count of right
/// answers, 0 to 5). Both editions share them.
class QuizRecords {
 public:
  QuizRecords() = delete;

  /// Right answers in a passed run, the most a level can have.
  static constexpr int FULL_MARKS = 5;

  static std::string clickKey(int level) { return "LV" + std::to_string(level) + "Click"; }
  static std::string clearKey(int level) { return "LV" + std::to_string(level) + "Clear"; }
  static std::string rightKey(int level) { return "LV" + std::to_string(level) + "Right"; }

  /// Whether the level is open: only a stored Boolean true counts.
  static bool clicked(int level);
  /// Whether the level was passed: only a stored Boolean true counts.
  static bool cleared(int level);
  /// The stored best count; absent, or anything but a whole number from 0 to 5, reads as 0. `failed`, when
  /// given, tells whether the store could not be read at all.
  static int right(int level, bool* failed = nullptr);
  /// How right() reads a stored best.
  static int bestOf(const std::optional<nlohmann::json>& stored);

  /// Level 1 is always open.
  static void openFirst();
  /// A pass of the level: the next level opens, the level is cleared with full marks.
  static void savePass(int level);
  /// Keeps `count` as the level's best when it beats the one stored when it is written (while the disk
  /// refuses, that comparison waits for it: never with a default).
  static void saveBest(int level, int count);
};

}  // namespace durar
