#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/front/Tools.hpp"
#include "game/lib/utils/TaloTimer.hpp"
#include "game/shell/FindLevelTable.hpp"
#include "game/shell/StageListener.hpp"
#include "runtime/display/Clip.hpp"
#include "runtime/display/SimpleButton.hpp"
#include "runtime/display/TextField.hpp"

namespace durar {

/// The home screen: the title art with three creatures that slide in and stir now and then, the star card
/// with the stored star total and rank title, the four entries (Play, Quiz, Lessons, More Apps) and the tool
/// strip, whose events it turns into the sound switches, the language and the exit and information panels.
/// Everything is built when it is first added to the stage.
class ZOVa_TitlePage : public StageListenerMC {
 public:
  /// Length of the stored "LevelPassAry": indices 0 and 16 are never levels.
  static constexpr int PASS_ARRAY_SIZE = FindLevelTable::PASS_SLOTS;
  /// Stars that earn the second and the third rank title.
  static constexpr int titleNameLevel1 = 10;
  static constexpr int titleNameLevel2 = 26;
  /// The idle animations the timer picks from: three creatures, the girl, the star's sparkle.
  static constexpr int IDLE_CHOICES = 5;
  static constexpr double IDLE_MS = 4000;
  static inline const std::string MUSIC = "sound/common/Music_BGM_TaloBugMix.mp3";
  static inline const std::string BUTTON_SOUND = "sound/common/Effect_button2.mp3";

  /// A page made from the art library's "ZOVa_TitlePage"; with `openAndroidExit` it opens under the exit panel.
  static std::shared_ptr<ZOVa_TitlePage> create(bool openAndroidExit = false);
  /// The art library's symbols the title page is made of.
  static std::vector<std::string> symbolNames() { return {"ZOVa_TitlePage", "Find_TitlePage", "Tools"}; }
  explicit ZOVa_TitlePage(bool openAndroidExit = false);

  /// Takes the open panel (exit or product information) off the page; the panels call it to close.
  void removeTopContainer();

  /// The stored pass array as 17 flags: missing, malformed or mis-sized data reads as "not passed".
  static std::vector<bool> readPassArray(const std::optional<nlohmann::json>& stored);
  /// Stars earned by the passed levels of a pass array.
  static int starsOf(const std::vector<bool>& passed);
  /// The rank title's frame (1, 2 or 3) for a star count.
  static int rankFrame(int stars);
  /// A whole number from 1 to n out of a fraction in [0, 1); a fraction of 0 gives 1, never 0.
  static int pickOneTo(int n, double fraction);

  const std::string strVersion = "Lite";
  int starGet = 0;
  int starTotal = 0;
  bool isbugInf = false;
  int rrNum = 0;
  std::optional<TaloTimer> bugTimer;
  std::shared_ptr<Tools> tools_btn;
  std::shared_ptr<rt::DisplayObject> topContainer;

  std::shared_ptr<rt::Clip> btnEnter_mc, btnQuiz_mc, btnEdu_mc, btnMore_mc;
  std::shared_ptr<rt::Clip> findTitlePage, unitTitle_mc, girl_mc, bugInf_mc, starIcon_mc, titleName_mc, version_mc;
  std::shared_ptr<rt::Clip> bug_mc[3], bgBug_mc[3];
  std::shared_ptr<rt::TextField> star_txt;
  /// On the star card's right end, seen when the card is open: opens the sticker book.
  std::shared_ptr<rt::SimpleButton> stickers_btn;

  std::string className() const override { return "ZOVa_TitlePage"; }

 protected:
  void initial() override;

 private:
  void findArt();
  void enterCreatures();
  void placeForSystem();
  void showRank();
  void enterButtons();
  void setUpTools();
  void idleTick();
  /// Plays a clip's short animation from frame 2; it comes back to rest on frame 1 when it ends.
  void stir(const std::shared_ptr<rt::Clip>& clip);
  void entryClicked(const std::string& buttonName);
  void slideStarCard();
  void toolEvent(const std::string& type);
  void openPanel(std::shared_ptr<rt::DisplayObject> panel);
  /// Listens for the entries, the star card and the tool strip's news.
  void listen();
  void startIdleTimer();
  /// Stops everything that could still call into the page: its buttons, the tool strip's news, the idle timer.
  void release();
  /// Undoes release() when a navigation came back with the page still showing.
  void resume();
  std::vector<std::shared_ptr<rt::Clip>> entries() const { return {btnEnter_mc, btnQuiz_mc, btnEdu_mc, btnMore_mc}; }

  bool openAndroidExit_ = false;
  rt::Connections clicks_, toolNews_;
  // The pressed look of the entries and the star card, made once; release() and resume() leave it alone.
  rt::Connections pressLooks_;
  rt::Connection leftStage_;
};

}  // namespace durar
