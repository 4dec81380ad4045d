#include "game/browse/Education.hpp"

#include "game/browse/Education_BitmapScroller.hpp"
#include "game/lib/display/ArtChild.hpp"
#include "game/shell/AppData.hpp"
#include "game/shell/ZOVa_SceneMain.hpp"
#include "runtime/app/App.hpp"
#include "runtime/library/Library.hpp"

namespace durar {

std::shared_ptr<Education> Education::create(std::shared_ptr<rt::BitmapData> background) {
  return rt::App::current().service<rt::Library>().createAs<Education>("Education", std::move(background));
}

Education::Education(std::shared_ptr<rt::BitmapData> background) : bgBd(std::move(background)) { name = "education"; }

Education::~Education() = default;

void Education::initial() {
  bg = std::make_shared<rt::Bitmap>(bgBd);
  bg->name = "bg";
  bg->x = AppData::FULL_SCREEN_X;
  addChildAt(bg, 0);

  title_mc = artChild<rt::Clip>(*this, "title_mc", "Education");
  title_mc->gotoAndStop(AppData::LANGUAGE);
  editable_mc = artChild<rt::Clip>(*this, "editable_mc", "Education");
  editable_mc->gotoAndStop(1);
  artChild<rt::Clip>(*editable_mc, "txt_mc", "Education/editable_mc")->gotoAndStop(AppData::LANGUAGE);

  startScroller();

  btnClose = rt::App::current().service<rt::Library>().createButton("ButtonCloseCorner");
  // The scroller never enlarges a button of this name on a press.
  btnClose->name = "close_btn";
  btnClose->x = AppData::wideLayout() ? CLOSE_X_WIDE : CLOSE_X_NARROW;
  btnClose->y = CLOSE_Y;
  addChild(btnClose);
  closeClick_ = btnClose->addEventListener(rt::EventType::CLICK, [this](rt::Event&) { backtoMenu(); });
}

void Education::startScroller() {
  // After an earlier scroller ended, the lessons are back on the screen, at the top of the strip.
  if (editable_mc->parent() != this) addChildAt(editable_mc, getChildIndex(*title_mc) + 1);
  scroller = std::make_shared<Education_BitmapScroller>(editable_mc, 0);
  scroller->name = "scroller";
  addChildAt(scroller, getChildIndex(*editable_mc) + 1);
}

void Education::backtoMenu() {
  const auto outcome = ZOVa_SceneMain::leave(*this, "Home", [this] {
    closeClick_.disconnect();
    if (scroller) removeChild(*scroller);
    scroller.reset();
  });
  // Still the current screen after the tear-down: the lessons scroll again and the button closes again.
  if (outcome != ZOVa_SceneMain::Leave::Stayed) return;
  startScroller();
  closeClick_ = btnClose->addEventListener(rt::EventType::CLICK, [this](rt::Event&) { backtoMenu(); });
}

}  // namespace durar
