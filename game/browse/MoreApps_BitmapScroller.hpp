#pragma once

#include "game/browse/BitmapScroller.hpp"

namespace durar {

/// The scroller of a window of 910 × 768 at (-72, 0), without a scroll bar.
class MoreApps_BitmapScroller : public BitmapScroller {
 public:
  MoreApps_BitmapScroller(std::shared_ptr<rt::DisplayObject> content, int dy)
      : BitmapScroller(std::move(content), dy, {.width = 910, .height = 768, .x = -72, .y = 0, .scrollBar = false}) {}
  std::string className() const override { return "MoreApps_BitmapScroller"; }
};

}  // namespace durar
