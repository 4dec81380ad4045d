#include "game/shell/ZOVa_SceneMain.hpp"

#include <charconv>
#include <exception>

#include "game/shell/AnalyticsEventType.hpp"
#include "game/shell/FindLevelTable.hpp"
#include "game/shell/ZOVEvent.hpp"
#include "runtime/analytics/Analytics.hpp"
#include "runtime/app/App.hpp"
#include "runtime/app/Log.hpp"
#include "runtime/library/Library.hpp"
#include "runtime/media/Mixer.hpp"

namespace durar {

namespace {

std::map<std::string, ScreenFactory>& registry() {
  static std::map<std::string, ScreenFactory> screens;
  return screens;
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

/// Symbols whose pictures are decoded ahead while a screen is shown, by screen name.
std::map<std::string, std::vector<std::string>>& preloads() {
  static std::map<std::string, std::vector<std::string>> symbols;
  return symbols;
}

/// Sounds decoded ahead while a screen is shown, by screen name.
std::map<std::string, std::vector<std::string>>& soundPreloads() {
  static std::map<std::string, std::vector<std::string>> sounds;
  return sounds;
}

}  // namespace

void ZOVa_SceneMain::registerScreen(const std::string& screenName, ScreenFactory factory) {
  registry()[screenName] = std::move(factory);
}

void ZOVa_SceneMain::unregisterScreen(const std::string& screenName) { registry().erase(screenName); }

void ZOVa_SceneMain::preloadFrom(const std::string& screenName, std::vector<std::string> classNames,
                                 std::vector<std::string> sounds) {
  preloads()[screenName] = std::move(classNames);
  soundPreloads()[screenName] = std::move(sounds);
}

void ZOVa_SceneMain::unregisterAll() {
  registry().clear();
  preloads().clear();
  soundPreloads().clear();
}

bool ZOVa_SceneMain::hasScreen(const std::string& screenName) { return registry().count(screenName) > 0; }

void ZOVa_SceneMain::initial() {
  secondLayerContainer = std::make_shared<rt::Container>();
  secondLayerContainer->name = "content";
  addChild(secondLayerContainer);
  aryFindPage = FindLevelTable::findPages();
  // Listening first: even an opening clip that cannot be built leaves the Back key and the keys working.
  auto& shared = ZOVEvent::dispatcher();
  changePackListener_ = shared.addEventListener(ZOVEvent::CHANGE_PACK, [this](rt::Event& e) { changePack(e); });
  removeQuizListener_ = shared.addEventListener(ZOVEvent::REMOVE_QUIZ, [this](rt::Event& e) { removeQuiz(e); });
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
  if (key == "Stickers") return std::pair{"StickerBook", args};
  if (FindLevelTable::find(key)) {
    args.levelKey = key;
    return std::pair{"Find", args};
  }
  if (auto n = parseNumber(key); n && key.size() == 2 && *n >= 11 && *n <= 19) {
    args.categoryLetter = CATEGORY_LETTER[*n - 10];
    return std::pair{"Category", args};
  }
  return std::nullopt;
}

std::shared_ptr<rt::DisplayObject> ZOVa_SceneMain::build(const std::string& key) const {
  auto planned = plan(key);
  if (!planned) {
    rt::logLine("no screen is known for the key \"" + key + "\"; staying on the current screen");
    return nullptr;
  }
  const auto& [screenName, args] = *planned;
  auto factory = registry().find(screenName);
  if (factory == registry().end()) {
    rt::logLine("the screen " + screenName + " for \"" + key + "\" is not built yet; staying on the current screen");
    return nullptr;
  }
  // What the screen asks of the art library from here on is its own, and goes when it is left.
  if (rt::App::exists()) builtPictures_ = rt::App::current().service<rt::Library>().beginScreen();
  std::shared_ptr<rt::DisplayObject> screen;
  try {
    screen = factory->second(args);
  } catch (const std::exception& error) {
    rt::logLine("the screen " + screenName + " for \"" + key + "\" could not be made (" + error.what() +
                "); staying on the current screen");
    return nullptr;
  } catch (...) {
    rt::logLine("the screen " + screenName + " for \"" + key + "\" could not be made; staying on the current screen");
    return nullptr;
  }
  if (!screen)
    rt::logLine("the screen " + screenName + " for \"" + key + "\" came back empty; staying on the current screen");
  return screen;
}

bool ZOVa_SceneMain::createContent(const std::string& key) {
  std::shared_ptr<rt::DisplayObject> screen;
  std::uint64_t pictures = 0;
  if (prepared_.screen && prepared_.key == key) {
    screen = std::move(prepared_.screen);
    pictures = prepared_.pictures;
  }
  prepared_ = {};
  if (!screen) {
    screen = build(key);
    pictures = builtPictures_;
  }
  if (!screen) return false;
  // Only now that the next screen exists does anything change.
  const std::string screenName = plan(key)->first;
  removeCurrent();
  if (screenName == "Find") {
    Map_PackNum = unitNum;
    logAnalytics(AnalyticsEventType::FIND_PAGE, {{"FindPage", key}});
  } else if (screenName == "Category") {
    unitNum = *parseNumber(key) - 10;
    Map_PackNum = unitNum;
    logAnalytics(AnalyticsEventType::CATEGORY, {{"Category", CATEGORY_LETTER[unitNum] + std::to_string(unitNum)}});
  } else if (screenName == "ComingSoon") {
    unitNum = 11;
    Map_PackNum = 11;
    logAnalytics(AnalyticsEventType::COMING_SOON);
  } else if (screenName == "StickerBook") {
    logAnalytics(AnalyticsEventType::STICKER_BOOK);
  }
  tempContainer = screen;
  secondLayerContainer->addChild(screen);
  auto& library = rt::App::current().service<rt::Library>();
  // The screens left let their pictures go (as soon as they are gone), and the idle time decodes only what
  // this one leads to.
  library.leaveScreensBefore(pictures);
  auto next = preloads().find(screenName);
  library.preload(next != preloads().end() ? next->second : std::vector<std::string>{});
  // The mixer (and the audio device) is not made only to be told there is nothing to decode.
  auto sounds = soundPreloads().find(screenName);
  bool someSounds = sounds != soundPreloads().end() && !sounds->second.empty();
  if (someSounds || rt::App::current().hasService<rt::Mixer>())
    rt::App::current().service<rt::Mixer>().preload(someSounds ? sounds->second : std::vector<std::string>{});
  return true;
}

bool ZOVa_SceneMain::canChange(const std::string& key) const {
  auto r = route(key);
  if (!r) return false;
  auto planned = plan(r->next);
  return planned && hasScreen(planned->first);
}

bool ZOVa_SceneMain::prepare(const std::string& data) {
  prepared_ = {};
  auto r = route(data);
  if (!r) {
    rt::logLine("navigation to \"" + data + "\" leads nowhere; staying on the current screen");
    return false;
  }
  auto screen = build(r->next);
  if (!screen) return false;
  prepared_ = {r->next, std::move(screen), builtPictures_};
  return true;
}

ZOVa_SceneMain* ZOVa_SceneMain::holding(const rt::DisplayObject& screen) {
  rt::Container* layer = screen.parent();
  auto* switcher = layer ? dynamic_cast<ZOVa_SceneMain*>(layer->parent()) : nullptr;
  if (!switcher || switcher->secondLayerContainer.get() != layer || switcher->tempContainer.get() != &screen)
    return nullptr;
  return switcher;
}

ZOVa_SceneMain::Leave ZOVa_SceneMain::leave(rt::DisplayObject& screen, const std::string& key,
                                            const std::function<void()>& tearDown) {
  ZOVa_SceneMain* switcher = holding(screen);
  if (switcher && !switcher->prepare(key)) return Leave::Refused;
  if (tearDown) tearDown();
  ZOVEvent next(ZOVEvent::CHANGE_PACK, key);
  ZOVEvent::dispatcher().dispatchEvent(next);
  if (!switcher) return Leave::Gone;
  switcher->prepared_ = {};
  return switcher->tempContainer.get() == &screen ? Leave::Stayed : Leave::Gone;
}

void ZOVa_SceneMain::removeCurrent() {
  if (!tempContainer) return;
  std::shared_ptr<rt::DisplayObject> leaving = std::move(tempContainer);
  tempContainer.reset();
  if (leaving->parent() == secondLayerContainer.get()) secondLayerContainer->removeChild(*leaving);
  // The screen may be the one whose handler is sending this navigation: let it finish first.
  if (rt::App::exists()) rt::App::current().keepUntilNextFrame(std::move(leaving));
}

void ZOVa_SceneMain::changeUnitNum() {
  if (unitPage < 0 || unitPage >= static_cast<int>(aryFindPage.size())) return;
  if (int unit = FindLevelTable::unitOf(aryFindPage[unitPage])) unitNum = unit;
}

void ZOVa_SceneMain::removeQuiz(rt::Event&) {
  if (createContent("Home")) keyboardPrev = "HomeKeyBack";
}

std::optional<ZOVa_SceneMain::Route> ZOVa_SceneMain::route(const std::string& data) const {
  Route r;
  r.page = unitPage;
  r.unit = unitNum;
  auto findPage = [&](int p) -> std::string {
    if (p < 1 || p >= static_cast<int>(aryFindPage.size())) return {};
    return aryFindPage[p];
  };
  if (data == "ChooseLanguage") {
    r.next = r.prevAfter = "ChooseLanguage";
  } else if (data == "Home") {
    r.next = "Home", r.prevAfter = "HomeKeyBack";
  } else if (data == "Menu" || data == "Quiz" || data == "Edu" || data == "More" || data == "Stickers") {
    r.next = data, r.prevAfter = "Home";
  } else if (data == "Next" || data == "Prev" || data == "Again") {
    r.page += data == "Next" ? 1 : data == "Prev" ? -1 : 0;
    r.next = findPage(r.page);
    r.prevAfter = "Menu";
    r.walks = true;
  } else if (data == "Keyboard") {
    if (keyboardPrev.empty()) return std::nullopt;
    std::string target = keyboardPrev;
    if (keybaordPPrev == keyboardPrev) {
      if (target == "Home") target = "HomeKeyBack";
      else if (target == "Menu") target = "Home";
    }
    r.next = r.prevAfter = target;
    r.backKey = true;
  } else if (auto n = data.size() > 1 ? parseNumber(std::string_view(data).substr(1)) : std::nullopt) {
    if (*n >= 1 && *n <= FindLevelTable::LEVEL_UNITS) {
      r.page = FindLevelTable::firstSlotOf(*n);
      r.unit = *n;
      r.next = findPage(r.page);
    } else if (*n >= 11 && *n <= 19) {
      r.next = std::to_string(*n);
    } else if (*n >= 20) {
      r.next = "ComingSoon";
    }
    r.prevAfter = "Menu";
  }
  if (r.next.empty()) return std::nullopt;
  return r;
}

void ZOVa_SceneMain::changePack(rt::Event& event) {
  auto* zov = dynamic_cast<ZOVEvent*>(&event);
  const std::string data = zov ? zov->dataString() : std::string();
  // Nothing remembered yet: the opening clip carries on.
  if (data == "Keyboard" && keyboardPrev.empty()) return;
  auto r = route(data);
  if (!r) {
    prepared_ = {};
    rt::logLine("navigation to \"" + data + "\" leads nowhere; staying on the current screen");
    return;
  }
  // The new page and unit are tried out and kept only if the next screen could be built.
  int oldPage = unitPage, oldUnit = unitNum;
  unitPage = r->page;
  unitNum = r->unit;
  if (r->walks) changeUnitNum();
  if (!createContent(r->next)) {
    unitPage = oldPage;
    unitNum = oldUnit;
    return;
  }
  keyboardPrev = r->prevAfter;
  if (r->backKey) keybaordPPrev = r->next;
}

}  // namespace durar
