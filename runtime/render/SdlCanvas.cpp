#include "runtime/render/SdlCanvas.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <string>
#include <string_view>

#include "runtime/app/Log.hpp"
#include "runtime/display/BitmapData.hpp"
#include "runtime/display/Stage.hpp"

namespace rt {

namespace {

Uint8 alphaByte(double alpha) { return static_cast<Uint8>(std::lround(std::clamp(alpha, 0.0, 1.0) * 255.0)); }

SDL_FPoint devicePoint(Point p) { return {static_cast<float>(p.x), static_cast<float>(p.y)}; }

// Drawing with SDL's blend onto transparent pixels leaves colour multiplied by alpha; pictures keep it plain.
void unpremultiply(SDL_Surface* surface) {
  for (int y = 0; y < surface->h; ++y) {
    auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) + static_cast<long>(y) * surface->pitch);
    for (int x = 0; x < surface->w; ++x) {
      Uint32 p = row[x], a = p >> 24;
      if (a == 0 || a == 255) continue;
      auto un = [a](Uint32 c) { return std::min<Uint32>(255, (c * 255 + a / 2) / a); };
      row[x] = (a << 24) | (un((p >> 16) & 0xFF) << 16) | (un((p >> 8) & 0xFF) << 8) | un(p & 0xFF);
    }
  }
}

constexpr int kMaxPictureSide = 16384;
// Pieces of a turned picture on the software renderer stay this small on the device (SDL 2.26 fails on a
// 1024 x 600 picture turned by 3 degrees, and draws 800 x 600 right).
constexpr double kSoftwarePieceSide = 256;

void reportGeometryError() { logOnce("render:geometry", std::string("cannot draw triangles: ") + SDL_GetError()); }

// SDL's software renderer puts each vertex on the whole pixel its coordinates cut toward zero give, then for
// each triangle tests every pixel of its bounding box within the clip (blending through a surface of that
// size). The sums below follow it there, in whole pixels.
Point snapped(SDL_FPoint p) { return {std::trunc(double(p.x)), std::trunc(double(p.y))}; }

struct Area {
  double l, t, r, b;
  double size() const { return r > l && b > t ? (r - l) * (b - t) : 0; }
};

Area areaOf(const SDL_Rect& r) { return {double(r.x), double(r.y), double(r.x + r.w), double(r.y + r.h)}; }

// A convex polygon of up to 3 + 4 corners: a triangle cut by a rectangle.
struct Polygon {
  Point p[8];
  int n = 0;
  Area box() const {
    Area a{p[0].x, p[0].y, p[0].x, p[0].y};
    for (int i = 1; i < n; ++i)
      a = {std::min(a.l, p[i].x), std::min(a.t, p[i].y), std::max(a.r, p[i].x), std::max(a.b, p[i].y)};
    return a;
  }
  double size() const {
    double twice = 0;
    for (int i = 0; i < n; ++i) {
      Point a = p[i], b = p[(i + 1) % n];
      twice += a.x * b.y - b.x * a.y;
    }
    return std::abs(twice) / 2;
  }
};

// Sutherland-Hodgman: the part of `in` inside `r`, one edge of the rectangle at a time.
Polygon cut(const Polygon& in, const Area& r) {
  Polygon a = in;
  for (int edge = 0; edge < 4 && a.n > 0; ++edge) {
    auto inside = [&](Point q) {
      switch (edge) {
        case 0:
          return q.x - r.l;
        case 1:
          return r.r - q.x;
        case 2:
          return q.y - r.t;
        default:
          return r.b - q.y;
      }
    };
    Polygon b;
    for (int i = 0; i < a.n; ++i) {
      Point p = a.p[i], q = a.p[(i + 1) % a.n];
      double dp = inside(p), dq = inside(q);
      if (dp >= 0) b.p[b.n++] = p;
      if ((dp >= 0) != (dq >= 0)) {
        double t = dp / (dp - dq);
        Point at{p.x + (q.x - p.x) * t, p.y + (q.y - p.y) * t};
        (edge < 2 ? at.x : at.y) = edge == 0 ? r.l : edge == 1 ? r.r : edge == 2 ? r.t : r.b;  // on it exactly
        b.p[b.n++] = at;
      }
    }
    a = b;
  }
  return a;
}

// Whether two triangles make an upright rectangle of one colour, sharing a diagonal: SDL's software renderer
// draws such a pair as a rectangle.
bool uprightPair(const SDL_Vertex* v, const int* t0, const int* t1) {
  int shared = 0;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) shared += t0[i] == t1[j];
  if (shared != 2) return false;
  int corners[4] = {t0[0], t0[1], t0[2], -1};
  for (int j = 0; j < 3; ++j)
    if (t1[j] != t0[0] && t1[j] != t0[1] && t1[j] != t0[2]) corners[3] = t1[j];
  float xs[2] = {v[corners[0]].position.x, v[corners[0]].position.x};
  float ys[2] = {v[corners[0]].position.y, v[corners[0]].position.y};
  for (int c : corners) {
    const SDL_Vertex& q = v[c];
    if (std::memcmp(&q.color, &v[corners[0]].color, sizeof q.color) != 0) return false;
    xs[0] = std::min(xs[0], q.position.x), xs[1] = std::max(xs[1], q.position.x);
    ys[0] = std::min(ys[0], q.position.y), ys[1] = std::max(ys[1], q.position.y);
  }
  for (int c : corners) {
    SDL_FPoint q = v[c].position;
    if ((q.x != xs[0] && q.x != xs[1]) || (q.y != ys[0] && q.y != ys[1])) return false;
  }
  return true;
}

// What one more draw call costs the software renderer, in pixels walked.
constexpr double kCallPixels = 1024;

// The walk of the pixels whose centres `piece` may hold, with a pixel to spare for rounding, within `clip`.
SDL_Rect walkOf(const Area& piece, const Area& clip) {
  Area a{std::max(clip.l, std::floor(piece.l) - 1), std::max(clip.t, std::floor(piece.t) - 1),
         std::min(clip.r, std::ceil(piece.r) + 1), std::min(clip.b, std::ceil(piece.b) + 1)};
  if (a.size() <= 0) return {0, 0, 0, 0};
  return {int(a.l), int(a.t), int(a.r - a.l), int(a.b - a.t)};
}

}  // namespace

SdlCanvas::SdlCanvas(SDL_Renderer* renderer, bool keepsTextures) : renderer_(renderer), keepsTextures_(keepsTextures) {
  if (!renderer_) throw std::logic_error("SdlCanvas: the SDL_Renderer is null; create the renderer first");
  SDL_RendererInfo info;
  software_ = SDL_GetRendererInfo(renderer_, &info) == 0 && std::string_view(info.name) == "software";
}

SdlCanvas::~SdlCanvas() { dropTextures(); }

void SdlCanvas::destroy(Entry& entry) {
  if (!entry.texture) return;
  SDL_DestroyTexture(entry.texture);
  entry.texture = nullptr;
  textureBytes_ -= std::size_t(entry.width) * std::size_t(entry.height) * 4;
  if (entry.tracked)
    if (auto picture = entry.owner.lock()) picture->textureGone();
}

void SdlCanvas::dropTextures() {
  for (auto& [picture, entry] : textures_) destroy(entry);
  textures_.clear();
  lastPicture_ = nullptr;
  lastEntry_ = nullptr;
}

SDL_Rect SdlCanvas::outwardRect(const Rect& r) {
  constexpr double kSlack = 1e-6;  // rounding noise of the transforms must not grow a clip by a pixel
  constexpr double kLimit = 1 << 28;
  if (!std::isfinite(r.x) || !std::isfinite(r.y) || !(r.width > 0) || !(r.height > 0)) return {0, 0, 0, 0};
  double l = std::clamp(std::floor(r.x + kSlack), -kLimit, kLimit);
  double t = std::clamp(std::floor(r.y + kSlack), -kLimit, kLimit);
  double rr = std::clamp(std::ceil(r.right() - kSlack), -kLimit, kLimit);
  double b = std::clamp(std::ceil(r.bottom() - kSlack), -kLimit, kLimit);
  if (rr <= l || b <= t) return {static_cast<int>(l), static_cast<int>(t), 0, 0};
  return {static_cast<int>(l), static_cast<int>(t), static_cast<int>(rr - l), static_cast<int>(b - t)};
}

void SdlCanvas::beginFrame(const Matrix& stageToDevice, const SDL_Rect& bounds) {
  stageToDevice_ = stageToDevice;
  SDL_GetRendererOutputSize(renderer_, &outputW_, &outputH_);
  clips_.assign(1, bounds);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  applyClip();
}

void SdlCanvas::endFrame() {
  if (clips_.size() > 1) logOnce("render:clip", "a clip was pushed during a frame and never popped");
  clips_.clear();
  clippedAway_ = false;
  SDL_RenderSetClipRect(renderer_, nullptr);
  releaseGone();
}

void SdlCanvas::drawStage(const Stage& stage, const Letterbox& box) {
  drawStage(stage, box, {0, 0, double(stage.stageWidth()), double(stage.stageHeight())});
}

void SdlCanvas::drawStage(const Stage& stage, const Letterbox& box, const Rect& view) {
  drawWithin(stage, box.stageToWindow(), frameBounds(box, view));
}

SDL_Rect SdlCanvas::frameBounds(const Letterbox& box, const Rect& view) const {
  int outW = 0, outH = 0;
  SDL_GetRendererOutputSize(renderer_, &outW, &outH);
  SDL_Rect output{0, 0, outW, outH};
  Point topLeft = box.toWindow({view.x, view.y});
  SDL_Rect area = outwardRect({topLeft.x, topLeft.y, view.width * box.scale, view.height * box.scale});
  SDL_Rect bounds{0, 0, 0, 0};
  SDL_IntersectRect(&area, &output, &bounds);
  return bounds;
}

void SdlCanvas::drawWithin(const Stage& stage, const Matrix& toDevice, const SDL_Rect& bounds) {
  beginFrame(toDevice, bounds);
  stage.render(*this, toDevice, 1.0);
  endFrame();
}

std::shared_ptr<BitmapData> SdlCanvas::drawToBitmap(const DisplayObject& object, double scale) {
  Rect box = object.contentBounds();
  if (!std::isfinite(scale) || scale <= 0) {
    logOnce("render:drawToBitmap:scale", "drawToBitmap: the scale must be above 0; drawing at 1");
    scale = 1;
  }
  if (box.empty()) return std::make_shared<BitmapData>(1, 1, scale);
  double w = std::ceil(box.width * scale - 1e-6), h = std::ceil(box.height * scale - 1e-6);
  if (!(w <= kMaxPictureSide && h <= kMaxPictureSide)) {
    logLine("drawToBitmap: a picture of " + std::to_string(w) + "x" + std::to_string(h) + " pixels is too large");
    return std::make_shared<BitmapData>(1, 1, scale);
  }
  auto picture = std::make_shared<BitmapData>(std::max(1, static_cast<int>(w)), std::max(1, static_cast<int>(h)), scale);
  SDL_Renderer* soft = SDL_CreateSoftwareRenderer(picture->surface());
  if (!soft) {
    logLine(std::string("drawToBitmap: cannot make a software renderer: ") + SDL_GetError());
    return picture;
  }
  {
    SdlCanvas canvas(soft, false);
    Matrix toPicture = Matrix::scaling(scale, scale) * Matrix::translation(-box.x, -box.y);
    // Masks inside are placed in the space of the tree's root; bring that space into the picture too.
    Matrix objectToRoot = object.concatenatedMatrix();
    Matrix rootToPicture = objectToRoot.invertible() ? toPicture * objectToRoot.inverted() : toPicture;
    canvas.beginFrame(rootToPicture, {0, 0, picture->pixelWidth(), picture->pixelHeight()});
    object.renderContent(canvas, toPicture, 1.0);
    canvas.endFrame();
    SDL_RenderFlush(soft);
  }
  SDL_DestroyRenderer(soft);
  unpremultiply(picture->surface());
  return picture;
}

void SdlCanvas::pushClip(const Rect& deviceRect) {
  if (clips_.empty()) throw std::logic_error("SdlCanvas::pushClip: call beginFrame before drawing");
  SDL_Rect wanted = outwardRect(deviceRect), result{0, 0, 0, 0};
  if (!SDL_IntersectRect(&wanted, &clips_.back(), &result)) result = {0, 0, 0, 0};
  clips_.push_back(result);
  applyClip();
}

void SdlCanvas::popClip() {
  if (clips_.size() < 2) throw std::logic_error("SdlCanvas::popClip: no clip to pop; pair each popClip with a pushClip");
  clips_.pop_back();
  applyClip();
}

void SdlCanvas::applyClip() {
  const SDL_Rect& top = clips_.back();
  // SDL is not asked to clip to nothing (backends differ there): such draws are skipped here instead.
  clippedAway_ = top.w <= 0 || top.h <= 0;
  if (!clippedAway_) SDL_RenderSetClipRect(renderer_, &top);
}

void SdlCanvas::fillTriangles(std::span<const Point> vertices, std::span<const int> indices, Color color,
                              std::span<const float> coverage) {
  if (clippedAway_ || vertices.empty() || indices.size() < 3) return;
  Uint8 a = alphaByte(color.alpha);
  if (a == 0) return;
  SDL_Color c{color.r(), color.g(), color.b(), a};
  bool shaded = coverage.size() == vertices.size();
  vertices_.resize(vertices.size());
  for (std::size_t i = 0; i < vertices.size(); ++i) {
    SDL_Color vc = c;
    if (shaded) vc.a = alphaByte(color.alpha * std::clamp(static_cast<double>(coverage[i]), 0.0, 1.0));
    vertices_[i] = {devicePoint(vertices[i]), vc, {0, 0}};
  }
  drawClipped(nullptr, indices.first(indices.size() - indices.size() % 3));
}

void SdlCanvas::drawClipped(SDL_Texture* texture, std::span<const int> indices) {
  const int vertexCount = static_cast<int>(vertices_.size());
  const Area clip = areaOf(clips_.back());
  if (vertexCount == 0 || indices.empty()) return;
  // Most often all of it is inside, or all of it outside: one box says so.
  Area all{vertices_[0].position.x, vertices_[0].position.y, vertices_[0].position.x, vertices_[0].position.y};
  for (const SDL_Vertex& v : vertices_)
    all = {std::min(all.l, double(v.position.x)), std::min(all.t, double(v.position.y)),
           std::max(all.r, double(v.position.x)), std::max(all.b, double(v.position.y))};
  if (software_) all = {std::trunc(all.l), std::trunc(all.t), std::trunc(all.r), std::trunc(all.b)};
  if (all.r < clip.l || all.l > clip.r || all.b < clip.t || all.t > clip.b) return;
  if (all.l >= clip.l && all.t >= clip.t && all.r <= clip.r && all.b <= clip.b) {
    if (SDL_RenderGeometry(renderer_, texture, vertices_.data(), vertexCount, indices.data(),
                           static_cast<int>(indices.size())) != 0)
      reportGeometryError();
    return;
  }
  kept_.clear();
  narrowed_.clear();
  auto valid = [&](const int* t) {
    return t[0] >= 0 && t[1] >= 0 && t[2] >= 0 && t[0] < vertexCount && t[1] < vertexCount && t[2] < vertexCount;
  };
  for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
    const int* tri = &indices[i];
    if (!valid(tri)) {
      kept_.insert(kept_.end(), tri, tri + 3);  // SDL says what is wrong with it
      continue;
    }
    if (software_ && i + 5 < indices.size() && valid(tri + 3) && uprightPair(vertices_.data(), tri, tri + 3)) {
      // The software renderer fills or copies such a pair as one rectangle, which its clip cuts for free.
      kept_.insert(kept_.end(), tri, tri + 6);
      i += 3;
      continue;
    }
    const SDL_FPoint a = vertices_[tri[0]].position, b = vertices_[tri[1]].position,
                     c = vertices_[tri[2]].position;
    if (!software_) {
      // Elsewhere the clip costs nothing: only what lies wholly outside it is left out.
      Area box{std::min({a.x, b.x, c.x}), std::min({a.y, b.y, c.y}), std::max({a.x, b.x, c.x}),
               std::max({a.y, b.y, c.y})};
      if (box.r >= clip.l && box.l <= clip.r && box.b >= clip.t && box.t <= clip.b)
        kept_.insert(kept_.end(), tri, tri + 3);
      continue;
    }
    Polygon whole;
    whole.p[0] = snapped(a), whole.p[1] = snapped(b), whole.p[2] = snapped(c);
    whole.n = 3;
    Area box = whole.box();
    Area walked{std::max(box.l, clip.l), std::max(box.t, clip.t), std::min(box.r, clip.r),
                std::min(box.b, clip.b)};
    if (walked.size() <= 0) continue;  // its box misses the clip
    if (box.l >= clip.l && box.t >= clip.t && box.r <= clip.r && box.b <= clip.b) {
      kept_.insert(kept_.end(), tri, tri + 3);  // wholly inside: drawn as it was
      continue;
    }
    Polygon visible = cut(whole, clip);
    double shown = visible.n >= 3 ? visible.size() : 0;
    if (shown <= 0) continue;  // wholly outside, though its box is not
    double tight = visible.box().size();
    if (walked.size() - tight <= kCallPixels) {
      kept_.insert(kept_.end(), tri, tri + 3);
      continue;
    }
    narrowed_.push_back(static_cast<int>(i));
  }
  if (!kept_.empty() && SDL_RenderGeometry(renderer_, texture, vertices_.data(), vertexCount, kept_.data(),
                                           static_cast<int>(kept_.size())) != 0)
    reportGeometryError();
  if (narrowed_.empty()) return;
  for (int first : narrowed_) drawNarrowed(texture, &indices[first]);
  SDL_RenderSetClipRect(renderer_, &clips_.back());
}

void SdlCanvas::drawNarrowed(SDL_Texture* texture, const int* tri) {
  // The same triangle, drawn under clips that hold only its visible part: the pixels are the ones it would
  // have had, and the walk is that part's box, cut into bands when the part is thin and slanting.
  const Area clip = areaOf(clips_.back());
  Polygon whole;
  for (int k = 0; k < 3; ++k) whole.p[k] = snapped(vertices_[tri[k]].position);
  whole.n = 3;
  Polygon visible = cut(whole, clip);
  Area tight = visible.box();
  double shown = visible.size(), spare = tight.size() - shown;
  const double top = std::max(std::floor(tight.t), clip.t), rows = std::min(std::ceil(tight.b), clip.b) - top;
  int bands = static_cast<int>(
      std::clamp(std::floor(std::sqrt(std::max(spare, 0.0) / kCallPixels)), 1.0, std::max(rows, 1.0)));
  pieces_.clear();
  for (int k = 0; k < bands; ++k) {
    double t = top + std::floor(rows * k / bands), b = top + std::floor(rows * (k + 1) / bands);
    Polygon band = cut(visible, {clip.l, t, clip.r, b});
    if (band.n == 0) continue;
    SDL_Rect walk = walkOf(band.box(), {clip.l, t, clip.r, b});
    if (walk.w > 0 && walk.h > 0) pieces_.push_back(walk);
  }
  for (const SDL_Rect& piece : pieces_) {
    SDL_RenderSetClipRect(renderer_, &piece);
    if (SDL_RenderGeometry(renderer_, texture, vertices_.data(), static_cast<int>(vertices_.size()), tri,
                           3) != 0)
      reportGeometryError();
  }
}

void SdlCanvas::drawBitmap(const BitmapData& picture, const Matrix& toDevice, double alpha, bool smoothing) {
  if (clippedAway_) return;
  Uint8 a = alphaByte(alpha);
  if (a == 0) return;
  SDL_Texture* texture = textureFor(picture, smoothing);
  if (!texture) return;
  // An opaque picture drawn whole hides what is behind it. Unblended, SDL's software renderer stretches it
  // straight into the frame instead of through a frame-sized picture of its own made for each draw.
  const SDL_BlendMode blend = picture.opaque() && a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
  SDL_BlendMode current = SDL_BLENDMODE_BLEND;
  if (SDL_GetTextureBlendMode(texture, &current) == 0 && current != blend) SDL_SetTextureBlendMode(texture, blend);
  double w = picture.width(), h = picture.height();
  SDL_Color c{255, 255, 255, a};
  int across = 1, down = 1;
  const bool turned = std::abs(toDevice.b) > 1e-9 || std::abs(toDevice.c) > 1e-9;
  if (software_ && turned) {
    across = std::max(1, static_cast<int>(std::ceil(std::hypot(toDevice.a, toDevice.b) * w / kSoftwarePieceSide)));
    down = std::max(1, static_cast<int>(std::ceil(std::hypot(toDevice.c, toDevice.d) * h / kSoftwarePieceSide)));
  }
  static constexpr int kQuadIndices[6] = {0, 1, 2, 0, 2, 3};
  // Neighbouring pieces share corners worked out the same way, so no seam opens between them.
  auto corner = [&](int i, int j) -> SDL_Vertex {
    const float u = static_cast<float>(i) / static_cast<float>(across), v = static_cast<float>(j) / static_cast<float>(down);
    return {devicePoint(toDevice.apply({w * i / across, h * j / down})), c, {u, v}};
  };
  const SDL_Rect& clip = clips_.back();
  for (int j = 0; j < down; ++j)
    for (int i = 0; i < across; ++i) {
      SDL_Vertex quad[4] = {corner(i, j), corner(i + 1, j), corner(i + 1, j + 1), corner(i, j + 1)};
      if (software_ && turned) {
        vertices_.assign(quad, quad + 4);
        drawClipped(texture, kQuadIndices);
        continue;
      }
      // SDL's software renderer copies an upright picture as a rectangle, cut by the clip already; elsewhere
      // the clip costs nothing. Only a picture wholly outside is left out.
      float l = quad[0].position.x, r = l, t = quad[0].position.y, b = t;
      for (const SDL_Vertex& v : quad) {
        l = std::min(l, v.position.x), r = std::max(r, v.position.x);
        t = std::min(t, v.position.y), b = std::max(b, v.position.y);
      }
      if (r < clip.x || l > clip.x + clip.w || b < clip.y || t > clip.y + clip.h) continue;
      if (software_ && !turned) trimToOutput(quad, picture.pixelWidth(), picture.pixelHeight());
      if (SDL_RenderGeometry(renderer_, texture, quad, 4, kQuadIndices, 6) != 0) {
        reportGeometryError();
        return;
      }
    }
}

void SdlCanvas::trimToOutput(SDL_Vertex (&quad)[4], int texelsAcross, int texelsDown) const {
  // SDL's software renderer stretches a picture that reaches past the output whole, into a picture of its own
  // as large as the stretched one, and copies the part that shows: a scene zoomed in cost a 17 MB picture a
  // frame. Handed only the texels that reach the output, in a rectangle SDL keeps inside it, it stretches
  // those straight into the frame. SDL truncates a rectangle's corner and size to whole pixels: the near edge
  // goes where it stays at 0 and the far one where it stays within the output, at most a pixel from where the
  // texels lie, as SDL's own truncation places any picture. (A zoomed scene is at most 1.5 pixels a texel.)
  const float l = quad[0].position.x, t = quad[0].position.y, r = quad[2].position.x, b = quad[2].position.y;
  if (!(r > l && b > t) || texelsAcross <= 0 || texelsDown <= 0) return;  // mirrored: as it is
  if (l >= 0 && t >= 0 && r <= float(outputW_) && b <= float(outputH_)) return;
  struct Span {
    float d0, d1, u0, u1;
  };
  auto trim = [](float start, float end, int texels, int size) {
    const double per = (double(end) - start) / texels;
    // Stretched more, a whole texel's start may lie over a pixel outside: SDL keeps such a picture as it is.
    if (per > MAX_TRIMMED_STRETCH) return Span{start, end, 0.0f, 1.0f};
    int first = std::clamp(int(std::floor(-start / per)), 0, texels - 1);
    int last = std::clamp(int(std::ceil((size - start) / per)), first + 1, texels);
    float d0 = float(start + first * per), d1 = float(start + last * per);
    if (d0 <= -1) d0 = -0.5f;
    // The far edge past the output ends at its last pixel, with half a pixel to spare for float rounding.
    if (end > float(size)) d1 = d0 + float(size - int(d0)) + 0.5f;
    // Whole texels, safe from SDL's truncation of uv times the size; the far end 1 exactly when it is the last.
    float u0 = first == 0 ? 0.0f : (float(first) + 0.25f) / float(texels);
    float u1 = last == texels ? 1.0f : (float(last) + 0.25f) / float(texels);
    return Span{d0, d1, u0, u1};
  };
  const Span x = trim(l, r, texelsAcross, outputW_), y = trim(t, b, texelsDown, outputH_);
  if (x.d0 == l && x.d1 == r && y.d0 == t && y.d1 == b) return;
  for (SDL_Vertex& v : quad) {
    const bool left = v.position.x == l, top = v.position.y == t;
    v.position = {left ? x.d0 : x.d1, top ? y.d0 : y.d1};
    v.tex_coord = {left ? x.u0 : x.u1, top ? y.u0 : y.u1};
  }
}

SDL_Texture* SdlCanvas::textureFor(const BitmapData& picture, bool smoothing) {
  Entry* entry = lastEntry_;
  if (&picture != lastPicture_) {
    entry = &textures_[&picture];
    lastPicture_ = &picture;
    lastEntry_ = entry;
  }
  // A gone picture's address may come back as a new picture: an expired owner means it is not the same one.
  bool samePicture = entry->tracked ? !entry->owner.expired() : picture.weak_from_this().expired();
  if (!samePicture || entry->version != picture.version()) {
    if (!samePicture || entry->version == 0) {
      entry->owner = picture.weak_from_this();
      entry->tracked = !entry->owner.expired();
      // A texture left by a gone picture at this address is the new picture's from now on.
      if (entry->texture && entry->tracked) picture.textureMade();
    }
    if (!upload(*entry, picture)) return nullptr;
  }
  if (!entry->texture) return nullptr;
  SDL_ScaleMode mode = smoothing ? SDL_ScaleModeLinear : SDL_ScaleModeNearest;
  if (entry->scaleMode != mode) {
    // The mode is a property of the texture, not of a draw: earlier queued draws must go out first.
    SDL_RenderFlush(renderer_);
    SDL_SetTextureScaleMode(entry->texture, mode);
    // SDL 2.26's GL renderers bind the texture to set its mode but keep believing the one they bound last is
    // bound: the next picture drawn with that one would be drawn with this texture. Unbinding through SDL
    // makes them bind again.
    if (!software_ && SDL_GL_BindTexture(entry->texture, nullptr, nullptr) == 0) SDL_GL_UnbindTexture(entry->texture);
    entry->scaleMode = mode;
  }
  return entry->texture;
}

bool SdlCanvas::upload(Entry& entry, const BitmapData& picture) {
  entry.version = picture.version();
  const bool hadPixels = picture.hasPixels();
  SDL_Surface* source = picture.surface();
  SDL_Surface* converted = nullptr;
  if (source->format->format != SDL_PIXELFORMAT_ARGB8888) {
    converted = SDL_ConvertSurfaceFormat(source, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!converted) {
      logOnce("render:convert", std::string("cannot convert a picture for drawing: ") + SDL_GetError());
      return false;
    }
    source = converted;
  }
  if (!entry.texture || entry.width != source->w || entry.height != source->h) {
    destroy(entry);
    entry.texture =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, source->w, source->h);
    entry.width = source->w;
    entry.height = source->h;
    if (entry.texture) {
      textureBytes_ += std::size_t(source->w) * std::size_t(source->h) * 4;
      if (entry.tracked) picture.textureMade();
    }
    if (!entry.texture) {
      logOnce("render:texture:" + std::to_string(source->w) + "x" + std::to_string(source->h),
              "cannot make a texture of " + std::to_string(source->w) + "x" + std::to_string(source->h) +
                  " pixels: " + SDL_GetError());
      SDL_FreeSurface(converted);
      return false;
    }
    SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(entry.texture, entry.scaleMode);
  }
  bool locked = SDL_MUSTLOCK(source) && SDL_LockSurface(source) == 0;
  int status = SDL_UpdateTexture(entry.texture, nullptr, source->pixels, source->pitch);
  if (locked) SDL_UnlockSurface(source);
  SDL_FreeSurface(converted);
  if (status != 0) {
    logOnce("render:upload", std::string("cannot upload a picture: ") + SDL_GetError());
    return false;
  }
  // The texture holds the picture now; a file's pixels can be read again should it be lost.
  if (keepsTextures_ ? entry.tracked : !hadPixels) picture.dropPixels();
  return true;
}

void SdlCanvas::releaseGone() {
  bool erased = false;
  for (auto it = textures_.begin(); it != textures_.end();) {
    Entry& e = it->second;
    if (!e.tracked || e.owner.expired()) {
      destroy(e);
      it = textures_.erase(it);
      erased = true;
    } else {
      ++it;
    }
  }
  if (erased) {
    lastPicture_ = nullptr;
    lastEntry_ = nullptr;
  }
}

}  // namespace rt
