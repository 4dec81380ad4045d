#include "game/shell/ZOVa_SceneMain.hpp"

#include <charconv>

#include "game/shell/AnalyticsEventType.hpp"
#include "game/shell/ZOVEvent.hpp"
#include "runtime/analytics/Analytics.hpp"
#include "runtime/app/App.hpp"
#include "runtime/app/Log.hpp"

namespace durar {

namespace {

std::map<std::string, ScreenFactory>& registry() {
  static std::map<std::string, ScreenFactory> screens;
  return screens;
}

bool isLevelKey(const std::string& key) {
  static const char* levels[] = {"A1", "B1", "C1", "D1", "D2", "D3", "E1", "E2",
                                 "F1", "G1", "G2", "H1", "I1", "I2", "J1"};
  for (const char* level : levels)
    if (key == level) return true;
  return false;
}

/// A whole non-negative number written in decimal digits only, or nothing.
std::optional<int> parseNumber(std::string_view text) {
  int value = 0;
  if (text.empty() || text.size() > 6) return std::nullopt;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || value < 0) return std::nullopt;
  return value;
}

void logAnalytics(const std::string& event, const rt::Analytics::Params& params = {}) {
  rt::App::current().service<rt::Analytics>().logEvent(event, params);
}

}  // namespace

void ZOVa_SceneMain::registerScreen(const std::string& screenName, ScreenFactory factory) {
  registry()[screenName] = std::move(factory);
}

void ZOVa_SceneMain::unregisterAll() { registry().clear(); }

bool ZOVa_SceneMain::hasScreen(const std::string& screenName) { return registry().count(screenName) > 0; }

void ZOVa_SceneMain::initial() {
  secondLayerContainer = std::make_shared<rt::Container>();
  secondLayerContainer->name = "content";
  addChild(secondLayerContainer);
  aryFindPage = {"",   "A1", "B1", "C1", "D1", "D2", "D3", "E1", "E2",
                 "F1", "G1", "G2", "H1", "I1", "I2", "J1", "ComingSoon"};
  createContent("Copyright");
}

std::optional<std::pair<std::string, ScreenArgs>> ZOVa_SceneMain::plan(const std::string& key) const {
  ScreenArgs args;
  args.key = key;
  if (key == "Copyright") return std::pair{"Copyright", args};
  if (key == "ChooseLanguage") return std::pair{"ChooseLanguage", args};
  if (key == "Home" || key == "HomeKeyBack") {
    args.exitPanel = key == "HomeKeyBack";
    return std::pair{"TitlePage", args};
  }
  if (key == "Menu") return std::pair{"SceneUnit", args};
  if (key == "Quiz") {
    args.edition = "aFree";
    return std::pair{"QuizA", args};
  }
  if (key == "Edu") return std::pair{"Education", args};
  if (key == "More") return std::pair{"MoreApps", args};
  if (key == "ComingSoon") return std::pair{"ComingSoon", args};
  if (isLevelKey(key)) {
    args.levelKey = key;
    return std::pair{"Find", args};
  }
  if (auto n = parseNumber(key); n && key.size() == 2 && *n >= 11 && *n <= 19) {
    args.categoryLetter = CATEGORY_LETTER[*n - 10];
    return std::pair{"Category", args};
  }
  return std::nullopt;
}

bool ZOVa_SceneMain::createContent(const std::string& key) {
  auto planned = plan(key);
  if (!planned) {
    rt::logLine("no screen is known for the key \"" + key + "\"; staying on the current screen");
    return false;
  }
  const auto& [screenName, args] = *planned;
  auto factory = registry().find(screenName);
  if (factory == registry().end()) {
    rt::logLine("the screen " + screenName + " for \"" + key + "\" is not built yet; staying on the current screen");
    return false;
  }
  removeCurrent();
  if (screenName == "Find") {
    Map_PackNum = unitNum;
  } else if (screenName == "Category") {
    unitNum = *parseNumber(key) - 10;
    Map_PackNum = unitNum;
  } else if (screenName == "ComingSoon") {
    unitNum = 11;
    Map_PackNum = 11;
  }
  std::shared_ptr<rt::DisplayObject> screen = factory->second(args);
  if (screenName == "Find") {
    logAnalytics(AnalyticsEventType::FIND_PAGE, {{"FindPage", key}});
  } else if (screenName == "Category") {
    logAnalytics(AnalyticsEventType::CATEGORY, {{"Category", args.categoryLetter + std::to_string(unitNum)}});
  } else if (screenName == "ComingSoon") {
    logAnalytics(AnalyticsEventType::COMING_SOON);
  }
  if (!changePackListener_.connected()) {
    auto& shared = ZOVEvent::dispatcher();
    changePackListener_ = shared.addEventListener(ZOVEvent::CHANGE_PACK, [this](rt::Event& e) { changePack(e); });
    removeQuizListener_ = shared.addEventListener(ZOVEvent::REMOVE_QUIZ, [this](rt::Event& e) { removeQuiz(e); });
  }
  if (!screen) return false;
  tempContainer = screen;
  secondLayerContainer->addChild(screen);
  return true;
}

void ZOVa_SceneMain::removeCurrent() {
  if (!tempContainer) return;
  std::shared_ptr<rt::DisplayObject> leaving = std::move(tempContainer);
  tempContainer.reset();
  if (leaving->parent() == secondLayerContainer.get()) secondLayerContainer->removeChild(*leaving);
  // The screen may be the one whose handler is sending this navigation: let it finish first.
  if (rt::App::exists()) rt::App::current().keepUntilNextFrame(std::move(leaving));
}

int ZOVa_SceneMain::unitOfPage(const std::string& entry) {
  static const std::map<std::string, int> units = {
      {"A1", 1}, {"B1", 2}, {"C1", 3}, {"D1", 4}, {"D2", 4},  {"D3", 4},  {"E1", 5},         {"E2", 5},
      {"F1", 6}, {"G1", 7}, {"G2", 7}, {"H1", 8}, {"I1", 9}, {"I2", 9}, {"J1", 10}, {"ComingSoon", 11}};
  auto it = units.find(entry);
  return it == units.end() ? 0 : it->second;
}

void ZOVa_SceneMain::changeUnitNum() {
  if (unitPage < 0 || unitPage >= static_cast<int>(aryFindPage.size())) return;
  if (int unit = unitOfPage(aryFindPage[unitPage])) unitNum = unit;
}

void ZOVa_SceneMain::removeQuiz(rt::Event&) {
  if (createContent("Home")) keyboardPrev = "HomeKeyBack";
}

void ZOVa_SceneMain::changePack(rt::Event& event) {
  auto* zov = dynamic_cast<ZOVEvent*>(&event);
  const std::string data = zov ? zov->dataString() : std::string();
  // Work on copies and keep them only if the next screen could be built.
  int page = unitPage, unit = unitNum;
  std::string next, prevAfter;
  auto findPage = [&](int p) -> std::string {
    if (p < 1 || p >= static_cast<int>(aryFindPage.size())) return {};
    return aryFindPage[p];
  };
  if (data == "ChooseLanguage") {
    next = prevAfter = "ChooseLanguage";
  } else if (data == "Home") {
    next = "Home", prevAfter = "HomeKeyBack";
  } else if (data == "Menu" || data == "Quiz" || data == "Edu" || data == "More") {
    next = data, prevAfter = "Home";
  } else if (data == "Next" || data == "Prev" || data == "Again") {
    page += data == "Next" ? 1 : data == "Prev" ? -1 : 0;
    next = findPage(page);
    prevAfter = "Menu";
  } else if (data == "Keyboard") {
    if (keyboardPrev.empty()) return;  // nothing remembered yet: the opening clip carries on
    std::string target = keyboardPrev;
    if (keybaordPPrev == keyboardPrev) {
      if (target == "Home") target = "HomeKeyBack";
      else if (target == "Menu") target = "Home";
    }
    if (!createContent(target)) return;
    keyboardPrev = target;
    keybaordPPrev = target;
    return;
  } else if (auto n = data.size() > 1 ? parseNumber(std::string_view(data).substr(1)) : std::nullopt) {
    if (*n >= 1 && *n <= 10) {
      page = UNIT_FIRST_PAGE[*n];
      unit = *n;
      next = findPage(page);
    } else if (*n >= 11 && *n <= 19) {
      next = std::to_string(*n);
    } else if (*n >= 20) {
      next = "ComingSoon";
    }
    prevAfter = "Menu";
  }
  if (next.empty()) {
    rt::logLine("navigation to \"" + data + "\" leads nowhere; staying on the current screen");
    return;
  }
  int oldPage = unitPage, oldUnit = unitNum;
  unitPage = page;
  unitNum = unit;
  if (data == "Next" || data == "Prev" || data == "Again") changeUnitNum();
  if (!createContent(next)) {
    unitPage = oldPage;
    unitNum = oldUnit;
    return;
  }
  keyboardPrev = prevAfter;
}

}  // namespace durar
