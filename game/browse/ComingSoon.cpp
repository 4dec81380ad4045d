#include "game/browse/ComingSoon.hpp"

#include <algorithm>

#include "game/lib/display/ArtChild.hpp"
#include "game/lib/display/LanguageFrames.hpp"
#include "game/lib/display/ParentGate.hpp"
#include "game/lib/display/Unavailable.hpp"
#include "game/lib/media/SoundControl.hpp"
#include "game/lib/utils/PickInRange.hpp"
#include "game/shell/AppData.hpp"
#include "game/shell/ZOVa_SceneMain.hpp"
#include "runtime/app/App.hpp"
#include "runtime/app/BuildInfo.hpp"
#include "runtime/library/Library.hpp"
#include "runtime/net/UrlOpener.hpp"

namespace durar {

namespace {
const std::string WHERE = "ComingSoon";
}

std::string ComingSoon::musicPath(int draw) {
  const int i = std::clamp(draw, 1, static_cast<int>(TRACKS.size())) - 1;
  return std::string("sound/common/Music_BGM_") + TRACKS[static_cast<std::size_t>(i)] + ".mp3";
}

std::string ComingSoon::fullEditionLink() { return rt::BuildInfo::compiled().value("fullEditionLink"); }

ComingSoon::ComingSoon() { name = "comingSoon"; }

void ComingSoon::initial() {
  trackDraw = pickInRange(1, static_cast<int>(TRACKS.size()), rt::App::current().random());
  SoundControl::playMusic(musicPath(trackDraw));

  auto& library = rt::App::current().service<rt::Library>();
  library.buildInto(*this, "ComingSoon");

  bgBd = library.bitmapData("AFMenuBg");
  bg = std::make_shared<rt::Bitmap>(bgBd);
  bg->name = "bg";
  bg->x = AppData::FULL_SCREEN_X;
  addChildAt(bg, 0);

  // The corner variant of the close button: placed at the usual point, its face keeps clear of the view's edge.
  btnClose = library.createButton("ButtonCloseCorner");
  btnClose->name = "btnClose";
  btnClose->x = AppData::wideLayout() ? CLOSE_X_WIDE : CLOSE_X_NARROW;
  btnClose->y = CLOSE_Y;
  addChild(btnClose);

  btnPageNext = library.createButton("ButtonPageNext");
  btnPagePrev = library.createButton("ButtonPagePrev");
  btnPageNext->name = "pageNext";
  btnPagePrev->name = "pagePrev";
  btnPageNext->x = AppData::rightEdge();
  btnPagePrev->x = AppData::leftEdge();
  btnPageNext->y = btnPagePrev->y = ARROW_Y;
  addChild(btnPageNext);
  addChild(btnPagePrev);

  listen();
  pageNum = 1;
  showPage();
}

void ComingSoon::listen() {
  clicks_.clear();
  clicks_ += btnClose->addEventListener(rt::EventType::CLICK, [this](rt::Event&) { backtoMenu(); });
  clicks_ += btnPageNext->addEventListener(rt::EventType::CLICK, [this](rt::Event&) { btnPrevNextHandler("pageNext"); });
  clicks_ += btnPagePrev->addEventListener(rt::EventType::CLICK, [this](rt::Event&) { btnPrevNextHandler("pagePrev"); });
}

void ComingSoon::btnPrevNextHandler(const std::string& arrowName) {
  if (arrowName == "pageNext") pageNum = std::min(pageNum + 1, PAGES);
  else if (arrowName == "pagePrev") pageNum = std::max(pageNum - 1, 1);
  showPage();
}

void ComingSoon::showPage() {
  gotoAndStop(pageNum);
  txt_mc = artChild<rt::Clip>(*this, "txt_mc", WHERE);
  pro_mc = artChild<rt::Clip>(*this, "pro_mc", WHERE);
  monkey2_mc = artChild<rt::Clip>(*this, "monkey2_mc", WHERE);
  txt_mc->gotoAndStop(AppData::LANGUAGE);

  const bool last = pageNum == PAGES;
  const bool android = AppData::OperatingSystem == "Android";
  pro_mc->gotoAndStop(!last ? PRO_BADGE : android ? PRO_TAPPABLE : PRO_SHOWN);
  showLanguage(*pro_mc, AppData::LANGUAGE);
  // Once shown on Android, the promotion answers taps until the screen closes.
  if (last && android && !proClick_.connected())
    proClick_ = pro_mc->addEventListener(rt::EventType::CLICK, [this](rt::Event&) { proHandler(); });
  // The full game's promotion leads to the store: where there is no way there, it shows as unavailable.
  showUnavailable(*pro_mc, last && !AppData::linksOut());
  if (last) monkey2_mc->gotoAndPlay(2);
  else monkey2_mc->gotoAndStop(1);

  btnPageNext->visible = !last;
  btnPagePrev->visible = pageNum != 1;
}

void ComingSoon::proHandler() {
  const std::string link = fullEditionLink();
  ParentGate::ask(*this, ParentGate::Reason::Leave, AppData::LANGUAGE, ParentGate::onInBuild(),
                  [link] { rt::App::current().service<rt::UrlOpener>().open(link); });
}

void ComingSoon::tearDown() {
  proClick_.disconnect();
  gotoAndStop(PAGES);
  if ((txt_mc = getChildAs<rt::Clip>("txt_mc"))) txt_mc->gotoAndStop(AppData::LANGUAGE);
  for (const auto& clip : {pro_mc, monkey2_mc}) {
    clip->gotoAndStop(1);
    if (clip->parent() == this) removeChild(*clip);
  }
  clicks_.clear();
}

void ComingSoon::backtoMenu() {
  const auto outcome = ZOVa_SceneMain::leave(*this, "Menu", [this] { tearDown(); });
  if (outcome != ZOVa_SceneMain::Leave::Stayed) return;
  // Still the current screen after all: back to the page it showed, working again.
  listen();
  showPage();
}

}  // namespace durar
