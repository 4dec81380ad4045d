#include "game/front/Tools.hpp"

#include <algorithm>

#include "game/lib/display/ArtChild.hpp"
#include "game/lib/display/PressFeedback.hpp"
#include "game/lib/media/SoundControl.hpp"
#include "game/shell/AppData.hpp"
#include "game/shell/ZOVEvent.hpp"
#include "runtime/anim/TweenEngine.hpp"
#include "runtime/app/App.hpp"
#include "runtime/library/Library.hpp"

namespace durar {

namespace {

const char* const CHILD_NAMES[5] = {"begin_btn", "music_mc", "info_btn", "language_mc", "exit_btn"};
/// A pressed tool grows, and shrinks back when the press ends or slides off it.
const PressStyle PRESS{.scale = 1.15, .growSeconds = 0.15, .shrinkSeconds = 0.1, .ease = "linear"};

bool isLanguageLabel(const std::string& label) {
  return std::find(Tools::LANGUAGE_LABELS.begin(), Tools::LANGUAGE_LABELS.end(), label) != Tools::LANGUAGE_LABELS.end();
}

}  // namespace

std::shared_ptr<Tools> Tools::create(std::vector<std::string> langVec, bool isAndroid) {
  auto tools = rt::App::current().service<rt::Library>().createAs<Tools>("Tools", std::move(langVec), isAndroid);
  tools->setUp();
  return tools;
}

Tools::Tools(std::vector<std::string> langVec, bool android) : lang_vec(std::move(langVec)), isAndroid(android) {
  name = "tools_btn";
}

void Tools::setUp() {
  begin_btn = artChild<rt::SimpleButton>(*this, "begin_btn", "Tools");
  music_mc = artChild<rt::Clip>(*this, "music_mc", "Tools");
  info_btn = artChild<rt::SimpleButton>(*this, "info_btn", "Tools");
  language_mc = artChild<rt::Clip>(*this, "language_mc", "Tools");
  exit_btn = artChild<rt::SimpleButton>(*this, "exit_btn", "Tools");
  arrow_mc = artChild<rt::Clip>(*language_mc, "arrow_mc", "Tools/language_mc");

  exit_btn->visible = isAndroid;
  arrow_mc->visible = false;
  arrow_mc->stop();

  stopLanguageAtSegmentEnds();
  auto at = std::find(lang_vec.begin(), lang_vec.end(), AppData::LANGUAGE);
  if (!AppData::LANGUAGE.empty() && at != lang_vec.end()) {
    currentLang = static_cast<int>(at - lang_vec.begin());
    language_mc->gotoAndStop(AppData::LANGUAGE);
  } else if (!AppData::LANGUAGE.empty()) {
    // A language the list does not offer: show it, and let the next press start the list from its first.
    currentLang = -1;
    language_mc->gotoAndStop(AppData::LANGUAGE);
  } else if (!lang_vec.empty()) {
    currentLang = 0;
    language_mc->gotoAndStop(lang_vec.front());
    AppData::LANGUAGE = lang_vec.front();
  }
  if (lang_vec.size() <= 1) language_mc->visible = false;

  if (AppData::Music_Status == AppData::MUSIC_OFF) {
    music_mc->gotoAndStop(2);
    isMusicOff = true;
  }
}

void Tools::stopLanguageAtSegmentEnds() {
  rt::Clip* clip = language_mc.get();
  std::vector<int> starts;
  for (const auto& label : clip->labels())
    if (isLanguageLabel(label.name)) starts.push_back(label.frame);
  std::sort(starts.begin(), starts.end());
  for (size_t i = 0; i < starts.size(); ++i) {
    int end = i + 1 < starts.size() ? starts[i + 1] - 1 : clip->totalFrames();
    // The script belongs to the clip and dies with it; it holds nothing else.
    if (end > starts[i]) clip->setFrameScript(end, [clip] { clip->stop(); });
  }
}

std::vector<std::shared_ptr<rt::DisplayObject>> Tools::column() const { return {music_mc, info_btn, language_mc, exit_btn}; }

void Tools::initial() {
  for (const auto& tool : column()) {
    tool->visible = false;
    tool->y = 0;
  }
  // The two clips that work as buttons look like buttons under the pointer.
  for (const auto& clip : {music_mc, language_mc}) {
    clip->mouseChildren = false;
    clip->buttonMode = true;
  }

  std::shared_ptr<rt::DisplayObject> children[5] = {begin_btn, music_mc, info_btn, language_mc, exit_btn};
  for (int i = 0; i < 5; ++i) {
    std::string childName = CHILD_NAMES[i];
    own(children[i]->addEventListener(rt::EventType::CLICK, [this, childName](rt::Event&) { clicked(childName); }));
    own(pressFeedback(children[i], PRESS, weak_from_this()));
  }
}

void Tools::clicked(const std::string& childName) {
  if (childName == "begin_btn") tweenMenu();
  else if (childName == "music_mc") musicSwitch();
  else if (childName == "info_btn") dispatchUp(ZOVEvent::INFO_DISPLAY);
  else if (childName == "language_mc") languageSwitch();
  else if (childName == "exit_btn") dispatchUp(ZOVEvent::EXIT_DISPLAY);
}

void Tools::tweenMenu() {
  const std::weak_ptr<const void> owner = weak_from_this();
  if (isMenuDisplay) {
    for (const auto& tool : column()) {
      std::weak_ptr<rt::DisplayObject> weakTool = tool;
      rt::tween(tool, {{"y", 0}}, {.duration = 0.4, .ease = "easeOutCirc", .onComplete = [weakTool] {
                                     if (auto t = weakTool.lock()) t->visible = false;
                                   }, .owner = owner});
    }
    arrow_mc->visible = false;
    arrow_mc->stop();
    isMenuDisplay = false;
    return;
  }
  const rt::TweenOptions open{.duration = 0.4, .ease = "easeOutCirc", .owner = owner};
  music_mc->visible = true;
  info_btn->visible = true;
  exit_btn->visible = isAndroid;
  rt::tween(music_mc, {{"y", -STEP_Y}}, open);
  rt::tween(info_btn, {{"y", -2 * STEP_Y}}, open);
  if (lang_vec.size() > 1) {
    language_mc->visible = true;
    rt::tween(language_mc, {{"y", -3 * STEP_Y}}, open);
    arrow_mc->visible = true;
    arrow_mc->gotoAndPlay(1);
    rt::tween(exit_btn, {{"y", -4 * STEP_Y}}, open);
  } else {
    rt::tween(exit_btn, {{"y", -3 * STEP_Y}}, open);
  }
  isMenuDisplay = true;
}

void Tools::musicSwitch() {
  if (isMusicOff) {
    music_mc->gotoAndStop(1);
    isMusicOff = false;
    SoundControl::musicOn();
    SoundControl::effectOn();
    dispatchUp(ZOVEvent::MUSIC_ON);
    dispatchUp(ZOVEvent::EFFECT_ON);
  } else {
    music_mc->gotoAndStop(2);
    isMusicOff = true;
    SoundControl::musicOff();
    SoundControl::effectOff();
    dispatchUp(ZOVEvent::MUSIC_OFF);
    dispatchUp(ZOVEvent::EFFECT_OFF);
  }
}

void Tools::languageSwitch() {
  if (lang_vec.empty()) return;
  currentLang = (currentLang + 1) % static_cast<int>(lang_vec.size());
  language_mc->gotoAndPlay(lang_vec[currentLang]);
  const std::string label = language_mc->currentLabel();
  if (isLanguageLabel(label)) AppData::LANGUAGE = label;
  dispatchUp(ZOVEvent::LANGUAGE_CHANGE);
}

void Tools::dispatchUp(const std::string& type) {
  ZOVEvent event(type);
  dispatchEvent(event);
}

}  // namespace durar
