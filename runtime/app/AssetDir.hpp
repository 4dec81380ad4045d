#pragma once
#include <string>

namespace rt {

/// Where the built assets are when no --assets is given: beside the executable in a build tree, or where
/// `cmake --install` puts them relative to it (PREFIX/bin/durar reads PREFIX/share/durar).
class AssetDir {
 public:
  /// The installed assets' folder relative to the executable's folder.
  static constexpr const char* INSTALLED = "../share/durar";

  /// For an executable in `exeDir`: its `assets` folder when there is one, else the installed folder when
  /// that holds the art library, else `assets` (whose absence the library then reports).
  static std::string find(const std::string& exeDir);
  /// The same for the running executable (SDL's base path); "assets" when SDL cannot tell.
  static std::string forRunningProgram();
};

}  // namespace rt
