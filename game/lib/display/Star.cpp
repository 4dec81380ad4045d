#include "game/lib/display/Star.hpp"

#include <algorithm>

#include "game/lib/display/MibParticle.hpp"
#include "runtime/anim/TweenEngine.hpp"
#include "runtime/app/App.hpp"
#include "runtime/library/Library.hpp"

namespace durar {

std::shared_ptr<Star> Star::create(int count) {
  auto star = std::make_shared<Star>(Key{}, count);
  star->start();
  return star;
}

Star::Star(Key, int count) : count_(std::clamp(count, 1, 3)) {
  name = "starScore";
  mouseEnabled = false;
  mouseChildren = false;
}

std::shared_ptr<rt::Tween> Star::keep(std::shared_ptr<rt::Tween> tween) {
  tweens_.push_back(tween);
  return tween;
}

bool Star::animating() const {
  return std::any_of(tweens_.begin(), tweens_.end(), [](const auto& t) { return t && t->active(); });
}

void Star::stopTweens() {
  for (const auto& tween : tweens_)
    if (tween) tween->kill();
  tweens_.clear();
}

void Star::start() {
  auto& library = rt::App::current().service<rt::Library>();
  starContainer = std::make_shared<rt::Container>();
  starContainer->name = "starContainer";
  starSmall = library.create("Star_Small");
  starSmall->name = "starSmall";
  starBig = library.createClip("Star_Big");
  starBig->name = "starBig";
  addChild(starContainer);
  addChild(starSmall);
  addChild(starBig);
  starBig->gotoAndStop(count_);
  for (const std::shared_ptr<rt::DisplayObject>& part : {starSmall, std::shared_ptr<rt::DisplayObject>(starBig)}) {
    part->x = CENTRE_X;
    part->y = CENTRE_Y;
    part->scaleX = part->scaleY = 0;
  }

  const auto owner = weak_from_this();
  keep(rt::tween(starBig, {{"scaleX", 1.0}, {"scaleY", 1.0}, {"alpha", 1.0}},
                 {.duration = 1, .ease = "easeOutBack", .owner = owner}));
  keep(rt::tween(starSmall, {{"scaleX", 1.1}, {"scaleY", 1.1}, {"rotation", 360.0}},
                 {.duration = 1.5, .delay = 0.2, .ease = "easeInOutCubic", .onComplete = [this] { fadeOut(); },
                  .owner = owner}));
  MibParticle::create(*starContainer, "Sprinkle", BURST_LEFT_X, BURST_Y, BURST_MS);
  MibParticle::create(*starContainer, "Sprinkle", BURST_RIGHT_X, BURST_Y, BURST_MS);

  removed_ = addEventListener(rt::EventType::REMOVED_FROM_STAGE, [this](rt::Event& e) {
    if (e.target() == this) stopTweens();
  });
}

void Star::fadeOut() {
  // A full turn reads as 0: the next half turn goes on clockwise.
  starSmall->rotation = 0;
  const auto owner = weak_from_this();
  keep(rt::tween(starBig, {{"scaleX", 2.0}, {"scaleY", 2.0}, {"alpha", 0.0}},
                 {.duration = 1, .ease = "easeOutCubic", .owner = owner}));
  keep(rt::tween(starSmall, {{"scaleX", 2.0}, {"scaleY", 2.0}, {"alpha", 0.0}, {"rotation", 180.0}},
                 {.duration = 1, .onComplete = [this] { finish(); }, .owner = owner}));
}

void Star::finish() {
  tweens_.clear();
  for (const std::shared_ptr<rt::DisplayObject>& part :
       {std::shared_ptr<rt::DisplayObject>(starContainer), starSmall, std::shared_ptr<rt::DisplayObject>(starBig)})
    if (part && part->parent() == this) removeChild(*part);
}

}  // namespace durar
