#include "game/front/PanelCloser.hpp"

#include "game/front/ZOVa_TitlePage.hpp"
#include "game/shell/AppData.hpp"
#include "runtime/app/App.hpp"
#include "runtime/app/Log.hpp"
#include "runtime/library/Library.hpp"

namespace durar {

void closePanel(rt::DisplayObject& panel) {
  rt::Container* parent = panel.parent();
  if (auto* page = dynamic_cast<ZOVa_TitlePage*>(parent)) {
    page->removeTopContainer();
    return;
  }
  rt::logOnce("panel-parent:" + panel.className(),
              panel.className() + " closes through the title page's removeTopContainer(); its parent is " +
                  (parent ? parent->className() : std::string("none")) + ", so it takes itself off instead");
  if (parent) parent->removeChild(panel);
}

void addMenuBackground(rt::Container& panel) {
  auto background = rt::App::current().service<rt::Library>().createBitmap("AFMenuBg");
  background->name = "bg";
  background->x = AppData::FULL_SCREEN_X;
  panel.addChildAt(background, 0);
}

}  // namespace durar
