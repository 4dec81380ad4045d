#pragma once
#include <memory>

#include "runtime/render/KeptFrame.hpp"
#include "runtime/render/Renderer.hpp"
#include "runtime/render/SdlCanvas.hpp"

struct SDL_Surface;

namespace rt {

/// Draws into an ARGB8888 surface of the view's size with SDL's software renderer: no display needed, and
/// the same pixels on every machine. Pixel (0, 0) is the view's top-left corner.
class HeadlessRenderer : public Renderer {
 public:
  /// Shows the whole of a stage of this size.
  HeadlessRenderer(int stageWidth, int stageHeight);
  explicit HeadlessRenderer(const Rect& view);
  ~HeadlessRenderer() override;

  void renderStage(const Stage& stage) override;
  void renderChanged(const Stage& stage) override;
  void present() override {}
  std::shared_ptr<BitmapData> snapshot() override;
  std::shared_ptr<BitmapData> drawToBitmap(const DisplayObject& object, double scale = 1) override;

  Letterbox letterbox() const override { return Letterbox::fit(view_, view_.width, view_.height); }
  Rect view() const override { return view_; }
  /// There is no window: the surface keeps the view's size.
  void windowResized(int, int) override {}

  SDL_Renderer* sdlRenderer() const override { return renderer_; }
  std::string backendName() const override { return "software"; }
  SdlCanvas& canvas() { return *canvas_; }
  void texturesLost() override {
    canvas_->dropTextures();
    kept_.forget();
  }
  const KeptFrame& keptFrame() const { return kept_; }
  std::size_t textureBytes() const override { return canvas_->textureBytes(); }

 private:
  Rect view_;
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<SdlCanvas> canvas_;
  KeptFrame kept_;
};

}  // namespace rt
