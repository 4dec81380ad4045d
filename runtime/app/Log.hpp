#pragma once
#include <string>
#include <string_view>

namespace rt {

/// One line to stderr, prefixed "durar: ".
void logLine(std::string_view message);
/// Logs a line only the first time `key` is seen, so a missing file is reported once, not every frame.
void logOnce(const std::string& key, std::string_view message);

}  // namespace rt
