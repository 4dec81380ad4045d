#include "game/quiz/QuizWrongCard.hpp"

#include "game/shell/AppData.hpp"
#include "runtime/app/App.hpp"
#include "runtime/library/Library.hpp"

namespace durar {

std::string QuizWrongCard::symbol() {
  return AppData::AppName == "REDU1" ? "QuizWrongCardA1" : "QuizWrongCard";
}

std::string QuizWrongCard::label(int wording, const std::string& card) {
  return "wrong" + std::to_string(wording == 2 ? 2 : 1) + "_" + card;
}

std::shared_ptr<rt::Clip> QuizWrongCard::create(int wording, const std::string& card) {
  auto& library = rt::App::current().service<rt::Library>();
  const std::string at = label(wording, card);
  if (card.empty() || !library.has(symbol())) return nullptr;
  // An unknown card logs once, from the library.
  auto clip = library.createClip(symbol(), at);
  if (!clip || clip->frameOfLabel(at) == 0) return nullptr;
  clip->gotoAndStop(at);
  return clip;
}

}  // namespace durar
