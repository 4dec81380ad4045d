#pragma once
#include <cstddef>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "runtime/display/BitmapData.hpp"
#include "runtime/render/Letterbox.hpp"

struct SDL_Window;
struct SDL_Renderer;

namespace rt {

class DisplayObject;
class Stage;

/// Thrown when no window (or no renderer for it) can be made.
class WindowError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// Draws the display tree through SDL's renderer: into a window (accelerated where there is a GPU, else
/// software), or, headless, into a software surface of the view's size so that pictures are the same on
/// every machine. The view is the rectangle of stage coordinates the device shows (the whole stage unless
/// told otherwise); it may reach past the stage's edges or show only part of it.
class Renderer {
 public:
  struct WindowSettings {
    int width = 1280, height = 768;
    bool fullscreen = false;
    bool forceSoftware = false;
    std::string title = "DURAR";
    /// Run once the video system has started, before the window opens: the time to start other threads.
    /// (libX11 reads its input-method tables a character at a time while it starts, several times slower
    /// once the process has a second thread.)
    std::function<void()> videoStarted;
  };

  /// Opens a window; throws WindowError when that is impossible (no display, say).
  static std::unique_ptr<Renderer> createWindow(const WindowSettings& settings, int stageWidth, int stageHeight);
  /// A window that shows `view` of the stage.
  static std::unique_ptr<Renderer> createWindow(const WindowSettings& settings, const Rect& view);
  static std::unique_ptr<Renderer> createHeadless(int stageWidth, int stageHeight);
  /// An off-screen surface of the view's size that shows exactly `view` of the stage.
  static std::unique_ptr<Renderer> createHeadless(const Rect& view);

  virtual ~Renderer() = default;

  /// Clears to the stage's background (bars included) and draws what of the stage lies in the view.
  virtual void renderStage(const Stage& stage) = 0;
  /// The same picture, drawn only where it differs from the last frame drawn (by either call) where the
  /// renderer keeps its frame; a whole frame otherwise.
  virtual void renderChanged(const Stage& stage) { renderStage(stage); }
  /// Shows the frame (window) or does nothing (headless).
  virtual void present() = 0;
  /// The last drawn frame at the view's size, as the player sees it.
  virtual std::shared_ptr<BitmapData> snapshot() = 0;
  /// Draws `object` and its subtree (in its own space, scaled by `scale`) into a new picture the size of its
  /// bounds, with the top-left of its bounds at the picture's origin.
  virtual std::shared_ptr<BitmapData> drawToBitmap(const DisplayObject& object, double scale = 1) = 0;

  /// Maps window pixels to stage coordinates; refreshed when the window changes size.
  virtual Letterbox letterbox() const = 0;
  /// The stage coordinates the device shows.
  virtual Rect view() const = 0;
  virtual void windowResized(int width, int height) = 0;
  /// Device pixels per stage unit (text is rasterised at this scale to stay crisp).
  virtual double pixelScale() const { return letterbox().scale; }

  /// The device lost its textures (SDL's device reset): each is made again when its picture is next drawn,
  /// from the picture's file where its pixels were let go.
  virtual void texturesLost() = 0;
  /// Bytes of the textures kept now.
  virtual std::size_t textureBytes() const = 0;

  virtual SDL_Window* window() const { return nullptr; }
  virtual SDL_Renderer* sdlRenderer() const = 0;
  /// "software", "opengl", ... as SDL names the backend.
  virtual std::string backendName() const = 0;
};

/// Writes a picture as PNG; false (and a log line) when the file cannot be written.
bool savePng(const BitmapData& picture, const std::string& path);

}  // namespace rt
