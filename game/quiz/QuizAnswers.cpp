/*
 * Loads the quiz answers from a JSON asset and hands out one level's lists at a time. The first
 * request for an asset folder parses the whole file into a static map, and later requests are
 * served from there. An unparsable file or an unknown level gives empty lists.
 */
#include "game/quiz/QuizAnswers.hpp"

#include <fstream>
#include <map>

#include <nlohmann/json.hpp>

#include "runtime/app/App.hpp"
#include "runtime/app/Log.hpp"

namespace durar {

namespace {

using Table = std::map<std::string, QuizAnswers::Level>;

Table read(const std::string& path) {
  Table table;
  std::ifstream in(path);
  // With exceptions turned off, a file that is absent or malformed yields a discarded value, which
  // the next check catches.
  const nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
  if (doc.is_discarded() || !doc.contains("levels") || !doc["levels"].is_object()) {
    rt::logOnce("quiz-answers:" + path, "the quiz's answer table " + path +
                                            " is missing or broken (run tools/quiz-questions/make_questions.py); "
                                            "no answer counts as right");
    return table;
  }
  for (const auto& [level, spec] : doc["levels"].items()) {
    QuizAnswers::Level entry;
    // A level that lacks either key gets an empty list for it.
    const auto right = spec.value("right", nlohmann::json::array()), cards = spec.value("cards", nlohmann::json::array());
    // Order matters, as index i serves frame i + 1: [2, 3, 1] makes option 3 right on frame 2.
    for (const auto& r : right)
      if (r.is_number_integer()) entry.right.push_back(r.get<int>());
    for (const auto& c : cards)
      if (c.is_string()) entry.cards.push_back(c.get<std::string>());
    table[level] = std::move(entry);
  }
  return table;
}

}  // namespace

QuizAnswers::Level QuizAnswers::of(const std::string& levelClip) {
  // Tests start apps on other asset folders: the table is kept per folder.
  static std::map<std::string, Table> read_;
  const std::string path = rt::App::current().assetDir() + "/" + FILE;
  auto at = read_.find(path);
  // An empty table is kept too, so a broken file is not read again for that folder.
  if (at == read_.end()) at = read_.emplace(path, read(path)).first;
  auto level = at->second.find(levelClip);
  if (level == at->second.end()) {
    // An unreadable file was already logged by `read`, so a missing level is reported only when
    // the table has entries.
    if (!at->second.empty())
      rt::logOnce("quiz-answers-level:" + levelClip, "the quiz's answer table has no level " + levelClip +
                                                         "; no answer counts as right");
    return {};
  }
  // Returned by value: callers may move the lists out without emptying the cached table.
  return level->second;
}

}  // namespace durar
