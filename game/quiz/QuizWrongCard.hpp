#pragma once
#include <memory>
#include <string>

#include "runtime/display/Clip.hpp"

namespace durar {

/// The card after a wrong answer, which teaches: the right answer's picture and a heading that names it
/// ("It's the grasshopper!"), then the same fact the question shows after a right answer. Written by
/// tools/quiz-questions as one clip per art set, its frames labelled "wrong1_<card>" and "wrong2_<card>"
/// (two wordings of the heading) for each card a question shows after a right answer.
class QuizWrongCard {
 public:
  QuizWrongCard() = delete;

  /// The clip of the app's art set: "QuizWrongCardA1" when AppData::AppName is "REDU1", else "QuizWrongCard".
  static std::string symbol();
  /// The frame for a question whose right answer tells `card`, in wording 1 or 2.
  static std::string label(int wording, const std::string& card);
  /// The card on that frame; null when the art has no such card (the level then shows a plain wrong card).
  static std::shared_ptr<rt::Clip> create(int wording, const std::string& card);

  /// How long the close button stays away after the card has grown in, so that a child who taps on at once
  /// still sees which one was right before the question goes.
  static constexpr double LOOK_S = 1.5;
  /// The close button's pop once it comes.
  static constexpr double POP_S = 0.3;
};

}  // namespace durar
