#include "game/browse/BitmapScroller.hpp"

#include <algorithm>
#include <cmath>

#include "runtime/anim/TweenEngine.hpp"
#include "runtime/display/Stage.hpp"
#include "runtime/events/Event.hpp"

namespace durar {

namespace {
constexpr double FOLLOW_IDLE = 10;  // a finger this close to where the strip should be does not move it
constexpr double FOLLOW_DONE = 2.5;
constexpr double PRESS_SCALE = 1.2;
constexpr double TAP_SHARE = 0.4;  // of the button's shown height
constexpr double TWEEN_SECONDS = 0.5;
}  // namespace

BitmapScroller::BitmapScroller(std::shared_ptr<rt::DisplayObject> content, int dy, Window window)
    : MASK_WIDTH(window.width), MASK_HEIGHT(window.height), editableMc(std::move(content)), disY(dy),
      window_(window) {
  added_ = addEventListener(rt::EventType::ADDED_TO_STAGE, [this](rt::Event& e) {
    if (e.target() != this) return;
    added_.disconnect();
    init();
  });
  removed_ = addEventListener(rt::EventType::REMOVED_FROM_STAGE, [this](rt::Event& e) {
    if (e.target() == this) destroy();
  });
}

BitmapScroller::~BitmapScroller() = default;

void BitmapScroller::init() {
  rt::Stage* onStage = stage();
  if (!editableMc || !onStage) return;
  const double contentHeight = editableMc->height();
  if (contentHeight <= MASK_HEIGHT) return;
  setUp_ = true;
  realHeight = static_cast<int>(contentHeight);

  dragContainer = std::make_shared<rt::Container>();
  dragContainer->name = "dragContainer";
  dragContainer->addChild(editableMc);
  addChild(dragContainer);
  down_ = onStage->addEventListener(rt::EventType::MOUSE_DOWN, [this](rt::Event& e) { onDown(e); });
  wheel_ = onStage->addEventListener(rt::EventType::MOUSE_WHEEL, [this](rt::Event& e) { onWheel(e); });

  // The window starts disY lower while the content keeps its place on the screen.
  y = disY;
  editableMc->y -= disY;

  dragMask = std::make_shared<rt::Shape>();
  dragMask->name = "dragMask";
  dragMask->graphics().beginFill(0x000000, 0.5);
  dragMask->graphics().drawRect(window_.x, window_.y, MASK_WIDTH, MASK_HEIGHT);
  dragMask->graphics().endFill();
  addChild(dragMask);
  dragContainer->setMask(dragMask);

  topY = static_cast<int>(contentHeight - MASK_HEIGHT);
  if (window_.scrollBar) createScrollBar();
}

void BitmapScroller::createScrollBar() {
  scrollBar = std::make_shared<rt::Container>();
  scrollBar->name = "scrollBar";
  scrollBar->x = MASK_WIDTH + 5;
  scrollBar->alpha = 0;
  barHeight_ = static_cast<int>(static_cast<double>(MASK_HEIGHT) / realHeight * MASK_HEIGHT);
  auto bar = std::make_shared<rt::Shape>();
  bar->graphics().beginFill(0xC7AC7E, 1);
  bar->graphics().drawRoundRect(0, 0, 4, barHeight_, 3);
  bar->graphics().endFill();
  scrollBar->addChild(bar);
  addChild(scrollBar);
}

void BitmapScroller::destroy() {
  if (setUp_) {
    setUp_ = false;
    unwatchButton();
    if (auto button = tempGlobalBtn.lock()) {
      rt::killTweensOf(button.get());
      button->mouseEnabled = true;
    }
    tempGlobalBtn.reset();
    pressed_ = false;
    down_.disconnect();
    wheel_.disconnect();
    move_.disconnect();
    up_.disconnect();
    dragging_.disconnect();
    rebound_.disconnect();
    if (dragContainer) {
      dragContainer->setMask(nullptr);
      rt::killTweensOf(dragContainer.get());
      removeChild(*dragContainer);
    }
    if (dragMask) removeChild(*dragMask);
    dragContainer.reset();
    dragMask.reset();
  }
  if (scrollBar) {
    rt::killTweensOf(scrollBar.get());
    removeChild(*scrollBar);
    scrollBar.reset();
  }
}

void BitmapScroller::tweenBar(double to) {
  if (scrollBar)
    rt::tween(scrollBar, {{"alpha", to}}, {.duration = TWEEN_SECONDS, .ease = "linear", .owner = weak_from_this()});
}

void BitmapScroller::scaleButton(double scale) {
  if (auto button = tempGlobalBtn.lock())
    rt::tween(button, {{"scaleX", scale}, {"scaleY", scale}}, {.duration = TWEEN_SECONDS, .owner = weak_from_this()});
}

void BitmapScroller::onDown(rt::Event& event) {
  auto* mouse = event.as<rt::MouseEvent>();
  rt::Stage* onStage = stage();
  if (!mouse || !onStage || !setUp_) return;
  move_ = onStage->addEventListener(rt::EventType::MOUSE_MOVE, [this](rt::Event&) {
    if (!following() && !rebounding())
      dragging_ = addEventListener(rt::EventType::ENTER_FRAME, [this](rt::Event&) { onDragging(); });
  });
  up_ = onStage->addEventListener(rt::EventType::MOUSE_UP, [this](rt::Event&) { onUp(); });
  pressed_ = true;
  rebound_.disconnect();
  tweenBar(1);
  origY = offset();
  newY = mouse->stageY;

  auto* target = dynamic_cast<rt::DisplayObject*>(event.target());
  if (!target || target->name == "close_btn") return;
  auto* button = dynamic_cast<rt::SimpleButton*>(target);
  if (!button) return;
  // A press that never got its release (it ended off the window) leaves its button to this one.
  unwatchButton();
  if (auto earlier = tempGlobalBtn.lock(); earlier && isOutRange) earlier->mouseEnabled = true;
  tempGlobalBtn = std::static_pointer_cast<rt::SimpleButton>(button->self());
  isOutRange = false;
  scaleButton(PRESS_SCALE);
  buttonWatch_ += button->addEventListener(rt::EventType::MOUSE_MOVE, [this](rt::Event& e) { tempGlobalBtnMove(e); });
  buttonWatch_ += button->addEventListener(rt::EventType::MOUSE_OUT, [this](rt::Event&) { tempGlobalBtnOut(); });
  buttonWatch_ += button->addEventListener(rt::EventType::MOUSE_UP, [this](rt::Event&) { tempGlobalBtnUp(); });
}

void BitmapScroller::tempGlobalBtnMove(rt::Event& event) {
  auto* mouse = event.as<rt::MouseEvent>();
  auto button = tempGlobalBtn.lock();
  if (!mouse || !button) return;
  const int range = static_cast<int>(button->height() * TAP_SHARE);
  if (std::abs(newY - mouse->stageY) < range) {
    isOutRange = false;
    return;
  }
  isOutRange = true;
  // No longer a target, the button makes no click at the release.
  button->mouseEnabled = false;
  scaleButton(1);
}

void BitmapScroller::tempGlobalBtnOut() {
  isOutRange = true;
  // Slid off the button is not a tap either, even if the finger comes back onto it before the release.
  if (auto button = tempGlobalBtn.lock()) button->mouseEnabled = false;
  scaleButton(1);
  unwatchButton();
}

void BitmapScroller::tempGlobalBtnUp() {
  isOutRange = false;
  scaleButton(1);
  unwatchButton();
}

void BitmapScroller::unwatchButton() { buttonWatch_.clear(); }

void BitmapScroller::onUp() {
  if (auto button = tempGlobalBtn.lock(); button && isOutRange) button->mouseEnabled = true;
  move_.disconnect();
  up_.disconnect();
  pressed_ = false;
  // Springing back and following a finger that has gone would pull against each other for ever.
  if (outOfRange()) {
    dragging_.disconnect();
    startRebound();
  }
  tweenBar(0);
}

void BitmapScroller::onWheel(rt::Event& event) {
  auto* turn = event.as<rt::WheelEvent>();
  // A finger on the content or a strip springing back owns it until it is done.
  if (!turn || !setUp_ || !dragContainer || pressed_ || following() || rebounding()) return;
  const double to = std::clamp(offset() + turn->delta * WHEEL_STEP, -static_cast<double>(topY), 0.0);
  if (to == offset()) return;
  dragContainer->y = to;
  if (scrollBar) {
    scrollBar->y = std::clamp(-to * MASK_HEIGHT / realHeight, 0.0, static_cast<double>(MASK_HEIGHT - barHeight_));
    // Shown at once, faded a while after the last turn.
    rt::killTweensOf(scrollBar.get());
    scrollBar->alpha = 1;
    rt::tween(scrollBar, {{"alpha", 0}},
              {.duration = TWEEN_SECONDS, .delay = WHEEL_BAR_SECONDS, .ease = "linear", .owner = weak_from_this()});
  }
}

bool BitmapScroller::outOfRange() const { return offset() > 0 || offset() < -topY; }

void BitmapScroller::stopFollowing() {
  dragging_.disconnect();
  // After the release nothing else would bring a strip that came to rest past an end back.
  if (!pressed_ && outOfRange()) startRebound();
}

void BitmapScroller::startRebound() {
  if (!rebounding())
    rebound_ = addEventListener(rt::EventType::ENTER_FRAME, [this](rt::Event&) { onRebound(); });
}

void BitmapScroller::onDragging() {
  rt::Stage* onStage = stage();
  if (!onStage || !dragContainer) return;
  const double target = std::trunc(onStage->pointer().y + (origY - newY));
  const double gap = target - dragContainer->y;
  const double step = responsiveness * gap;
  if (std::abs(gap) < FOLLOW_IDLE) {
    // Idle while the finger is down, as it may move again; after the release there is nothing left to follow.
    if (!pressed_) stopFollowing();
    return;
  }
  dragContainer->y += step;
  const double bottom = -topY - BOUNDARY;
  if (dragContainer->y > BOUNDARY || dragContainer->y < bottom) {
    // A hard limit ends this gesture's scrolling: moves are not heard again until the next press.
    dragContainer->y = dragContainer->y > BOUNDARY ? BOUNDARY : bottom;
    move_.disconnect();
    dragging_.disconnect();
    startRebound();
  } else if (std::abs(step) < FOLLOW_DONE) {
    stopFollowing();
  }
  if (scrollBar) {
    scrollBar->y -= step * MASK_HEIGHT / realHeight;
    if (scrollBar->y < 0) scrollBar->y = 0;
    if (scrollBar->y + barHeight_ > MASK_HEIGHT) scrollBar->y = MASK_HEIGHT - barHeight_;
  }
}

void BitmapScroller::onRebound() {
  if (!dragContainer) return;
  double& at = dragContainer->y;
  const double end = at > 0 ? 0 : at < -topY ? -topY : at;
  at += (end - at) * easing;
  if (std::abs(end - at) < GRAIN) {
    at = end;
    rebound_.disconnect();
  }
}

}  // namespace durar
