#pragma once
#include <functional>
#include <memory>
#include <string>

#include "game/quiz/QuizATable.hpp"
#include "game/quiz/QuizResult.hpp"
#include "game/shell/StageListener.hpp"
#include "runtime/anim/Tween.hpp"
#include "runtime/display/Clip.hpp"
#include "runtime/events/Connection.hpp"

namespace durar {

/// The quiz screen ("Quiz"): the level table, a level slid in over it, the result board after the level,
/// and the slide back. It owns the quiz's records: a level's result is stored here, and only a result that
/// arrives while its level is being played counts. It plays the quiz music, shows the house-ads banner
/// while the table is in view and reports the quiz's analytics.
///
/// The table, the level and the boards talk to it with bubbling ZOVEvents: "loadQuiz" (the level's digit),
/// "loadResult" (a QuizResult) and "backToTable" (none from a level, "endQuiz" from a board).
class QuizA : public StageListenerMC {
 public:
  /// Makes the level of an edition and digit ("aFree", "1"); null when the edition has no such level.
  using LevelMaker =
      std::function<std::shared_ptr<rt::DisplayObject>(const std::string& edition, const std::string& digit)>;

  /// Where the shared banner sits over the table, and where it is sent while a level or a board is in front.
  static constexpr int BANNER_X = 144, BANNER_Y = 600, BANNER_AWAY_X = -35;
  /// The slides between the table and what is in front of it.
  static constexpr double SLIDE_X = 1280, SLIDE_SECONDS = 0.7;
  static inline const std::string SLIDE_EASE = "easeOut";
  /// The last sheet's fall over the board.
  static constexpr double SHEET_FALL_Y = 768, SHEET_FALL_ROTATION = 35, SHEET_FALL_SECONDS = 1.25,
                          SHEET_FALL_DELAY = 0.2;
  static inline const std::string SHEET_FALL_EASE = "easeInOutQuart";
  static inline const std::string MUSIC = "sound/common/Music_BGM_QuizAF.mp3";
  static inline const std::string CLAPS = "sound/common/Effect_Claps.mp3";
  static constexpr double CLAPS_DELAY_MS = 500;
  static inline const std::string TIMED_EVENT = "QuizTime";

  /// What is in view.
  enum class State {
    Table,      // the table alone, cards armed
    Level,      // a level slid in (or sliding in) and played
    Board,      // a result board under the falling sheet
    Returning,  // sliding back to the table: nothing in front counts any more
  };

  /// A shell made from the art library's "QuizA" for an edition, with its level maker.
  static std::shared_ptr<QuizA> create(const std::string& edition, LevelMaker makeLevel);
  /// Stores the edition in AppData::QuizContentName at once.
  QuizA(std::string edition, LevelMaker makeLevel);

  const std::string edition;
  std::shared_ptr<rt::Clip> pagerBg_mc;
  std::shared_ptr<QuizATable> table_mc;
  /// The level being played or the result board; null while only the table is in view.
  std::shared_ptr<rt::DisplayObject> content_mc;
  /// The sheet of the last question while it falls over the board.
  std::shared_ptr<rt::DisplayObject> paper;

  /// Subscribes to (true) or drops (false) "loadQuiz", "loadResult" and "backToTable" on the shell.
  void quizEventListener(bool on);
  /// Slides the level of the digit in over the table. Ignored unless the table alone is in view; a digit
  /// without a level leaves the table as it was, armed again.
  void loadQuiz(const std::string& digit);
  /// Stores the result of the level in front and puts up its board under the falling sheet. Ignored unless
  /// a level is in front.
  void loadResult(const QuizResult& result);
  /// Slides back to the table, redrawing its cards when `data` is "endQuiz". Ignored unless a level or a
  /// board is in front: a second call while sliding back does nothing.
  void backToTable(const std::string& data);

  State state() const { return state_; }

  std::string className() const override { return "QuizA"; }

 protected:
  void initial() override;

 private:
  void finishReturn(bool redraw);
  void addBanner();
  void removeBanner();
  void dropPaper();
  /// Whether the event came from what is in front now.
  bool fromContent(const rt::Event& event) const;

  LevelMaker makeLevel_;
  State state_ = State::Table;
  rt::Connection loadQuizListener_, loadResultListener_, backListener_, removedListener_;
  std::shared_ptr<rt::Tween> paperTween_;
};

}  // namespace durar
