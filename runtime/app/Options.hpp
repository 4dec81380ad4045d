#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "runtime/display/Geometry.hpp"

namespace rt {

/// Everything the command line can set for one run.
struct Options {
  bool headless = false;
  std::string script;  // headless: the script to run; empty runs none and exits
  int windowWidth = 1280, windowHeight = 768;
  bool windowGiven = false;  // --window was on the command line
  Rect view{0, 0, 1280, 768};  // the stage coordinates the device shows; the whole stage by default
  bool fullscreen = false;
  std::string dataDir;   // empty: $XDG_DATA_HOME/durar (or ~/.local/share/durar)
  std::string assetDir;  // empty: AssetDir::forRunningProgram()
  std::uint64_t seed = 1;
  bool seedGiven = false;
  std::string os;            // empty: the build's setting
  int screenHeight = 0;      // the device's reported screen height in pixels; 0: the window's
  std::string adsUrl;        // overrides the house-ads list address
  std::string lang;          // a language code chosen in advance
  std::string renderer;      // "software" forces the software renderer in a window
  bool showHelp = false, showVersion = false;
};

/// The result of reading a command line: options, or a message for the user and an exit status.
struct ParsedOptions {
  Options options;
  std::optional<std::string> error;  // set when the command line is wrong (exit 2 after the usage)
};

ParsedOptions parseOptions(const std::vector<std::string>& args);
/// The usage text shown by --help and after a command-line error.
std::string usageText();

}  // namespace rt
