#pragma once
#include <memory>
#include <string_view>
#include <vector>

#include "runtime/display/DisplayObject.hpp"

namespace rt {

/// A display object with children, drawn back to front and hit-tested front to back.
///
/// Adding an object that has a parent moves it. Adding to or removing from a container on the stage sends
/// "addedToStage" / "removedFromStage" to the object and each of its descendants (removal is announced
/// while the object is still on the stage). Handlers of these may rearrange the tree; removing an object
/// again from inside the news of its own removal is allowed and takes effect when that news is out.
class Container : public DisplayObject {
 public:
  Container() = default;
  ~Container() override;

  /// Whether children can be pointer targets; when false, a hit on any child targets this container.
  bool mouseChildren = true;
  /// Shows the hand cursor while the pointer is over it (in a window), as a button does.
  bool buttonMode = false;
  /// Whether the pointer over this object shows the hand now.
  virtual bool showsHandCursor() const { return buttonMode && mouseEnabled; }

  DisplayObject& addChild(std::shared_ptr<DisplayObject> child);
  DisplayObject& addChildAt(std::shared_ptr<DisplayObject> child, int index);
  /// Removes and returns the child; throws std::logic_error if it is not a child of this container.
  std::shared_ptr<DisplayObject> removeChild(DisplayObject& child);
  std::shared_ptr<DisplayObject> removeChildAt(int index);
  void removeChildren();

  int numChildren() const { return static_cast<int>(children_.size()); }
  const std::shared_ptr<DisplayObject>& getChildAt(int index) const;
  /// The first child with this instance name, or null.
  std::shared_ptr<DisplayObject> getChildByName(std::string_view childName) const;
  template <typename T>
  std::shared_ptr<T> getChildAs(std::string_view childName) const {
    return std::dynamic_pointer_cast<T>(getChildByName(childName));
  }
  int getChildIndex(const DisplayObject& child) const;
  void setChildIndex(DisplayObject& child, int index);
  void swapChildren(DisplayObject& a, DisplayObject& b);
  /// True for this container itself and any descendant.
  bool contains(const DisplayObject& object) const;
  const std::vector<std::shared_ptr<DisplayObject>>& children() const { return children_; }

  Rect contentBounds() const override;
  bool hitTestPoint(Point stagePoint) const override;
  std::shared_ptr<DisplayObject> findTarget(Point stagePoint) override;
  std::string className() const override { return "Container"; }
  /// Adds "mouseChildren" and "children" (each described in turn).
  void describe(nlohmann::json& out) const override;

 protected:
  void draw(Canvas& canvas, const Matrix& toDevice, double worldAlpha) const override;
  void recordContent(DrawingRecord& record, double worldAlpha) const override;

 private:
  /// Throws std::logic_error naming the index and the valid range 0..last.
  void checkIndex(int index, int last, const char* what) const;
  /// Takes a child off the list without news.
  void detach(const DisplayObject& child);
  std::vector<std::shared_ptr<DisplayObject>> children_;
  /// Children whose removal is being announced now (removal handlers may re-enter removeChild).
  std::vector<const DisplayObject*> removing_;
};

/// Calls fn on `root` and every descendant, parents before children, over a snapshot of the tree.
void forEachInTree(const std::shared_ptr<DisplayObject>& root,
                   const std::function<void(const std::shared_ptr<DisplayObject>&)>& fn);

}  // namespace rt
