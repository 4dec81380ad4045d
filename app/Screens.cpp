#include "app/Screens.hpp"

#include "game/browse/Category.hpp"
#include "game/browse/ComingSoon.hpp"
#include "game/browse/Education.hpp"
#include "game/browse/MoreApps.hpp"
#include "game/browse/StickerBook.hpp"
#include "game/find/FindScreens.hpp"
#include "game/find/ZOVa_SceneUnit.hpp"
#include "game/front/FrontScreens.hpp"
#include "game/front/ZOVa_TitlePage.hpp"
#include "game/quiz/QuizA.hpp"
#include "game/quiz/QuizLevels.hpp"
#include "game/shell/AppData.hpp"
#include "game/shell/Copyright.hpp"
#include "game/shell/ZOVa_SceneMain.hpp"
#include "runtime/app/App.hpp"
#include "runtime/library/Library.hpp"

namespace durar {

void registerScreens() {
  ZOVa_SceneMain::registerScreen("Copyright", [](const ScreenArgs&) {
    auto clip = Copyright::create();
    clip->x = AppData::FULL_SCREEN_X;
    clip->gotoAndPlay(1);
    return clip;
  });
  registerFrontScreens();
  registerFindScreens();
  ZOVa_SceneMain::registerScreen("Category", [](const ScreenArgs& a) { return Category::create(a.categoryLetter); });
  ZOVa_SceneMain::registerScreen("ComingSoon", [](const ScreenArgs&) { return std::make_shared<ComingSoon>(); });
  ZOVa_SceneMain::registerScreen("Education", [](const ScreenArgs&) {
    return Education::create(rt::App::current().service<rt::Library>().bitmapData("AFMenuBg"));
  });
  ZOVa_SceneMain::registerScreen("MoreApps", [](const ScreenArgs&) { return MoreApps::create(); });
  ZOVa_SceneMain::registerScreen("StickerBook", [](const ScreenArgs&) { return StickerBook::create(); });
  ZOVa_SceneMain::registerScreen("QuizA", [](const ScreenArgs& a) {
    return QuizA::create(a.edition, [](const std::string& edition, const std::string& digit) {
      return std::shared_ptr<rt::DisplayObject>(makeQuizLevel(edition, digit));
    });
  });
  // The chooser leads to the title page, Play on the title page opens the map, and the map's Home the title page.
  ZOVa_SceneMain::preloadFrom("ChooseLanguage", ZOVa_TitlePage::symbolNames(), {ZOVa_TitlePage::MUSIC});
  ZOVa_SceneMain::preloadFrom("TitlePage", ZOVa_SceneUnit::symbolNames());
  ZOVa_SceneMain::preloadFrom("SceneUnit", ZOVa_TitlePage::symbolNames());
  // The sticker book leads only back to the title page.
  ZOVa_SceneMain::preloadFrom("StickerBook", ZOVa_TitlePage::symbolNames());
}

}  // namespace durar
