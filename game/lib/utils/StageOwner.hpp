#pragma once
#include <functional>
#include <memory>

#include "runtime/display/DisplayObject.hpp"
#include "runtime/events/Connection.hpp"

namespace durar {

/// The optional owner of a deferred callback (a timer's, a sound's end): the callback may run only while its
/// owner is alive and on the stage, so nothing fires into a screen that was taken away.
class StageOwner {
 public:
  /// No owner: the callback may always run.
  StageOwner() = default;
  /// Watches `owner` (null for none) weakly; `onLeave` runs when the owner leaves the stage. Throws
  /// std::logic_error when the owner is not yet held by a std::shared_ptr.
  explicit StageOwner(rt::DisplayObject* owner, std::function<void()> onLeave = {});

  StageOwner(StageOwner&&) = default;
  StageOwner& operator=(StageOwner&&) = default;

  /// True with no owner; else while the owner is alive and on the stage.
  bool live() const;
  bool owned() const { return owned_; }

 private:
  bool owned_ = false;
  std::weak_ptr<rt::DisplayObject> owner_;
  rt::Connection leave_;
};

}  // namespace durar
