#include "game/lib/ad/TaloAD.hpp"

#include <stdexcept>
#include <utility>

#include "game/lib/ad/TaloADService.hpp"
#include "runtime/app/App.hpp"
#include "runtime/app/BuildInfo.hpp"

namespace durar {

namespace {

constexpr const char* REPORT_PATH = "/Connections/TaloAD.php";

TaloADService& service() { return rt::App::current().service<TaloADService>(); }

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
                  bool reportOn, Setup setup) {
  TaloADService& s = service();
  if (!s.banner) s.adopt(std::make_shared<TaloAD>(marker()));
  s.operatingSystem = operatingSystem;
  s.xmlFileURL = listAddress;
  s.appName = appName;
  s.sqlFlag = reportOn;
  s.languageHook = std::move(setup.language);
  s.parentGate = setup.parentGate;
  s.clickReportURL = reportAddressSetting();
  s.initialXml();
}

std::shared_ptr<TaloAD> TaloAD::getInstance(int x, int y) {
  if (!initialised())
    throw std::logic_error("TaloAD::getInstance: the banner does not exist yet; call TaloAD::init at start-up first");
  TaloADService& s = service();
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
  return rt::App::exists() && rt::App::current().hasService<TaloADService>() && service().banner != nullptr;
}

bool TaloAD::showing() { return initialised() && service().adRandomNum >= 0; }

int TaloAD::adRandomNum() { return initialised() ? service().adRandomNum : -1; }

int TaloAD::loadedCount() { return initialised() ? static_cast<int>(service().aryImg.size()) : 0; }

int TaloAD::listRequests() { return initialised() ? service().listRequests : 0; }

}  // namespace durar
