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

SDL_Surface* blank(int w, int h) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, std::max(1, w), std::max(1, h), 32, SDL_PIXELFORMAT_ARGB8888);
  if (!s) throw std::runtime_error(std::string("cannot make a picture: ") + SDL_GetError());
  SDL_FillRect(s, nullptr, 0);
  SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_BLEND);
  return s;
}

}  // namespace

BitmapData::BitmapData(SDL_Surface* surface, double density) : surface_(toRgba(surface)), density_(density) {
  // SDL leaves blending off on a surface converted from one without alpha: every pixel is opaque.
  SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
  opaque_ = surface && SDL_GetSurfaceBlendMode(surface_, &mode) == 0 && mode == SDL_BLENDMODE_NONE &&
            !SDL_HasColorKey(surface_);
  SDL_SetSurfaceBlendMode(surface_, SDL_BLENDMODE_BLEND);
  width_ = surface_->w;
  height_ = surface_->h;
}

BitmapData::BitmapData(int pixelWidth, int pixelHeight, double density)
    : surface_(blank(pixelWidth, pixelHeight)), density_(density) {
  width_ = surface_->w;
  height_ = surface_->h;
}

BitmapData::~BitmapData() { SDL_FreeSurface(surface_); }

SDL_Surface* BitmapData::decode(const std::string& path) {
  SDL_Surface* s = IMG_Load(path.c_str());
  if (!s || s->format->format == SDL_PIXELFORMAT_ARGB8888) return s;
  SDL_Surface* converted = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(s);
  return converted;
}

std::shared_ptr<BitmapData> BitmapData::load(const std::string& path, double density) {
  SDL_Surface* s = decode(path);
  if (!s) {
    logOnce("picture:" + path, "cannot load picture " + path + ": " + IMG_GetError());
    return nullptr;
  }
  return loaded(s, path, density);
}

std::shared_ptr<BitmapData> BitmapData::loaded(SDL_Surface* surface, const std::string& path, double density) {
  auto picture = std::make_shared<BitmapData>(surface, density);
  picture->source_ = path;
  return picture;
}

void BitmapData::markChanged() {
  version_ = DrawingRecord::nextStamp();
  opaque_ = false;
  source_.clear();
}

bool BitmapData::dropPixels() const {
  if (!surface_ || source_.empty()) return false;
  SDL_FreeSurface(surface_);
  surface_ = nullptr;
  return true;
}

SDL_Surface* BitmapData::surface() const {
  if (surface_) return surface_;
  ++decodesAgain_;
  SDL_Surface* s = IMG_Load(source_.c_str());
  std::string why = s ? "" : IMG_GetError();
  if (s) {
    s = toRgba(s);
    if (s->w != width_ || s->h != height_) {
      why = "it is now " + std::to_string(s->w) + "x" + std::to_string(s->h) + " pixels, not " +
            std::to_string(width_) + "x" + std::to_string(height_);
      SDL_FreeSurface(s);
      s = nullptr;
    }
  }
  if (!s) {
    // Shown empty from now on, at its size, so that nothing laid out around it moves.
    logOnce("picture-again:" + source_, "cannot read picture " + source_ + " again (" + why + "); showing it empty");
    source_.clear();
    surface_ = blank(width_, height_);
    return surface_;
  }
  SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_BLEND);
  surface_ = s;
  return surface_;
}

std::uint32_t BitmapData::pixel(int px, int py) const {
  if (px < 0 || py < 0 || px >= width_ || py >= height_) return 0;
  SDL_Surface* s = surface();
  const auto* row = static_cast<const std::uint8_t*>(s->pixels) + static_cast<long>(py) * s->pitch;
  return reinterpret_cast<const std::uint32_t*>(row)[px];
}

std::uint8_t BitmapData::alphaAt(double x, double y) const {
  return static_cast<std::uint8_t>(pixel(static_cast<int>(std::floor(x * density_)),
                                         static_cast<int>(std::floor(y * density_))) >> 24);
}

}  // namespace rt
