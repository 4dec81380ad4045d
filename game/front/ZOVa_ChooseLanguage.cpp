#include "game/front/ZOVa_ChooseLanguage.hpp"

#include <algorithm>

#include "game/lib/display/Unavailable.hpp"
#include "game/lib/media/SoundControl.hpp"
#include "game/shell/AnalyticsEventType.hpp"
#include "game/shell/AppData.hpp"
#include "game/shell/ZOVa_SceneMain.hpp"
#include "runtime/analytics/Analytics.hpp"
#include "runtime/anim/TweenEngine.hpp"
#include "runtime/app/App.hpp"
#include "runtime/app/Log.hpp"
#include "runtime/library/Library.hpp"

namespace durar {

namespace {

/// Sent on the chooser itself when its fade ends; heard only while the chooser is on the stage.
constexpr const char* FADE_END = "chooserFadeEnd";

}  // namespace

std::shared_ptr<ZOVa_ChooseLanguage> ZOVa_ChooseLanguage::create() {
  auto chooser = rt::App::current().service<rt::Library>().createAs<ZOVa_ChooseLanguage>("ZOVa_ChooseLanguage");
  chooser->name = "chooseLanguage";
  return chooser;
}

void ZOVa_ChooseLanguage::putFirst(std::vector<std::string>& languages, const std::string& code) {
  auto found = std::find(languages.begin(), languages.end(), code);
  if (found != languages.end()) std::rotate(languages.begin(), found, languages.end());
}

void ZOVa_ChooseLanguage::initial() {
  std::shared_ptr<rt::SimpleButton>* fields[] = {&en_btn, &tc_btn, &sc_btn};
  for (size_t i = 0; i < OFFERED.size(); ++i) {
    const std::string buttonName = OFFERED[i] + "_btn";
    auto& button = *fields[i];
    button = getChildAs<rt::SimpleButton>(buttonName);
    if (!button) {
      rt::logOnce("chooser-art:" + buttonName, "the language chooser's art has no button " + buttonName +
                                                   "; that language cannot be chosen");
      button = std::make_shared<rt::SimpleButton>();
    }
  }
  listenForTaps();
  for (const auto& code : DIMMED) {
    if (auto dimmed = getChildByName(code + "_btn")) showUnavailable(*dimmed);
  }
  chosen_bg = getChildByName("chosen_bg");
  if (!chosen_bg) {
    // Without its art the choice is simply not marked.
    chosen_bg = std::make_shared<rt::Container>();
    chosen_bg->name = "chosen_bg";
    addChildAt(chosen_bg, 0);
  }
  chosen_bg->visible = false;
  // A fade that ends after the chooser has left the stage (a Back key rebuilt it) must send nothing.
  own(addEventListener(FADE_END, [this](rt::Event&) { fadeEnded(); }));
}

void ZOVa_ChooseLanguage::listenForTaps() {
  std::shared_ptr<rt::SimpleButton>* fields[] = {&en_btn, &tc_btn, &sc_btn};
  for (size_t i = 0; i < OFFERED.size(); ++i) {
    const std::string buttonName = OFFERED[i] + "_btn";
    // The stand-in for a button missing from the art is in no tree and takes no taps.
    if ((*fields[i])->parent() != this) continue;
    taps_ += (*fields[i])->addEventListener(rt::EventType::CLICK, [this, buttonName](rt::Event&) { chooseHandler(buttonName); });
  }
}

void ZOVa_ChooseLanguage::chooseHandler(const std::string& buttonName) {
  // Without a title page to go to, a choice would fade the chooser out for nothing: it stays as it is.
  if (auto* switcher = ZOVa_SceneMain::holding(*this); switcher && !switcher->canChange("Home")) {
    rt::logOnce("chooser-no-home", "the title page cannot be opened; the language chooser stays");
    return;
  }
  const std::string code = buttonName.substr(0, buttonName.size() - 4);
  putFirst(AppData::LANG_Vec, code);

  auto tapped = getChildByName(buttonName);
  chosen_bg->x = tapped->x;
  chosen_bg->y = tapped->y;
  chosen_bg->visible = true;

  taps_.clear();
  SoundControl::playEffect(TAP_SOUND);
  AppData::LANGUAGE = AppData::LANG_Vec.empty() ? code : AppData::LANG_Vec.front();
  rt::App::current().service<rt::Library>().setLanguage(AppData::LANGUAGE);

  std::weak_ptr<ZOVa_ChooseLanguage> self = std::static_pointer_cast<ZOVa_ChooseLanguage>(shared_from_this());
  rt::tween(std::static_pointer_cast<rt::Tweenable>(self.lock()), {{"alpha", 0}},
                    {.duration = FADE_DURATION,
                     .delay = FADE_DELAY,
                     .onComplete =
                         [self] {
                           if (auto chooser = self.lock()) chooser->dispatchEvent(rt::Event(FADE_END));
                         },
                     .owner = self});

  rt::App::current().service<rt::Analytics>().logEvent(AnalyticsEventType::CHOOSE_LANGUAGE,
                                                       {{"Language", AppData::LANGUAGE}});
}

void ZOVa_ChooseLanguage::fadeEnded() {
  if (ZOVa_SceneMain::leave(*this, "Home", {}) == ZOVa_SceneMain::Leave::Gone) return;
  // Still showing: come back, unmarked, and take a choice again.
  alpha = 1;
  chosen_bg->visible = false;
  listenForTaps();
}

}  // namespace durar
