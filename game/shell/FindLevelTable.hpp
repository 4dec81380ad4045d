#pragma once
#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace durar {

/// Where a marker goes on a multi-creature level's photograph, in pixels from its top-left corner.
struct HookPoint {
  int x = 0, y = 0;
};

/// One hidden-object level: its constants and the map unit it belongs to.
struct FindLevel {
  std::string_view key;
  /// Slot in the stored pass array, 1 to 15; also the level's place in the order "Next" walks.
  int soNum = 0;
  int star = 1;
  /// Middle part of the music file name: "sound/common/Music_BGM_" + music + ".mp3".
  std::string_view music;
  /// 1: first page (no previous-page button), 2: both page buttons, 3: last page (no next-page button).
  int pageInt = 2;
  /// How long the creature's expression shows after the level ends, in ms.
  int movTimer = 2500;
  int bugCount = 1;
  int expressionNum = 1;
  int unit = 1;
  /// Hook points of creatures 1 to bugCount (index 0 is creature 1); empty for one-creature levels.
  std::span<const HookPoint> hooks{};
};

/// The fifteen hidden-object levels in page order: the one table that the switcher, the level records, the
/// unit map and the title page read.
class FindLevelTable {
 public:
  FindLevelTable() = delete;

  static constexpr int LEVEL_COUNT = 15;
  /// Entries of the stored pass array: 0 to 16, of which 1 to 15 belong to the levels.
  static constexpr int PASS_SLOTS = 17;
  /// Map units that hold levels (unit 11 leads to the coming-soon screen).
  static constexpr int LEVEL_UNITS = 10;
  static inline const std::string STORE_KEY = "LevelPassAry";
  static inline const std::string COMING_SOON = "ComingSoon";

  /// From the region table of the scenes (tools/find-cards/regions.json), written into the build.
  static constexpr std::array<HookPoint, 10> J1_HOOKS = {{
#include "game/shell/J1Hooks.inc"
  }};

  static constexpr std::array<FindLevel, LEVEL_COUNT> LEVELS = {{
      {"A1", 1, 1, "Cicada2", 1, 2500, 1, 1, 1},
      {"B1", 2, 1, "Bird2", 2, 2500, 1, 1, 2},
      {"C1", 3, 1, "FrogAndInsect", 2, 2500, 1, 1, 3},
      {"D1", 4, 1, "Bird1", 2, 2500, 1, 1, 4},
      {"D2", 5, 2, "Cicada1", 2, 2500, 1, 1, 4},
      {"D3", 6, 2, "Cicada2", 2, 2500, 1, 1, 4},
      {"E1", 7, 2, "Cicada1", 2, 2500, 1, 1, 5},
      {"E2", 8, 2, "FrogAndInsect", 2, 2500, 1, 1, 5},
      {"F1", 9, 2, "FrogAndInsect", 2, 2500, 1, 1, 6},
      {"G1", 10, 3, "Frog2", 2, 3500, 1, 1, 7},
      {"G2", 11, 3, "Frog3", 2, 3500, 1, 1, 7},
      {"H1", 12, 2, "Bird1", 2, 3500, 1, 1, 8},
      {"I1", 13, 2, "Bird1", 2, 3500, 1, 1, 9},
      {"I2", 14, 3, "Bird2", 2, 3500, 1, 1, 9},
      {"J1", 15, 3, "Bird1", 2, 3500, 10, 4, 10, J1_HOOKS},
  }};

  /// The level of a key, or null for anything that is not one of the fifteen keys.
  static constexpr const FindLevel* find(std::string_view key) {
    for (const FindLevel& level : LEVELS)
      if (level.key == key) return &level;
    return nullptr;
  }
  /// The level in pass slot `soNum` (1 to 15), or null.
  static constexpr const FindLevel* atSlot(int soNum) {
    return soNum >= 1 && soNum <= LEVEL_COUNT ? &LEVELS[soNum - 1] : nullptr;
  }
  /// The unit of a level key; "ComingSoon" is unit 11; 0 for anything else.
  static constexpr int unitOf(std::string_view key) {
    if (key == "ComingSoon") return LEVEL_UNITS + 1;
    const FindLevel* level = find(key);
    return level ? level->unit : 0;
  }
  /// The pass slot of a unit's first level, or 0 for a unit without levels.
  static constexpr int firstSlotOf(int unit) {
    for (const FindLevel& level : LEVELS)
      if (level.unit == unit) return level.soNum;
    return 0;
  }
  /// How many levels a unit holds.
  static constexpr int levelsOf(int unit) {
    int count = 0;
    for (const FindLevel& level : LEVELS) count += level.unit == unit ? 1 : 0;
    return count;
  }
  /// Stars of every level together.
  static constexpr int totalStars() {
    int stars = 0;
    for (const FindLevel& level : LEVELS) stars += level.star;
    return stars;
  }
  /// Stars earned by the passed levels of a pass array (entries outside it count as not passed).
  static int starsOf(const std::vector<bool>& passed);
  /// The pages that "Next" and "Prev" walk: "" at 0, the level keys at their slots, "ComingSoon" at 16.
  static std::vector<std::string> findPages();
};

static_assert(FindLevelTable::totalStars() == 30, "the levels are worth 30 stars");
static_assert(FindLevelTable::LEVELS.back().soNum == FindLevelTable::LEVEL_COUNT);

}  // namespace durar
