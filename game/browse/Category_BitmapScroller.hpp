#pragma once

#include "game/browse/BitmapScroller.hpp"

namespace durar {

/// The scroller of a window of 768 × 650 at (0, 0), with a scroll bar at its right edge.
class Category_BitmapScroller : public BitmapScroller {
 public:
  Category_BitmapScroller(std::shared_ptr<rt::DisplayObject> content, int dy)
      : BitmapScroller(std::move(content), dy, {.width = 768, .height = 650, .x = 0, .y = 0, .scrollBar = true}) {}
  std::string className() const override { return "Category_BitmapScroller"; }
};

}  // namespace durar
