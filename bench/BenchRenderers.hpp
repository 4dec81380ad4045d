#pragma once
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "runtime/display/Stage.hpp"
#include "runtime/render/Renderer.hpp"

namespace bench {

/// Waits for the frame to be finished (reading a pixel back makes the GPU catch up).
inline void finish(SDL_Renderer* renderer) {
  Uint32 pixel = 0;
  SDL_Rect one{0, 0, 1, 1};
  SDL_RenderReadPixels(renderer, &one, SDL_PIXELFORMAT_ARGB8888, &pixel, 4);
  benchmark::DoNotOptimize(pixel);
}

/// The software renderer of a headless run, or (gl) an OpenGL one; null with `why` when none is to be had.
inline std::unique_ptr<rt::Renderer> openRenderer(bool gl, std::string& why) {
  using rt::Stage;
  if (!gl) return rt::Renderer::createHeadless(Stage::DEFAULT_WIDTH, Stage::DEFAULT_HEIGHT);
  // A GL context without a display: SDL's offscreen driver over EGL.
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  try {
    auto r = rt::Renderer::createWindow({}, Stage::DEFAULT_WIDTH, Stage::DEFAULT_HEIGHT);
    if (r->backendName().find("opengl") == std::string::npos) {
      why = "SDL gave the '" + r->backendName() + "' renderer, not OpenGL";
      return nullptr;
    }
    return r;
  } catch (const rt::WindowError& e) {
    why = e.what();
    return nullptr;
  }
}

}  // namespace bench
