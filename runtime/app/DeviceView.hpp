#pragma once
#include <string_view>

#include "runtime/display/Geometry.hpp"

namespace rt {

/// The rectangle of a 1280×768 stage that a device shows: a 1136-pixel-high iOS screen (16:9) shows
/// 1280 wide from x -128, other iOS screens (4:3) show 1024 wide from x 0, everything else the whole stage.
Rect deviceView(std::string_view os, int screenHeight);

}  // namespace rt
