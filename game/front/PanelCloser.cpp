#include "game/front/PanelCloser.hpp"

#include "game/front/ZOVa_TitlePage.hpp"
#include "runtime/app/Log.hpp"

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

}  // namespace durar
