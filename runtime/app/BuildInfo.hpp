#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace rt {

/// The name, version and settings this executable was built with (CMake cache variables declared with
/// durar_setting() in CMakeLists.txt), as `durar --version` shows them and as modules read them.
class BuildInfo {
 public:
  struct Setting {
    std::string key;
    std::string value;
    bool secret = false;  // keys and the like: shown masked
  };

  BuildInfo(std::string appName, std::string version, std::vector<Setting> settings);

  /// What this build was configured with.
  static const BuildInfo& compiled();

  const std::string& appName() const { return appName_; }
  const std::string& version() const { return version_; }
  const std::vector<Setting>& settings() const { return settings_; }
  bool has(std::string_view key) const;
  /// A setting's value; throws std::logic_error for a key that no durar_setting() line declares.
  const std::string& value(std::string_view key) const;
  /// Replaces a setting's value for this run, as a command-line option does.
  void set(std::string_view key, std::string value);

  /// "DURAR 1.0.3" and then one "  key: value" line per setting, secrets masked.
  std::string versionText() const;
  /// A secret as shown: "(not set)" when empty, otherwise stars with at most the last 4 characters visible.
  static std::string masked(std::string_view secret);

 private:
  Setting& find(std::string_view key);
  const Setting& find(std::string_view key) const;
  std::string appName_, version_;
  std::vector<Setting> settings_;
};

}  // namespace rt
