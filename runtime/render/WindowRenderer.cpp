#include "runtime/render/WindowRenderer.hpp"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string_view>

#include "runtime/app/Log.hpp"
#include "runtime/display/Stage.hpp"
#include "runtime/render/DirtyRegion.hpp"

namespace rt {

namespace {

// Sets an environment variable the user has not set, for the life of the object.
class ScopedEnvDefault {
 public:
  ScopedEnvDefault(const char* name, const char* value) : name_(name), set_(!std::getenv(name)) {
    if (set_) setenv(name, value, 0);
  }
  ~ScopedEnvDefault() {
    if (set_) unsetenv(name_);
  }
  ScopedEnvDefault(const ScopedEnvDefault&) = delete;
  ScopedEnvDefault& operator=(const ScopedEnvDefault&) = delete;

 private:
  const char* name_;
  bool set_;
};

[[noreturn]] void fail(const std::string& what) {
  throw WindowError("no window could be opened (" + what + ": " + SDL_GetError() +
                    "); run with --headless to play without a display");
}

std::string currentGlRenderer(SDL_Renderer* renderer) {
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer, &info) != 0 || !info.name || std::string_view(info.name).rfind("opengl", 0) != 0)
    return {};
  using GetString = const unsigned char* (*)(unsigned);
  auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  constexpr unsigned kGlRenderer = 0x1F01;
  const unsigned char* name = getString ? getString(kGlRenderer) : nullptr;
  return name ? reinterpret_cast<const char*>(name) : "";
}

}  // namespace

bool WindowRenderer::isSoftwareRasteriser(std::string_view glRenderer) {
  std::string lower(glRenderer);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (std::string_view name : {"llvmpipe", "softpipe", "swrast", "software rasterizer", "swiftshader"})
    if (lower.find(name) != std::string::npos) return true;
  return false;
}

bool WindowRenderer::hasGpuDevice(const std::string& devDir) {
  namespace fs = std::filesystem;
  std::error_code ec;
  // DRM devices (Mesa's and most drivers') and NVIDIA's own nodes.
  if (fs::is_directory(fs::path(devDir) / "dri", ec)) return true;
  for (const auto& entry : fs::directory_iterator(devDir, ec))
    if (entry.path().filename().string().rfind("nvidia", 0) == 0) return true;
  return false;
}

SDL_Window* WindowRenderer::openWindow(const WindowSettings& settings) {
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (settings.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  SDL_Window* window = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        std::max(1, settings.width), std::max(1, settings.height), flags);
  if (!window) {
    std::string why = std::string("window: ") + SDL_GetError();
    if (ownsVideo_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    SDL_SetError("%s", why.c_str());
    fail("SDL");
  }
  return window;
}

WindowRenderer::WindowRenderer(const WindowSettings& settings, int stageWidth, int stageHeight)
    : WindowRenderer(settings, Rect{0, 0, double(stageWidth), double(stageHeight)}) {}

WindowRenderer::WindowRenderer(const WindowSettings& settings, const Rect& view) : view_(view) {
  // Snapshots are whole pixels of the view's size: the view keeps whole sizes too.
  view_.width = std::max(1.0, std::round(view.width));
  view_.height = std::max(1.0, std::round(view.height));
  if (!SDL_WasInit(SDL_INIT_VIDEO)) {
    bool started = false;
    {
      // Nothing here takes typed text, so libX11 need not read the system's compose table while video starts
      // (5-7 ms of a cold start). Put back at once: a browser opened for a link out inherits the environment.
      ScopedEnvDefault noCompose("XCOMPOSEFILE", "/dev/null");
      started = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    }
    if (!started) fail("SDL video");
    ownsVideo_ = true;
  }
  // With no display SDL quietly falls back to drivers that show nothing; unless asked for by name, that is
  // no window at all.
  const char* driver = SDL_GetCurrentVideoDriver();
  const char* asked = SDL_getenv("SDL_VIDEODRIVER");
  bool invisible = driver && (std::string_view(driver) == "offscreen" || std::string_view(driver) == "dummy");
  if (invisible && !(asked && *asked)) {
    if (ownsVideo_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    ownsVideo_ = false;
    SDL_SetError("no display found; SDL could only offer its invisible \"%s\" driver", driver);
    fail("SDL video");
  }
  if (settings.videoStarted) settings.videoStarted();
  window_ = openWindow(settings);
  // With no GPU device at all GL could only be drawn on the CPU: no need to start it to find that out.
  // A renderer asked for by name (SDL_RENDER_DRIVER) is taken as it is.
  const char* named = SDL_getenv("SDL_RENDER_DRIVER");
  bool chosen = named && *named;
  if (!settings.forceSoftware && (chosen || hasGpuDevice())) {
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!renderer_) {
      logLine(std::string("no accelerated renderer (") + SDL_GetError() + "); drawing in software");
    } else if (glRenderer_ = currentGlRenderer(renderer_); !chosen && isSoftwareRasteriser(glRenderer_)) {
      // GL drawn by the CPU costs more than SDL's own software renderer blitting into the window, and keeps
      // a compiler and a pool of threads alive: start again without GL.
      logLine("GL is drawn in software here (" + glRenderer_ + "); drawing with SDL's software renderer");
      SDL_DestroyRenderer(renderer_);
      renderer_ = nullptr;
      SDL_DestroyWindow(window_);
      window_ = openWindow(settings);
    }
  }
  if (!renderer_) {
    // Without this the window's surface is itself a GL texture on X11, which loads the GL driver anyway.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_) {
      // Some video drivers have no framebuffer of their own: their window surface can only be a texture.
      SDL_ResetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION);
      renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    }
  }
  if (!renderer_) {
    std::string why = std::string("renderer: ") + SDL_GetError();
    SDL_DestroyWindow(window_);
    if (ownsVideo_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    SDL_SetError("%s", why.c_str());
    fail("SDL");
  }
  SDL_RendererInfo info;
  backend_ = SDL_GetRendererInfo(renderer_, &info) == 0 && info.name ? info.name : "unknown";
  canvas_ = std::make_unique<SdlCanvas>(renderer_);
  if (backend_ != "software") keeping_ = findSubBufferCopy() ? Keeping::BackBuffer : Keeping::TargetTexture;
  refreshSize();
}

bool WindowRenderer::findSubBufferCopy() {
  // Swapping leaves the back buffer undefined and would need whole frames; copying part of it to the window
  // keeps it. On a GPU that copy is not synchronised with the display: there the target texture serves.
  const char* video = SDL_GetCurrentVideoDriver();
  if (!isSoftwareRasteriser(glRenderer_) || !video || std::string_view(video) != "x11") return false;
  using Extensions = const char* (*)(void*, int);
  using GetDisplay = void* (*)();
  using GetDrawable = unsigned long (*)();
  auto extensions = reinterpret_cast<Extensions>(SDL_GL_GetProcAddress("glXQueryExtensionsString"));
  auto display = reinterpret_cast<GetDisplay>(SDL_GL_GetProcAddress("glXGetCurrentDisplay"));
  auto drawable = reinterpret_cast<GetDrawable>(SDL_GL_GetProcAddress("glXGetCurrentDrawable"));
  copySubBuffer_ = reinterpret_cast<CopySubBuffer>(SDL_GL_GetProcAddress("glXCopySubBufferMESA"));
  if (!extensions || !display || !drawable || !copySubBuffer_) return false;
  // The renderer has just made its context current on this window (through GLX, not EGL, when these answer).
  glxDisplay_ = display();
  glxDrawable_ = drawable();
  glContext_ = SDL_GL_GetCurrentContext();
  const char* names = glxDisplay_ ? extensions(glxDisplay_, 0) : nullptr;
  return names && glxDrawable_ != 0 && glContext_ && SDL_GL_GetCurrentWindow() == window_ &&
         std::string_view(names).find("GLX_MESA_copy_sub_buffer") != std::string_view::npos;
}

WindowRenderer::~WindowRenderer() {
  canvas_.reset();
  if (frame_) SDL_DestroyTexture(frame_);
  SDL_DestroyRenderer(renderer_);
  SDL_DestroyWindow(window_);
  if (ownsVideo_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void WindowRenderer::refreshSize() {
  int outW = 0, outH = 0, winW = 0, winH = 0;
  SDL_GetRendererOutputSize(renderer_, &outW, &outH);
  SDL_GetWindowSize(window_, &winW, &winH);
  deviceBox_ = Letterbox::fit(view_, outW, outH);
  windowBox_ = Letterbox::fit(view_, winW, winH);
}

void WindowRenderer::windowResized(int, int) {
  // The event's size is in window units; the output size in pixels is what drawing needs, so ask for both.
  refreshSize();
}

void WindowRenderer::renderStage(const Stage& stage) { drawFrame(stage, true); }

void WindowRenderer::renderChanged(const Stage& stage) { drawFrame(stage, false); }

SDL_Texture* WindowRenderer::frameTarget() {
  if (keeping_ != Keeping::TargetTexture) return nullptr;
  int outW = 0, outH = 0;
  SDL_GetRendererOutputSize(renderer_, &outW, &outH);
  if (frame_ && (outW != frameW_ || outH != frameH_)) {
    SDL_DestroyTexture(frame_);
    frame_ = nullptr;
  }
  if (!frame_ && outW > 0 && outH > 0) {
    frame_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, outW, outH);
    if (!frame_) {
      logOnce("render:target", std::string("cannot keep the frame in a texture; drawing whole frames: ") + SDL_GetError());
      return nullptr;
    }
    SDL_SetTextureBlendMode(frame_, SDL_BLENDMODE_NONE);
    SDL_SetTextureScaleMode(frame_, SDL_ScaleModeNearest);
    frameW_ = outW, frameH_ = outH;
    kept_.forget();
  }
  return frame_;
}

void WindowRenderer::drawFrame(const Stage& stage, bool whole) {
  refreshSize();
  lastStage_ = stage.weak_from_this();
  SDL_Texture* target = frameTarget();
  // A GPU renderer's back buffer holds nothing certain after a swap: without a target of its own every
  // frame is whole.
  bool kept = keeping_ != Keeping::TargetTexture || (target && SDL_SetRenderTarget(renderer_, target) == 0);
  kept_.draw(*canvas_, renderer_, stage, deviceBox_, view_, whole || !kept);
  if (keeping_ == Keeping::BackBuffer) {
    if (kept_.lastWasWhole()) {
      int outW = 0, outH = 0;
      SDL_GetRendererOutputSize(renderer_, &outW, &outH);
      unshown_.assign(1, SDL_Rect{0, 0, outW, outH});  // the bars too
    } else {
      unshown_.insert(unshown_.end(), kept_.lastDrawn().begin(), kept_.lastDrawn().end());
    }
  }
  if (!target || !kept) {
    if (!kept) kept_.forget();
    return;
  }
  SDL_SetRenderTarget(renderer_, nullptr);
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_RenderCopy(renderer_, target, nullptr, nullptr);
}

void WindowRenderer::texturesLost() {
  canvas_->dropTextures();
  if (frame_) SDL_DestroyTexture(frame_);
  frame_ = nullptr;
  kept_.forget();
}

void WindowRenderer::present() {
  if (keeping_ != Keeping::BackBuffer) {
    SDL_RenderPresent(renderer_);
    return;
  }
  SDL_RenderFlush(renderer_);
  if (SDL_GL_MakeCurrent(window_, glContext_) != 0) {
    // Show the frame the ordinary way and start again whole.
    SDL_RenderPresent(renderer_);
    kept_.forget();
    unshown_.clear();
    return;
  }
  int outW = 0, outH = 0;
  SDL_GetRendererOutputSize(renderer_, &outW, &outH);
  // GL counts rows from the bottom. The copy flushes GL itself.
  for (const SDL_Rect& r : DirtyRegion::merged(std::move(unshown_)))
    copySubBuffer_(glxDisplay_, glxDrawable_, r.x, outH - r.y - r.h, r.w, r.h);
  unshown_.clear();
}

std::shared_ptr<BitmapData> WindowRenderer::snapshot() {
  int viewW = int(view_.width), viewH = int(view_.height);
  auto picture = std::make_shared<BitmapData>(viewW, viewH);
  // After a present the back buffer holds nothing certain: draw the frame again first.
  if (auto stage = lastStage_.lock()) renderStage(static_cast<const Stage&>(*stage));
  int outW = 0, outH = 0;
  SDL_GetRendererOutputSize(renderer_, &outW, &outH);
  SDL_Rect output{0, 0, outW, outH}, area{0, 0, 0, 0};
  SDL_Rect stageArea = SdlCanvas::outwardRect(
      {deviceBox_.offsetX, deviceBox_.offsetY, viewW * deviceBox_.scale, viewH * deviceBox_.scale});
  if (!SDL_IntersectRect(&stageArea, &output, &area)) return picture;
  SDL_Surface* frame = SDL_CreateRGBSurfaceWithFormat(0, area.w, area.h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!frame) return picture;
  if (SDL_RenderReadPixels(renderer_, &area, SDL_PIXELFORMAT_ARGB8888, frame->pixels, frame->pitch) != 0) {
    logOnce("render:readback", std::string("cannot read the frame back: ") + SDL_GetError());
  } else if (area.w == viewW && area.h == viewH) {
    SDL_SetSurfaceBlendMode(frame, SDL_BLENDMODE_NONE);
    SDL_BlitSurface(frame, nullptr, picture->surface(), nullptr);
  } else {
    SDL_SoftStretchLinear(frame, nullptr, picture->surface(), nullptr);
  }
  SDL_FreeSurface(frame);
  picture->markChanged();
  return picture;
}

std::shared_ptr<BitmapData> WindowRenderer::drawToBitmap(const DisplayObject& object, double scale) {
  return SdlCanvas::drawToBitmap(object, scale);
}

}  // namespace rt
