#pragma once

#include "game/browse/BitmapScroller.hpp"

namespace durar {

/// The scroller of a window of 768 × 540 at (0, 130), without a scroll bar.
class Education_BitmapScroller : public BitmapScroller {
 public:
  Education_BitmapScroller(std::shared_ptr<rt::DisplayObject> content, int dy)
      : BitmapScroller(std::move(content), dy, {.width = 768, .height = 540, .x = 0, .y = 130, .scrollBar = false}) {}
  std::string className() const override { return "Education_BitmapScroller"; }
};

}  // namespace durar
