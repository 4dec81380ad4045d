#pragma once
#include <array>
#include <memory>
#include <string>

#include "game/shell/StageListener.hpp"
#include "runtime/display/Bitmap.hpp"
#include "runtime/display/BitmapData.hpp"
#include "runtime/display/Clip.hpp"
#include "runtime/display/SimpleButton.hpp"
#include "runtime/events/Connection.hpp"

namespace durar {

/// The coming-soon screen, reached from the map's last unit and after the last level: four pages about what
/// is still to come, turned with the page arrows, to one of seven garden tracks drawn at random. The last
/// page promotes the full edition; on Android a tap on it opens the full edition's store page behind the
/// grown-ups' question. The close button leads back to the map ("Menu").
class ComingSoon : public StageListenerMC {
 public:
  static constexpr int PAGES = 4;
  /// The background tracks, drawn 1 to 7.
  static constexpr std::array<const char*, 7> TRACKS = {"Bird1",   "Bird2",   "Frog2",        "Frog3",
                                                        "Cicada1", "Cicada2", "FrogAndInsect"};
  static constexpr double CLOSE_Y = 70, CLOSE_X_WIDE = 965, CLOSE_X_NARROW = 835;
  static constexpr double ARROW_Y = 384;
  /// The promotion's frames: 1 a plain badge, 2 the full edition to tap (Android), 3 shown only (iOS).
  static constexpr int PRO_BADGE = 1, PRO_TAPPABLE = 2, PRO_SHOWN = 3;

  /// "sound/common/Music_BGM_" + the track of draw 1 to 7 + ".mp3" (a draw outside is held to the range).
  static std::string musicPath(int draw);
  /// The build setting "fullEditionLink": the full edition's store page.
  static std::string fullEditionLink();

  ComingSoon();

  /// The current page's art, found again after every page turn.
  std::shared_ptr<rt::Clip> txt_mc, pro_mc, monkey2_mc;
  std::shared_ptr<rt::BitmapData> bgBd;
  std::shared_ptr<rt::Bitmap> bg;
  std::shared_ptr<rt::SimpleButton> btnClose, btnPageNext, btnPagePrev;
  /// The page shown, 1 to 4.
  int pageNum = 1;
  /// The track drawn for this visit, 1 to 7 (0 before the screen starts).
  int trackDraw = 0;

  /// Turns a page by an arrow's name ("pageNext" or "pagePrev"), held to pages 1 to 4.
  void btnPrevNextHandler(const std::string& arrowName);
  /// Tears down and asks for the map; a refused or returned request leaves the screen working.
  void backtoMenu();

  std::string className() const override { return "ComingSoon"; }

 protected:
  void initial() override;

 private:
  void showPage();
  void proHandler();
  void listen();
  void tearDown();

  rt::Connections clicks_;
  rt::Connection proClick_;
};

}  // namespace durar
