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

/// Makes a fresh screen; registered with the switcher under a screen name.
using ScreenFactory = std::function<std::shared_ptr<rt::DisplayObject>(const ScreenArgs&)>;

}  // namespace durar
