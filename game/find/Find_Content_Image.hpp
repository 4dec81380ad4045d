#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/find/Find_Scenery.hpp"
#include "runtime/anim/Tween.hpp"
#include "runtime/display/Bitmap.hpp"
#include "runtime/display/BitmapData.hpp"
#include "runtime/display/Clip.hpp"
#include "runtime/events/Connection.hpp"
#include "runtime/events/Event.hpp"

namespace durar {

/// The picture of a hidden-object level with everything drawn over it: the scenery that answers a tap, the
/// overlay, the creatures' hit areas, the markers, the hint and the expression. It tells a find from a miss and counts the taps that
/// find nothing; the level controller places, zooms and drags it as a whole.
///
/// Its origin is the picture's centre, about which the controller zooms: a picture wider than 1000 px has
/// its top-left corner at (-640, -437), any other at (-330, -450).
class Find_Content_Image : public rt::Container {
 public:
  /// Pictures up to this width are tall ones: placed as such and dragged up and down only.
  static constexpr double TALL_WIDTH = 1000;
  static constexpr double WIDE_LEFT = -640, WIDE_TOP = -437, TALL_LEFT = -330, TALL_TOP = -450;
  /// The fourth counted wrong tap wakes the sleeping clip.
  static constexpr int SLEEP_TAPS = 4;
  static inline const std::string RIGHT_SOUND = "sound/common/Effect_Right.mp3";

  /// Builds the view; it takes no taps until bugClickListenerOpen(). Hook arrays are indexed 1 to bugCount.
  Find_Content_Image(std::shared_ptr<rt::BitmapData> photo, std::shared_ptr<rt::Clip> blackMask,
                     std::shared_ptr<rt::Clip> bugClick, const std::string& frameName, std::shared_ptr<rt::Clip> prompt,
                     std::shared_ptr<rt::Clip> expression, int bugCount, std::vector<int> hookXp,
                     std::vector<int> hookYp, int expressionNum);
  ~Find_Content_Image() override;

  /// Whether a picture of this width is placed and dragged as a tall one.
  static bool isTall(double photoWidth) { return photoWidth <= TALL_WIDTH; }

  /// Told when the level's creatures are all found (with true), and at every fourth counted wrong tap.
  std::function<void(bool found)> bugClickHandler;
  std::function<void()> showZZZmc;

  /// The hit areas and the picture start (or stop) taking taps.
  void bugClickListenerOpen();
  void bugClickListenerClose();
  /// Shows the hint for 3 s, fades it out over 1 s and takes taps again, unless the level has ended.
  void promptOpen();
  /// Shows the creature's expression for `ms` milliseconds.
  void expressionOpen(double ms);
  void visibleMask(bool shown);
  /// Takes one off the wrong-tap counter, never below 0.
  void notClickCount();
  /// How many taps of the visit have counted as wrong so far (the counter's resets aside): the level tells
  /// by it whether a tap counted.
  int wrongTapsCounted() const { return wrongTaps_; }
  /// On a level of several creatures, puts a marker on every creature (replacing those shown).
  void newAllHook();
  /// Closes the taps for good: the level has ended, and nothing opens them again.
  void endTaps();
  bool tapsEnded() const { return sealed_; }
  /// Stops the hint's and the expression's tweens; nothing of the view fires after this.
  void stopAll();

  std::shared_ptr<rt::BitmapData> bd;
  std::shared_ptr<rt::Bitmap> bp;
  std::shared_ptr<rt::Clip> blackMask, bugClick, prompt, expression;
  std::shared_ptr<rt::Container> superContainer;
  /// The things over the picture that answer a tap which found no creature.
  std::shared_ptr<Find_Scenery> scenery;
  int bugCount = 1;
  /// Found flags of creatures 1 to bugCount (index 0 unused).
  std::vector<bool> aryBugBoo;
  std::vector<int> aryHookXp, aryHookYp;
  int expressionNum = 1;
  int clickCount = 0;
  bool clickBoo = false;

  /// Whether taps are taken now.
  bool tapsOpen() const { return open_; }
  /// Whether every creature has been found.
  bool allFound() const;
  /// The picture's size at scale 1.
  double photoWidth() const { return bd ? bd->width() : 0; }
  double photoHeight() const { return bd ? bd->height() : 0; }

  std::string className() const override { return "Find_Content_Image"; }

 private:
  void findClick(rt::Event& event);
  void wrongClick(rt::Event& event);
  /// A tap that found nothing: where it is answered, and counted.
  void miss(rt::Event& event);
  /// The number of the hit area under a stage point (1 to bugCount), or 0.
  int creatureAt(const rt::Event& event) const;
  void addHook(int n);
  void putOnTop(const std::shared_ptr<rt::DisplayObject>& object);

  bool open_ = false;
  bool sealed_ = false;
  /// Set by the find handler for the click it took, which the view then does not count as a wrong tap.
  bool skipWrong_ = false;
  int wrongTaps_ = 0;
  std::shared_ptr<rt::Tween> promptTween_, expressionTween_;
  rt::Connection findListener_, wrongListener_;
};

}  // namespace durar
