#pragma once
#include <functional>
#include <map>
#include <memory>

#include "runtime/display/Stage.hpp"

namespace rt {

/// Turns pointer steps, touches and wheel turns (all in stage coordinates) into display-tree events:
/// "mouseDown", "mouseMove", "mouseUp" and "click" on the object under the pointer, "mouseOver"/"mouseOut"
/// and "rollOver"/"rollOut" as the pointer crosses objects, "gestureZoom" for a two-finger pinch or a
/// Ctrl+wheel turn, and "mouseWheel" for a wheel turn without Ctrl (a touchpad's two-finger swipe comes as one
/// too). The window and the headless driver both feed it.
class InputRouter {
 public:
  explicit InputRouter(Stage& stage) : stage_(stage) {}

  void press(Point stagePoint);
  void move(Point stagePoint);
  void release(Point stagePoint);

  /// Touches by finger id. One finger is the pointer; a second one starts a pinch, whose steps are sent
  /// as zoom factors (the change of the fingers' distance since the previous step).
  void fingerDown(long id, Point stagePoint);
  void fingerMove(long id, Point stagePoint);
  void fingerUp(long id, Point stagePoint);

  /// One zoom step by a factor, at a stage point.
  void zoom(double factor, Point stagePoint);
  /// A wheel turn: with Ctrl held, each notch up zooms in by WHEEL_ZOOM_STEP, each notch down out; without,
  /// a "mouseWheel" event to the object under the point.
  void wheel(double notches, bool ctrlHeld, Point stagePoint);
  static constexpr double WHEEL_ZOOM_STEP = 1.1;

  bool pointerDown() const { return down_; }

  /// Told whether the hand cursor should show, each time that changes (the window sets the cursor).
  void setCursorHook(std::function<void(bool hand)> hook) { cursorHook_ = std::move(hook); }
  /// Looks again at what is under the pointer for the cursor, as things move or go under it.
  void refreshCursor();
  bool handCursor() const { return hand_; }

 private:
  void updateHover(const std::shared_ptr<DisplayObject>& target, Point stagePoint);
  void updateCursor(const std::shared_ptr<DisplayObject>& target);
  void send(const std::shared_ptr<DisplayObject>& target, const char* type, Point stagePoint);
  Stage& stage_;
  bool down_ = false;
  std::weak_ptr<DisplayObject> pressTarget_;
  std::weak_ptr<DisplayObject> hover_;
  std::map<long, Point> fingers_;
  long pointerFinger_ = -1;
  double pinchDistance_ = 0;
  std::function<void(bool)> cursorHook_;
  bool hand_ = false;
};

}  // namespace rt
