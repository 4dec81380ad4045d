// Every word a child or a parent sees is in the chosen language: the whole game walked in traditional and
// simplified Chinese, looking for Latin letters in the texts that show.
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "runtime/display/Container.hpp"
#include "runtime/display/Stage.hpp"
#include "runtime/display/TextField.hpp"
#include "tests/game/ScreenTour.hpp"

namespace durar {
namespace {

/// Words that stay as they are in every language: the names of this game and of the other apps.
const std::vector<std::string> NAMES = {"DURAR", "Glenmoor", "Pirrup", "Wendal"};

/// Where every language speaks for itself (the chooser greets and names each language in its own words),
/// and the line of machine information a grown-up reads out to support.
const std::set<std::string> OWN_WORDS = {"chooseLanguage", "info_Dp"};

bool hasLatinLetter(std::string text) {
  for (const std::string& name : NAMES)
    for (auto at = text.find(name); at != std::string::npos; at = text.find(name)) text.erase(at, name.size());
  for (unsigned char c : text)
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) return true;
  return false;
}

/// Visible texts with Latin letters, by their path of instance names, under `at`.
void latinTexts(const rt::DisplayObject& at, const std::string& path, bool ownWords, std::vector<std::string>& found) {
  if (!at.visible || at.alpha <= 0) return;
  ownWords = ownWords || OWN_WORDS.count(at.name) > 0;
  const std::string here = path + "/" + (at.name.empty() ? at.className() : at.name);
  if (auto* text = dynamic_cast<const rt::TextField*>(&at)) {
    if (!ownWords && hasLatinLetter(text->text())) found.push_back(here + " \"" + text->text() + "\"");
    return;
  }
  if (auto* container = dynamic_cast<const rt::Container*>(&at))
    for (const auto& child : container->children()) latinTexts(*child, here, ownWords, found);
}

class ChosenLanguage : public test::ScreenTour {};

TEST_F(ChosenLanguage, NoLatinTextShowsInChinese) {
  for (const char* language : {"tc", "sc"}) {
    SCOPED_TRACE(language);
    speak(language);
    std::string last;
    tour([&](const std::string& where) {
      last = where;
      if (AppData::LANGUAGE != language) speak(language);  // the chooser is left as it was chosen
      std::vector<std::string> found;
      latinTexts(app->stage(), "", false, found);
      for (const std::string& text : found) ADD_FAILURE() << language << ", " << where << ": " << text;
    });
    EXPECT_EQ(last, "quiz level 1, the right answer after a wrong one") << "the tour went all the way";
  }
}

}  // namespace
}  // namespace durar
