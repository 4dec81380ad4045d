#include "game/browse/Category.hpp"

#include <algorithm>
#include <cmath>

#include "game/lib/ad/TaloAD.hpp"
#include "game/lib/display/ArtChild.hpp"
#include "game/lib/display/LanguageFrames.hpp"
#include "game/lib/display/ParentGate.hpp"
#include "game/lib/display/Unavailable.hpp"
#include "game/shell/AppData.hpp"
#include "runtime/app/App.hpp"
#include "runtime/app/BuildInfo.hpp"
#include "runtime/app/Log.hpp"
#include "runtime/display/Stage.hpp"
#include "runtime/library/Library.hpp"
#include "runtime/net/UrlOpener.hpp"

namespace durar {

// The banner here tells a tap from a swipe as every banner of the game does.
static_assert(Category::TAP_SLOP == TaloAD::TAP_SLOP);

Category::Settings Category::Settings::ofBuild() {
  return {rt::BuildInfo::compiled().value("fullEditionLink"), ParentGate::onInBuild()};
}

std::shared_ptr<Category> Category::create(const std::string& letter) { return create(letter, Settings::ofBuild()); }

std::shared_ptr<Category> Category::create(const std::string& letter, Settings settings) {
  return rt::App::current().service<rt::Library>().createAs<Category>("Category", letter, std::move(settings));
}

Category::Category(std::string letter, Settings settings) : frameLabel(std::move(letter)), settings_(std::move(settings)) {
  name = "category";
}

Category::~Category() = default;

void Category::initial() {
  auto& library = rt::App::current().service<rt::Library>();
  const std::string where = "Category";

  bgBd = library.bitmapData("AFMenuBg");
  bg = std::make_shared<rt::Bitmap>(bgBd);
  bg->name = "bg";
  bg->x = AppData::FULL_SCREEN_X;
  addChildAt(bg, 0);

  editable_mc = artChild<rt::Clip>(*this, "editable_mc", where);
  if (editable_mc->frameOfLabel(frameLabel) > 0) {
    editable_mc->gotoAndStop(frameLabel);
  } else {
    rt::logOnce("category-frame:" + frameLabel, "the gallery has no frame \"" + frameLabel + "\"; it shows its first");
    editable_mc->gotoAndStop(1);
  }
  if (auto txt = editable_mc->getChildAs<rt::Clip>("txt_mc")) showLanguage(*txt, AppData::LANGUAGE);
  galleryY_ = editable_mc->y;
  makeScroller();

  btnClose = library.createButton("ButtonCloseCorner");
  btnClose->name = "close_btn";
  btnClose->x = AppData::wideLayout() ? CLOSE_X_WIDE : CLOSE_X_NARROW;
  btnClose->y = CLOSE_Y;
  addChild(btnClose);

  banner_mc = artChild<rt::Clip>(*this, "banner_mc", where);
  setChildIndex(*banner_mc, numChildren() - 1);
  // As on every banner of the game, the frame and the "Ad" mark only label it: a tap there is a tap on nothing.
  for (const char* label : {"adFrame", "adMark"})
    if (auto part = banner_mc->getChildByName(label)) part->mouseEnabled = false;
  if (auto mark = banner_mc->getChildAs<rt::Clip>("adMark")) mark->mouseChildren = false;
  showLanguage(*banner_mc, AppData::LANGUAGE);
  showUnavailable(*banner_mc, !AppData::linksOut());
  listen();
}

void Category::makeScroller() {
  // Back from a refused leave the gallery lies in the old scroller's strip: it comes home first, where the
  // art placed it, just above the background.
  if (editable_mc->parent() != this) {
    if (auto* strip = editable_mc->parent()) strip->removeChild(*editable_mc);
    editable_mc->y = galleryY_;
    addChildAt(editable_mc, getChildIndex(*bg) + 1);
  }
  scroller = std::make_shared<Category_BitmapScroller>(editable_mc, DIS_Y);
  scroller->name = "scroller";
  addChildAt(scroller, getChildIndex(*editable_mc) + 1);
}

void Category::listen() {
  press_ = addEventListener(rt::EventType::MOUSE_DOWN, [this](rt::Event& e) { pressed(e); });
  closeClick_ = btnClose->addEventListener(rt::EventType::CLICK, [this](rt::Event& e) { backtoMenu(e); });
  bannerClick_ = banner_mc->addEventListener(rt::EventType::CLICK, [this](rt::Event& e) { bannerHandler(e); });
  // Taken away by the switcher (the Back key), the screen hears the stage no more.
  removed_ = addEventListener(rt::EventType::REMOVED_FROM_STAGE, [this](rt::Event& e) {
    if (e.target() != this) return;
    moves_.disconnect();
    release_.disconnect();
    pressing_ = false;
  });
}

void Category::pressed(rt::Event& event) {
  auto* mouse = event.as<rt::MouseEvent>();
  rt::Stage* onStage = stage();
  if (!mouse || !onStage) return;
  pressing_ = true;
  pressAt_ = {mouse->stageX, mouse->stageY};
  farthest_ = 0;
  moves_ = onStage->addEventListener(rt::EventType::MOUSE_MOVE, [this](rt::Event& e) {
    if (auto* m = e.as<rt::MouseEvent>())
      farthest_ = std::max(farthest_, std::hypot(m->stageX - pressAt_.x, m->stageY - pressAt_.y));
  });
  // The click, if any, comes after the release: the travel is kept for it.
  release_ = onStage->addEventListener(rt::EventType::MOUSE_UP, [this](rt::Event&) { moves_.disconnect(); });
}

bool Category::tapped(rt::Event& click) const {
  auto* mouse = click.as<rt::MouseEvent>();
  if (!mouse || !pressing_) return false;
  const double travel = std::max(farthest_, std::hypot(mouse->stageX - pressAt_.x, mouse->stageY - pressAt_.y));
  return travel < TAP_SLOP;
}

void Category::bannerHandler(rt::Event& click) {
  if (!tapped(click)) return;
  pressing_ = false;
  if (AppData::OperatingSystem != "Android") {
    banner_mc->y = BANNER_Y_IOS;
    return;
  }
  banner_mc->y = BANNER_Y_ANDROID;
  ParentGate::ask(*this, ParentGate::Reason::Leave, AppData::LANGUAGE, settings_.parentGate,
                  [link = settings_.fullEditionLink] { rt::App::current().service<rt::UrlOpener>().open(link); });
}

void Category::removeScroller() {
  if (!scroller) return;
  removeChild(*scroller);
  scroller.reset();
}

void Category::backtoMenu(rt::Event& click) {
  if (!tapped(click)) return;
  pressing_ = false;
  const auto outcome = ZOVa_SceneMain::leave(*this, "Menu", [this] {
    press_.disconnect();
    moves_.disconnect();
    release_.disconnect();
    closeClick_.disconnect();
    bannerClick_.disconnect();
    removed_.disconnect();
    removeScroller();
  });
  // Still the current screen after all: the gallery scrolls and the buttons answer again.
  if (outcome == ZOVa_SceneMain::Leave::Stayed) {
    makeScroller();
    listen();
  }
}

}  // namespace durar
