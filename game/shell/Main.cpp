#include "game/shell/Main.hpp"

#include "game/lib/ad/TaloAD.hpp"
#include "game/lib/display/Palette.hpp"
#include "game/lib/media/SoundControl.hpp"
#include "game/shell/AppData.hpp"
#include "game/shell/ZOVEvent.hpp"
#include "runtime/analytics/Analytics.hpp"
#include "runtime/app/App.hpp"
#include "runtime/app/BuildInfo.hpp"
#include "runtime/store/Store.hpp"

namespace durar {

namespace {

rt::App& app() { return rt::App::current(); }

}  // namespace

std::shared_ptr<Main> Main::start(rt::App& running) {
  // Sky behind every screen: a fade or a gap between screens shows the garden's sky, never black.
  running.stage().background = {palette::SKY, 1};
  auto root = std::make_shared<Main>();
  running.stage().addChild(root);
  // The title page reads the player's progress first: the store opens while the chooser is looked at.
  running.makeInIdle<rt::Store>(8);
  running.announceLaunch();
  return root;
}

Main::Main() {
  name = "main";
  operatingSystemSetting();
  initial();
}

void Main::operatingSystemSetting() {
  const rt::BuildInfo& build = rt::BuildInfo::compiled();
  const std::string& os = app().options().os;
  AppData::OperatingSystem = os.empty() ? build.value("os") : os;
  AppData::LANG_Vec = {"en", "tc", "sc"};
  AppData::AppVersion = build.version();
  AppData::AppName = build.appName();
  serviceStart();
  AppData::Stage_Width = app().stage().stageWidth();
  AppData::Stage_Height = app().stage().stageHeight();
  if (AppData::OperatingSystem == "iOS") {
    AppData::OperatingSystemMove = -128;
    if (app().screenHeight() == 1136) AppData::ScreenWidth = AppData::SCREEN_WIDTH_I5;
  } else {
    AppData::OperatingSystemMove = -256;
  }
}

void Main::serviceStart() {
  const rt::BuildInfo& build = rt::BuildInfo::compiled();
  androidKey_ = build.value("analyticsKeyAndroid");
  iosKey_ = build.value("analyticsKeyIOS");
  TaloAD::init(AppData::OperatingSystem, TaloAD::listAddressSetting(), AppData::AppName, true,
               {.language = [] { return AppData::LANGUAGE; }});
}

std::string Main::currentAnalyticsKey() const {
  if (AppData::OperatingSystem == "Android") return androidKey_;
  if (AppData::OperatingSystem == "iOS") return iosKey_;
  return {};
}

void Main::initial() {
  sceneMain = std::make_shared<ZOVa_SceneMain>();
  sceneMain->name = "sceneMain";
  sceneMain->x = -AppData::OperatingSystemMove;
  addChild(sceneMain);

  bool android = AppData::OperatingSystem == "Android";
  maskAll = std::make_shared<RokDrawRect>(0x00FF00, 0.4, android ? 0 : -128, 0, 1280, AppData::Stage_Height);
  maskAll->name = "maskAll";
  addChild(maskAll);
  sceneMain->setMask(maskAll);

  stateSection_ = app().addDumpSection("state", [this] { return stateRecord(); });
  for (const char* type : {rt::EventType::ACTIVATE, rt::EventType::DEACTIVATE, rt::EventType::EXITING})
    appListeners_ += app().addEventListener(type, [this](rt::Event& e) { eventHandler(e); });
  if (android)
    appListeners_ += app().addEventListener(rt::EventType::KEY_DOWN, [this](rt::Event& e) { keyboardHandler(e); });
}

nlohmann::json Main::stateRecord() const {
  nlohmann::json appData = {
      {"AppVersion", AppData::AppVersion},       {"AppName", AppData::AppName},
      {"OperatingSystem", AppData::OperatingSystem}, {"OperatingSystemMove", AppData::OperatingSystemMove},
      {"ScreenWidth", AppData::ScreenWidth},     {"LANG_Vec", AppData::LANG_Vec},
      {"LANGUAGE", AppData::LANGUAGE},           {"Stage_Width", AppData::Stage_Width},
      {"Stage_Height", AppData::Stage_Height},   {"QuizContentName", AppData::QuizContentName},
      {"QuizCurrentLV", AppData::QuizCurrentLV}, {"Music_Status", AppData::Music_Status},
      {"Effect_Status", AppData::Effect_Status}};
  nlohmann::json scene = {{"Map_PackNum", ZOVa_SceneMain::Map_PackNum},
                          {"unitNum", sceneMain->unitNum},
                          {"unitPage", sceneMain->unitPage},
                          {"keyboardPrev", sceneMain->keyboardPrev},
                          {"keybaordPPrev", sceneMain->keybaordPPrev},
                          {"screen", sceneMain->tempContainer ? sceneMain->tempContainer->className() : ""}};
  return {{"AppData", std::move(appData)}, {"sceneMain", std::move(scene)}};
}

void Main::keyboardHandler(rt::Event& event) {
  auto* key = event.as<rt::KeyboardEvent>();
  if (!key || (key->keyCode != rt::Keyboard::BACK && key->keyCode != rt::Keyboard::BACKSPACE)) return;
  event.preventDefault();
  ZOVEvent back(ZOVEvent::CHANGE_PACK, std::string("Keyboard"));
  ZOVEvent::dispatcher().dispatchEvent(back);
}

void Main::eventHandler(rt::Event& event) {
  auto& analytics = app().service<rt::Analytics>();
  bool android = AppData::OperatingSystem == "Android";
  if (event.type() == rt::EventType::ACTIVATE) {
    app().setKeepAwake(true);
    if (AppData::Music_Status == AppData::MUSIC_ON) SoundControl::musicOn();
    if (AppData::Effect_Status == AppData::EFFECT_ON) SoundControl::effectOn();
    analytics.startSession(currentAnalyticsKey());
  } else if (event.type() == rt::EventType::DEACTIVATE) {
    // The loop may not run again before the app is frozen: silence now rather than fade.
    SoundControl::musicOff(false);
    SoundControl::effectOff();
    if (android) analytics.endSession();
  } else if (event.type() == rt::EventType::EXITING) {
    if (android) analytics.endSession();
  }
}

}  // namespace durar
