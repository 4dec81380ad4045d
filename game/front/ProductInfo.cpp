#include "game/front/ProductInfo.hpp"

#include <algorithm>

#include "game/lib/display/ArtChild.hpp"
#include "game/lib/display/LanguageFrames.hpp"
#include "game/lib/display/ParentGate.hpp"
#include "game/lib/display/Unavailable.hpp"
#include "game/front/PanelCloser.hpp"
#include "game/lib/net/TaloSharedObject.hpp"
#include "game/shell/AnalyticsEventType.hpp"
#include "game/shell/AppData.hpp"
#include "runtime/analytics/Analytics.hpp"
#include "runtime/app/App.hpp"
#include "runtime/app/BuildInfo.hpp"
#include "runtime/app/Log.hpp"
#include "runtime/library/Library.hpp"
#include "runtime/net/UrlOpener.hpp"

namespace durar {

ProductInfo::Settings ProductInfo::Settings::ofBuild() {
  const auto& build = rt::BuildInfo::compiled();
  return {build.value("clearCode"), build.value("webLink"), build.value("creditLink"), ParentGate::onInBuild()};
}

ProductInfo::ProductInfo() : ProductInfo(Settings::ofBuild()) {}

ProductInfo::ProductInfo(Settings settings) : settings_(std::move(settings)) {
  // The code is a secret of the build: it is never logged.
  if (!validCode(settings_.code))
    rt::logOnce("product-info-code",
                "the clearCode setting is not the digits 1, 2 and 3 each once; the product information's flowers "
                "will not clear the store");

  auto& library = rt::App::current().service<rt::Library>();
  library.buildInto(*this, "ProductInfo");
  name = "productInfo";
  addMenuBackground(*this);

  btnClose = library.createButton("ButtonCloseCorner");
  btnClose->name = "btnClose";
  btnClose->x = AppData::wideLayout() ? CLOSE_X_WIDE : CLOSE_X_NARROW;
  btnClose->y = CLOSE_Y;
  addChild(btnClose);

  const std::string where = "ProductInfo";
  taloLink_btn = artChild<rt::SimpleButton>(*this, "taloLink_btn", where);
  olenLink_btn = artChild<rt::SimpleButton>(*this, "olenLink_btn", where);
  info_Dp1 = artChild<rt::SimpleButton>(*this, "info_Dp1", where);
  info_Dp2 = artChild<rt::SimpleButton>(*this, "info_Dp2", where);
  info_Dp3 = artChild<rt::SimpleButton>(*this, "info_Dp3", where);
  info_Dp = artChild<rt::TextField>(*this, "info_Dp", where);
  artChild<rt::TextField>(*this, "appName_txt", where)->setText(AppData::AppName);
  artChild<rt::TextField>(*this, "version_txt", where)->setText(AppData::AppVersion);
  showLanguage(*this, AppData::LANGUAGE);
  for (const auto& link : {taloLink_btn, olenLink_btn}) showUnavailable(*link, !AppData::linksOut());

  clicks_ += btnClose->addEventListener(rt::EventType::CLICK, [this](rt::Event&) { close(); });
  clicks_ += taloLink_btn->addEventListener(rt::EventType::CLICK,
                                            [this](rt::Event&) { linkClicked("WebSide", settings_.webLink); });
  clicks_ += olenLink_btn->addEventListener(rt::EventType::CLICK,
                                            [this](rt::Event&) { linkClicked("MrOlen", settings_.creditLink); });
  const std::shared_ptr<rt::SimpleButton> codeButtons[3] = {info_Dp1, info_Dp2, info_Dp3};
  for (int i = 0; i < 3; ++i)
    codeClicks_[i] = codeButtons[i]->addEventListener(rt::EventType::CLICK, [this, i](rt::Event&) { codeClicked(i); });
  info_PD = "";
}

std::string ProductInfo::systemLine() {
  return "{  Name:" + AppData::AppName + " |  Ver:" + AppData::AppVersion + " |  OS:" + AppData::OperatingSystem +
         " |  L:" + AppData::LANGUAGE + " |    }";
}

bool ProductInfo::validCode(const std::string& code) {
  std::string sorted = code;
  std::sort(sorted.begin(), sorted.end());
  return sorted == "123";
}

void ProductInfo::linkClicked(const std::string& analyticsName, const std::string& url) {
  rt::App::current().service<rt::Analytics>().logEvent(AnalyticsEventType::URLLINK, {{"Url", analyticsName}});
  if (AppData::OperatingSystem != "Android") return;
  ParentGate::ask(*this, ParentGate::Reason::Leave, AppData::LANGUAGE, settings_.parentGate,
                  [url] { rt::App::current().service<rt::UrlOpener>().open(url); });
}

void ProductInfo::codeClicked(int index) {
  codeClicks_[index].disconnect();
  info_PD += std::to_string(index + 1);
  if (validCode(settings_.code) && info_PD == settings_.code) {
    info_Dp->setText(systemLine());
    // The flowers can be hit by chance: the grown-ups' question, which says what will be lost, comes first.
    ParentGate::ask(*this, ParentGate::Reason::Reset, AppData::LANGUAGE, settings_.parentGate,
                    [] { TaloSharedObject::clearSO(AppData::AppName); });
  } else {
    info_Dp->setText("");
  }
}

void ProductInfo::close() {
  clicks_.clear();
  for (auto& connection : codeClicks_) connection.disconnect();
  closePanel(*this);
}

}  // namespace durar
