#pragma once

#include "game/browse/BitmapScroller.hpp"

namespace durar {

/// The scroller of a window of 910 × 768 at (x, 0), by default (-72, 0), without a scroll bar.
class MoreApps_BitmapScroller : public BitmapScroller {
 public:
  MoreApps_BitmapScroller(std::shared_ptr<rt::DisplayObject> content, int dy, double windowX = -72)
      : BitmapScroller(std::move(content), dy, {.width = 910, .height = 768, .x = windowX, .y = 0, .scrollBar = false}) {}
  std::string className() const override { return "MoreApps_BitmapScroller"; }
};

}  // namespace durar
