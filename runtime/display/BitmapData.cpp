#include "runtime/display/BitmapData.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <cmath>
#include <stdexcept>

#include "runtime/app/Log.hpp"

namespace rt {

namespace {

SDL_Surface* toRgba(SDL_Surface* surface) {
  if (!surface) return SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_ARGB8888);
  if (surface->format->format == SDL_PIXELFORMAT_ARGB8888) return surface;
  SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(surface);
  if (!converted) throw std::runtime_error(std::string("cannot convert a picture: ") + SDL_GetError());
  return converted;
}

}  // namespace

BitmapData::BitmapData(SDL_Surface* surface, double density) : surface_(toRgba(surface)), density_(density) {
  SDL_SetSurfaceBlendMode(surface_, SDL_BLENDMODE_BLEND);
}

BitmapData::BitmapData(int pixelWidth, int pixelHeight, double density)
    : surface_(SDL_CreateRGBSurfaceWithFormat(0, std::max(1, pixelWidth), std::max(1, pixelHeight), 32,
                                              SDL_PIXELFORMAT_ARGB8888)),
      density_(density) {
  if (!surface_) throw std::runtime_error(std::string("cannot make a picture: ") + SDL_GetError());
  SDL_FillRect(surface_, nullptr, 0);
  SDL_SetSurfaceBlendMode(surface_, SDL_BLENDMODE_BLEND);
}

BitmapData::~BitmapData() { SDL_FreeSurface(surface_); }

std::shared_ptr<BitmapData> BitmapData::load(const std::string& path, double density) {
  SDL_Surface* s = IMG_Load(path.c_str());
  if (!s) {
    logOnce("picture:" + path, "cannot load picture " + path + ": " + IMG_GetError());
    return nullptr;
  }
  return std::make_shared<BitmapData>(s, density);
}

int BitmapData::pixelWidth() const { return surface_->w; }
int BitmapData::pixelHeight() const { return surface_->h; }

std::uint32_t BitmapData::pixel(int px, int py) const {
  if (px < 0 || py < 0 || px >= surface_->w || py >= surface_->h) return 0;
  const auto* row = static_cast<const std::uint8_t*>(surface_->pixels) + static_cast<long>(py) * surface_->pitch;
  return reinterpret_cast<const std::uint32_t*>(row)[px];
}

std::uint8_t BitmapData::alphaAt(double x, double y) const {
  return static_cast<std::uint8_t>(pixel(static_cast<int>(std::floor(x * density_)),
                                         static_cast<int>(std::floor(y * density_))) >> 24);
}

}  // namespace rt
