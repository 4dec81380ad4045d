// The sticker book under the real switcher: what the stored passes show, in every language and after a
// restart, what a tap on a sticker brings up, the ways back to the title page, the star card's button that
// opens it, and its pictures going with it.
#include <algorithm>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "game/browse/StickerBook.hpp"
#include "game/find/Find_Inf_AF.hpp"
#include "game/front/ZOVa_TitlePage.hpp"
#include "game/lib/net/TaloSharedObject.hpp"
#include "game/shell/FindLevelTable.hpp"
#include "runtime/display/Bitmap.hpp"
#include "runtime/display/Stage.hpp"
#include "runtime/display/TextField.hpp"
#include "runtime/library/Library.hpp"
#include "tests/game/BrowseFixture.hpp"

namespace durar {
namespace {

using nlohmann::json;

/// The level cards' words, which the book shows too.
const json& cardTexts() {
  static const json texts = [] {
    std::ifstream in(rt::test::sourceDir() + "/tools/find-cards/texts.json");
    return json::parse(in);
  }();
  return texts;
}

std::string textUnder(rt::Container& root, const std::string& name) {
  std::function<std::string(rt::Container&)> walk = [&](rt::Container& at) -> std::string {
    for (const auto& child : at.children()) {
      if (auto* field = dynamic_cast<rt::TextField*>(child.get()); field && child->name == name) return field->text();
      if (auto* inner = dynamic_cast<rt::Container*>(child.get()))
        if (std::string found = walk(*inner); !found.empty()) return found;
    }
    return {};
  };
  return walk(root);
}

class StickerBookTest : public test::BrowseFixture {
 protected:
  void speak(const std::string& language) {
    AppData::LANGUAGE = language;
    app->service<rt::Library>().setLanguage(language);
  }
  /// Stores these levels, and no other, as passed.
  static void storePasses(const std::set<std::string>& keys) {
    json flags = json::array();
    for (int slot = 0; slot < FindLevelTable::PASS_SLOTS; ++slot) {
      const FindLevel* level = FindLevelTable::atSlot(slot);
      flags.push_back(level && keys.count(std::string(level->key)) > 0);
    }
    TaloSharedObject::localSave(AppData::AppName, FindLevelTable::STORE_KEY, flags);
  }
  std::shared_ptr<StickerBook> book() {
    auto opened = open<StickerBook>("Stickers");
    frames(2);
    return opened;
  }
  /// What the book shows, level by level, against the levels that should be found.
  void expectShows(StickerBook& shown, const std::set<std::string>& found, const std::string& lang) {
    ASSERT_EQ(shown.keys.size(), FindLevelTable::LEVELS.size());
    for (std::size_t i = 0; i < shown.keys.size(); ++i) {
      const std::string& key = shown.keys[i];
      const bool expected = found.count(key) > 0;
      SCOPED_TRACE(key + " in " + lang);
      EXPECT_EQ(std::string(FindLevelTable::LEVELS[i].key), key) << "level order";
      EXPECT_EQ(shown.isFound(key), expected);
      EXPECT_EQ(shown.stickers[i]->currentLabel(), expected ? StickerBook::FOUND : StickerBook::HIDDEN);
      EXPECT_EQ(shown.names[i]->visible, expected) << "a name is told only once found";
      if (!expected) continue;
      EXPECT_EQ(shown.names[i]->currentLabel(), lang);
      EXPECT_EQ(textUnder(*shown.names[i], "name_txt"), cardTexts()["levels"][key]["name"][lang].get<std::string>());
    }
  }
  void restart() {
    scene.reset();
    app->stage().removeChildren();
    SoundControl::reset();
    TaloTimer::removeAll();
    app.reset();
    app = std::make_unique<rt::App>(rt::App::Mode::Headless, options);
  }
};

TEST_F(StickerBookTest, ShowsTheStoredPassesInEveryLanguage) {
  struct Case {
    std::set<std::string> passed;
    const char* lang;
  };
  std::set<std::string> every;
  for (const FindLevel& level : FindLevelTable::LEVELS) every.insert(std::string(level.key));
  const Case cases[] = {
      {{}, "en"}, {{}, "tc"}, {{}, "sc"},
      {{"A1"}, "tc"},
      {{"D2", "J1"}, "sc"},
      {{"B1", "G1", "G2", "I2"}, "en"},
      {every, "en"}, {every, "tc"}, {every, "sc"},
  };
  for (const Case& c : cases) {
    speak(c.lang);
    storePasses(c.passed);
    auto shown = book();
    ASSERT_NE(shown, nullptr);
    expectShows(*shown, c.passed, c.lang);
    go("Home");
  }
}

TEST_F(StickerBookTest, AMalformedPassArrayShowsWhatItCanAndNeverCrashes) {
  struct Case {
    const char* stored;
    std::set<std::string> found;
  };
  const Case cases[] = {
      {R"("not an array")", {}},
      {R"([false, true])", {"A1"}},
      {R"([false, 1, true, "yes", null, true])", {"B1", "D2"}},
      {R"([false, true, true, true, true, true, true, true, true, true, true, true, true, true, true, true, true, true, true])",
       {"A1", "B1", "C1", "D1", "D2", "D3", "E1", "E2", "F1", "G1", "G2", "H1", "I1", "I2", "J1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    TaloSharedObject::localSave(AppData::AppName, FindLevelTable::STORE_KEY, json::parse(c.stored));
    auto shown = book();
    ASSERT_NE(shown, nullptr);
    expectShows(*shown, c.found, "en");
    go("Home");
  }
}

TEST_F(StickerBookTest, APassIsInColourAtOnceAndAfterARestart) {
  for (const char* lang : {"en", "tc", "sc"}) {
    SCOPED_TRACE(lang);
    TaloSharedObject::clearSO(AppData::AppName);
    speak(lang);
    expectShows(*book(), {}, lang);
    go("Home");
    // The level's own record writes the pass, as a find does.
    Find_Inf_AF("C1").saveSO_levelPass();
    expectShows(*book(), {"C1"}, lang);

    restart();
    speak(lang);
    expectShows(*book(), {"C1"}, lang);
  }
}

TEST_F(StickerBookTest, AFoundStickerShowsItsFactAndAGreyOneOnlySaysItIsStillHidden) {
  struct Case {
    const char* key;
    const char* lang;
    bool found;
    bool closeByDim;  // else by the card's close button
  };
  const Case cases[] = {
      {"B1", "en", true, false}, {"J1", "tc", true, true}, {"H1", "sc", true, false},
      {"A1", "en", false, false}, {"I2", "tc", false, false}, {"E1", "sc", false, false},
  };
  storePasses({"B1", "H1", "J1"});
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " in " + c.lang);
    speak(c.lang);
    auto shown = book();
    const std::size_t index = static_cast<std::size_t>(
        std::find(shown->keys.begin(), shown->keys.end(), c.key) - shown->keys.begin());
    ASSERT_LT(index, shown->keys.size());
    tap(*shown->stickers[index]);
    if (!c.found) {
      EXPECT_EQ(shown->factCard, nullptr) << "a creature not yet found tells nothing of itself";
      ASSERT_NE(shown->hiddenBubble, nullptr);
      EXPECT_TRUE(shown->hiddenBubble->visible);
      EXPECT_DOUBLE_EQ(shown->hiddenBubble->alpha, 1);
      EXPECT_EQ(shown->hiddenBubble->currentLabel(), c.lang);
      EXPECT_FALSE(textUnder(*shown->hiddenBubble, "words_txt").empty());
      const rt::Rect b = shown->hiddenBubble->getBounds(nullptr);
      EXPECT_LE(b.y + b.height, 768 - 40) << "the bubble keeps clear of the view's lower edge";
      waitMs((StickerBook::BUBBLE_SECONDS + 0.6) * 1000);
      EXPECT_DOUBLE_EQ(shown->hiddenBubble->alpha, 0) << "the bubble fades by itself";
      go("Home");
      continue;
    }
    EXPECT_EQ(shown->hiddenBubble, nullptr);
    ASSERT_NE(shown->factCard, nullptr);
    EXPECT_EQ(shown->factKey, c.key);
    EXPECT_EQ(shown->factCard->currentLabel(), c.key) << "the level's own closing card";
    EXPECT_EQ(textUnder(*shown->factCard, "fact_txt"), cardTexts()["levels"][c.key]["fact"][c.lang].get<std::string>());
    EXPECT_EQ(textUnder(*shown->factCard, "title_txt"), cardTexts()["cardTitle"][c.lang].get<std::string>());
    // While the card shows, the stickers under it rest: a tap there reaches the dim, which closes the card.
    waitMs(500);
    const rt::Point other = centre(*shown->stickers[(index + 1) % shown->stickers.size()]);
    auto reached = app->stage().findTarget(other);
    bool onTop = false;
    for (const rt::DisplayObject* at = reached.get(); at; at = at->parent())
      onTop = onTop || at == shown->factDim.get() || at == shown->factCard.get();
    EXPECT_TRUE(onTop) << "the stickers rest under the card";
    if (c.closeByDim) {
      // Beside the card, at the lower left of the view.
      app->input().press({200, 700});
      app->step();
      app->input().release({200, 700});
      app->step();
    } else {
      auto close = shown->factCard->getChildByName("close_btn");
      ASSERT_NE(close, nullptr);
      tap(*close);
    }
    EXPECT_EQ(shown->factCard, nullptr);
    EXPECT_EQ(shown->factDim, nullptr);
    EXPECT_EQ(showing(), "StickerBook") << "closing the card leaves the book open";
    tap(*shown->stickers[index]);
    EXPECT_NE(shown->factCard, nullptr) << "the sticker answers again";
    go("Home");
  }
}

TEST_F(StickerBookTest, CloseButtonAndBackKeyLeadToTheTitlePage) {
  storePasses({"A1"});
  struct Case {
    const char* name;
    bool byBack;
    bool withCard;
  };
  for (const Case& c : {Case{"close button", false, false}, Case{"Back key", true, false},
                        Case{"Back key over the fact card", true, true}}) {
    SCOPED_TRACE(c.name);
    open<ZOVa_TitlePage>("Home");
    auto shown = book();
    ASSERT_EQ(showing(), "StickerBook");
    if (c.withCard) {
      tap(*shown->stickers[0]);
      ASSERT_NE(shown->factCard, nullptr);
    }
    if (c.byBack) go("Keyboard");
    else tap(*shown->btnClose);
    EXPECT_EQ(showing(), "ZOVa_TitlePage");
  }
  EXPECT_EQ(logged("StickerBook").size(), 3u) << "the screen is logged each time it is built";
}

TEST_F(StickerBookTest, TheOpenStarCardsButtonOpensTheBook) {
  struct Layout {
    const char* os;
    const char* width;
    rt::Rect view;  // the part of the stage the device shows
  };
  for (const Layout& l : {Layout{"Android", "", {0, 0, 1280, 768}}, Layout{"iOS", AppData::SCREEN_WIDTH_I5.c_str(), {0, 0, 1280, 768}},
                          Layout{"iOS", "", {128, 0, 1024, 768}}}) {
    SCOPED_TRACE(std::string(l.os) + " " + l.width);
    AppData::OperatingSystem = l.os;
    AppData::ScreenWidth = l.width;
    auto page = open<ZOVa_TitlePage>("Home");
    waitMs(3500);
    ASSERT_NE(page->stickers_btn, nullptr);
    ASSERT_EQ(page->stickers_btn->parent(), page->bugInf_mc.get()) << "the button rides on the star card";
    EXPECT_GE(page->stickers_btn->getBounds(nullptr).x, l.view.x + l.view.width) << "out of sight while the card is shut";

    tap(*page->bugInf_mc);
    waitMs(1200);
    ASSERT_TRUE(page->isbugInf);
    const rt::Rect b = page->stickers_btn->getBounds(nullptr);
    EXPECT_GE(b.x, l.view.x + 40);
    EXPECT_LE(b.x + b.width, l.view.x + l.view.width - 40);
    EXPECT_GE(b.width, 90);
    EXPECT_EQ(app->stage().findTarget(centre(*page->stickers_btn)), page->stickers_btn) << "nothing covers the button";

    // Refused, the page stays as it was: the tap on the button did not slide the card shut beneath it.
    ZOVa_SceneMain::unregisterScreen("StickerBook");
    tap(*page->stickers_btn);
    EXPECT_EQ(showing(), "ZOVa_TitlePage");
    waitMs(1200);
    EXPECT_TRUE(page->isbugInf);
    EXPECT_EQ(page->bugInf_mc->x, AppData::wideLayout() ? 333 : 205);
    registerScreens();

    const std::size_t before = logged("TitlePageBtn").size();
    tap(*page->stickers_btn);
    EXPECT_EQ(showing(), "StickerBook");
    const auto entries = logged("TitlePageBtn");
    ASSERT_EQ(entries.size(), before + 1);
    EXPECT_EQ(entries.back(), json({{"Btn", "Stickers"}}));
  }
}

TEST_F(StickerBookTest, ItsPicturesGoWithIt) {
  storePasses({"A1", "B1", "J1"});
  auto shown = book();
  tap(*shown->stickers[0]);
  ASSERT_NE(shown->factCard, nullptr);
  std::vector<std::weak_ptr<rt::BitmapData>> pictures;
  std::function<void(const rt::DisplayObject&)> walk = [&](const rt::DisplayObject& o) {
    if (auto* bitmap = dynamic_cast<const rt::Bitmap*>(&o); bitmap && bitmap->bitmapData())
      pictures.push_back(bitmap->bitmapData());
    if (auto* container = dynamic_cast<const rt::Container*>(&o))
      for (const auto& child : container->children()) walk(*child);
  };
  walk(*shown);
  ASSERT_GE(pictures.size(), 15u) << "the page, the stickers and the card";
  std::vector<std::string> paths;
  for (const auto& p : pictures) paths.push_back(p.lock()->source());
  shown.reset();
  go("Home");
  frames(3);
  auto& library = app->service<rt::Library>();
  for (std::size_t i = 0; i < pictures.size(); ++i) {
    EXPECT_TRUE(pictures[i].expired()) << paths[i];
    EXPECT_FALSE(library.pictures().holds(paths[i], 1)) << paths[i];
  }
}

TEST_F(StickerBookTest, TheTitlePagesPicturesStayForTheWayBack) {
  auto& library = app->service<rt::Library>();
  open<ZOVa_TitlePage>("Home");
  book();
  // Opened from the title page, the book keeps its pictures for the way back instead of letting them go.
  app->runIdle(60000);
  EXPECT_EQ(library.preloadsQueued(), 0u);
  const auto decoded = library.pictures().decodes();
  go("Home");
  frames(2);
  EXPECT_EQ(library.pictures().decodes(), decoded) << "the title page opens on pictures decoded ahead";
}

TEST_F(StickerBookTest, StickersAreBigApartAndInsideBothViewsWithTheirNames) {
  std::set<std::string> every;
  for (const FindLevel& level : FindLevelTable::LEVELS) every.insert(std::string(level.key));
  storePasses(every);
  const auto apart = [](const rt::Rect& a, const rt::Rect& b) {
    return std::max(b.x - (a.x + a.width), a.x - (b.x + b.width)) >= 20 ||
           std::max(b.y - (a.y + a.height), a.y - (b.y + b.height)) >= 20;
  };
  const auto overlap = [](const rt::Rect& a, const rt::Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
  };
  for (bool wide : {true, false})
    for (const char* lang : {"en", "tc", "sc"}) {
      AppData::OperatingSystem = wide ? "Android" : "iOS";
      speak(lang);
      auto shown = book();
      const double left = wide ? 40 : 168, right = wide ? 1240 : 1112;
      // The narrow view's first row sits lower, 20 px under the close button, so its stickers are a little smaller.
      const double least = wide ? 120 : 110;
      std::vector<rt::Rect> arts, areas, names;
      for (std::size_t i = 0; i < shown->stickers.size(); ++i) {
        auto art = shown->stickers[i]->getChildByName("art");
        ASSERT_NE(art, nullptr);
        arts.push_back(art->getBounds(nullptr));
        areas.push_back(shown->stickers[i]->getBounds(nullptr));
        names.push_back(shown->names[i]->getBounds(nullptr));
      }
      for (std::size_t i = 0; i < arts.size(); ++i) {
        SCOPED_TRACE(shown->keys[i] + " in " + lang + (wide ? " wide" : " narrow"));
        EXPECT_GE(arts[i].width, least) << "the sticker itself";
        EXPECT_GE(arts[i].height, least) << "the sticker itself";
        for (const rt::Rect& box : {areas[i], names[i]}) {
          EXPECT_GE(box.x, left);
          EXPECT_LE(box.x + box.width, right);
          EXPECT_LE(box.y + box.height, 768 - 40);
        }
        auto* field = dynamic_cast<rt::TextField*>(shown->names[i]->getChildByName("name_txt").get());
        ASSERT_NE(field, nullptr);
        EXPECT_LE(field->numLines(), 2) << field->text();
        EXPECT_LE(field->textWidth(), field->boxWidth()) << field->text();
        EXPECT_LE(field->textHeight(), field->boxHeight()) << field->text();
        for (std::size_t j = 0; j < arts.size(); ++j) {
          if (j == i) continue;
          EXPECT_TRUE(apart(arts[i], arts[j])) << "too close to " << shown->keys[j];
          EXPECT_FALSE(overlap(areas[i], areas[j])) << "tap areas meet with " << shown->keys[j];
          EXPECT_FALSE(overlap(names[i], names[j])) << "names meet with " << shown->keys[j];
          EXPECT_FALSE(overlap(names[i], arts[j])) << "the name runs onto " << shown->keys[j];
        }
      }
      go("Home");
    }
}

}  // namespace
}  // namespace durar
