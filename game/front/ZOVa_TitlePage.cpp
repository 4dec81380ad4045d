#include "game/front/ZOVa_TitlePage.hpp"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "game/lib/display/ArtChild.hpp"
#include "game/front/PanelExit.hpp"
#include "game/front/ProductInfo.hpp"
#include "game/lib/display/PressFeedback.hpp"
#include "game/lib/media/SoundControl.hpp"
#include "game/lib/net/TaloSharedObject.hpp"
#include "game/shell/AnalyticsEventType.hpp"
#include "game/shell/AppData.hpp"
#include "game/shell/ZOVEvent.hpp"
#include "game/shell/ZOVa_SceneMain.hpp"
#include "runtime/analytics/Analytics.hpp"
#include "runtime/anim/TweenEngine.hpp"
#include "runtime/app/App.hpp"
#include "runtime/app/Log.hpp"
#include "runtime/library/Library.hpp"

namespace durar {

namespace {

/// Where each creature's background comes from and settles, with its tween; the creature fades in on it.
struct Entrance {
  double fromX, fromY, toX, toY, duration, delay;
  const char* ease;
  double creatureDelay;
};
constexpr Entrance ENTRANCES[3] = {
    {-265, -156, -71, 104, 0.8, 1.5, "easeOutCubic", 1.9},
    {-375, 885, -107, 581, 0.8, 2.0, "easeOutExpo", 2.4},
    {345, 978, 436, 668, 1.0, 2.4, "easeOutExpo", 2.8},
};
constexpr double ENTRY_START_X = 1380;
/// A pressed entry or star card swells at once (most of it in the first frame) and settles back on release.
const PressStyle ENTRY_PRESS{.scale = 1.08, .growSeconds = 0.1, .shrinkSeconds = 0.12, .ease = "easeOutCubic"};
const PressStyle CARD_PRESS{.scale = 1.06, .growSeconds = 0.1, .shrinkSeconds = 0.12, .ease = "easeOutCubic"};
constexpr double ENTRY_DELAYS[4] = {0.5, 0.8, 1.1, 1.4};

/// The language the page shows: the chosen one, or the first offered when none is chosen yet.
std::string language() {
  if (!AppData::LANGUAGE.empty()) return AppData::LANGUAGE;
  return AppData::LANG_Vec.empty() ? std::string("en") : AppData::LANG_Vec.front();
}

void logButton(const std::string& button) {
  rt::App::current().service<rt::Analytics>().logEvent(AnalyticsEventType::TITLE_PAGE_BTN, {{"Btn", button}});
}

}  // namespace

std::shared_ptr<ZOVa_TitlePage> ZOVa_TitlePage::create(bool openAndroidExit) {
  return rt::App::current().service<rt::Library>().createAs<ZOVa_TitlePage>("ZOVa_TitlePage", openAndroidExit);
}

ZOVa_TitlePage::ZOVa_TitlePage(bool openAndroidExit) : openAndroidExit_(openAndroidExit) { name = "titlePage"; }

std::vector<bool> ZOVa_TitlePage::readPassArray(const std::optional<nlohmann::json>& stored) {
  bool wellFormed = true;
  std::vector<bool> passed = TaloSharedObject::flagsFrom(stored, PASS_ARRAY_SIZE, &wellFormed);
  if (!wellFormed)
    rt::logOnce("title-pass-array", "the stored LevelPassAry is not 17 true/false flags; what is not a flag reads as not passed");
  return passed;
}

int ZOVa_TitlePage::starsOf(const std::vector<bool>& passed) { return FindLevelTable::starsOf(passed); }

int ZOVa_TitlePage::rankFrame(int stars) {
  if (stars < titleNameLevel1) return 1;
  if (stars < titleNameLevel2) return 2;
  return 3;
}

int ZOVa_TitlePage::pickOneTo(int n, double fraction) {
  if (n < 1) throw std::logic_error("pickOneTo needs at least one choice: pass n >= 1");
  // floor + 1 rather than a ceiling: a fraction of exactly 0 is a valid draw and must still pick 1.
  if (!(fraction >= 0)) return 1;
  if (!(fraction < 1)) return n;
  return std::clamp(static_cast<int>(std::floor(fraction * n)) + 1, 1, n);
}

void ZOVa_TitlePage::initial() {
  SoundControl::playMusic(MUSIC);

  const std::vector<bool> passed =
      readPassArray(TaloSharedObject::localLoad(AppData::AppName, FindLevelTable::STORE_KEY));
  starTotal = FindLevelTable::totalStars();
  starGet = starsOf(passed);

  findTitlePage = rt::App::current().service<rt::Library>().createClip("Find_TitlePage");
  findTitlePage->name = "findTitlePage";
  // The art of the layout's frame, before its children are looked up and moved.
  findTitlePage->gotoAndStop(AppData::wideLayout() ? "wide" : "narrow");
  addChild(findTitlePage);
  findArt();
  unitTitle_mc->gotoAndStop(language());

  enterCreatures();
  startIdleTimer();
  placeForSystem();
  showRank();
  star_txt->setText(std::to_string(starGet) + "/" + std::to_string(starTotal));
  version_mc->gotoAndStop(strVersion);

  // The card is one tap target but for its button, which takes its own taps and presses: its other parts let
  // the point through to the card, so a press and its release find the card even as it swells between them.
  bugInf_mc->mouseChildren = true;
  for (const auto& part : bugInf_mc->children())
    if (part != stickers_btn)
      if (auto container = std::dynamic_pointer_cast<rt::Container>(part)) {
        container->mouseEnabled = false;
        container->mouseChildren = false;
      }
  bugInf_mc->buttonMode = true;
  pressLooks_ += pressFeedback(bugInf_mc, CARD_PRESS, weak_from_this());
  pressLooks_ += stickers_btn->addEventListener(rt::EventType::MOUSE_DOWN, [](rt::Event& e) { e.stopPropagation(); });
  enterButtons();
  setUpTools();
  listen();
  // Leaving by any path (the Back key included) stops the idle timer; kept apart from own(), which the
  // base class clears before this would run.
  leftStage_ = addEventListener(rt::EventType::REMOVED_FROM_STAGE, [this](rt::Event& e) {
    if (e.target() == this) release();
  });
  if (openAndroidExit_) openPanel(std::make_shared<PanelExit>());
}

void ZOVa_TitlePage::findArt() {
  rt::Clip& art = *findTitlePage;
  const std::string where = "Find_TitlePage";
  unitTitle_mc = artChild<rt::Clip>(art, "unitTitle_mc", where);
  for (int i = 0; i < 3; ++i) {
    bgBug_mc[i] = artChild<rt::Clip>(art, "bgBug" + std::to_string(i + 1) + "_mc", where);
    bug_mc[i] = artChild<rt::Clip>(art, "bug" + std::to_string(i + 1) + "_mc", where);
  }
  girl_mc = artChild<rt::Clip>(art, "girl_mc", where);
  bugInf_mc = artChild<rt::Clip>(art, "bugInf_mc", where);
  starIcon_mc = artChild<rt::Clip>(*bugInf_mc, "starIcon_mc", where + "/bugInf_mc");
  titleName_mc = artChild<rt::Clip>(*bugInf_mc, "titleName_mc", where + "/bugInf_mc");
  star_txt = artChild<rt::TextField>(*bugInf_mc, "star_txt", where + "/bugInf_mc");
  stickers_btn = artChild<rt::SimpleButton>(*bugInf_mc, "stickers_btn", where + "/bugInf_mc");
  version_mc = artChild<rt::Clip>(art, "version_mc", where);

  btnEnter_mc = artChild<rt::Clip>(*this, "btnEnter_mc", "ZOVa_TitlePage");
  btnQuiz_mc = artChild<rt::Clip>(*this, "btnQuiz_mc", "ZOVa_TitlePage");
  btnEdu_mc = artChild<rt::Clip>(*this, "btnEdu_mc", "ZOVa_TitlePage");
  btnMore_mc = artChild<rt::Clip>(*this, "btnMore_mc", "ZOVa_TitlePage");

  // Each short animation comes back to rest on frame 1; the script belongs to the clip and dies with it.
  for (const auto& clip : {bug_mc[0], bug_mc[1], bug_mc[2], girl_mc, starIcon_mc}) {
    rt::Clip* raw = clip.get();
    if (raw->totalFrames() > 1) raw->setFrameScript(raw->totalFrames(), [raw] { raw->gotoAndStop(1); });
  }
}

void ZOVa_TitlePage::enterCreatures() {
  const std::weak_ptr<const void> owner = weak_from_this();
  for (int i = 0; i < 3; ++i) {
    const Entrance& e = ENTRANCES[i];
    bug_mc[i]->alpha = 0;
    bgBug_mc[i]->x = e.fromX;
    bgBug_mc[i]->y = e.fromY;
    rt::tween(bgBug_mc[i], {{"x", e.toX}, {"y", e.toY}},
              {.duration = e.duration, .delay = e.delay, .ease = e.ease, .owner = owner});
    rt::tween(bug_mc[i], {{"alpha", 1}}, {.duration = 0.4, .delay = e.creatureDelay, .owner = owner});
  }
}

void ZOVa_TitlePage::placeForSystem() {
  const bool android = AppData::OperatingSystem == "Android";
  version_mc->x = AppData::wideLayout() ? -256 : -128;
  if (android) bugInf_mc->x = 1024;
  else if (!AppData::wideLayout()) bugInf_mc->x = 895;
  if (!android) bugInf_mc->y += 16;
}

void ZOVa_TitlePage::showRank() {
  titleName_mc->gotoAndStop(rankFrame(starGet));
  if (auto lang = titleName_mc->getChildAs<rt::Clip>("lang")) lang->gotoAndStop(language());
}

void ZOVa_TitlePage::enterButtons() {
  const std::weak_ptr<const void> owner = weak_from_this();
  const double targetX = AppData::rightEdge();
  const auto buttons = entries();
  for (size_t i = 0; i < buttons.size(); ++i) {
    const auto& button = buttons[i];
    setChildIndex(*button, numChildren() - 1);
    button->x = ENTRY_START_X;
    rt::tween(button, {{"x", targetX}}, {.duration = 1, .delay = ENTRY_DELAYS[i], .ease = "easeOutExpo", .owner = owner});
    button->gotoAndStop(language());
    button->mouseChildren = false;
    button->buttonMode = true;
    pressLooks_ += pressFeedback(button, ENTRY_PRESS, owner);
  }
}

void ZOVa_TitlePage::setUpTools() {
  const bool android = AppData::OperatingSystem == "Android";
  tools_btn = Tools::create(AppData::LANG_Vec, android);
  if (android) {
    tools_btn->x = -198;
    tools_btn->y = 690;
  } else {
    tools_btn->x = AppData::wideLayout() ? -198 : -65;
    tools_btn->y = 705;
  }
  addChild(tools_btn);
}

void ZOVa_TitlePage::listen() {
  clicks_ += stickers_btn->addEventListener(rt::EventType::CLICK, [this](rt::Event& e) {
    // The card under the button must not slide shut as the book opens.
    e.stopPropagation();
    entryClicked("stickers_btn");
  });
  clicks_ += bugInf_mc->addEventListener(rt::EventType::CLICK, [this](rt::Event&) { entryClicked("bugInf_mc"); });
  for (const auto& button : entries()) {
    std::string buttonName = button->name;
    clicks_ += button->addEventListener(rt::EventType::CLICK, [this, buttonName](rt::Event&) { entryClicked(buttonName); });
  }
  std::vector<std::string> types{ZOVEvent::INFO_DISPLAY, ZOVEvent::LANGUAGE_CHANGE, ZOVEvent::MUSIC_ON,
                                 ZOVEvent::MUSIC_OFF, ZOVEvent::EFFECT_ON, ZOVEvent::EFFECT_OFF};
  if (AppData::OperatingSystem == "Android") types.push_back(ZOVEvent::EXIT_DISPLAY);
  for (const auto& type : types)
    toolNews_ += addEventListener(type, [this, type](rt::Event&) { toolEvent(type); });
}

void ZOVa_TitlePage::startIdleTimer() {
  bugTimer.emplace([this] { idleTick(); }, std::any{}, nullptr, std::any{}, IDLE_MS, 0, this);
}

void ZOVa_TitlePage::resume() {
  // The page was deaf only inside the dispatch that came back, so no tool news was missed: the sound
  // switches still match what plays.
  listen();
  startIdleTimer();
}

void ZOVa_TitlePage::idleTick() {
  rt::App& app = rt::App::current();
  int pick = pickOneTo(IDLE_CHOICES, app.random());
  if (pick == rrNum) pick = pickOneTo(IDLE_CHOICES, app.random());
  if (pick <= 3) stir(bug_mc[pick - 1]);
  else if (pick == 4) stir(girl_mc);
  else if (!isbugInf) stir(starIcon_mc);
  rrNum = pick;
}

void ZOVa_TitlePage::stir(const std::shared_ptr<rt::Clip>& clip) {
  if (clip->totalFrames() > 1) clip->gotoAndPlay(2);
}

void ZOVa_TitlePage::entryClicked(const std::string& buttonName) {
  SoundControl::playEffect(BUTTON_SOUND);
  if (buttonName == "bugInf_mc") {
    slideStarCard();
    return;
  }
  struct Entry {
    const char* button;
    const char* analytics;
    const char* key;
  };
  static constexpr Entry ENTRIES[] = {{"btnEnter_mc", "Play", "Menu"},
                                      {"btnQuiz_mc", "Quiz", "Quiz"},
                                      {"btnEdu_mc", "Lessons", "Edu"},
                                      {"btnMore_mc", "MoreApps", "More"},
                                      {"stickers_btn", "Stickers", "Stickers"}};
  for (const Entry& entry : ENTRIES) {
    if (buttonName != entry.button) continue;
    // A refused entry leaves the page as it was; one that comes back with the page still current finds it
    // released and must bring it back to life. Once gone, nothing of the page may run.
    const auto outcome = ZOVa_SceneMain::leave(*this, entry.key, [this, &entry] {
      logButton(entry.analytics);
      release();
    });
    if (outcome == ZOVa_SceneMain::Leave::Stayed) resume();
    return;
  }
}

void ZOVa_TitlePage::slideStarCard() {
  const bool wide = AppData::wideLayout();
  const double shutX = wide ? 1024 : 895, openX = wide ? 333 : 205;
  rt::tween(bugInf_mc, {{"x", isbugInf ? shutX : openX}},
            {.duration = 1, .ease = "easeOutExpo", .owner = weak_from_this()});
  isbugInf = !isbugInf;
}

void ZOVa_TitlePage::toolEvent(const std::string& type) {
  SoundControl::playEffect(BUTTON_SOUND);
  if (type == ZOVEvent::LANGUAGE_CHANGE) {
    const std::string lang = language();
    rt::App::current().service<rt::Library>().setLanguage(lang);
    for (const auto& button : entries()) button->gotoAndStop(lang);
    showRank();
    unitTitle_mc->x = 230;
    unitTitle_mc->y = 350;
    unitTitle_mc->alpha = 0;
    unitTitle_mc->gotoAndStop(lang);
    rt::tween(unitTitle_mc, {{"x", 208}, {"y", 370}, {"alpha", 1}},
              {.duration = 2, .ease = "easeOutExpo", .owner = weak_from_this()});
  } else if (type == ZOVEvent::EXIT_DISPLAY) {
    openPanel(std::make_shared<PanelExit>());
  } else if (type == ZOVEvent::INFO_DISPLAY) {
    logButton("ProductInfo");
    openPanel(std::make_shared<ProductInfo>());
  } else if (type == ZOVEvent::MUSIC_ON) {
    AppData::Music_Status = AppData::MUSIC_ON;
  } else if (type == ZOVEvent::MUSIC_OFF) {
    AppData::Music_Status = AppData::MUSIC_OFF;
  } else if (type == ZOVEvent::EFFECT_ON) {
    AppData::Effect_Status = AppData::EFFECT_ON;
  } else if (type == ZOVEvent::EFFECT_OFF) {
    AppData::Effect_Status = AppData::EFFECT_OFF;
  }
}

void ZOVa_TitlePage::openPanel(std::shared_ptr<rt::DisplayObject> panel) {
  // One panel at a time: a second one would be left on the page with nothing able to take it off.
  removeTopContainer();
  topContainer = std::move(panel);
  addChild(topContainer);
}

void ZOVa_TitlePage::removeTopContainer() {
  if (!topContainer) return;
  std::shared_ptr<rt::DisplayObject> panel = std::move(topContainer);
  topContainer.reset();
  if (panel->parent() == this) removeChild(*panel);
  // The panel usually asks from inside its own click handler: it must outlive that dispatch.
  rt::App::current().keepUntilNextFrame(std::move(panel));
}

void ZOVa_TitlePage::release() {
  clicks_.clear();
  toolNews_.clear();
  if (bugTimer) {
    bugTimer->removeTaloTimerListener();
    bugTimer.reset();
  }
}

}  // namespace durar
