/*
 * Each drawing call is folded into a 64-bit key and handed with its extents to add(), which pads
 * them, cuts them to the clip on top of the stack and mixes that clip into the key. A call that
 * cannot reach the clip leaves no op, so it never counts as a change. begin() must come before any
 * drawing, since add() reads the top of the clip stack without checking that there is one.
 */
#include "runtime/render/DrawList.hpp"

#include <algorithm>
#include <bit>
#include <cmath>

#include "runtime/display/BitmapData.hpp"
#include "runtime/render/SdlCanvas.hpp"

namespace rt {

namespace {

// Mixes words in sequence: each step depends on the state left by the ones before, so the same
// values in another order give another key.
struct Hash {
  std::uint64_t h = 0x9E3779B97F4A7C15ull;
  void word(std::uint64_t w) {
    h ^= w + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
    h *= 0xBF58476D1CE4E5B9ull;
    h ^= h >> 31;
  }
  // Compares bits, not values: 0.0 and -0.0 give different keys, which at worst costs a needless
  // redraw.
  void number(double v) { word(std::bit_cast<std::uint64_t>(v)); }
  void single(float v) { word(std::bit_cast<std::uint32_t>(v)); }
  void rect(const SDL_Rect& r) {
    // The cast to uint32_t keeps a negative y, say -1, from sign-extending over the half that
    // holds x.
    word((std::uint64_t(std::uint32_t(r.x)) << 32) | std::uint32_t(r.y));
    word((std::uint64_t(std::uint32_t(r.w)) << 32) | std::uint32_t(r.h));
  }
};

// What a draw may touch past its vertices' box: antialiased edges and pixel snapping stay within one pixel;
// two keeps a safe distance.
constexpr double kSpill = 2;

}  // namespace

void DrawList::begin(const Matrix& stageToDevice, const SDL_Rect& bounds, bool software) {
  software_ = software;
  stageToDevice_ = stageToDevice;
  bounds_ = bounds;
  clips_.assign(1, bounds);
  ops_.clear();
}

void DrawList::add(std::uint64_t key, double l, double t, double r, double b, bool wholeOnly) {
  const SDL_Rect& clip = clips_.back();
  // The negated comparisons also turn away NaN extents; a box of zero width passes and gets its
  // size from the padding.
  if (clip.w <= 0 || clip.h <= 0 || !(l <= r) || !(t <= b)) return;
  constexpr double kLimit = 1 << 28;
  // Extents 10.4 to 20.2 become x = 8 and a right edge of 23, so w = 15. The clamp keeps the
  // conversion to int defined and the width within its range.
  SDL_Rect box{int(std::clamp(std::floor(l) - kSpill, -kLimit, kLimit)),
               int(std::clamp(std::floor(t) - kSpill, -kLimit, kLimit)), 0, 0};
  box.w = int(std::clamp(std::ceil(r) + kSpill, -kLimit, kLimit)) - box.x;
  box.h = int(std::clamp(std::ceil(b) + kSpill, -kLimit, kLimit)) - box.y;
  SDL_Rect cut{0, 0, 0, 0};
  if (!SDL_IntersectRect(&box, &clip, &cut)) return;
  Hash h;
  h.word(key);
  h.rect(clip);  // a clip edge may cut through what is drawn
  ops_.push_back({h.h, cut, wholeOnly});
}

void DrawList::fillTriangles(std::span<const Point> vertices, std::span<const int> indices, Color color,
                             std::span<const float> coverage) {
  if (vertices.empty() || indices.size() < 3) return;
  Hash h;
  h.word(1);
  h.word(color.rgb);
  h.number(color.alpha);
  double l = vertices[0].x, t = vertices[0].y, r = l, b = t;
  for (const Point& p : vertices) {
    // The canvas hands SDL single floats: those decide the pixels.
    h.single(float(p.x)), h.single(float(p.y));
    l = std::min(l, p.x), r = std::max(r, p.x), t = std::min(t, p.y), b = std::max(b, p.y);
  }
  for (int i : indices) h.word(std::uint32_t(i));
  h.word(coverage.size());
  for (float c : coverage) h.single(c);
  add(h.h, l, t, r, b);
}

void DrawList::drawBitmap(const BitmapData& picture, const Matrix& toDevice, double alpha, bool smoothing) {
  Hash h;
  h.word(2);
  // Pixels are not read: new content in the same picture shows up only through version() or a
  // changed size.
  h.word(reinterpret_cast<std::uintptr_t>(&picture));
  h.word(picture.version());
  for (double v : {toDevice.a, toDevice.b, toDevice.c, toDevice.d, toDevice.tx, toDevice.ty, alpha}) h.number(v);
  h.word(smoothing);
  h.number(picture.width()), h.number(picture.height());
  Rect box = toDevice.mapRect({0, 0, picture.width(), picture.height()});
  const bool upright = toDevice.b == 0 && toDevice.c == 0;
  // With a picture 100 wide holding 200 pixels, a = 2 is one to one, while a = 1 counts as
  // stretched.
  const bool stretched = std::abs(toDevice.a * picture.width() - picture.pixelWidth()) > 1e-9 ||
                         std::abs(toDevice.d * picture.height() - picture.pixelHeight()) > 1e-9;
  add(h.h, box.x, box.y, box.right(), box.bottom(), software_ && upright && stretched);
}

void DrawList::pushClip(const Rect& deviceRect) {
  SDL_Rect wanted = SdlCanvas::outwardRect(deviceRect), result{0, 0, 0, 0};
  // Clips that do not meet still push an empty one, so pushes and pops stay paired and add() drops
  // everything until the pop.
  if (clips_.empty() || !SDL_IntersectRect(&wanted, &clips_.back(), &result)) result = {0, 0, 0, 0};
  clips_.push_back(result);
}

void DrawList::popClip() {
  // The bottom entry, the frame's bounds, survives any surplus pop.
  if (clips_.size() > 1) clips_.pop_back();
}

}  // namespace rt
