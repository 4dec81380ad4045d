#include "game/shell/FindLevelTable.hpp"

namespace durar {

int FindLevelTable::starsOf(const std::vector<bool>& passed) {
  int stars = 0;
  for (const FindLevel& level : LEVELS)
    if (level.soNum < static_cast<int>(passed.size()) && passed[level.soNum]) stars += level.star;
  return stars;
}

std::vector<std::string> FindLevelTable::findPages() {
  std::vector<std::string> pages{""};
  for (const FindLevel& level : LEVELS) pages.emplace_back(level.key);
  pages.push_back(COMING_SOON);
  return pages;
}

}  // namespace durar
