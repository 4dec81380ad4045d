#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "runtime/anim/Tweenable.hpp"
#include "runtime/display/Geometry.hpp"
#include "runtime/events/EventDispatcher.hpp"

namespace rt {

class Canvas;
class Container;
class DrawingRecord;
class Stage;

/// A node of the display tree. Always owned by a std::shared_ptr; a parent owns its children.
///
/// The transform fields are plain data: set them directly (`obj->x = 10`). Rotation is in degrees.
class DisplayObject : public EventDispatcher, public Tweenable {
 public:
  DisplayObject() = default;
  ~DisplayObject() override;

  double x = 0, y = 0;
  double scaleX = 1, scaleY = 1;
  double rotation = 0;
  double alpha = 1;
  bool visible = true;
  std::string name;
  /// Whether pointer events may target this object (for a container: itself, when its content is hit).
  bool mouseEnabled = true;

  Container* parent() const { return parent_; }
  /// The stage this object is on, or null while it is off the display tree.
  Stage* stage() const;
  std::shared_ptr<DisplayObject> self() { return std::static_pointer_cast<DisplayObject>(shared_from_this()); }

  /// A mask shows only the part of this object inside the mask's box. The mask object itself is not drawn.
  void setMask(std::shared_ptr<DisplayObject> mask);
  const std::shared_ptr<DisplayObject>& mask() const { return mask_; }
  bool isMask() const { return maskUsers_ > 0; }

  /// The transform from this object's space to its parent's.
  Matrix localMatrix() const { return Matrix::fromTransform(x, y, scaleX, scaleY, rotation); }
  /// The transform from this object's space to the root of its tree (the stage when on stage).
  Matrix concatenatedMatrix() const;
  Point localToGlobal(Point p) const { return concatenatedMatrix().apply(p); }
  Point globalToLocal(Point p) const { return concatenatedMatrix().inverted().apply(p); }

  /// The box of what this object draws, in its own space; empty when it draws nothing.
  virtual Rect contentBounds() const { return {}; }
  /// The box of this object in the space of `space` (null: the root of its tree).
  Rect getBounds(const DisplayObject* space) const;
  /// Size of the box in the parent's space (own space when parentless), as the player sees it.
  double width() const;
  double height() const;

  /// Whether a stage point falls on what this object draws (its shape, not just its box), ignoring mouseEnabled.
  virtual bool hitTestPoint(Point stagePoint) const;
  /// The object that pointer events at this stage point go to, searching front to back; null if none.
  virtual std::shared_ptr<DisplayObject> findTarget(Point stagePoint);

  /// Draws this object and its subtree. `parentToDevice` maps the parent's space to device pixels.
  void render(Canvas& canvas, const Matrix& parentToDevice, double parentAlpha) const;
  /// Draws this object's content and subtree through its mask, ignoring its own transform, alpha and
  /// visibility (for drawToBitmap). `toDevice` maps this object's space to device pixels.
  void renderContent(Canvas& canvas, const Matrix& toDevice, double worldAlpha) const;
  /// Adds to `record` what render() would draw of this object and its subtree now (nothing but a mark when
  /// it is hidden), so that a frame that would draw the same as the last one can be told apart cheaply.
  void recordDrawing(DrawingRecord& record, double parentAlpha) const;

  /// Follows the pointer until stopDrag, kept inside `bounds` (in the parent's space) when given.
  void startDrag(bool lockCenter = false, std::optional<Rect> bounds = std::nullopt);
  void stopDrag();

  /// x, y, scaleX, scaleY, rotation and alpha by name; subclasses add their own.
  std::optional<double> getProperty(std::string_view property) const override;
  bool setProperty(std::string_view property, double value) override;

  /// Class name for dumps ("Container", "Clip", ...).
  virtual std::string className() const { return "DisplayObject"; }
  /// The art-library symbol this object was made from; empty for objects made in code.
  std::string symbolName;
  /// Writes this object's fields for a dump: "class", "symbol", "name", "x", "y", "scaleX", "scaleY",
  /// "rotation", "alpha", "visible", "mouseEnabled", "bounds" (global); subclasses add theirs
  /// ("children", "currentFrame", "currentLabel", "totalFrames", "text").
  virtual void describe(nlohmann::json& out) const;

 protected:
  /// Draws this object's own content (not its children); `toDevice` maps its space to device pixels.
  virtual void draw(Canvas& canvas, const Matrix& toDevice, double worldAlpha) const;
  /// Adds what draw() takes from this object's own state: a content stamp, or the children of a container.
  /// Every class that draws something of its own overrides it along with draw().
  virtual void recordContent(DrawingRecord& record, double worldAlpha) const;
  /// Whether a point in this object's own space falls on its content.
  virtual bool hitsLocal(Point local) const;
  EventDispatcher* eventParent() const override;

 private:
  friend class Container;
  Container* parent_ = nullptr;
  std::shared_ptr<DisplayObject> mask_;
  int maskUsers_ = 0;
};

}  // namespace rt
