#pragma once
#include <SDL.h>

#include <vector>

#include "runtime/render/DrawList.hpp"
#include "runtime/render/Letterbox.hpp"

namespace rt {

class SdlCanvas;
class Stage;

/// Draws the stage over the frame the renderer's current target still holds from the last draw, redrawing
/// only where its drawing list changed: each changed rectangle is cleared to the background and the stage
/// drawn again clipped to it. Pixels come out as a whole frame's would. A whole frame is drawn when asked,
/// at the first draw, when the output's size, the stage's area or the background changed, or when the
/// changed area is more than half the stage's.
class KeptFrame {
 public:
  /// Share of the stage's area past which a whole frame costs less than the pieces.
  static constexpr double WHOLE_SHARE = 0.5;

  void draw(SdlCanvas& canvas, SDL_Renderer* renderer, const Stage& stage, const Letterbox& box, const Rect& view,
            bool whole);
  /// What the target holds is no longer the last frame: the next draw is whole.
  void forget() { valid_ = false; }

  /// The rectangles the last draw redrew: the stage's whole area when it drew a whole frame.
  const std::vector<SDL_Rect>& lastDrawn() const { return drawn_; }
  bool lastWasWhole() const { return lastWhole_; }

 private:
  DrawList last_, next_;
  std::vector<SDL_Rect> drawn_;
  bool valid_ = false, lastWhole_ = true;
  int outW_ = 0, outH_ = 0;
  unsigned background_ = 0;
};

}  // namespace rt
