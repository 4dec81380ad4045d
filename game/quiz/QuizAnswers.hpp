#pragma once
#include <string>
#include <vector>

namespace durar {

/// The answer table the quiz levels play by, as tools/quiz-questions writes it to data/quiz-answers.json in
/// the assets: per level clip, the right option of each frame (1 to 3) and the card shown after it.
class QuizAnswers {
 public:
  struct Level {
    std::vector<int> right;
    std::vector<std::string> cards;
  };
  static constexpr const char* FILE = "data/quiz-answers.json";

  /// The table of one level clip, from the running app's assets (read once per asset folder). A file that is
  /// missing or broken, or a level it lacks, is reported once on stderr and gives empty tables: every answer
  /// is then a wrong one, and nothing crashes.
  static Level of(const std::string& levelClip);
};

}  // namespace durar
