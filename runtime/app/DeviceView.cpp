#include "runtime/app/DeviceView.hpp"

#include "runtime/display/Stage.hpp"

namespace rt {

Rect deviceView(std::string_view os, int screenHeight) {
  constexpr double W = Stage::DEFAULT_WIDTH, H = Stage::DEFAULT_HEIGHT;
  if (os == "iOS") return screenHeight == 1136 ? Rect{-128, 0, W, H} : Rect{0, 0, 1024, H};
  return {0, 0, W, H};
}

}  // namespace rt
