#include "game/lib/display/PressFeedback.hpp"

#include "runtime/anim/TweenEngine.hpp"

namespace durar {

namespace {

/// One target's press: the resting scale and the two listeners that end a press, each once.
struct Press {
  std::weak_ptr<rt::DisplayObject> target;
  PressStyle style;
  std::weak_ptr<const void> owner;
  double restX = 1, restY = 1;
  rt::Connection released, left;
};

void shrink(Press& press) {
  auto target = press.target.lock();
  if (!target) return;
  rt::tween(target, {{"scaleX", press.restX}, {"scaleY", press.restY}},
            {.duration = press.style.shrinkSeconds, .ease = press.style.ease, .owner = press.owner});
}

}  // namespace

rt::Connection pressFeedback(const std::shared_ptr<rt::DisplayObject>& target, PressStyle style,
                             std::weak_ptr<const void> owner) {
  auto press = std::make_shared<Press>();
  press->target = target;
  press->style = std::move(style);
  press->owner = std::move(owner);
  press->restX = target->scaleX;
  press->restY = target->scaleY;
  // The press listener holds the state; the two listeners it makes only look at it, so dropping the returned
  // handle drops all three.
  return target->addEventListener(rt::EventType::MOUSE_DOWN, [press](rt::Event&) {
    auto shown = press->target.lock();
    if (!shown) return;
    rt::tween(shown, {{"scaleX", press->restX * press->style.scale}, {"scaleY", press->restY * press->style.scale}},
              {.duration = press->style.growSeconds, .ease = press->style.ease, .owner = press->owner});
    std::weak_ptr<Press> weak = press;
    // Each ends the press once; a handler may not destroy its own listener, so it disconnects it.
    press->released = shown->addEventListener(rt::EventType::MOUSE_UP, [weak](rt::Event&) {
      if (auto p = weak.lock()) {
        p->released.disconnect();
        shrink(*p);
      }
    });
    press->left = shown->addEventListener(rt::EventType::MOUSE_OUT, [weak](rt::Event&) {
      if (auto p = weak.lock()) {
        p->left.disconnect();
        shrink(*p);
      }
    });
  });
}

}  // namespace durar
