#include "runtime/render/HeadlessRenderer.hpp"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "runtime/app/Log.hpp"
#include "runtime/display/Stage.hpp"

namespace rt {

HeadlessRenderer::HeadlessRenderer(int stageWidth, int stageHeight)
    : HeadlessRenderer(Rect{0, 0, double(stageWidth), double(stageHeight)}) {}

HeadlessRenderer::HeadlessRenderer(const Rect& view) : view_(view) {
  // The surface is whole pixels, at least one each way; the view takes that size so that both agree.
  view_.width = std::max(1.0, std::round(view.width));
  view_.height = std::max(1.0, std::round(view.height));
  surface_ = SDL_CreateRGBSurfaceWithFormat(0, int(view_.width), int(view_.height), 32, SDL_PIXELFORMAT_ARGB8888);
  if (surface_) renderer_ = SDL_CreateSoftwareRenderer(surface_);
  if (!renderer_) {
    std::string why = SDL_GetError();
    SDL_FreeSurface(surface_);
    throw std::runtime_error("cannot make the off-screen drawing surface: " + why);
  }
  canvas_ = std::make_unique<SdlCanvas>(renderer_);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
}

HeadlessRenderer::~HeadlessRenderer() {
  canvas_.reset();
  SDL_DestroyRenderer(renderer_);
  SDL_FreeSurface(surface_);
}

void HeadlessRenderer::renderStage(const Stage& stage) {
  kept_.draw(*canvas_, renderer_, stage, letterbox(), view_, true);
  SDL_RenderFlush(renderer_);
}

void HeadlessRenderer::renderChanged(const Stage& stage) {
  kept_.draw(*canvas_, renderer_, stage, letterbox(), view_, false);
  SDL_RenderFlush(renderer_);
}

std::shared_ptr<BitmapData> HeadlessRenderer::snapshot() {
  auto picture = std::make_shared<BitmapData>(surface_->w, surface_->h);
  SDL_Surface* out = picture->surface();
  if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, out->pixels, out->pitch) != 0)
    logOnce("render:readback", std::string("cannot read the frame back: ") + SDL_GetError());
  return picture;
}

std::shared_ptr<BitmapData> HeadlessRenderer::drawToBitmap(const DisplayObject& object, double scale) {
  return SdlCanvas::drawToBitmap(object, scale);
}

}  // namespace rt
