#pragma once
#include <SDL.h>

#include <cstdint>
#include <span>
#include <vector>

#include "runtime/render/Canvas.hpp"

namespace rt {

/// A Canvas that draws nothing: it notes each drawing call of a frame, in order, as a fingerprint of all
/// that decides its pixels (vertices, colours, picture and its version, transform, clip) and the device
/// rectangle it may touch. Two frames' lists tell which parts of the device changed between them.
class DrawList : public Canvas {
 public:
  struct Op {
    std::uint64_t key = 0;
    SDL_Rect box{0, 0, 0, 0};
    /// Drawn right only whole: a clip cutting through it changes its pixels inside the clip too.
    bool wholeOnly = false;
    bool operator==(const Op& o) const {
      return key == o.key && box.x == o.box.x && box.y == o.box.y && box.w == o.box.w && box.h == o.box.h;
    }
  };

  /// Starts a new list: nothing drawn outside `bounds`, masks mapped through `stageToDevice`. On SDL's
  /// software renderer (`software`) a clip cutting through a stretched upright picture moves its samples
  /// (it stretches the picture from where the clip cuts it); elsewhere a clip leaves every pixel as it was.
  void begin(const Matrix& stageToDevice, const SDL_Rect& bounds, bool software);
  const std::vector<Op>& ops() const { return ops_; }
  const SDL_Rect& bounds() const { return clips_.empty() ? bounds_ : clips_.front(); }

  using Canvas::fillTriangles;
  void fillTriangles(std::span<const Point> vertices, std::span<const int> indices, Color color,
                     std::span<const float> coverage) override;
  void drawBitmap(const BitmapData& picture, const Matrix& toDevice, double alpha, bool smoothing) override;
  void pushClip(const Rect& deviceRect) override;
  void popClip() override;
  Matrix stageToDevice() const override { return stageToDevice_; }

 private:
  // Adds an op touching at most the box of `l, t, r, b` (device pixels), cut to the clip in force.
  void add(std::uint64_t key, double l, double t, double r, double b, bool wholeOnly = false);
  Matrix stageToDevice_;
  SDL_Rect bounds_{0, 0, 0, 0};
  std::vector<SDL_Rect> clips_;
  std::vector<Op> ops_;
  bool software_ = false;
};

}  // namespace rt
