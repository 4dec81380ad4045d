#pragma once
#include <SDL.h>

#include <cstdint>
#include <memory>
#include <span>
#include <unordered_map>
#include <vector>

#include "runtime/render/Canvas.hpp"
#include "runtime/render/Letterbox.hpp"

namespace rt {

class DisplayObject;
class Stage;

/// A Canvas over one SDL_Renderer. Figures and pictures both go through SDL_RenderGeometry; triangles wholly
/// outside the clip are left out, and on SDL's software renderer a triangle crossing the clip is drawn under
/// a clip narrowed to its visible part (that renderer walks every pixel of a triangle's box within the clip).
/// Pictures are uploaded once into textures that are kept per BitmapData until its pixels change or it is
/// destroyed, so a screen made again of pictures still in memory costs no upload. Once a picture read from a
/// file has its texture, its pixels are let go: the texture is its one copy, and the file is read again when
/// the texture has to be made again. A canvas for one drawing (drawToBitmap) keeps no textures: the pixels it
/// had to read again go once they are uploaded.
///
/// Drawing happens between beginFrame and endFrame. The canvas must go before its SDL_Renderer does.
class SdlCanvas : public Canvas {
 public:
  /// `keepsTextures` false: a canvas for one drawing, whose textures go with it.
  explicit SdlCanvas(SDL_Renderer* renderer, bool keepsTextures = true);
  ~SdlCanvas() override;
  SdlCanvas(const SdlCanvas&) = delete;
  SdlCanvas& operator=(const SdlCanvas&) = delete;

  /// Starts a frame: nothing is drawn outside `bounds` (device pixels), and masks map through `stageToDevice`.
  void beginFrame(const Matrix& stageToDevice, const SDL_Rect& bounds);
  /// Ends a frame: lifts the clip and drops the textures of pictures that are gone.
  void endFrame();
  /// One whole frame of `stage` placed by `box`, drawn over what is there and clipped to the stage's area.
  void drawStage(const Stage& stage, const Letterbox& box);
  /// The same, clipped to `view` (stage coordinates) instead: what lies off the stage but in view is drawn.
  void drawStage(const Stage& stage, const Letterbox& box, const Rect& view);
  /// The device rectangle drawStage keeps its drawing in.
  SDL_Rect frameBounds(const Letterbox& box, const Rect& view) const;
  /// One frame of `stage` drawn over what is there, only within `bounds` (device pixels).
  void drawWithin(const Stage& stage, const Matrix& stageToDevice, const SDL_Rect& bounds);

  /// Draws `object`'s subtree in its own space, scaled by `scale`, into a new picture the size of its bounds
  /// (density `scale`), through a software renderer of its own.
  static std::shared_ptr<BitmapData> drawToBitmap(const DisplayObject& object, double scale);

  using Canvas::fillTriangles;
  void fillTriangles(std::span<const Point> vertices, std::span<const int> indices, Color color,
                     std::span<const float> coverage) override;
  void drawBitmap(const BitmapData& picture, const Matrix& toDevice, double alpha, bool smoothing) override;
  void pushClip(const Rect& deviceRect) override;
  void popClip() override;
  Matrix stageToDevice() const override { return stageToDevice_; }
  /// Whether it draws through SDL's software renderer.
  bool software() const { return software_; }

  /// The device rectangle drawing is clipped to now; empty when everything is clipped away.
  SDL_Rect currentClip() const { return clips_.empty() ? SDL_Rect{0, 0, 0, 0} : clips_.back(); }
  /// Number of textures held (for tests of the cache).
  std::size_t cachedTextures() const { return textures_.size(); }
  /// Bytes of the textures held.
  std::size_t textureBytes() const { return textureBytes_; }
  /// Destroys every cached texture (the device lost them): each is made again when its picture is drawn.
  void dropTextures();
  /// Destroys the textures of pictures that are gone; the end of every frame does it too.
  void releaseGone();

  /// The smallest whole-pixel rectangle holding `r` (edges within a millionth of a pixel count as on it).
  static SDL_Rect outwardRect(const Rect& r);

 private:
  struct Entry {
    std::weak_ptr<const BitmapData> owner;  // empty for a picture not held by a shared_ptr: dropped each frame
    SDL_Texture* texture = nullptr;
    std::uint64_t version = 0;
    int width = 0, height = 0;
    SDL_ScaleMode scaleMode = SDL_ScaleModeLinear;
    bool tracked = false;
  };

  SDL_Texture* textureFor(const BitmapData& picture, bool smoothing);
  // Draws triangles of vertices_ under the clip in force, leaving out what it hides.
  void drawClipped(SDL_Texture* texture, std::span<const int> indices);
  // Draws one triangle under clips that hold only its visible part.
  void drawNarrowed(SDL_Texture* texture, const int* triangle);
  bool upload(Entry& entry, const BitmapData& picture);
  // On SDL's software renderer: narrows an upright picture's quad (corners clockwise from the top left) that
  // reaches past the output to the texels that reach it.
  void trimToOutput(SDL_Vertex (&quad)[4], int texelsAcross, int texelsDown) const;
  static constexpr double MAX_TRIMMED_STRETCH = 1.5;  // device pixels a texel
  void applyClip();
  void destroy(Entry& entry);

  SDL_Renderer* renderer_;
  // SDL's software renderer draws a large turned picture wrongly, or crashes: it gets such pictures in pieces.
  // It also walks each triangle's whole box within the clip: one crossing the clip gets clips of its own.
  bool software_ = false;
  bool keepsTextures_ = true;
  Matrix stageToDevice_;
  std::vector<SDL_Rect> clips_;  // the frame's bounds at the bottom; each entry already intersected
  bool clippedAway_ = false;
  int outputW_ = 0, outputH_ = 0;  // of the frame being drawn
  std::unordered_map<const BitmapData*, Entry> textures_;
  std::size_t textureBytes_ = 0;
  // The last picture looked up: sprites of one picture drawn in a row skip the hash lookup.
  const BitmapData* lastPicture_ = nullptr;
  Entry* lastEntry_ = nullptr;
  std::vector<SDL_Vertex> vertices_;  // reused from call to call
  std::vector<int> kept_;             // indices drawn under the clip in force, reused
  std::vector<int> narrowed_;         // triangles (their first index) drawn under clips of their own, reused
  std::vector<SDL_Rect> pieces_;      // narrowed clips of one triangle, reused
};

}  // namespace rt
