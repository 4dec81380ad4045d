/*
 * Answers a tap on the things in a level's picture with a movement and a sound. The constructor
 * sets up one layer whose child clips are the things. answerAt looks up the topmost one under the
 * point through thingAt, starts it unless it is already moving, and picks the sound by its
 * instance name. Whether a thing is busy is read from its own playhead, so the layer is the only
 * state held.
 */
#include "game/find/Find_Scenery.hpp"

#include <array>
#include <utility>

#include "game/lib/media/SoundControl.hpp"
#include "runtime/app/App.hpp"
#include "runtime/library/Library.hpp"

namespace durar {

namespace {

constexpr std::array<std::pair<std::string_view, std::string_view>, 7> SOUNDS{{
    {"ladybird", "sound/common/Effect_Ladybird.mp3"},
    {"snail", "sound/common/Effect_Snail.mp3"},
    {"flower", "sound/common/Effect_Flower.mp3"},
    {"dew", "sound/common/Effect_Dewdrop.mp3"},
    {"ripple", "sound/common/Effect_Ripple.mp3"},
    {"twig", "sound/common/Effect_Twig.mp3"},
    {"seeds", "sound/common/Effect_Seeds.mp3"},
}};

}  // namespace

Find_Scenery::Find_Scenery(const std::string& frameName) {
  if (rt::App::exists()) {
    auto& library = rt::App::current().service<rt::Library>();
    if (library.has(SYMBOL)) layer = library.createClip(SYMBOL, frameName);
  }
  // With no app or no such symbol an empty clip stands in, so the methods use layer without a null
  // check.
  if (!layer) layer = std::make_shared<rt::Clip>();
  layer->name = "scenery";
  // The things are found by their hit circles (answerAt), never as tap targets: a tap on one still reaches
  // the picture, which counts it or not.
  layer->mouseEnabled = false;
  layer->mouseChildren = false;
}

std::vector<std::shared_ptr<rt::Clip>> Find_Scenery::things() const {
  std::vector<std::shared_ptr<rt::Clip>> out;
  for (const auto& child : layer->children())
    if (auto thing = std::dynamic_pointer_cast<rt::Clip>(child)) out.push_back(thing);
  return out;
}

bool Find_Scenery::moving(const rt::Clip& thing) { return thing.isPlaying() && thing.currentFrame() > 1; }

std::string Find_Scenery::soundFor(std::string_view thingName) {
  const auto digits = thingName.find_last_not_of("0123456789");
  // For ladybird2 the last non-digit is at index 7, so the first 8 characters stay; a name of
  // digits alone gives an empty kind, which matches no entry.
  const std::string_view kind = thingName.substr(0, digits == std::string_view::npos ? 0 : digits + 1);
  for (const auto& [k, path] : SOUNDS)
    if (k == kind) return std::string(path);
  return {};
}

std::shared_ptr<rt::Clip> Find_Scenery::thingAt(rt::Point stagePoint) const {
  if (!layer->visible) return nullptr;
  const auto all = things();
  // Later children are drawn on top, so the search runs backwards; a thing without a hit child is
  // passed over.
  for (auto it = all.rbegin(); it != all.rend(); ++it) {
    auto hit = (*it)->getChildByName("hit");
    if ((*it)->visible && hit && hit->hitTestPoint(stagePoint)) return *it;
  }
  return nullptr;
}

bool Find_Scenery::answerAt(rt::Point stagePoint) {
  if (!layer->stage()) return false;
  auto thing = thingAt(stagePoint);
  if (!thing) return false;
  if (!moving(*thing)) {
    // Starts past the rest frame, since moving counts a clip on frame 1 as resting.
    thing->gotoAndPlay(2);
    // The second effect channel: a thing's sound never cuts a find's chime or the sleeping clip's snore.
    if (auto sound = soundFor(thing->name); !sound.empty()) SoundControl::playEffects(sound, 0, layer.get());
  }
  return true;
}

}  // namespace durar
