#pragma once
// The sprite scene the renderer benchmarks draw with every library: 2000 rotated, scaled, translucent
// 48-pixel pictures over a 1280x768 stage, the same numbers in every program.
#include <cstdint>
#include <random>
#include <vector>

namespace bench {

inline constexpr int kSceneWidth = 1280, kSceneHeight = 768;
inline constexpr int kSprites = 2000;
inline constexpr int kPictures = 8;
inline constexpr int kPictureSide = 48;
inline constexpr std::uint8_t kBackground[3] = {0x20, 0x40, 0x60};

struct Sprite {
  double x, y, scale, rotation, alpha;  // top-left corner, turned clockwise about it by `rotation` degrees
  int picture;
};

inline std::vector<Sprite> makeSprites() {
  std::mt19937 rng(7);
  std::uniform_real_distribution<double> ux(0, kSceneWidth), uy(0, kSceneHeight);
  std::uniform_real_distribution<double> us(0.5, 1.5), ur(0, 360), ua(0.3, 1);
  std::vector<Sprite> out;
  // Runs of one picture, as a scene's sprites of one kind usually are.
  for (int i = 0; i < kSprites; ++i) out.push_back({ux(rng), uy(rng), us(rng), ur(rng), ua(rng), i * kPictures / kSprites});
  return out;
}

/// Pixel (x, y) of picture p as 0xAARRGGBB, not premultiplied.
inline std::uint32_t picturePixel(int p, int x, int y) {
  std::uint32_t a = (x + y) % 7 == 0 ? 0x80 : 0xFF;
  return (a << 24) | (std::uint32_t(p * 30) << 16) | (std::uint32_t(x * 5) << 8) | std::uint32_t(y * 5);
}

}  // namespace bench
