#include "runtime/anim/Tween.hpp"

#include <algorithm>

namespace rt {

namespace {

bool everSet(const std::weak_ptr<const void>& p) {
  std::weak_ptr<const void> empty;
  return p.owner_before(empty) || empty.owner_before(p);
}

}  // namespace

Tween::Tween(Key, std::weak_ptr<Tweenable> target, std::vector<TweenProperty> properties, TweenOptions options,
             double startMs, double endMs)
    : target_(std::move(target)),
      key_(target_.lock().get()),
      ease_(Easing::get(options.ease)),
      onComplete_(std::move(options.onComplete)),
      owner_(std::move(options.owner)),
      hasOwner_(everSet(owner_)),
      startMs_(startMs),
      endMs_(endMs) {
  tracks_.reserve(properties.size());
  for (TweenProperty& p : properties) {
    // A later entry for the same property wins, as if it had been written last.
    std::erase_if(tracks_, [&](const Track& t) { return t.name == p.name; });
    tracks_.push_back({std::move(p.name), 0, p.to, true});
  }
}

void Tween::kill() {
  if (active()) end(State::Killed);
}

bool Tween::animates(std::string_view property) const {
  if (!active()) return false;
  return std::any_of(tracks_.begin(), tracks_.end(), [&](const Track& t) { return t.live && t.name == property; });
}

void Tween::end(State why) {
  state_ = why;
  // Let go of what the callback captured (a screen, say) now, not when the engine next tidies up.
  if (why != State::Completed) onComplete_ = nullptr;
}

}  // namespace rt
