#pragma once
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "runtime/anim/Tween.hpp"
#include "runtime/display/Clip.hpp"
#include "runtime/display/TextField.hpp"
#include "runtime/events/Connection.hpp"

namespace durar {

/// A quiz level: a clip of the art with one frame per question, asked in a random order. A touch on one of
/// the three answers shows a tick or a cross and a card (the question's own after a right answer; after a
/// wrong one, a card that shows the right answer and the same fact); closing the card tears the question's
/// sheet off, and it falls away over the next question. After the last question the level sends "loadResult"
/// with a QuizResult, rising to the quiz shell; its back button sends "backToTable".
///
/// A level class only fills the two tables (`setAnswer`); it is made complete by its `create()`, before it is
/// added to the stage. The first Back (or leaving the stage) ends the level for good: options, card and
/// back button stop listening and every pending tween and delayed sound of it is dropped, so it sends
/// nothing more.
class AbstractQuizA_LV : public rt::Clip {
 public:
  static inline const std::string RIGHT_SOUND = "sound/common/Effect_AnswerRight.mp3";
  static inline const std::string WRONG_SOUND = "sound/common/Effect_Wrong2.mp3";
  static inline const std::string TEAR_SOUND = "sound/common/Effect_RippingPaper.mp3";
  /// The answer sounds wait this long after the touch.
  static constexpr double ANSWER_SOUND_DELAY_MS = 100;
  /// The torn sheet: its picture's size and where it covers the level.
  static constexpr int SHEET_WIDTH = 1024, SHEET_HEIGHT = 600;
  static constexpr double SHEET_X = -128, SHEET_Y = 150;
  /// Where the sheets fall to, and how far they turn (degrees).
  static constexpr double FALL_Y = 768, FALL_ROTATION = 35;
  /// The card's centre in the level.
  static constexpr double WINDOW_X = 384, WINDOW_Y = 384;
  /// The card waits this long after the touch, then grows in over GROW_S (seconds).
  static constexpr double GROW_DELAY_S = 0.3, GROW_S = 0.75;

  ~AbstractQuizA_LV() override;

  /// The card clip of the app's art set: "Find_EndTxtA1" when AppData::AppName is "REDU1", else "Find_EndTxt".
  static std::string guideWindowSymbol();

  int questionCount = 0;
  int countRight = 0, countWrong = 0;
  int scorePerQuiz = 0;
  int score = 0;
  /// Frames not asked yet.
  std::vector<int> frameAry;
  /// Right option (1 to 3) and card label after a right answer, of frame i + 1 at index i.
  std::vector<int> answerAry;
  std::vector<std::string> endTxtAry;
  /// The tick's x for a right answer on option 1, 2 and 3.
  std::array<double, 3> xPosAry{94, 383, 673};
  std::vector<std::shared_ptr<rt::DisplayObject>> optionBtnVec;
  std::shared_ptr<rt::DisplayObject> previous_btnP;
  std::shared_ptr<rt::Clip> topic_mcP;
  std::shared_ptr<rt::TextField> levelNum_txtP;
  /// Made on first use and kept.
  std::shared_ptr<rt::DisplayObject> signRight, signWrong;
  /// The open card and the creature board inside it; null while no card is open. After a wrong answer the
  /// card is a QuizWrongCard, which shows the right answer, and its close button comes a moment later.
  std::shared_ptr<rt::Clip> endTxt, animalRaiseBoard;
  /// The sheet now falling (a PaperBg holding the sheet's picture as its child "sheet"), null when none is.
  std::shared_ptr<rt::Clip> paper;

  /// Whether a touch on an answer counts now.
  bool optionsArmed() const { return optionsArmed_; }
  /// Whether the open card is one that shows the right answer after a wrong one.
  bool teaching() const { return teaching_; }
  /// Whether the level has ended (Back, leaving the stage, or the result sent): it sends nothing more.
  bool ended() const { return ended_; }
  /// Tweens of the level still waiting or running.
  int pendingTweens() const;

  std::string className() const override { return "AbstractQuizA_LV"; }

 protected:
  AbstractQuizA_LV() = default;

  /// Fills answerAry and endTxtAry; runs once, as the last step of set-up.
  virtual void setAnswer() = 0;

  /// Builds the level class T from its art symbol and sets it up.
  template <class T>
  static std::shared_ptr<T> build(const std::string& symbol) {
    auto level = std::make_shared<T>();
    buildArt(*level, symbol);
    level->init();
    return level;
  }

 private:
  static void buildArt(AbstractQuizA_LV& level, const std::string& symbol);
  void init();
  void initPublicObjsOnStage();
  void armOptions();
  void disarmOptions();
  void onOptionClick(const rt::DisplayObject& button);
  void creatGuideWindow(bool right, const std::string& card);
  void showClose(const std::shared_ptr<rt::DisplayObject>& close);
  void watchClose(rt::DisplayObject& close);
  void removeGuideWindow();
  void closeGuideWindow();
  void gotoNext();
  void tearSheet();
  void disposePaper();
  /// Lets the pictures of the sheet go.
  void freeSheet();
  void showQuestion(int frame);
  void onClick();
  /// Ends the level: nothing of it listens or waits any more.
  void end();
  std::shared_ptr<rt::DisplayObject> sign(std::shared_ptr<rt::DisplayObject>& slot, const std::string& symbol);
  int rightOptionOf(int frame) const;
  std::string cardOf(int frame) const;

  bool optionsArmed_ = false;
  bool ended_ = false;
  bool teaching_ = false;
  /// The clock's time at which the answer sound is due; a Back before it drops the sound.
  double answerSoundDueMs_ = -1;
  /// The tiles of the falling sheet's picture.
  std::shared_ptr<rt::Container> sheetPicture_;
  std::shared_ptr<rt::Tween> growTween_, lookTween_, popTween_, closeTween_, fallTween_;
  rt::Connections optionClicks_;
  rt::Connection closeClick_, backClick_, removed_;
};

}  // namespace durar
