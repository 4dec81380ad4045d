#pragma once
#include <memory>
#include <string>
#include <vector>

#include "game/lib/display/Unavailable.hpp"
#include "game/shell/StageListener.hpp"
#include "runtime/display/SimpleButton.hpp"

namespace durar {

/// The language chooser that follows the opening clip at every start. A tap on one of the three offered
/// languages marks it, makes it the current language and the first of AppData::LANG_Vec (the others keep
/// their circular order), and fades the screen out; when the fade ends it sends "changePack" "Home". Only the
/// first tap counts, unless the title page cannot be opened: then a tap changes nothing, and a chooser that
/// is still showing after its fade comes back to take a choice again. Languages not offered yet are shown
/// faded and take no taps.
class ZOVa_ChooseLanguage : public StageListenerMC {
 public:
  /// The languages that can be chosen, by the instance names of their buttons (code + "_btn").
  static inline const std::vector<std::string> OFFERED{"en", "tc", "sc"};
  /// Languages shown but not offered yet.
  static inline const std::vector<std::string> DIMMED{"es", "ru", "fr", "pt_br", "nl"};
  static constexpr double DIMMED_ALPHA = UNAVAILABLE_ALPHA;
  /// The fade-out after a choice, in seconds: "Home" follows FADE_DELAY + FADE_DURATION after the tap.
  static constexpr double FADE_DELAY = 0.4;
  static constexpr double FADE_DURATION = 0.6;
  static inline const std::string TAP_SOUND = "sound/common/btnEffect.mp3";

  /// A chooser named "chooseLanguage", made from the art library's "ZOVa_ChooseLanguage"; it starts when added
  /// to the stage.
  static std::shared_ptr<ZOVa_ChooseLanguage> create();

  /// Moves the first entry to the end until `code` stands first; a list without `code` stays as it is.
  static void putFirst(std::vector<std::string>& languages, const std::string& code);

  std::shared_ptr<rt::SimpleButton> en_btn, tc_btn, sc_btn;
  std::shared_ptr<rt::DisplayObject> chosen_bg;

  std::string className() const override { return "ZOVa_ChooseLanguage"; }

 protected:
  void initial() override;

 private:
  void listenForTaps();
  void chooseHandler(const std::string& buttonName);
  void fadeEnded();

  rt::Connections taps_;
};

}  // namespace durar
