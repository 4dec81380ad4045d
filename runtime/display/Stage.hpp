#pragma once
#include <memory>
#include <optional>

#include "runtime/display/Container.hpp"

namespace rt {

/// The root of the display tree: a fixed-size surface (1280×768 for the game) that the app letterboxes
/// into its window. It also keeps the pointer position and the one object being dragged.
class Stage : public Container {
 public:
  static constexpr int DEFAULT_WIDTH = 1280;
  static constexpr int DEFAULT_HEIGHT = 768;

  explicit Stage(int width = DEFAULT_WIDTH, int height = DEFAULT_HEIGHT);

  int stageWidth() const { return width_; }
  int stageHeight() const { return height_; }
  /// Colour drawn behind everything, also in the letterbox bars.
  Color background{0x000000, 1};

  /// The last pointer position in stage coordinates.
  Point pointer() const { return pointer_; }
  /// Updates the pointer position and moves the dragged object along with it.
  void pointerMoved(Point stagePoint);

  void beginDrag(DisplayObject& object, bool lockCenter, std::optional<Rect> bounds);
  /// Ends the drag of `object`, or of whatever is dragged when null.
  void endDrag(const DisplayObject* object = nullptr);
  std::shared_ptr<DisplayObject> dragged() const { return drag_.object.lock(); }

  /// Sends "enterFrame" to every object on the stage that listens for it.
  void broadcastEnterFrame();

  std::shared_ptr<DisplayObject> findTarget(Point stagePoint) override;
  std::string className() const override { return "Stage"; }

 private:
  void applyDrag();
  struct Drag {
    std::weak_ptr<DisplayObject> object;
    Point grab;  // where, in the parent's space, the pointer held the object relative to its origin
    std::optional<Rect> bounds;
  };
  int width_, height_;
  Point pointer_;
  Drag drag_;
};

}  // namespace rt
