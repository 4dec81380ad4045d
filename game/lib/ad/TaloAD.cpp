#include "game/lib/ad/TaloAD.hpp"

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

#include "game/lib/ad/TaloADList.hpp"
#include "game/lib/ad/TaloADPicture.hpp"
#include "game/shell/AppData.hpp"
#include "runtime/app/App.hpp"
#include "runtime/app/BuildInfo.hpp"
#include "runtime/app/Log.hpp"
#include "runtime/display/Bitmap.hpp"
#include "runtime/display/Clip.hpp"
#include "runtime/display/SimpleButton.hpp"
#include "runtime/library/Library.hpp"
#include "runtime/net/Http.hpp"
#include "runtime/net/UrlOpener.hpp"

namespace durar {

namespace {

constexpr const char* REPORT_PATH = "/Connections/TaloAD.php";
constexpr double MARK_INSET = 10;
constexpr double PRESS_SINK = 4;

struct Loaded {
  TaloADList::Ad ad;
  std::shared_ptr<rt::SimpleButton> picture;
};

/// The state of the house ads for one app: one list, one set of pictures, one banner.
class AdService {
 public:
  explicit AdService(rt::App& app) : app_(app) {
    dumpSection_ = app.addDumpSection("ads", [this] { return describe(); });
  }

  std::shared_ptr<TaloAD> banner;
  std::shared_ptr<rt::Clip> mark;
  std::string operatingSystem, xmlFileURL, appName, clickReportURL;
  bool sqlFlag = true;
  TaloADLimits limits;
  std::optional<TaloADList> xmlData;
  std::vector<Loaded> aryImg;
  std::size_t loaderNum = 0;  // position in xmlData->ads of the picture being loaded
  int adRandomNum = -1;
  bool isbb = false;  // the loading of the list in use has ended
  std::shared_ptr<rt::SimpleButton> onShow;
  rt::Connection added;

  void adopt(std::shared_ptr<TaloAD> made);
  void initialXml();
  void showLanguage();

 private:
  rt::HttpRequest request(const std::string& url, std::size_t maxBytes) const;
  void listArrived(const rt::HttpResponse& response);
  void xmlLoaded(TaloADList list);
  void initialImg();
  void pictureArrived(const rt::HttpResponse& response);
  void loadingEnded();
  void showImg();
  void takeOffShown();
  void clickAdHandler();
  void send(const std::string& buttonName);
  nlohmann::json describe() const;

  rt::App& app_;
  std::vector<rt::Connection> listFetches_, reports_;
  rt::Connection pictureFetch_, click_, dumpSection_;
};

AdService& service() { return rt::App::current().service<AdService>(); }

void AdService::adopt(std::shared_ptr<TaloAD> made) {
  banner = std::move(made);
  mark = app_.service<rt::Library>().createClip("TaloADMark");
  mark->name = "adMark";
  // The mark is only a label: a tap on it goes through to the picture.
  mark->mouseEnabled = false;
  mark->mouseChildren = false;
  mark->visible = false;
  banner->addChild(mark);
  // The language is chosen after start-up: the mark follows it whenever a screen shows the banner.
  added = banner->addEventListener(rt::EventType::ADDED_TO_STAGE, [this](rt::Event& e) {
    if (e.target() == banner.get()) showLanguage();
  });
}

void AdService::showLanguage() {
  const std::string& language = AppData::LANGUAGE;
  if (mark && !language.empty() && mark->frameOfLabel(language) > 0) mark->gotoAndStop(language);
}

rt::HttpRequest AdService::request(const std::string& url, std::size_t maxBytes) const {
  rt::HttpRequest r;
  r.url = url;
  r.maxBytes = maxBytes;
  r.connectTimeoutMs = limits.connectTimeoutMs;
  r.totalTimeoutMs = limits.totalTimeoutMs;
  r.maxRedirects = 3;
  return r;
}

void AdService::initialXml() {
  if (xmlFileURL.empty()) {
    rt::logOnce("house-ads-no-list", "house ads: no list address is set; no banner");
    return;
  }
  std::erase_if(listFetches_, [](const rt::Connection& c) { return !c.connected(); });
  listFetches_.push_back(app_.service<rt::Http>().request(
      request(xmlFileURL, limits.listBytes), [this](const rt::HttpResponse& r) { listArrived(r); }));
}

void AdService::listArrived(const rt::HttpResponse& response) {
  if (!response.ok) {
    rt::logLine("house ads: the list " + xmlFileURL + " did not arrive: " + response.error);
    return;
  }
  int column = operatingSystem == "iOS" ? 6 : 0;
  std::optional<TaloADList> list = TaloADList::read(response.body, column, limits);
  if (!list) return;
  // Of overlapping fetches the first list to arrive is taken; the others are dropped.
  listFetches_.clear();
  xmlLoaded(std::move(*list));
}

void AdService::xmlLoaded(TaloADList list) {
  if (xmlData) {
    // The count is the list's mark of change: the same count keeps the list in use.
    if (list.count == xmlData->count) {
      if (isbb) showImg();
      return;
    }
    takeOffShown();
    aryImg.clear();
    pictureFetch_.disconnect();
    loaderNum = 0;
    isbb = false;
  }
  xmlData = std::move(list);
  if (xmlData->networking) initialImg();
}

void AdService::initialImg() {
  if (loaderNum >= xmlData->ads.size()) return loadingEnded();
  pictureFetch_ = app_.service<rt::Http>().request(request(xmlData->ads[loaderNum].img, limits.pictureBytes),
                                                   [this](const rt::HttpResponse& r) { pictureArrived(r); });
}

void AdService::pictureArrived(const rt::HttpResponse& response) {
  const TaloADList::Ad& ad = xmlData->ads[loaderNum];
  std::string why = response.error;
  std::shared_ptr<rt::BitmapData> data;
  if (response.ok) data = TaloADPicture::decode(response.body, limits, why);
  if (data) {
    auto up = std::make_shared<rt::Bitmap>(data);
    auto down = std::make_shared<rt::Bitmap>(data);
    down->y = PRESS_SINK;
    auto picture = std::make_shared<rt::SimpleButton>(up, nullptr, down, std::make_shared<rt::Bitmap>(data));
    picture->name = "adPicture";
    aryImg.push_back({ad, std::move(picture)});
  } else {
    // One bad picture costs only its own advertisement.
    rt::logLine("house ads: the picture of advertisement " + std::to_string(ad.index) + " (" + ad.img +
                ") is left out: " + why);
  }
  ++loaderNum;
  initialImg();
}

void AdService::loadingEnded() {
  isbb = true;
  showImg();
}

void AdService::showImg() {
  if (aryImg.empty()) return;
  takeOffShown();
  auto n = static_cast<int>(aryImg.size());
  int pick = std::min(n - 1, static_cast<int>(app_.random() * n));
  const Loaded& chosen = aryImg[static_cast<std::size_t>(pick)];
  onShow = chosen.picture;
  banner->addChildAt(onShow, 0);
  adRandomNum = chosen.ad.index;
  click_ = onShow->addEventListener(rt::EventType::CLICK, [this](rt::Event&) { clickAdHandler(); });
  showLanguage();
  mark->x = MARK_INSET;
  mark->y = std::max(0.0, onShow->height() - mark->height() - MARK_INSET);
  mark->visible = true;
}

void AdService::takeOffShown() {
  click_.disconnect();
  if (onShow && onShow->parent() == banner.get()) banner->removeChild(*onShow);
  onShow.reset();
  adRandomNum = -1;
  if (mark) mark->visible = false;
}

void AdService::clickAdHandler() {
  auto shown = std::find_if(aryImg.begin(), aryImg.end(), [&](const Loaded& l) { return l.picture == onShow; });
  if (shown == aryImg.end()) return;
  // Copied: opening the link may run other code before the report goes out.
  TaloADList::Ad ad = shown->ad;
  app_.service<rt::UrlOpener>().open(ad.link);
  send(appName + "_" + ad.tag);
}

void AdService::send(const std::string& buttonName) {
  if (!sqlFlag) return;
  if (clickReportURL.empty()) {
    rt::logOnce("house-ads-no-report", "house ads: no report address is set; clicks are not reported");
    return;
  }
  rt::HttpRequest r = request(clickReportURL, 4096);
  r.method = "POST";
  r.body = rt::Http::formBody({{"button_name", buttonName}});
  std::erase_if(reports_, [](const rt::Connection& c) { return !c.connected(); });
  // The answer is not used, but the handle is kept: dropping it would cancel the report.
  reports_.push_back(app_.service<rt::Http>().request(std::move(r), [](const rt::HttpResponse&) {}));
}

nlohmann::json AdService::describe() const {
  nlohmann::json out = {{"list", xmlFileURL},
                        {"report", clickReportURL},
                        {"count", xmlData ? xmlData->count : 0},
                        {"loaded", aryImg.size()},
                        {"loadingEnded", isbb},
                        {"adRandomNum", adRandomNum}};
  return out;
}

}  // namespace

const TaloAD::SingletonEnforcer* TaloAD::marker() {
  static const SingletonEnforcer enforcer;
  return &enforcer;
}

TaloAD::TaloAD(const SingletonEnforcer* enforcer) {
  if (enforcer == nullptr || enforcer != marker())
    throw std::logic_error("Instantiation failed: Use TaloAD.getInstance() instead of new().");
  name = "taloAD";
}

TaloAD::~TaloAD() = default;

void TaloAD::init(const std::string& operatingSystem, const std::string& listAddress, const std::string& appName,
                  bool reportOn) {
  AdService& s = service();
  if (!s.banner) s.adopt(std::make_shared<TaloAD>(marker()));
  s.operatingSystem = operatingSystem;
  s.xmlFileURL = listAddress;
  s.appName = appName;
  s.sqlFlag = reportOn;
  s.clickReportURL = reportAddressSetting();
  s.initialXml();
}

std::shared_ptr<TaloAD> TaloAD::getInstance(int x, int y) {
  if (!initialised())
    throw std::logic_error("TaloAD::getInstance: the banner does not exist yet; call TaloAD::init at start-up first");
  AdService& s = service();
  if (x != 0 || y != 0) {
    s.banner->x = x;
    s.banner->y = y;
    s.initialXml();
  }
  return s.banner;
}

std::string TaloAD::listAddressSetting() {
  if (rt::App::exists() && !rt::App::current().options().adsUrl.empty()) return rt::App::current().options().adsUrl;
  return rt::BuildInfo::compiled().value("adsList");
}

std::string TaloAD::reportAddressSetting() {
  if (!rt::App::exists() || rt::App::current().options().adsUrl.empty())
    return rt::BuildInfo::compiled().value("adsReport");
  const std::string& list = rt::App::current().options().adsUrl;
  auto scheme = list.find("://");
  if (scheme == std::string::npos) return {};
  auto pathStart = list.find_first_of("/?#", scheme + 3);
  return list.substr(0, pathStart) + REPORT_PATH;
}

void TaloAD::setLimits(const TaloADLimits& limits) { service().limits = limits; }

const TaloADLimits& TaloAD::limits() { return service().limits; }

bool TaloAD::initialised() {
  return rt::App::exists() && rt::App::current().hasService<AdService>() && service().banner != nullptr;
}

bool TaloAD::showing() { return initialised() && service().adRandomNum >= 0; }

int TaloAD::adRandomNum() { return initialised() ? service().adRandomNum : -1; }

int TaloAD::loadedCount() { return initialised() ? static_cast<int>(service().aryImg.size()) : 0; }

}  // namespace durar
