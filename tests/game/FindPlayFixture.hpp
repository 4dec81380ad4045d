#pragma once
#include <cmath>
#include <memory>
#include <string>

#include "game/find/Find.hpp"
#include "game/find/Find_Content.hpp"
#include "runtime/anim/TweenEngine.hpp"
#include "runtime/app/DoubleTap.hpp"
#include "tests/game/FindFixture.hpp"

namespace durar::test {

/// One level opened in a layer placed as the switcher places its screens, with ways to reach its parts.
class FindPlayFixture : public FindFixture {
 protected:
  Find_Content& open(const std::string& key) {
    app->stage().removeChildren();
    layer = sceneLayer();
    record = std::make_shared<Find_Inf_AF>(key);
    screen = std::make_shared<Find>(record);
    layer->addChild(screen);
    content = screen->content;
    view = content->imageContainer;
    sent.clear();
    return *content;
  }
  /// A stage point where a press reaches `object` (or something inside it).
  rt::Point on(const std::shared_ptr<rt::DisplayObject>& object) {
    return pointWhere(*object, [&](const rt::DisplayObject* t) { return within(t, *object); });
  }
  void tapOn(const std::shared_ptr<rt::DisplayObject>& object) { tapAt(on(object)); }
  void pressOn(const std::shared_ptr<rt::DisplayObject>& object) {
    const rt::Point p = on(object);
    app->input().press(p);
    app->input().release(p);
  }
  /// The topic card dropped in, tapped, and gone.
  void startPlay() {
    waitMs(600);
    tapOn(content->topicTxt);
    waitMs(600);
  }
  /// A point on creature `n`'s hit area (0: any part of the hit clip).
  rt::Point creature(int n = 0) {
    auto& hits = *view->bugClick;
    if (n == 0) return on(view->bugClick);
    for (const auto& child : hits.children())
      if (child->name.size() > 1 && child->name.substr(1) == std::to_string(n)) {
        const rt::DisplayObject& area = *child;
        // The press reaches the hit clip there, and this hit area is under it.
        return pointWhere(area, [&](const rt::DisplayObject* t, rt::Point p) {
          return within(t, hits) && area.hitTestPoint(p);
        });
      }
    ADD_FAILURE() << "no hit area for creature " << n;
    return {};
  }
  /// A point on the bare picture: the view takes it, no hit area and none of the scenery.
  rt::Point bare() {
    return pointWhere(
        *view->bp, [&](const rt::DisplayObject* t, rt::Point p) { return t == view.get() && !view->scenery->thingAt(p); },
        7);
  }
  /// A point on the bare picture farther than a double tap's reach from `from`.
  rt::Point bareAwayFrom(rt::Point from) {
    return pointWhere(
        *view->bp,
        [&](const rt::DisplayObject* t, rt::Point p) {
          return t == view.get() && std::hypot(p.x - from.x, p.y - from.y) > 2 * rt::DoubleTap::WITHIN_PX;
        },
        7);
  }
  /// A tap on the bare picture that makes no double tap with the one before: such taps, one after another,
  /// go by turns to two points far apart.
  void missTap() {
    const rt::Point first = bare();
    tapAt(missElsewhere_ ? bareAwayFrom(first) : first);
    missElsewhere_ = !missElsewhere_;
  }
  int activeTweens() { return static_cast<int>(app->service<rt::TweenEngine>().activeCount()); }
  bool showing(const std::shared_ptr<rt::DisplayObject>& object) const {
    return object && object->parent() == content.get() && object->visible;
  }

  std::shared_ptr<rt::Container> layer;
  std::shared_ptr<Find_Inf_AF> record;
  std::shared_ptr<Find> screen;
  std::shared_ptr<Find_Content> content;
  std::shared_ptr<Find_Content_Image> view;

 private:
  bool missElsewhere_ = false;
};

}  // namespace durar::test
