/*
 * Drives the running game through its screens and calls the visit callback with a readable label
 * at each stop, so the checks live in the callback and the navigation lives here. Between stops it
 * opens a screen by key, waits for it to settle and taps its children. The order matters: the
 * sticker store is written before the book opens and put back afterwards, and each unit number is
 * set before its map is opened. The levels are reached from one another by going on from the
 * first.
 */
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "game/browse/Category.hpp"
#include "game/browse/ComingSoon.hpp"
#include "game/browse/MoreApps.hpp"
#include "game/browse/StickerBook.hpp"
#include "game/find/Find.hpp"
#include "game/find/Find_Content.hpp"
#include "game/front/Tools.hpp"
#include "game/front/ZOVa_TitlePage.hpp"
#include "game/lib/net/TaloSharedObject.hpp"
#include "game/quiz/AbstractQuizA_LV.hpp"
#include "game/quiz/QuizA.hpp"
#include "game/quiz/QuizATable.hpp"
#include "game/shell/FindLevelTable.hpp"
#include "runtime/library/Library.hpp"
#include "tests/game/BrowseFixture.hpp"

namespace durar::test {

/// Walks the whole game through the real switcher, stopping on every screen and every panel a player can
/// bring up, so that a check can look at what shows at each stop.
class ScreenTour : public BrowseFixture {
 protected:
  using Visit = std::function<void(const std::string& where)>;

  // The language is held in two places, the AppData global and the Library service, and both are
  // set here so that they cannot disagree. The tour itself never chooses a language.
  void speak(const std::string& language) {
    AppData::LANGUAGE = language;
    app->service<rt::Library>().setLanguage(language);
  }

  void tour(const Visit& visit) {
    ZOVa_SceneMain::Map_PackNum = 1;
    open<rt::DisplayObject>("ChooseLanguage");
    waitMs(1000);
    visit("language chooser");

    auto page = open<ZOVa_TitlePage>("Home");
    waitMs(3500);
    visit("title page");
    tap(*page->bugInf_mc);
    waitMs(600);
    visit("title page, star card out");
    page->tools_btn->tweenMenu();
    waitMs(600);
    visit("title page, tool strip open");
    tap(*page->tools_btn->info_btn);
    waitMs(600);
    visit("product information");
    // Reassigned so that the taps below go to the page opened here and not to the earlier one.
    page = open<ZOVa_TitlePage>("Home");
    waitMs(3500);
    page->tools_btn->tweenMenu();
    waitMs(600);
    tap(*page->tools_btn->exit_btn);
    waitMs(600);
    visit("exit panel");

    // The book with one creature found, its card, and a creature still hidden; the store is left as it was.
    const auto stored = TaloSharedObject::localLoad(AppData::AppName, FindLevelTable::STORE_KEY);
    std::vector<bool> passes(FindLevelTable::PASS_SLOTS, false);
    // Passes count from 1 and stickers from 0: slot 1 belongs to stickers[0], tapped below for its
    // card, while stickers[1] stays hidden.
    passes[1] = true;
    TaloSharedObject::localSave(AppData::AppName, FindLevelTable::STORE_KEY, passes);
    auto book = open<StickerBook>("Stickers");
    waitMs(600);
    visit("sticker book");
    tap(*book->stickers[0]);
    waitMs(600);
    visit("sticker book, a fact card");
    tap(*book->factCard->getChildByName("close_btn"));
    tap(*book->stickers[1]);
    waitMs(300);
    visit("sticker book, a sticker still hidden");
    TaloSharedObject::localSave(AppData::AppName, FindLevelTable::STORE_KEY,
                                stored ? *stored : nlohmann::json(std::vector<bool>(FindLevelTable::PASS_SLOTS, false)));

    for (int unit = 1; unit <= 11; ++unit) {
      ZOVa_SceneMain::Map_PackNum = unit;
      go("Menu");
      waitMs(1200);
      visit("map, unit " + std::to_string(unit));
    }

    go("u1");
    // The walk normally ends at the break, once the screen is no longer a Find with content. The
    // limit of 40 only stops it if Next never leads out of the levels.
    for (int levels = 0; levels < 40; ++levels) {
      auto* level = dynamic_cast<Find*>(scene->tempContainer.get());
      if (!level || !level->content) break;
      auto content = level->content;
      const std::string key = content->findInf ? content->findInf->frameName : "?";
      waitMs(600);
      visit("level " + key + ", topic card");
      // The topic card has to be tapped away first, since that brings the tools holding btnArrow.
      tap(*content->topicTxt);
      waitMs(600);
      tap(*content->arrowTools->getChildByName("btnArrow"));
      waitMs(600);
      visit("level " + key + ", arrow panel open");
      go("Next");
    }

    for (int n = 11; n <= 19; ++n) {
      go("u" + std::to_string(n));
      visit("gallery " + std::to_string(n));
    }
    go("Edu");
    visit("lessons");
    auto apps = open<MoreApps>("More");
    visit("more apps");
    if (AppData::OperatingSystem == "Android") {
      tap(*apps->appButtons[0]);
      visit("more apps, grown-ups' question");
    }
    auto soon = open<ComingSoon>("u20");
    for (int p = 1; p <= ComingSoon::PAGES; ++p) {
      waitMs(600);
      visit("coming soon, page " + std::to_string(p));
      tap(*soon->btnPageNext);
    }

    auto quiz = open<QuizA>("Quiz");
    waitMs(1500);
    visit("quiz table");
    if (quiz && quiz->table_mc && !quiz->table_mc->levelBtnVec.empty()) {
      tap(*quiz->table_mc->levelBtnVec[0]);
      waitMs(2500);
      visit("quiz level 1");
      if (auto level = std::dynamic_pointer_cast<AbstractQuizA_LV>(quiz->content_mc)) {
        const int frame = level->currentFrame();
        // Frames count from 1 and answers from 0, so frame 4 reads answerAry[3]. A frame outside
        // the list falls back to 1.
        const int right = frame >= 1 && frame <= int(level->answerAry.size()) ? level->answerAry[frame - 1] : 1;
        // With answers numbered 1 to 3 and buttons from 0, this picks the button after the right
        // one: answer 1 taps button 1, and answer 3 wraps round to button 0.
        tap(*level->optionBtnVec.at(right % 3));
        waitMs(3000);  // the card has grown and its close button has come
        visit("quiz level 1, the right answer after a wrong one");
      }
    }
  }
};

}  // namespace durar::test
