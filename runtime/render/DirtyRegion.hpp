#pragma once
#include <SDL.h>

#include <vector>

#include "runtime/render/DrawList.hpp"

namespace rt {

/// The device rectangles where two frames' drawing lists differ: every draw of one frame not matched, in
/// the same order, by an identical draw of the other. Outside them each pixel is made by the same draws in
/// the same order, so it keeps its value. Rectangles close together are merged, since each one costs a walk
/// of the display tree.
class DirtyRegion {
 public:
  static std::vector<SDL_Rect> between(const std::vector<DrawList::Op>& before, const std::vector<DrawList::Op>& after);
  /// Merges rectangles whose box costs little more than the two, and all of them into one box past `most`.
  static std::vector<SDL_Rect> merged(std::vector<SDL_Rect> rects, std::size_t most = 8);
  /// Grows the rectangles until none cuts through a draw of `ops` that is right only when drawn whole.
  /// False when that does not settle in a few rounds (draw the whole frame then).
  static bool holdWhole(std::vector<SDL_Rect>& rects, const std::vector<DrawList::Op>& ops);
  static long long area(const std::vector<SDL_Rect>& rects);
};

}  // namespace rt
