#pragma once
// Frame timing shared by the sprite scene's SFML and Allegro programs, measured as RenderBench measures the
// display tree and raw SDL: a frame is over when one pixel of it has been read back (the GPU caught up).
#include <GL/gl.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace bench {

struct SpriteRun {
  int frames = 300;
  std::string shot;  // a PPM of the last frame, to compare the programs' pictures
};

inline SpriteRun parseSpriteRun(int argc, char** argv, const char* name) {
  SpriteRun run;
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--frames") && i + 1 < argc) {
      run.frames = std::atoi(argv[++i]);
    } else if (!std::strcmp(argv[i], "--shot") && i + 1 < argc) {
      run.shot = argv[++i];
    } else {
      std::fprintf(stderr, "usage: %s [--frames N] [--shot FILE.ppm]\n", name);
      std::exit(2);
    }
  }
  if (run.frames < 1) run.frames = 1;
  return run;
}

inline void finishFrame() {
  unsigned char pixel[4];
  glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
}

/// Draws `warmup` frames, then `frames` timed ones; prints and returns the mean milliseconds a frame.
template <typename Draw>
double timeFrames(const char* library, int frames, Draw draw) {
  for (int i = 0; i < 10; ++i) draw(), finishFrame();
  auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < frames; ++i) draw(), finishFrame();
  double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() / frames;
  std::printf("sprites with %s on %s: %.3f ms a frame\n", library,
              reinterpret_cast<const char*>(glGetString(GL_RENDERER)), ms);
  return ms;
}

/// Writes the current frame (RGBA rows, bottom-up as GL reads them) as a PPM.
inline void writeShot(const std::string& file, int width, int height) {
  std::string rgba(std::size_t(width) * height * 4, '\0');
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  std::FILE* f = std::fopen(file.c_str(), "wb");
  if (!f) {
    std::fprintf(stderr, "cannot write %s\n", file.c_str());
    return;
  }
  std::fprintf(f, "P6\n%d %d\n255\n", width, height);
  for (int y = height - 1; y >= 0; --y)
    for (int x = 0; x < width; ++x) std::fwrite(&rgba[(std::size_t(y) * width + x) * 4], 1, 3, f);
  std::fclose(f);
}

}  // namespace bench
