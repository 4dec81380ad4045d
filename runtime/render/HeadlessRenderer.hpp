#pragma once
#include <memory>

#include "runtime/render/Renderer.hpp"
#include "runtime/render/SdlCanvas.hpp"

struct SDL_Surface;

namespace rt {

/// Draws into an ARGB8888 surface of the stage's size with SDL's software renderer: no display needed, and
/// the same pixels on every machine.
class HeadlessRenderer : public Renderer {
 public:
  HeadlessRenderer(int stageWidth, int stageHeight);
  ~HeadlessRenderer() override;

  void renderStage(const Stage& stage) override;
  void present() override {}
  std::shared_ptr<BitmapData> snapshot() override;
  std::shared_ptr<BitmapData> drawToBitmap(const DisplayObject& object, double scale = 1) override;

  Letterbox letterbox() const override { return {}; }
  /// There is no window: the surface keeps the stage's size.
  void windowResized(int, int) override {}

  SDL_Renderer* sdlRenderer() const override { return renderer_; }
  std::string backendName() const override { return "software"; }
  SdlCanvas& canvas() { return *canvas_; }

 private:
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<SdlCanvas> canvas_;
};

}  // namespace rt
