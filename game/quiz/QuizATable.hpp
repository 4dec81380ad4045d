#pragma once
#include <memory>
#include <string>
#include <vector>

#include "game/shell/StageListener.hpp"
#include "runtime/display/Clip.hpp"
#include "runtime/display/SimpleButton.hpp"
#include "runtime/events/Connection.hpp"
#include "runtime/events/Event.hpp"

namespace durar {

/// The quiz's level table: one card per level, locked or open with the best count of right answers and a
/// medal once passed, and the button that leaves the quiz. Releasing an open card sends "loadQuiz" with the
/// level's digit, rising to the shell; the quit button sends "removeQuiz" on the shared dispatcher. Cards
/// are drawn from the store when the table is first added to the stage and whenever setLevelStatus() runs.
///
/// A card counts a press that ends on it: press (the card shows pressed), then release on the card, also
/// after sliding off and back. A release anywhere else ends the press, so a swipe that ends on a card
/// starts nothing.
class QuizATable : public StageListenerSP {
 public:
  /// Cards in the art.
  static constexpr int levelNum = 3;
  /// The card frames.
  static constexpr int LOCKED_FRAME = 1, OPEN_FRAME = 2, PRESSED_FRAME = 3;
  /// The medal's frames.
  static constexpr int MEDAL_NOT_PASSED = 2, MEDAL_PASSED = 3;

  /// A table made from the art library's "QuizATable".
  static std::shared_ptr<QuizATable> create();
  QuizATable();

  /// The cards in use, in level order: card i (from 0) belongs to level i + 1.
  std::vector<std::shared_ptr<rt::Clip>> levelBtnVec;
  std::shared_ptr<rt::SimpleButton> quitQuiz_btn;

  /// Gives every card in use whose level is open the open look, from the store as it is now.
  void setLevelStatus();
  /// With true, arms the press on every card in use whose level is open, and the quit button; with false,
  /// disarms them all and ends a press under way.
  void tableBtnListenerControl(bool on);

  /// Whether card i (from 0) takes a press now.
  bool cardArmed(int index) const;
  /// Whether the quit button takes a click now.
  bool quitArmed() const { return quitListener_.connected(); }

  std::string className() const override { return "QuizATable"; }

 protected:
  void initial() override;

 private:
  struct CardWatch {
    rt::Connection press, release, leave;
  };
  /// The open look of card i: open frame, caption, count and medal; the card takes presses.
  void showOpen(int index);
  void armCard(int index);
  void onPress(int index);
  void onRelease(int index, rt::Event& event);
  void onLeave(int index);
  void endPress(int index);
  void onQuitQuiz();

  std::vector<CardWatch> watches_;
  rt::Connection quitListener_;
};

}  // namespace durar
