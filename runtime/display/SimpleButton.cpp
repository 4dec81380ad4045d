#include "runtime/display/SimpleButton.hpp"

#include <nlohmann/json.hpp>

#include "runtime/display/Stage.hpp"

namespace rt {

SimpleButton::SimpleButton(std::shared_ptr<DisplayObject> up, std::shared_ptr<DisplayObject> over,
                           std::shared_ptr<DisplayObject> down, std::shared_ptr<DisplayObject> hit)
    : up_(std::move(up)), over_(std::move(over)), down_(std::move(down)), hit_(std::move(hit)) {
  mouseChildren = false;
  listen();
  refresh();
}

SimpleButton::~SimpleButton() = default;

void SimpleButton::listen() {
  listeners_ += addEventListener(EventType::ROLL_OVER, [this](Event&) { setHover(true); });
  listeners_ += addEventListener(EventType::ROLL_OUT, [this](Event&) { setHover(false); });
  listeners_ += addEventListener(EventType::MOUSE_DOWN, [this](Event&) {
    pressed_ = true;
    // The release may come anywhere on the stage (the pointer slid off): the stage hears every mouseUp.
    if (Stage* s = stage()) {
      releaseAnywhere_ = s->addEventListener(EventType::MOUSE_UP, [this](Event&) {
        pressed_ = false;
        releaseAnywhere_.disconnect();
        refresh();
      });
    }
    refresh();
  });
  listeners_ += addEventListener(EventType::MOUSE_UP, [this](Event&) {
    pressed_ = false;
    refresh();
  });
  listeners_ += addEventListener(EventType::REMOVED_FROM_STAGE, [this](Event& e) {
    if (e.target() != this) return;
    pressed_ = false;
    releaseAnywhere_.disconnect();
    setHover(false);
  });
}

void SimpleButton::setHover(bool over) {
  hovered_ = over;
  refresh();
}

SimpleButton::State SimpleButton::state() const {
  if (!enabled_ || !hovered_) return State::Up;
  return pressed_ ? State::Down : State::Over;
}

const std::shared_ptr<DisplayObject>& SimpleButton::shownFor(State s) const {
  if (s == State::Down && down_) return down_;
  if (s != State::Up && over_) return over_;
  return up_;
}

void SimpleButton::refresh() {
  const auto& want = shownFor(state());
  if (want == shown_ && (!want || want->parent() == this)) return;
  if (shown_ && shown_->parent() == this) removeChild(*shown_);
  shown_ = want;
  if (shown_) addChildAt(shown_, 0);
}

void SimpleButton::setUpState(std::shared_ptr<DisplayObject> state) {
  up_ = std::move(state);
  refresh();
}

void SimpleButton::setOverState(std::shared_ptr<DisplayObject> state) {
  over_ = std::move(state);
  refresh();
}

void SimpleButton::setDownState(std::shared_ptr<DisplayObject> state) {
  down_ = std::move(state);
  refresh();
}

void SimpleButton::setHitState(std::shared_ptr<DisplayObject> state) { hit_ = std::move(state); }

void SimpleButton::setEnabled(bool enabled) {
  enabled_ = enabled;
  setHover(hovered_);
}

bool SimpleButton::hitTestPoint(Point stagePoint) const {
  if (!visible) return false;
  if (mask() && !mask()->getBounds(nullptr).contains(stagePoint)) return false;
  if (!hit_) return Container::hitTestPoint(stagePoint);
  // The hit state is not on the display list: find the point in its space as if it were our child, then
  // express that in the space its own hit test starts from (the root of whatever tree holds it).
  Matrix toHitLocal = (concatenatedMatrix() * hit_->localMatrix()).inverted();
  Point local = toHitLocal.apply(stagePoint);
  return hit_->hitTestPoint(hit_->concatenatedMatrix().apply(local));
}

std::shared_ptr<DisplayObject> SimpleButton::findTarget(Point stagePoint) {
  if (!visible || !mouseEnabled) return nullptr;
  return hitTestPoint(stagePoint) ? self() : nullptr;
}

void SimpleButton::describe(nlohmann::json& out) const {
  Container::describe(out);
  static constexpr const char* names[] = {"up", "over", "down"};
  out["state"] = names[static_cast<int>(state())];
}

}  // namespace rt
