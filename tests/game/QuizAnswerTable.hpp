#pragma once
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/support/TestApp.hpp"

namespace durar::test {

/// One level's row of the quiz's answer table as tools/quiz-questions writes it: the right option and the card
/// after a right answer, frames 1 to 5. Empty when the table or the level is missing, so the test fails on it.
struct QuizAnswerRow {
  std::vector<int> right;
  std::vector<std::string> cards;
};

inline QuizAnswerRow quizAnswersOf(const std::string& levelClass) {
  std::ifstream in(rt::test::sourceDir() + "/assets/data/quiz-answers.json");
  const nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
  if (doc.is_discarded() || !doc.contains("levels") || !doc["levels"].contains(levelClass)) return {};
  const nlohmann::json& row = doc["levels"][levelClass];
  return {row.value("right", std::vector<int>{}), row.value("cards", std::vector<std::string>{})};
}

}  // namespace durar::test
