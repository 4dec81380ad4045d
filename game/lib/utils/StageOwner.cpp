#include "game/lib/utils/StageOwner.hpp"

#include <stdexcept>

namespace durar {

StageOwner::StageOwner(rt::DisplayObject* owner, std::function<void()> onLeave) {
  if (!owner) return;
  auto held = std::static_pointer_cast<rt::DisplayObject>(owner->weak_from_this().lock());
  if (!held)
    throw std::logic_error(
        "the owner of a timer or sound callback must be held by a std::shared_ptr: pass it from initial() or "
        "later, not from its constructor");
  owned_ = true;
  owner_ = held;
  if (onLeave)
    leave_ = owner->addEventListener(rt::EventType::REMOVED_FROM_STAGE,
                                     [fn = std::move(onLeave)](rt::Event&) { fn(); });
}

bool StageOwner::live() const {
  if (!owned_) return true;
  auto owner = owner_.lock();
  return owner && owner->stage() != nullptr;
}

}  // namespace durar
