#include "game/find/ZOVa_SceneUnit.hpp"

#include <algorithm>
#include <cmath>

#include "game/lib/display/LanguageFrames.hpp"
#include "game/lib/ad/TaloAD.hpp"
#include "game/lib/media/SoundControl.hpp"
#include "game/lib/net/TaloSharedObject.hpp"
#include "game/shell/AppData.hpp"
#include "game/shell/ZOVa_SceneMain.hpp"
#include "runtime/anim/TweenEngine.hpp"
#include "runtime/app/App.hpp"
#include "runtime/display/Stage.hpp"
#include "runtime/display/TextField.hpp"
#include "runtime/library/Library.hpp"

namespace durar {

// The banner on the map tells a tap from a swipe as the map's own buttons do.
static_assert(ZOVa_SceneUnit::TAP_SLOP == TaloAD::TAP_SLOP);

namespace {

struct UnitNames {
  std::string en, tc, sc;
};

const UnitNames& namesOf(int unit) {
  static const UnitNames names[12] = {
      {},
      {"Mantis", "螳螂", "螳螂"},
      {"Butterfly Caterpillar", "蝶類毛蟲", "蝶类毛虫"},
      {"Lizard", "蜥蜴", "蜥蜴"},
      {"Moth", "飛蛾", "飞蛾"},
      {"Phasmatodea", "竹節蟲", "竹节虫"},
      {"Grasshopper", "蚱蜢、螽斯", "蚱蜢、螽斯"},
      {"Frog", "蛙類", "蛙类"},
      {"Butterfly", "蝴蝶", "蝴蝶"},
      {"Bird", "鳥類", "鸟类"},
      {"Super Finder", "超級找一找", "超级找一找"},
      {},
  };
  return names[(unit >= 1 && unit <= 10) ? unit : 0];
}

bool isLanguage(const std::string& code) { return code == "en" || code == "tc" || code == "sc"; }

}  // namespace

ZOVa_SceneUnit::PassAry ZOVa_SceneUnit::loadPassAry() {
  const std::vector<bool> flags = TaloSharedObject::loadFlags(AppData::AppName, STORE_KEY, PASS_SLOTS);
  PassAry passed{};
  for (int i = 0; i < PASS_SLOTS; ++i) passed[i] = flags[i];
  return passed;
}

std::string ZOVa_SceneUnit::passLabel(int unit, const PassAry& passed) {
  const int levels = FindLevelTable::levelsOf(unit);
  if (levels == 0) return "";
  int count = 0;
  for (const FindLevel& level : FindLevelTable::LEVELS)
    if (level.unit == unit && passed[level.soNum]) ++count;
  // Whole percent, rounded down: a third is 33, two thirds 66.
  return "f" + std::to_string(100 * count / levels);
}

const std::string& ZOVa_SceneUnit::unitName(int unit, const std::string& language) {
  const UnitNames& names = namesOf(unit);
  if (language == "tc") return names.tc;
  if (language == "sc") return names.sc;
  return names.en;
}

ZOVa_SceneUnit::ZOVa_SceneUnit() {
  name = "sceneUnit";
  vecBtnName.push_back("");
  for (int i = 1; i <= 22; ++i) vecBtnName.push_back("u" + std::to_string(i));
  vecMapXp.push_back(0);
  vecPackXp.push_back(0);
  for (int k = 1; k <= packProjectNum; ++k) {
    vecMapXp.push_back(UNIT_CENTRE_X + UNIT_SPACING * (k - 1));
    vecPackXp.push_back(-UNIT_SPACING * (k - 1));
  }
}

ZOVa_SceneUnit::~ZOVa_SceneUnit() = default;

std::vector<std::string> ZOVa_SceneUnit::symbolNames() {
  std::vector<std::string> names = {"AFMenuBg", "ButtonHome"};
  for (int k = 1; k <= packProjectNum; ++k) names.push_back("AFMenuUI_" + std::to_string(k));
  return names;
}

std::shared_ptr<rt::Tween> ZOVa_SceneUnit::snapTween() const {
  return snapTween_ && snapTween_->active() ? snapTween_ : nullptr;
}

void ZOVa_SceneUnit::initial() {
  SoundControl::playMusic(MUSIC);
  openedAt_ = rt::App::current().clock().now();
  packNum = std::clamp(ZOVa_SceneMain::Map_PackNum, 1, packProjectNum);

  auto& library = rt::App::current().service<rt::Library>();
  bg = library.createBitmap("AFMenuBg");
  bg->name = "bg";
  bg->x = AppData::FULL_SCREEN_X;
  bg->y = 0;
  addChild(bg);

  mapContainer = std::make_shared<rt::Container>();
  mapContainer->name = "mapContainer";
  addChild(mapContainer);
  buildUnits();
  mapContainer->x = vecPackXp[packNum];

  for (int k = 1; k <= packProjectNum; ++k) {
    const double scale = k == packNum ? 1 : 0.8;
    vecMapU[k]->scaleX = vecMapU[k]->scaleY = scale;
  }

  drawSteps();
  addChild(shContainer);

  shSelf = std::make_shared<rt::Shape>();
  shSelf->name = "shSelf";
  shSelf->graphics().beginFill(0xFFFFFF, 1);
  shSelf->graphics().drawCircle(0, 0, 9);
  shSelf->graphics().endFill();
  shSelf->x = 30 * packNum + 258;
  shSelf->y = STEP_Y;
  addChild(shSelf);
  rt::tween(shSelf, {{"x", 30.0 * packNum + 244}}, {.duration = 0.8, .owner = weak_from_this()});

  addBanner();
  btnHome = library.createButton("ButtonHome");
  btnHome->name = "btnHome";
  btnHome->x = AppData::wideLayout() ? -196 : -68;
  btnHome->y = 60;
  addChild(btnHome);
  addBanner();
  listen();
}

void ZOVa_SceneUnit::listen() {
  pressListener_ = addEventListener(rt::EventType::MOUSE_DOWN, [this](rt::Event& e) { press(e); });
  homeListener_ = btnHome->addEventListener(rt::EventType::CLICK, [this](rt::Event&) { homeClick(); });
  // The switcher takes the map away without a word on the Back key: that is a leave too.
  removedListener_ = addEventListener(rt::EventType::REMOVED_FROM_STAGE, [this](rt::Event& e) {
    if (e.target() == this) removeMC();
  });
}

void ZOVa_SceneUnit::buildUnits() {
  auto& library = rt::App::current().service<rt::Library>();
  const PassAry passed = loadPassAry();
  const std::string language = isLanguage(AppData::LANGUAGE) ? AppData::LANGUAGE : library.language();

  vecMapU.clear();
  vecMapU.push_back(std::make_shared<rt::Clip>());
  for (int k = 1; k <= packProjectNum; ++k) {
    auto unit = library.createClip("AFMenuUI_" + std::to_string(k));
    unit->name = "unit" + std::to_string(k);
    showLanguage(*unit, language);
    if (k <= 10) {
      if (auto txt = unit->getChildAs<rt::TextField>("txt")) txt->setText(unitName(k, language));
      if (auto rate = unit->getChildAs<rt::Clip>("rate_mc")) rate->gotoAndStop(passLabel(k, passed));
    }
    unit->x = vecMapXp[k];
    unit->y = UNIT_Y;
    mapContainer->addChild(unit);
    vecMapU.push_back(std::move(unit));
  }
}

void ZOVa_SceneUnit::drawSteps() {
  shContainer = std::make_shared<rt::Shape>();
  shContainer->name = "shContainer";
  auto& g = shContainer->graphics();
  g.beginFill(0xFFFFFF, 0.4);
  for (int k = 1; k <= packProjectNum; ++k) g.drawCircle(30 * k + 9, 9, 6);
  g.endFill();
  // Placed by its drawn width (not its box's left edge), which puts circle k at 243 + 30 k.
  const auto box = g.bounds();
  shContainer->x = 390 - box.width / 2;
  shContainer->y = STEP_Y - 9;
}

void ZOVa_SceneUnit::addBanner() {
  // Borrowed, never owned: the banner belongs to TaloAD and moves to whichever screen adds it next. Without
  // the house-ads client (a test without start-up) the map simply has no banner.
  if (!TaloAD::initialised()) return;
  addChild(TaloAD::getInstance(BANNER_X, BANNER_Y));
}

bool ZOVa_SceneUnit::isUnitButton(const std::string& buttonName) const {
  return !buttonName.empty() && std::find(vecBtnName.begin() + 1, vecBtnName.end(), buttonName) != vecBtnName.end();
}

double ZOVa_SceneUnit::screenX(const rt::MouseEvent& mouse) const {
  return mapContainer->parent() ? mapContainer->parent()->globalToLocal({mouse.stageX, mouse.stageY}).x
                                : mouse.stageX;
}

void ZOVa_SceneUnit::press(rt::Event& event) {
  auto* mouse = event.as<rt::MouseEvent>();
  rt::Stage* onStage = stage();
  if (!mouse || !onStage || tornDown_) return;
  // A press while one is held means its release never came (it ended outside the window): start afresh.
  pressing_ = true;
  moveListener_ = onStage->addEventListener(rt::EventType::MOUSE_MOVE, [this](rt::Event& e) { move(e); });
  upListener_ = onStage->addEventListener(rt::EventType::MOUSE_UP, [this](rt::Event& e) { release(e); });

  pressPoint = mapContainer->globalToLocal({mouse->stageX, mouse->stageY}).x;
  tempStartDragX = screenX(*mouse);
  farthest_ = 0;

  tempGlobalBtn.reset();
  clickMove = false;
  auto* target = dynamic_cast<rt::DisplayObject*>(event.target());
  if (target && isUnitButton(target->name)) {
    tempGlobalBtn = target->self();
    clickMove = true;
    rt::tween(tempGlobalBtn, {{"scaleX", 1.02}, {"scaleY", 1.02}}, {.duration = 1, .owner = weak_from_this()});
  }
}

void ZOVa_SceneUnit::move(rt::Event& event) {
  auto* mouse = event.as<rt::MouseEvent>();
  if (!mouse) return;
  const double pointerX = screenX(*mouse);
  // No bounds: past the first or last unit the strip goes as far as the finger, and the release snaps back.
  // The newer tween takes the strip's x over from the last one, and from a snap still running.
  rt::tween(mapContainer, {{"x", pointerX - pressPoint}}, {.duration = FOLLOW_SECONDS, .owner = weak_from_this()});
  const double travel = std::abs(pointerX - tempStartDragX);
  farthest_ = std::max(farthest_, travel);
  if (clickMove && travel >= TAP_SLOP) {
    clickMove = false;
    if (tempGlobalBtn)
      rt::tween(tempGlobalBtn, {{"scaleX", 1.0}, {"scaleY", 1.0}}, {.duration = 1, .owner = weak_from_this()});
  }
}

void ZOVa_SceneUnit::release(rt::Event& event) {
  auto* mouse = event.as<rt::MouseEvent>();
  if (!pressing_) return;
  pressing_ = false;
  moveListener_.disconnect();
  upListener_.disconnect();

  auto button = std::move(tempGlobalBtn);
  tempGlobalBtn.reset();
  const bool rested = rt::App::current().clock().now() - openedAt_ >= BUTTON_REST_MS;
  if (button && clickMove && rested) {
    clickMove = false;
    const auto outcome = leave(button->name);
    if (outcome == ZOVa_SceneMain::Leave::Gone) return;
    // Refused, the tap stays on the map: the button shrinks back and the strip settles on its unit.
    rt::tween(button, {{"scaleX", 1.0}, {"scaleY", 1.0}}, {.duration = 1, .owner = weak_from_this()});
    snap();
    return;
  }
  if (button) rt::tween(button, {{"scaleX", 1.0}, {"scaleY", 1.0}}, {.duration = 1, .owner = weak_from_this()});

  const double d = (mouse ? screenX(*mouse) : tempStartDragX) - tempStartDragX;
  int step = 0;
  if (d <= -FAR_SWIPE) step = 3;
  else if (d <= -NEAR_SWIPE) step = 1;
  else if (d >= FAR_SWIPE) step = -3;
  else if (d >= NEAR_SWIPE) step = -1;
  packNum = std::clamp(packNum + step, 1, packProjectNum);
  snap();
}

void ZOVa_SceneUnit::snap() {
  const std::weak_ptr<const void> owner = weak_from_this();
  snapTween_ = rt::tween(mapContainer, {{"x", vecPackXp[packNum]}},
                         {.duration = SNAP_SECONDS,
                          .onComplete = [this] { ZOVa_SceneMain::Map_PackNum = packNum; },
                          .owner = owner});
  for (int k = 1; k <= packProjectNum; ++k) {
    const bool centred = k == packNum;
    const double scale = centred ? 1 : 0.8;
    rt::tween(vecMapU[k], {{"scaleX", scale}, {"scaleY", scale}}, {.duration = centred ? 0.6 : 0.4, .owner = owner});
  }
  rt::tween(shSelf, {{"x", 30.0 * packNum + 244}, {"y", STEP_Y}}, {.duration = 0.8, .owner = owner});
}

void ZOVa_SceneUnit::homeClick() {
  // A drag that happens to end on the button is no tap.
  if (farthest_ >= TAP_SLOP) return;
  // Back from a refusal after the tear-down, the strip's snap was stopped: start it again.
  if (leave("Home") == ZOVa_SceneMain::Leave::Stayed) snap();
}

void ZOVa_SceneUnit::removeMC() {
  if (tornDown_) return;
  tornDown_ = true;
  pressListener_.disconnect();
  moveListener_.disconnect();
  upListener_.disconnect();
  homeListener_.disconnect();
  removedListener_.disconnect();
  pressing_ = false;
  // The snapping strip would write its unit when it ends, after the switcher has written the unit of the
  // level being opened: write the centred unit now and stop it.
  ZOVa_SceneMain::Map_PackNum = packNum;
  if (snapTween_) snapTween_->kill();
  snapTween_.reset();
}

ZOVa_SceneMain::Leave ZOVa_SceneUnit::leave(const std::string& key) {
  const auto outcome = ZOVa_SceneMain::leave(*this, key, [this] { removeMC(); });
  if (outcome == ZOVa_SceneMain::Leave::Stayed) {
    tornDown_ = false;
    listen();
  }
  return outcome;
}

}  // namespace durar
