#include "runtime/render/Renderer.hpp"

#include <SDL_image.h>

#include "runtime/app/Log.hpp"
#include "runtime/render/HeadlessRenderer.hpp"
#include "runtime/render/WindowRenderer.hpp"

namespace rt {

std::unique_ptr<Renderer> Renderer::createWindow(const WindowSettings& settings, int stageWidth, int stageHeight) {
  return std::make_unique<WindowRenderer>(settings, stageWidth, stageHeight);
}

std::unique_ptr<Renderer> Renderer::createHeadless(int stageWidth, int stageHeight) {
  return std::make_unique<HeadlessRenderer>(stageWidth, stageHeight);
}

std::unique_ptr<Renderer> Renderer::createWindow(const WindowSettings& settings, const Rect& view) {
  return std::make_unique<WindowRenderer>(settings, view);
}

std::unique_ptr<Renderer> Renderer::createHeadless(const Rect& view) { return std::make_unique<HeadlessRenderer>(view); }

bool savePng(const BitmapData& picture, const std::string& path) {
  if (IMG_SavePNG(picture.surface(), path.c_str()) != 0) {
    logLine("cannot write picture " + path + ": " + IMG_GetError());
    return false;
  }
  return true;
}

}  // namespace rt
