#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/display/Geometry.hpp"

namespace rt {

/// One command of a headless script, with its defaults filled in.
struct ScriptCommand {
  enum class Kind { Wait, Idle, Tap, TapPath, Press, Move, Release, Drag, Zoom, Wheel, Key, Activate, Deactivate, Exit,
                    Shot, Dump };
  Kind kind = Kind::Wait;
  int line = 0;
  double ms = 0;             // Wait, Idle (real-time bound), Drag (duration)
  double holdMs = 0;         // Drag: how long the finger rests at the end before it lifts
  Point point;               // Tap, Press, Move, Release, the start of a Drag
  Point to;                  // the end of a Drag
  std::optional<Point> at;   // Zoom, Wheel: where; none means the stage centre
  double factor = 1;         // Zoom
  double notches = 0;        // Wheel: up (away from the user) is more than 0
  bool ctrl = false;         // Wheel: with Ctrl held
  int keyCode = 0;           // Key
  std::string text;          // TapPath: the path; Shot, Dump: the file
};

/// A parse problem on one line (numbered from 1; 0 for the file as a whole).
struct ScriptError {
  int line = 0;
  std::string message;
};

/// A headless script: one command a line, `#` starts a comment, blank lines are skipped. The whole script is
/// parsed before anything runs, so that a mistake on the last line costs no run.
class Script {
 public:
  static constexpr double DEFAULT_IDLE_MS = 5000;
  static constexpr double DEFAULT_DRAG_MS = 300;
  /// The longest time a command may take (`wait`, `idle`, `drag`): a day.
  static constexpr double MAX_MS = 24 * 60 * 60 * 1000.0;
  /// The largest script file, and the longest line, that are read.
  static constexpr std::size_t MAX_SCRIPT_BYTES = 4 * 1024 * 1024;
  static constexpr std::size_t MAX_LINE_BYTES = 4 * 1024;

  /// Parses a script's text; every bad line (one longer than MAX_LINE_BYTES too) is collected in errors().
  static Script parse(std::string_view source);
  /// Reads and parses a file; a file that cannot be read (missing, a folder) or is larger than
  /// MAX_SCRIPT_BYTES is one error on line 0.
  static Script load(const std::string& path);

  const std::vector<ScriptCommand>& commands() const { return commands_; }
  const std::vector<ScriptError>& errors() const { return errors_; }
  bool ok() const { return errors_.empty(); }
  /// The errors as "FILE:LINE: message" lines (just "FILE: message" for line 0).
  std::string errorReport(std::string_view fileName) const;

 private:
  std::vector<ScriptCommand> commands_;
  std::vector<ScriptError> errors_;
};

}  // namespace rt
