#pragma once

#include <memory>

#include "runtime/display/Container.hpp"
#include "runtime/display/Shape.hpp"
#include "runtime/display/SimpleButton.hpp"
#include "runtime/events/Connection.hpp"

namespace durar {

/// A vertical drag-to-scroll window over a tall content clip. The whole stage is its drag area; buttons inside
/// the content still take taps, while a press that travels becomes a drag and gives no click. A mouse wheel (or
/// a touchpad's two-finger swipe) anywhere on the stage scrolls it too, within its ends, showing its bar.
///
/// Set up when it enters the stage, ended when it leaves it. Content not taller than the window leaves it inert.
class BitmapScroller : public rt::Container {
 public:
  /// The size and place of the window and whether a scroll bar is drawn.
  struct Window {
    int width;
    int height;
    double x;
    double y;
    bool scrollBar;
  };

  static constexpr int BOUNDARY = 90;
  /// How far one wheel notch moves the content.
  static constexpr double WHEEL_STEP = 60;
  /// How long the bar stays after the last wheel turn before it fades, in seconds.
  static constexpr double WHEEL_BAR_SECONDS = 0.8;
  /// Below this gap the rebound sets the strip on the end, so that it always ends.
  static constexpr double GRAIN = 0.05;

  BitmapScroller(std::shared_ptr<rt::DisplayObject> content, int disY, Window window);
  ~BitmapScroller() override;

  /// The scroll offset: 0 at the top end, negative when the content has moved up.
  double offset() const { return dragContainer ? dragContainer->y : 0; }
  bool following() const { return dragging_.connected(); }
  bool rebounding() const { return rebound_.connected(); }
  std::string className() const override { return "BitmapScroller"; }

  const int MASK_WIDTH;
  const int MASK_HEIGHT;
  std::shared_ptr<rt::DisplayObject> editableMc;
  std::shared_ptr<rt::Container> dragContainer;
  std::shared_ptr<rt::Shape> dragMask;
  std::shared_ptr<rt::Container> scrollBar;
  double origY = 0;
  double newY = 0;
  int topY = 0;
  int realHeight = 0;
  double responsiveness = 0.2;
  double easing = 0.1;
  int disY;
  bool isOutRange = false;
  std::weak_ptr<rt::SimpleButton> tempGlobalBtn;

 private:
  void init();
  void destroy();
  void createScrollBar();
  void onDown(rt::Event& event);
  void onUp();
  void onWheel(rt::Event& event);
  void onDragging();
  void onRebound();
  void startRebound();
  void stopFollowing();
  bool outOfRange() const;
  void tempGlobalBtnMove(rt::Event& event);
  void tempGlobalBtnOut();
  void tempGlobalBtnUp();
  void unwatchButton();
  void tweenBar(double to);
  void scaleButton(double scale);

  Window window_;
  bool setUp_ = false;
  bool pressed_ = false;
  int barHeight_ = 0;
  rt::Connection added_;
  rt::Connection removed_;
  rt::Connection down_;
  rt::Connection move_;
  rt::Connection up_;
  rt::Connection dragging_;
  rt::Connection rebound_;
  rt::Connection wheel_;
  rt::Connections buttonWatch_;
};

}  // namespace durar
