#pragma once
#include <memory>
#include <string>
#include <vector>

#include "game/shell/StageListener.hpp"
#include "runtime/display/Clip.hpp"
#include "runtime/display/SimpleButton.hpp"

namespace durar {

/// The title page's pop-up tool strip: `begin_btn` opens and shuts a column of tools above it (sound on or off,
/// product information, language, and exit where `isAndroid`). It switches sound itself and tells its parent
/// of every choice by bubbling ZOVEvents: "musicOn"/"effectOn", "musicOff"/"effectOff", "infoDisplay",
/// "languageChange", "exitDisplay".
class Tools : public StageListenerSP {
 public:
  /// The frame labels of `language_mc` that name a language.
  static inline const std::vector<std::string> LANGUAGE_LABELS{"en", "tc", "sc", "jp", "kr", "es",
                                                               "ru", "nl", "it", "pt_br", "fr", "de"};
  /// How far above the open button each tool of the open column sits, in column order.
  static constexpr double STEP_Y = 115;

  /// A strip made from the art library's "Tools", set up from AppData's language and music switch.
  static std::shared_ptr<Tools> create(std::vector<std::string> langVec, bool isAndroid = false);
  /// An empty strip; create() builds the art into one and sets it up.
  Tools(std::vector<std::string> langVec, bool isAndroid);

  /// Opens the column when it is shut and shuts it when it is open.
  void tweenMenu();

  std::vector<std::string> lang_vec;
  /// Index in lang_vec of the language shown; -1 for one the list does not offer.
  int currentLang = 0;
  bool isAndroid = false;
  bool isMenuDisplay = false;
  bool isMusicOff = false;

  std::shared_ptr<rt::SimpleButton> begin_btn, info_btn, exit_btn;
  std::shared_ptr<rt::Clip> music_mc, language_mc, arrow_mc;

  std::string className() const override { return "Tools"; }

 protected:
  void initial() override;

 private:
  void setUp();
  /// Each language's animation stops at the end of its own frames.
  void stopLanguageAtSegmentEnds();
  void clicked(const std::string& childName);
  void musicSwitch();
  void languageSwitch();
  void dispatchUp(const std::string& type);
  /// The four tools of the column, in column order.
  std::vector<std::shared_ptr<rt::DisplayObject>> column() const;
};

}  // namespace durar
