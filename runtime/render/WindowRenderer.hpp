#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/render/KeptFrame.hpp"
#include "runtime/render/Renderer.hpp"
#include "runtime/render/SdlCanvas.hpp"

namespace rt {

class EventDispatcher;

/// Draws into a resizable window (or full screen), letterboxing the view of the stage into it: accelerated
/// where SDL finds a GPU renderer, SDL's software renderer otherwise, and also where the GL driver itself
/// draws on the CPU (llvmpipe and the like): there SDL's software renderer is cheaper. The software renderer
/// presents through the window system's own framebuffer, never through GL.
class WindowRenderer : public Renderer {
 public:
  /// Throws WindowError when no window or renderer can be made.
  WindowRenderer(const WindowSettings& settings, int stageWidth, int stageHeight);
  /// The same, showing `view` (stage coordinates) instead of the whole stage.
  WindowRenderer(const WindowSettings& settings, const Rect& view);
  ~WindowRenderer() override;

  void renderStage(const Stage& stage) override;
  /// SDL's software renderer keeps the frame in the window's own surface. GL drawn on the CPU keeps it in
  /// the back buffer where the driver can show part of it without a swap (GLX_MESA_copy_sub_buffer): only
  /// the changed rectangles are drawn and shown. Elsewhere the frame is kept in a target texture, copied
  /// whole to the window each frame.
  void renderChanged(const Stage& stage) override;
  /// Where the frame is kept between frames.
  enum class Keeping { WindowSurface, BackBuffer, TargetTexture };
  Keeping keeping() const { return keeping_; }
  void present() override;
  /// Draws the last stage again and reads back its letterboxed area, scaled to the view's size.
  std::shared_ptr<BitmapData> snapshot() override;
  std::shared_ptr<BitmapData> drawToBitmap(const DisplayObject& object, double scale = 1) override;

  /// In window coordinates, those of mouse and touch events (device pixels differ on HiDPI screens).
  Letterbox letterbox() const override { return windowBox_; }
  Rect view() const override { return view_; }
  void windowResized(int width, int height) override;
  double pixelScale() const override { return deviceBox_.scale; }

  SDL_Window* window() const override { return window_; }
  SDL_Renderer* sdlRenderer() const override { return renderer_; }
  std::string backendName() const override { return backend_; }
  SdlCanvas& canvas() { return *canvas_; }
  /// The GL driver's renderer string when a GL renderer was tried ("llvmpipe (LLVM 15.0.6, 256 bits)"), else "".
  const std::string& glRenderer() const { return glRenderer_; }
  /// Whether a GL renderer string names a driver that rasterises on the CPU.
  static bool isSoftwareRasteriser(std::string_view glRenderer);
  /// Whether the machine has a GPU device node under `devDir` (a DRM folder or NVIDIA's nodes). Without one,
  /// GL would be drawn on the CPU: auto then draws in software without trying GL.
  static bool hasGpuDevice(const std::string& devDir = "/dev");
  void texturesLost() override;
  const KeptFrame& keptFrame() const { return kept_; }
  std::size_t textureBytes() const override { return canvas_->textureBytes(); }

 private:
  void refreshSize();
  void drawFrame(const Stage& stage, bool whole);
  // The target texture the frame is kept in, of the output's size; null where the window surface keeps it.
  SDL_Texture* frameTarget();
  // Looks up glXCopySubBufferMESA where the GL renderer draws on the CPU through GLX.
  bool findSubBufferCopy();
  SDL_Window* openWindow(const WindowSettings& settings);
  Rect view_;
  bool ownsVideo_ = false;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<SdlCanvas> canvas_;
  std::string backend_, glRenderer_;
  Letterbox windowBox_, deviceBox_;
  std::weak_ptr<const EventDispatcher> lastStage_;
  KeptFrame kept_;
  SDL_Texture* frame_ = nullptr;
  int frameW_ = 0, frameH_ = 0;
  Keeping keeping_ = Keeping::WindowSurface;
  // For the back buffer: the GLX calls, and the rectangles drawn since the last present.
  using CopySubBuffer = void (*)(void*, unsigned long, int, int, int, int);
  CopySubBuffer copySubBuffer_ = nullptr;
  void* glxDisplay_ = nullptr;
  unsigned long glxDrawable_ = 0;
  void* glContext_ = nullptr;
  std::vector<SDL_Rect> unshown_;
};

}  // namespace rt
