#include "game/lib/display/LanguageFrames.hpp"

#include "runtime/display/Clip.hpp"
#include "runtime/display/SimpleButton.hpp"

namespace durar {

namespace {

bool isLanguageClip(const rt::Clip& clip) {
  return clip.frameOfLabel("en") > 0 && clip.frameOfLabel("tc") > 0 && clip.frameOfLabel("sc") > 0;
}

}  // namespace

void showLanguage(rt::DisplayObject& root, const std::string& language) {
  if (auto* clip = dynamic_cast<rt::Clip*>(&root); clip && isLanguageClip(*clip) && clip->frameOfLabel(language) > 0)
    clip->gotoAndStop(language);
  if (auto* button = dynamic_cast<rt::SimpleButton*>(&root)) {
    // Only the shown state is a child: the others wait off the display list.
    for (const auto& state : {button->upState(), button->overState(), button->downState()})
      if (state && state->parent() != button) showLanguage(*state, language);
  }
  if (auto* container = dynamic_cast<rt::Container*>(&root)) {
    auto children = container->children();
    for (const auto& child : children) showLanguage(*child, language);
  }
}

}  // namespace durar
