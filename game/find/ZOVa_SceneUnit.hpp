#pragma once
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "game/shell/FindLevelTable.hpp"
#include "game/shell/StageListener.hpp"
#include "game/shell/ZOVa_SceneMain.hpp"
#include "runtime/anim/Tween.hpp"
#include "runtime/display/Bitmap.hpp"
#include "runtime/display/Shape.hpp"
#include "runtime/display/SimpleButton.hpp"
#include "runtime/events/Event.hpp"

namespace durar {

/// The map of the hidden-object game ("Menu"): eleven units on a strip that the player swipes sideways, one
/// centred at a time. Units 1 to 10 show their creature, name and pass picture; unit 11 leads to the
/// coming-soon screen. Buttons named u1 to u22 in the units' art send their name as the navigation key;
/// the Home button sends "Home". The map opens on `ZOVa_SceneMain::Map_PackNum` and writes the centred unit
/// back into it when a swipe settles and when the map leaves.
class ZOVa_SceneUnit : public StageListenerMC {
 public:
  static constexpr int packProjectNum = 11;
  /// The art library's symbols the map is made of.
  static std::vector<std::string> symbolNames();
  /// Slots of the stored pass array: 0 to 16, of which 1 to 15 belong to the levels.
  static constexpr int PASS_SLOTS = FindLevelTable::PASS_SLOTS;
  using PassAry = std::array<bool, PASS_SLOTS>;
  /// Where a unit is centred: unit k stands at this x inside the strip plus `vecPackXp[k]`.
  static constexpr double UNIT_CENTRE_X = 386;
  static constexpr double UNIT_Y = 371;
  static constexpr double UNIT_SPACING = 480;
  static constexpr double STEP_Y = 719;
  /// Where the shared house-ads banner sits, on top of everything.
  static constexpr int BANNER_X = 144, BANNER_Y = 0;
  /// A press on a unit button still counts as a tap while the pointer stays this close to the press.
  static constexpr double TAP_SLOP = 80;
  /// A release this far from the press moves one unit; `FAR_SWIPE` or more moves three.
  static constexpr double NEAR_SWIPE = 50, FAR_SWIPE = 600;
  /// Seconds the strip takes to catch up with the finger, and to snap onto a unit.
  static constexpr double FOLLOW_SECONDS = 0.5, SNAP_SECONDS = 0.5;
  /// The units' buttons rest this long after the map opens: the second tap of a double tap on the title
  /// page's Play button would otherwise open whatever level lies under it.
  static constexpr double BUTTON_REST_MS = 500;
  static inline const std::string MUSIC = "sound/common/Music_BGM_TaloBugMix.mp3";
  static inline const std::string STORE_KEY = FindLevelTable::STORE_KEY;

  /// The stored pass array, read now: only a stored `true` counts; a value of the wrong shape (nothing
  /// stored, not an array, too short or too long, entries that are not Booleans) reads as all false,
  /// padded with false, or cut to 17 entries.
  static PassAry loadPassAry();
  /// The pass picture's frame label of unit 1 to 10 ("f0", "f33", "f50", "f66", "f100"); "" for others.
  static std::string passLabel(int unit, const PassAry& passed);
  /// The unit's name in a language ("en", "tc", "sc"; anything else reads as "en"); "" for unit 11.
  static const std::string& unitName(int unit, const std::string& language);

  ZOVa_SceneUnit();
  ~ZOVa_SceneUnit() override;

  /// The centred unit, 1 to 11.
  int packNum = 1;
  std::shared_ptr<rt::Container> mapContainer;
  /// The unit clips by unit number (slot 0 holds an empty clip).
  std::vector<std::shared_ptr<rt::Clip>> vecMapU;
  std::vector<double> vecMapXp, vecPackXp;
  /// The names that mark a unit button, "u1" to "u22" (slot 0 holds "").
  std::vector<std::string> vecBtnName;
  /// x of the press inside the map strip, and on the screen (the strip's parent).
  double pressPoint = 0, tempStartDragX = 0;
  /// The unit button under the press, if any.
  std::shared_ptr<rt::DisplayObject> tempGlobalBtn;
  /// Set while a press on a unit button still counts as a tap.
  bool clickMove = false;
  std::shared_ptr<rt::Bitmap> bg;
  std::shared_ptr<rt::Shape> shContainer, shSelf;
  std::shared_ptr<rt::SimpleButton> btnHome;

  /// Stops every listener of the map and the snapping strip, and writes the centred unit into
  /// `Map_PackNum`. Runs before the map sends a key the switcher accepts, and when it leaves the stage.
  void removeMC();

  /// Whether a finger is down on the map.
  bool pressing() const { return pressing_; }
  /// The tween that snaps the strip onto a unit after the last release, while it runs.
  std::shared_ptr<rt::Tween> snapTween() const;

  std::string className() const override { return "ZOVa_SceneUnit"; }

 protected:
  void initial() override;

 private:
  void buildUnits();
  void drawSteps();
  void addBanner();
  void press(rt::Event& event);
  void move(rt::Event& event);
  void release(rt::Event& event);
  void homeClick();
  /// Tweens the strip onto `packNum`, the units' sizes and the marker around it.
  void snap();
  /// The pointer's x in the screen's coordinates, where the strip's x is measured.
  double screenX(const rt::MouseEvent& mouse) const;
  bool isUnitButton(const std::string& name) const;
  void listen();
  /// Tears down and sends `key` unless the switcher refuses it; a map that is still showing afterwards
  /// listens again.
  ZOVa_SceneMain::Leave leave(const std::string& key);

  bool pressing_ = false;
  bool tornDown_ = false;
  double openedAt_ = 0;
  /// The farthest the pointer went from the press, so that a drag ending on the Home button is no tap.
  double farthest_ = 0;
  std::shared_ptr<rt::Tween> snapTween_;
  rt::Connection pressListener_, moveListener_, upListener_, homeListener_, removedListener_;
};

}  // namespace durar
