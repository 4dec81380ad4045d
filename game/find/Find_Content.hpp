#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "game/find/Find_Content_Image.hpp"
#include "game/find/Find_Inf_AF.hpp"
#include "game/find/PictureMotion.hpp"
#include "game/lib/display/NumCount.hpp"
#include "game/lib/display/Star.hpp"
#include "game/lib/utils/TaloTimer.hpp"
#include "game/shell/StageListener.hpp"
#include "runtime/anim/Tween.hpp"
#include "runtime/app/DoubleTap.hpp"
#include "runtime/app/DragVelocity.hpp"
#include "runtime/display/Bitmap.hpp"
#include "runtime/events/Connection.hpp"
#include "runtime/events/Event.hpp"

namespace durar {

/// Runs one visit to a hidden-object level: the topic card, then play with the tool row (hint, answer,
/// topic), the arrow panel (Home, Menu), zoom (a pinch, Ctrl+wheel, a double tap, the plain wheel) and drag of
/// the picture, which glides on when let go while moving; a find or the answer ends the level
/// with the creature's expression, the stars (not after the answer) and the end card with the overlay
/// switch, the closing text and Again. Page arrows lead to the neighbouring levels from the start.
///
/// Everything is built when it is first added to the stage. Every tween and timer of the visit is kept by
/// purpose; tear-down (before leaving, or when taken off the stage) stops them all, so nothing of a visit
/// fires after it.
class Find_Content : public StageListenerMC {
 public:
  /// Home of the picture view, the tool row's y.
  static constexpr double bgXp = 384, bgYp = 376, buttonYPosition = 72;
  /// Zoom range of the picture; presses at or below DRAG_SCALE snap it home instead of dragging.
  static constexpr double MIN_SCALE = 0.8, MAX_SCALE = 1.95, START_SCALE = 0.85, HOME_SCALE = 0.9, DRAG_SCALE = 0.9;
  /// A press that goes this far sideways is no tap.
  static constexpr double SWIPE_X = 80;
  /// A press that moves less than this stays a tap on what it pressed (a finger's jitter).
  static constexpr double TAP_SLOP = 8;
  /// A double tap on the picture zooms in by this step, up to MAX_SCALE; one at MAX_SCALE goes back to the
  /// start view. Within ZOOM_BACK_NEAR of MAX_SCALE counts as at it, as a step too small to see would seem to
  /// do nothing: a step that would end that near goes all the way, and one from that near goes back.
  static constexpr double ZOOM_STEP = 1.5, ZOOM_BACK_NEAR = 1.05;
  /// One notch of a plain mouse wheel zooms by this factor about the pointer.
  static constexpr double WHEEL_STEP = 1.25;
  /// A drag let go at this speed or more (stage pixels per millisecond) glides on.
  static constexpr double GLIDE_SPEED = 0.2;
  /// The area the picture covers when it is larger than it: x from -256 to 1024, y from 0 to 752.
  static constexpr double AREA_LEFT = -256, AREA_WIDTH = 1280, AREA_HEIGHT = 752;
  /// The arrow panel opens this much higher than its closed y.
  static constexpr double ARROW_RISE = 122;
  static constexpr double HINT_MS = 3000, STAR_MS = 2600;
  /// A new level's page arrows rest this long (its topic card's drop): a quick second tap on an arrow lands on
  /// the next level's arrow, in the same place, and would skip that level.
  static constexpr double PAGE_REST_MS = 500;
  static inline const std::string BUTTON_SOUND = "sound/common/Effect_button2.mp3";
  static inline const std::string MASK_SOUND = "sound/common/Effect_button1.mp3";
  static inline const std::string TOOLS_SOUND = "sound/common/Effect_tools.mp3";
  static inline const std::string HEART_SOUND = "sound/common/Effect_HeartBeat.mp3";
  static inline const std::string RIGHT_SOUND = "sound/common/Effect_Right.mp3";
  static inline const std::string BELL_SOUND = "sound/common/Effect_Bell.mp3";
  static inline const std::string STAR_SOUND = "sound/common/Effect_Right2.mp3";
  static inline const std::string PAGE_SOUND = "sound/common/Effect_PagesFlick.mp3";

  explicit Find_Content(std::shared_ptr<Find_Inf_AF> record);
  ~Find_Content() override;

  /// How the controller leaves with a navigation key, tearing down first; false when it was refused (the
  /// visit goes on). Set by `Find`; without it the controller asks the switcher itself.
  std::function<bool(const std::string& key, const std::function<void()>& tearDown)> leaveTo;

  /// From the picture view: every creature found (true); the answer ends the level with false.
  void bugClickHandler(bool found);
  /// From the picture view at the fourth counted wrong tap: the sleeping clip, once a double tap can no longer
  /// take that tap back.
  void showZZZmc();
  /// Stops everything of the visit: sound, listeners, tweens, timers; drops the record.
  void removeMC();

  std::shared_ptr<Find_Inf_AF> findInf;
  std::shared_ptr<Find_Content_Image> imageContainer;
  /// What shows behind the picture when it is smaller than the screen.
  std::shared_ptr<rt::Bitmap> backdrop;
  bool isStraight = false;
  bool isTopicTxt = false;
  bool isArrow = false;
  bool isShowStar = true;
  bool isMask = true;
  int numCountPromptInt = 0, numCountAnsInt = 0;
  std::shared_ptr<NumCount> numCountPrompt, numCountAns;
  std::shared_ptr<rt::DisplayObject> btnPrompt, btnAns, btnTopic, btnPageNext, btnPagePrev, btnEndComment, btnAgain;
  std::shared_ptr<rt::Clip> btnMask, topicTxt, endTxt, arrowTools, zzzmc;
  std::shared_ptr<Star> starScore;
  std::optional<TaloTimer> pageTimer;
  /// The sleeping clip waits out the double-tap window, as the tap that woke it may be the first of two.
  std::optional<TaloTimer> sleepTimer;
  double tempStartDragX = 0;
  bool clickMove = false;

  /// The x of the tool row's three places in the current layout.
  static double toolX(int place);
  /// The arrow panel's closed y on this system.
  static double arrowClosedY();
  /// Where the picture may be dragged at its present zoom: x from left to right, y from top to bottom. A
  /// tall picture keeps x 384 while it is narrower than the screen's visible strip; wider, it may go sideways
  /// until either edge reaches x 384.
  rt::Rect dragBounds() const;

  bool tornDown() const { return tornDown_; }
  bool levelEnded() const { return levelEnded_; }
  /// Whether a press is being followed now.
  bool dragging() const { return dragging_; }
  /// Whether a zoom is easing to its scale, or the picture gliding after a fling.
  bool zooming() const { return motion_ && motion_->zooming(); }
  bool gliding() const { return motion_ && motion_->gliding(); }
  /// Tweens and timers of the visit still to fire.
  int pendingCount() const;

  std::string className() const override { return "Find_Content"; }

 protected:
  void initial() override;

 private:
  using Props = std::vector<rt::TweenProperty>;
  /// Starts the tween of a purpose, replacing (killing) the one before; its completion runs only while the
  /// visit lives.
  std::shared_ptr<rt::Tween> tweenFor(const std::string& purpose, std::shared_ptr<rt::DisplayObject> target,
                                      Props props, rt::TweenOptions options, std::function<void()> done = {});
  void stopTween(const std::string& purpose);
  /// The one pending timer: a new one replaces the old.
  void startPageTimer(double ms, std::function<void()> done);
  void stopPageTimer();

  void buildPageButtons();
  void showPageButtons();
  void showTopic();
  void hideTopic();
  void topicClick();
  void startPlay();
  void toolClick(const std::string& button);
  void useAnswer();
  void useHint();
  void hintShows();
  void hintDone();
  void setToolClicks(bool prompt, bool ans, bool topic);
  void toggleArrow();
  void closeArrow();
  void arrowPress(const std::string& button);
  void zoom(rt::Event& event);
  void press(rt::Event& event);
  void move(rt::Event& event);
  void release(rt::Event& event);
  void wheel(rt::Event& event);
  /// Every click, after the picture view has taken it: the second tap of a double tap zooms.
  void pictureClick(rt::Event& event);
  void zoomStepAt(rt::Point at);
  void showSleepingClip();
  /// While the hint's or the level end's tween takes the picture home, nothing else moves it.
  bool pictureTaken() const;
  void keepInBounds();
  void goHome(double scale);
  void expressionStep();
  void starsStep();
  void endComment();
  void maskPress();
  void commentClick();
  void closeEndText();
  void pageClick(const std::string& button);
  /// Tears down and leaves with a key; a refused key leaves the visit as it was.
  void leave(const std::string& key);
  rt::Point local(const rt::Event& event) const;
  std::shared_ptr<rt::DisplayObject> art(const std::string& className, const std::string& instanceName);
  static void dim(const std::shared_ptr<rt::DisplayObject>& object, bool dimmed);

  bool tornDown_ = false;
  double openedAt_ = 0;
  bool levelEnded_ = false;
  bool hintUsed_ = false;
  bool endTxtPlaced_ = false;
  bool pressing_ = false, dragging_ = false;
  rt::Point grab_, pressAt_;
  std::unique_ptr<PictureMotion> motion_;
  rt::DoubleTap doubleTap_;
  rt::DragVelocity fingerSpeed_;
  /// Whether the press has stayed within the tap slop.
  bool tapLike_ = false;
  /// The view's count of wrong taps when the press began, and what the first tap of a pair added to it.
  int wrongBeforePress_ = 0, firstTapWrong_ = 0;
  std::map<std::string, std::shared_ptr<rt::Tween>> tweens_;
  rt::Connection promptClick_, ansClick_, topicClick_, topicCardClick_, closeClick_;
  rt::Connection moveListener_, upListener_, removedListener_;
  rt::Connections listeners_;
};

}  // namespace durar
