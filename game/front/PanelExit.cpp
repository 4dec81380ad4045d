#include "game/front/PanelExit.hpp"

#include "game/lib/display/ArtChild.hpp"
#include "game/lib/display/LanguageFrames.hpp"
#include "game/front/PanelCloser.hpp"
#include "game/shell/AppData.hpp"
#include "runtime/app/App.hpp"
#include "runtime/display/Shape.hpp"
#include "runtime/library/Library.hpp"

namespace durar {

PanelExit::PanelExit() {
  auto& library = rt::App::current().service<rt::Library>();
  library.buildInto(*this, "PanelExit");
  name = "panelExit";
  addMenuBackground(*this);

  areYouSureExit_mc = artChild<rt::Clip>(*this, "areYouSureExit_mc", "PanelExit");
  exitYes_btn = addAnswer("ButtonOpen", "PanelExitYesWord", "btnYes", YES_X);
  exitNo_btn = addAnswer("ButtonClose", "PanelExitNoWord", "btnNo", NO_X);
  showLanguage(*this, AppData::LANGUAGE);
}

std::shared_ptr<rt::SimpleButton> PanelExit::addAnswer(const std::string& buttonClass, const std::string& wordClass,
                                                       const std::string& buttonName, double buttonX) {
  auto& library = rt::App::current().service<rt::Library>();
  auto button = library.createButton(buttonClass);
  button->name = buttonName;
  button->x = buttonX;
  button->y = BUTTONS_Y;
  // The word hangs under the round face and takes taps with it.
  auto word = library.createClip(wordClass);
  word->name = "word_mc";
  word->y = 68;
  button->addChild(word);
  // Face and word together; the two answers stand 150 apart, so this leaves 26 px between them that takes
  // no tap, and a thumb between the two presses neither.
  auto hit = std::make_shared<rt::Shape>();
  hit->graphics().beginFill(0x000000);
  hit->graphics().drawRoundRect(-HIT_WIDTH / 2, -60, HIT_WIDTH, 190, 40);
  button->setHitState(hit);
  addChild(button);
  clicks_ += button->addEventListener(rt::EventType::CLICK, [this, buttonName](rt::Event&) { clickHandler(buttonName); });
  return button;
}

void PanelExit::clickHandler(const std::string& buttonName) {
  if (buttonName == "btnYes") {
    rt::App::current().exit(0);
  } else if (buttonName == "btnNo") {
    clicks_.clear();
    closePanel(*this);
  }
}

}  // namespace durar
