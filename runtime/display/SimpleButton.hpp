#pragma once
#include <memory>
#include <string>

#include "runtime/display/Container.hpp"
#include "runtime/events/Connection.hpp"

namespace rt {

/// A button of four display objects: "up", "over" (hovered), "down" (pressed with the pointer over it) and
/// "hit" (never drawn; the area that takes the pointer, the shown state's own shape when there is none).
///
/// The button itself is the pointer target (its states are not), so "click" and the other pointer events
/// arrive on it. In a window it shows the hand cursor while hovered.
class SimpleButton : public Container {
 public:
  enum class State { Up, Over, Down };

  /// A missing over state shows the up state, a missing down state the over state.
  explicit SimpleButton(std::shared_ptr<DisplayObject> up = nullptr, std::shared_ptr<DisplayObject> over = nullptr,
                        std::shared_ptr<DisplayObject> down = nullptr, std::shared_ptr<DisplayObject> hit = nullptr);
  ~SimpleButton() override;

  void setUpState(std::shared_ptr<DisplayObject> state);
  void setOverState(std::shared_ptr<DisplayObject> state);
  void setDownState(std::shared_ptr<DisplayObject> state);
  void setHitState(std::shared_ptr<DisplayObject> state);
  const std::shared_ptr<DisplayObject>& upState() const { return up_; }
  const std::shared_ptr<DisplayObject>& overState() const { return over_; }
  const std::shared_ptr<DisplayObject>& downState() const { return down_; }
  const std::shared_ptr<DisplayObject>& hitState() const { return hit_; }

  /// The state shown now.
  State state() const;
  /// A disabled button shows its up state and does not react to the pointer (events still arrive).
  void setEnabled(bool enabled);
  bool enabled() const { return enabled_; }
  /// Whether a window shows the hand cursor over the button.
  bool useHandCursor = true;
  bool showsHandCursor() const override { return useHandCursor && enabled_ && mouseEnabled; }

  bool hitTestPoint(Point stagePoint) const override;
  std::shared_ptr<DisplayObject> findTarget(Point stagePoint) override;
  std::string className() const override { return "SimpleButton"; }
  /// Adds "state": "up", "over" or "down".
  void describe(nlohmann::json& out) const override;

 private:
  void listen();
  void refresh();
  void setHover(bool over);
  const std::shared_ptr<DisplayObject>& shownFor(State s) const;

  std::shared_ptr<DisplayObject> up_, over_, down_, hit_;
  std::shared_ptr<DisplayObject> shown_;
  bool enabled_ = true;
  bool hovered_ = false;
  bool pressed_ = false;
  Connections listeners_;
  Connection releaseAnywhere_;
};

}  // namespace rt
