/*
 * The stage is first rendered into a DrawList, which costs no pixels, and that list is compared
 * with the one from the previous draw. The outcome is either a whole frame or a pass over each
 * changed rectangle, and the new list then becomes the base for the next call.
 */
#include "runtime/render/KeptFrame.hpp"

#include "runtime/display/Stage.hpp"
#include "runtime/render/DirtyRegion.hpp"
#include "runtime/render/SdlCanvas.hpp"

namespace rt {

void KeptFrame::draw(SdlCanvas& canvas, SDL_Renderer* renderer, const Stage& stage, const Letterbox& box,
                     const Rect& view, bool whole) {
  int outW = 0, outH = 0;
  SDL_GetRendererOutputSize(renderer, &outW, &outH);
  const SDL_Rect bounds = canvas.frameBounds(box, view);
  const Matrix toDevice = box.stageToWindow();
  next_.begin(toDevice, bounds, canvas.software());
  stage.render(next_, toDevice, 1.0);
  const SDL_Rect& before = last_.bounds();
  whole = whole || !valid_ || outW != outW_ || outH != outH_ || stage.background.rgb != background_ ||
          before.x != bounds.x || before.y != bounds.y || before.w != bounds.w || before.h != bounds.h;
  if (!whole) {
    drawn_ = DirtyRegion::between(last_.ops(), next_.ops());
    // holdWhole() runs first because it can grow the rectangles that are then measured. For bounds
    // of 800 by 600, more than 240000 pixels means a whole frame; overlaps count twice.
    whole = !DirtyRegion::holdWhole(drawn_, next_.ops()) || double(DirtyRegion::area(drawn_)) > WHOLE_SHARE * double(bounds.w) * double(bounds.h);
  }
  const Color bg = stage.background;
  SDL_SetRenderDrawColor(renderer, bg.r(), bg.g(), bg.b(), 255);
  if (whole) {
    SDL_RenderSetClipRect(renderer, nullptr);
    SDL_RenderClear(renderer);
    canvas.drawStage(stage, box, view);
    drawn_.assign(1, bounds);
  } else {
    for (const SDL_Rect& r : drawn_) {
      SDL_RenderSetClipRect(renderer, &r);
      // Without blending the background replaces the old pixels outright.
      SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
      SDL_SetRenderDrawColor(renderer, bg.r(), bg.g(), bg.b(), 255);
      SDL_RenderFillRect(renderer, &r);
      canvas.drawWithin(stage, toDevice, r);
    }
    SDL_RenderSetClipRect(renderer, nullptr);
  }
  lastWhole_ = whole;
  // Swapping keeps both lists' storage for reuse; begin() empties the older one next time.
  std::swap(last_, next_);
  valid_ = true;
  outW_ = outW, outH_ = outH;
  background_ = bg.rgb;
}

}  // namespace rt
