#include "runtime/app/BuildInfo.hpp"

#include <algorithm>
#include <stdexcept>

namespace rt {

BuildInfo::BuildInfo(std::string appName, std::string version, std::vector<Setting> settings)
    : appName_(std::move(appName)), version_(std::move(version)), settings_(std::move(settings)) {}

const BuildInfo& BuildInfo::compiled() {
  // DURAR_VERSION comes from the CMake project version; the table from the durar_setting() lines.
  static const BuildInfo info("DURAR", DURAR_VERSION, {
#include "BuildSettings.inc"
                                                      });
  return info;
}

bool BuildInfo::has(std::string_view key) const {
  return std::any_of(settings_.begin(), settings_.end(), [&](const Setting& s) { return s.key == key; });
}

const BuildInfo::Setting& BuildInfo::find(std::string_view key) const {
  for (const Setting& s : settings_)
    if (s.key == key) return s;
  throw std::logic_error("BuildInfo: no build setting '" + std::string(key) +
                         "'; declare it with a durar_setting() line in CMakeLists.txt");
}

BuildInfo::Setting& BuildInfo::find(std::string_view key) {
  return const_cast<Setting&>(static_cast<const BuildInfo&>(*this).find(key));
}

const std::string& BuildInfo::value(std::string_view key) const { return find(key).value; }

void BuildInfo::set(std::string_view key, std::string value) { find(key).value = std::move(value); }

std::string BuildInfo::masked(std::string_view secret) {
  if (secret.empty()) return "(not set)";
  // Short secrets show nothing of themselves; long ones only their tail, enough to tell two builds apart.
  if (secret.size() <= 8) return "****";
  return "****" + std::string(secret.substr(secret.size() - 4));
}

std::string BuildInfo::versionText() const {
  std::string out = appName_ + " " + version_ + "\n";
  if (settings_.empty()) return out;
  out += "build settings:\n";
  for (const Setting& s : settings_) {
    std::string shown = s.secret ? masked(s.value) : (s.value.empty() ? "(not set)" : s.value);
    out += "  " + s.key + ": " + shown + "\n";
  }
  return out;
}

}  // namespace rt
