#pragma once
#include <string>

#include "runtime/display/DisplayObject.hpp"

namespace durar {

/// Sends every language clip under `root` (a clip with frames labelled "en", "tc" and "sc"), the states of
/// its buttons included, to the frame of `language`. Art made before a language change shows the new one.
void showLanguage(rt::DisplayObject& root, const std::string& language);

}  // namespace durar
