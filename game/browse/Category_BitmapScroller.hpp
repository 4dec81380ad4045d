#pragma once

#include "game/browse/BitmapScroller.hpp"

namespace durar {

/// The scroller of a window of 768 × 540 at (0, 0), with a scroll bar at its right edge. From y 65 the window
/// ends at 605, above the full-edition banner wherever it stands (its top is at 614 at the highest, frame
/// included), so no card ever slides under the banner.
class Category_BitmapScroller : public BitmapScroller {
 public:
  static constexpr int WINDOW_HEIGHT = 540;
  Category_BitmapScroller(std::shared_ptr<rt::DisplayObject> content, int dy)
      : BitmapScroller(std::move(content), dy,
                       {.width = 768, .height = WINDOW_HEIGHT, .x = 0, .y = 0, .scrollBar = true}) {}
  std::string className() const override { return "Category_BitmapScroller"; }
};

}  // namespace durar
