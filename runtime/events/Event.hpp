#pragma once
#include <string>
#include <string_view>

namespace rt {

class EventDispatcher;

/// Event type names used by the runtime.
namespace EventType {
inline constexpr const char* ADDED = "added";
inline constexpr const char* REMOVED = "removed";
inline constexpr const char* ADDED_TO_STAGE = "addedToStage";
inline constexpr const char* REMOVED_FROM_STAGE = "removedFromStage";
inline constexpr const char* ENTER_FRAME = "enterFrame";
inline constexpr const char* MOUSE_DOWN = "mouseDown";
inline constexpr const char* MOUSE_MOVE = "mouseMove";
inline constexpr const char* MOUSE_UP = "mouseUp";
inline constexpr const char* CLICK = "click";
inline constexpr const char* MOUSE_OVER = "mouseOver";
inline constexpr const char* MOUSE_OUT = "mouseOut";
inline constexpr const char* ROLL_OVER = "rollOver";
inline constexpr const char* ROLL_OUT = "rollOut";
inline constexpr const char* GESTURE_ZOOM = "gestureZoom";
inline constexpr const char* MOUSE_WHEEL = "mouseWheel";
inline constexpr const char* KEY_DOWN = "keyDown";
inline constexpr const char* ACTIVATE = "activate";
inline constexpr const char* DEACTIVATE = "deactivate";
inline constexpr const char* EXITING = "exiting";
}  // namespace EventType

/// Base of every event. Subclasses add their own fields; handlers reach them through as<T>().
class Event {
 public:
  explicit Event(std::string type, bool bubbles = false, bool cancelable = false)
      : type_(std::move(type)), bubbles_(bubbles), cancelable_(cancelable) {}
  virtual ~Event() = default;
  Event(const Event&) = default;
  Event& operator=(const Event&) = default;

  const std::string& type() const { return type_; }
  bool bubbles() const { return bubbles_; }
  bool cancelable() const { return cancelable_; }

  /// The object the event was dispatched on, and the one whose listener runs now. Valid during dispatch.
  EventDispatcher* target() const { return target_; }
  EventDispatcher* currentTarget() const { return currentTarget_; }
  /// 0 outside a dispatch, 2 while at the target, 3 while bubbling through an ancestor.
  int eventPhase() const {
    if (!currentTarget_) return 0;
    return currentTarget_ == target_ ? 2 : 3;
  }
  template <typename T>
  T* targetAs() const {
    return dynamic_cast<T*>(target_);
  }
  template <typename T>
  T* currentTargetAs() const {
    return dynamic_cast<T*>(currentTarget_);
  }
  template <typename T>
  T* as() {
    return dynamic_cast<T*>(this);
  }

  /// Stops the event after the listeners of the current object have run.
  void stopPropagation() { stopped_ = true; }
  /// Stops the event at once: no further listener runs, not even on the current object.
  void stopImmediatePropagation() { stopped_ = stoppedNow_ = true; }
  void preventDefault() {
    if (cancelable_) prevented_ = true;
  }
  bool isDefaultPrevented() const { return prevented_; }
  bool propagationStopped() const { return stopped_; }
  bool immediatePropagationStopped() const { return stoppedNow_; }

 private:
  friend class EventDispatcher;
  std::string type_;
  bool bubbles_;
  bool cancelable_;
  bool stopped_ = false;
  bool stoppedNow_ = false;
  bool prevented_ = false;
  EventDispatcher* target_ = nullptr;
  EventDispatcher* currentTarget_ = nullptr;
};

/// A pointer event at a stage point; local coordinates are those of the current target.
class MouseEvent : public Event {
 public:
  MouseEvent(std::string type, double x, double y, bool bubbles = true)
      : Event(std::move(type), bubbles), stageX(x), stageY(y) {}
  double stageX, stageY;
  /// Which pointer (0 for the mouse, the finger's index for touches).
  int pointerId = 0;
};

/// A zoom gesture step: the factor by which the pinch grew since the previous step.
class GestureEvent : public Event {
 public:
  GestureEvent(std::string type, double sx, double sy, double x, double y)
      : Event(std::move(type), true), scaleX(sx), scaleY(sy), stageX(x), stageY(y) {}
  double scaleX, scaleY, stageX, stageY;
};

/// A wheel turn or a touchpad's two-finger swipe without Ctrl, at a stage point: notches up (away from the
/// user) are positive, and a touchpad sends fractions of a notch.
class WheelEvent : public Event {
 public:
  WheelEvent(double notches, double x, double y)
      : Event(EventType::MOUSE_WHEEL, true), delta(notches), stageX(x), stageY(y) {}
  double delta, stageX, stageY;
};

/// Key codes the runtime gives names to.
namespace Keyboard {
inline constexpr int BACKSPACE = 8;
/// The device Back key; Escape on a desktop arrives as this code too.
inline constexpr int BACK = 16777238;
}  // namespace Keyboard

class KeyboardEvent : public Event {
 public:
  KeyboardEvent(std::string type, int code) : Event(std::move(type), true, true), keyCode(code) {}
  int keyCode;
};

}  // namespace rt
