#pragma once
#include <iostream>
#include <memory>
#include <string>

#include "runtime/app/Script.hpp"

namespace rt {

class App;
class DisplayObject;

/// Runs a headless script against an app in virtual time: commands run one after another, time moves only
/// in `wait`, `tap`, `drag` (whole frames of 1000/60 ms through App::step), and nothing is drawn but `shot`.
class HeadlessDriver {
 public:
  /// Exit statuses of a run that did not end normally.
  static constexpr int RUN_FAILED = 1;    // a shot or dump could not be written
  static constexpr int SCRIPT_ERROR = 2;  // the script is wrong: a bad line, or a path to no object

  /// `scriptName` prefixes error lines ("NAME:LINE: message"); they go to `errors`.
  HeadlessDriver(App& app, std::string scriptName, std::ostream& errors = std::cerr);

  /// Runs the script to its end or until the app exits. A script with parse errors runs nothing: its errors
  /// are reported and the result is SCRIPT_ERROR. At the end the app is asked to exit (its "exiting" goes
  /// out); the result is the app's exit status, or 0 when a listener kept it running.
  int run(const Script& script);

  /// The object at a path of instance names from the stage ("sceneMain/content/btnPlay"), or null with the
  /// reason in `why`.
  std::shared_ptr<DisplayObject> resolvePath(const std::string& path, std::string& why) const;

  /// How many frames `wait MS` runs: MS rounded up to whole frames (MS no more than Script::MAX_MS).
  static int framesFor(double ms);

 private:
  enum class Outcome { Next, Stop, Failed, ScriptError };
  Outcome execute(const ScriptCommand& command);
  /// One frame; false once the app has asked to exit.
  bool frame();
  void report(const ScriptCommand& command, const std::string& message);

  App& app_;
  std::string scriptName_;
  std::ostream& errors_;
};

}  // namespace rt
