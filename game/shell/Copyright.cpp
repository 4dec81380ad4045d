#include "game/shell/Copyright.hpp"

#include "game/shell/ZOVEvent.hpp"
#include "runtime/app/App.hpp"
#include "runtime/app/Log.hpp"
#include "runtime/library/Library.hpp"

namespace durar {

std::shared_ptr<Copyright> Copyright::create() {
  return rt::App::current().service<rt::Library>().createAs<Copyright>("Copyright");
}

void Copyright::initial() {
  // Without its art (or with art too short) the clip must still reach the handoff, or the game never starts.
  if (totalFrames() < HANDOFF_FRAME) {
    rt::logOnce("copyright-frames", "the opening clip has " + std::to_string(totalFrames()) + " frames; running it to frame " +
                                        std::to_string(HANDOFF_FRAME) + " so that it still hands over");
    setTotalFrames(HANDOFF_FRAME);
  }
  own(addFrameScript(HANDOFF_FRAME, [this] { handOff(); }));
}

void Copyright::handOff() {
  stop();
  // The switcher takes this clip off the stage inside the dispatch, which also releases this script.
  ZOVEvent next(ZOVEvent::CHANGE_PACK, std::string("ChooseLanguage"));
  ZOVEvent::dispatcher().dispatchEvent(next);
}

}  // namespace durar
