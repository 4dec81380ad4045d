#pragma once
#include <functional>
#include <memory>
#include <string>

#include "runtime/display/DisplayObject.hpp"

namespace durar {

/// What the scene switcher hands a screen's maker.
struct ScreenArgs {
  /// The screen key being built ("Home", "HomeKeyBack", "D2", "15", ...).
  std::string key;
  /// Title page: open with the exit panel showing.
  bool exitPanel = false;
  /// Quiz: the edition name.
  std::string edition;
  /// Find level: its level key ("A1" ... "J1").
  std::string levelKey;
  /// Category: the category frame label ("A" ... "I").
  std::string categoryLetter;
};

/// Makes a fresh screen; registered with the switcher under a screen name. The switcher calls it before the
/// current screen is torn down, and may drop what it made, so it only constructs: the screen starts (music,
/// store, analytics, listeners) when it is added. Returning nothing or throwing refuses the navigation.
using ScreenFactory = std::function<std::shared_ptr<rt::DisplayObject>(const ScreenArgs&)>;

}  // namespace durar
