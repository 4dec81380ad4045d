#include "runtime/app/Log.hpp"

#include <cstdio>
#include <unordered_set>

namespace rt {

void logLine(std::string_view message) {
  std::fprintf(stderr, "durar: %.*s\n", static_cast<int>(message.size()), message.data());
}

void logOnce(const std::string& key, std::string_view message) {
  static std::unordered_set<std::string> seen;
  if (seen.insert(key).second) logLine(message);
}

}  // namespace rt
