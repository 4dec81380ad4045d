#include "game/browse/MoreApps.hpp"

#include "game/browse/MoreApps_BitmapScroller.hpp"
#include "game/lib/display/ArtChild.hpp"
#include "game/lib/display/ParentGate.hpp"
#include "game/lib/display/Unavailable.hpp"
#include "game/shell/AnalyticsEventType.hpp"
#include "game/shell/AppData.hpp"
#include "game/shell/ZOVa_SceneMain.hpp"
#include "runtime/analytics/Analytics.hpp"
#include "runtime/app/App.hpp"
#include "runtime/app/BuildInfo.hpp"
#include "runtime/library/Library.hpp"
#include "runtime/net/UrlOpener.hpp"

namespace durar {

std::shared_ptr<MoreApps> MoreApps::create() {
  return rt::App::current().service<rt::Library>().createAs<MoreApps>("MoreApps");
}

MoreApps::MoreApps() { name = "moreApps"; }

double MoreApps::listX() { return AppData::wideLayout() ? LIST_X : LIST_X_NARROW; }

MoreApps::~MoreApps() = default;

void MoreApps::initial() {
  editable_mc = artChild<rt::Clip>(*this, "editable_mc", "MoreApps");
  editable_mc->x = listX();
  editable_mc->gotoAndStop(1);
  artChild<rt::Clip>(*editable_mc, "txt_mc", "MoreApps/editable_mc")->gotoAndStop(AppData::LANGUAGE);
  for (std::size_t i = 0; i < APPS.size(); ++i)
    appButtons[i] = artChild<rt::SimpleButton>(*editable_mc, APPS[i].button, "MoreApps/editable_mc");
  for (const auto& button : appButtons) showUnavailable(*button, !AppData::linksOut());

  startScroller();

  btnClose = rt::App::current().service<rt::Library>().createButton("ButtonCloseCorner");
  // The scroller never enlarges a button of this name on a press.
  btnClose->name = "close_btn";
  btnClose->x = AppData::wideLayout() ? CLOSE_X_WIDE : CLOSE_X_NARROW;
  btnClose->y = AppData::wideLayout() ? CLOSE_Y : CLOSE_Y_NARROW;
  addChild(btnClose);
  listen();
}

void MoreApps::startScroller() {
  // After an earlier scroller ended, the list is back on the screen, at its top.
  if (editable_mc->parent() != this) addChildAt(editable_mc, getChildIndex(*btnClose));
  scroller = std::make_shared<MoreApps_BitmapScroller>(editable_mc, 0, listX());
  scroller->name = "scroller";
  addChildAt(scroller, getChildIndex(*editable_mc) + 1);
}

void MoreApps::listen() {
  clicks_ += btnClose->addEventListener(rt::EventType::CLICK, [this](rt::Event&) { backtoMenu(); });
  for (std::size_t i = 0; i < APPS.size(); ++i)
    clicks_ += appButtons[i]->addEventListener(rt::EventType::CLICK, [this, i](rt::Event&) { linkToAppStore(APPS[i]); });
}

void MoreApps::linkToAppStore(const App& app) {
  if (AppData::OperatingSystem != "Android") return;
  const std::string link = rt::BuildInfo::compiled().value(app.linkSetting);
  const std::string analytics = app.analytics;
  // A store page leaves the game: only a grown-up gets there, and only what gets there is counted.
  ParentGate::ask(*this, ParentGate::Reason::Leave, AppData::LANGUAGE, ParentGate::onInBuild(), [link, analytics] {
    auto& current = rt::App::current();
    current.service<rt::Analytics>().logEvent(AnalyticsEventType::URLLINK, {{"Url", analytics}});
    current.service<rt::UrlOpener>().open(link);
  });
}

void MoreApps::backtoMenu() {
  const auto outcome = ZOVa_SceneMain::leave(*this, "Home", [this] {
    clicks_.clear();
    if (scroller) removeChild(*scroller);
    scroller.reset();
  });
  // Still the current screen after the tear-down: the list scrolls again and the buttons answer again.
  if (outcome != ZOVa_SceneMain::Leave::Stayed) return;
  startScroller();
  listen();
}

}  // namespace durar
