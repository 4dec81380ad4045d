#include "game/find/Find_Content.hpp"

#include <algorithm>
#include <cmath>

#include "game/lib/display/LanguageFrames.hpp"
#include "game/lib/media/SoundControl.hpp"
#include "game/lib/utils/PickInRange.hpp"
#include "game/shell/AnalyticsEventType.hpp"
#include "game/shell/AppData.hpp"
#include "game/shell/ZOVa_SceneMain.hpp"
#include "runtime/analytics/Analytics.hpp"
#include "runtime/anim/TweenEngine.hpp"
#include "runtime/app/App.hpp"
#include "runtime/display/Stage.hpp"
#include "runtime/library/Library.hpp"

namespace durar {

namespace {

rt::Library& library() { return rt::App::current().service<rt::Library>(); }

double nowMs() { return rt::App::current().clock().now(); }

bool within(const rt::DisplayObject* object, const rt::DisplayObject& ancestor) {
  for (auto* node = object; node; node = node->parent())
    if (node == &ancestor) return true;
  return false;
}

std::shared_ptr<rt::Clip> orEmpty(std::shared_ptr<rt::Clip> clip) {
  return clip ? std::move(clip) : std::make_shared<rt::Clip>();
}

std::shared_ptr<rt::DisplayObject> childOf(const std::shared_ptr<rt::Clip>& clip, const std::string& name) {
  return clip ? clip->getChildByName(name) : nullptr;
}

}  // namespace

Find_Content::Find_Content(std::shared_ptr<Find_Inf_AF> record) : findInf(std::move(record)) {
  name = "findContent";
  if (!findInf) throw std::invalid_argument("Find_Content needs the level's record (Find_Inf_AF)");
}

Find_Content::~Find_Content() = default;

double Find_Content::toolX(int place) {
  static constexpr double wide[3] = {730, 845, 960}, narrow[3] = {610, 725, 840};
  const int i = std::clamp(place, 1, 3) - 1;
  return AppData::wideLayout() ? wide[i] : narrow[i];
}

double Find_Content::arrowClosedY() { return AppData::OperatingSystem == "iOS" ? 768 : 752; }

std::shared_ptr<rt::DisplayObject> Find_Content::art(const std::string& className, const std::string& instanceName) {
  auto made = library().create(className);
  made->name = instanceName;
  return made;
}

void Find_Content::dim(const std::shared_ptr<rt::DisplayObject>& object, bool dimmed) {
  if (object) object->alpha = dimmed ? 0.3 : 1;
}

rt::Point Find_Content::local(const rt::Event& event) const {
  const auto* mouse = dynamic_cast<const rt::MouseEvent*>(&event);
  if (!mouse) return {};
  return globalToLocal({mouse->stageX, mouse->stageY});
}

std::shared_ptr<rt::Tween> Find_Content::tweenFor(const std::string& purpose, std::shared_ptr<rt::DisplayObject> target,
                                                  Props props, rt::TweenOptions options, std::function<void()> done) {
  stopTween(purpose);
  if (tornDown_ || !target) return nullptr;
  options.owner = weak_from_this();
  options.onComplete = [this, done = std::move(done)] {
    if (!tornDown_ && done) done();
  };
  auto tween = rt::tween(std::move(target), std::move(props), std::move(options));
  if (tween && tween->active()) tweens_[purpose] = tween;
  return tween;
}

void Find_Content::stopTween(const std::string& purpose) {
  auto it = tweens_.find(purpose);
  if (it == tweens_.end()) return;
  if (it->second) it->second->kill();
  tweens_.erase(it);
}

void Find_Content::startPageTimer(double ms, std::function<void()> done) {
  stopPageTimer();
  if (tornDown_) return;
  pageTimer.emplace(nullptr, std::any{},
                    [this, done = std::move(done)] {
                      if (tornDown_) return;
                      pageTimer.reset();
                      done();
                    },
                    std::any{}, ms, 1, this);
}

void Find_Content::stopPageTimer() {
  if (pageTimer) pageTimer->removeTaloTimerListener();
  pageTimer.reset();
}

int Find_Content::pendingCount() const {
  int pending = pageTimer && pageTimer->running() ? 1 : 0;
  pending += sleepTimer && sleepTimer->running() ? 1 : 0;
  pending += zooming() + gliding();
  for (const auto& [purpose, tween] : tweens_) pending += tween && tween->active() ? 1 : 0;
  return pending;
}

// Building the level.
void Find_Content::initial() {
  Find_Inf_AF& record = *findInf;
  openedAt_ = nowMs();
  const std::string& key = record.frameName;
  const std::string& language = AppData::LANGUAGE.empty() ? library().language() : AppData::LANGUAGE;
  topicTxt = orEmpty(record.topicTxt);
  endTxt = orEmpty(record.endTxt);
  arrowTools = orEmpty(record.arrowTxt);
  zzzmc = orEmpty(record.zzzMC);
  btnMask = orEmpty(record.btnMask);
  topicTxt->name = "topicTxt";
  endTxt->name = "endTxt";
  arrowTools->name = "arrowTools";
  zzzmc->name = "zzzmc";
  for (const auto& clip : {record.blackMask, record.bugClick, record.prompt, record.expression, endTxt, topicTxt})
    if (clip) clip->gotoAndStop(key);
  arrowTools->gotoAndStop(language);
  if (auto arrow = std::dynamic_pointer_cast<rt::Clip>(childOf(arrowTools, "btnArrow"))) arrow->gotoAndStop(1);
  for (const auto& card : {endTxt, topicTxt})
    if (auto txt = std::dynamic_pointer_cast<rt::Clip>(childOf(card, "txt_mc"))) showLanguage(*txt, language);
  auto starMc = std::dynamic_pointer_cast<rt::Clip>(childOf(topicTxt, "star_mc"));
  if (starMc) starMc->gotoAndStop(1);

  SoundControl::playMusic(record.musicPath());

  backdrop = library().createBitmap("AFMenuBg");
  backdrop->name = "backdrop";
  backdrop->x = AppData::FULL_SCREEN_X;
  addChild(backdrop);

  imageContainer = std::make_shared<Find_Content_Image>(record.img, record.blackMask, record.bugClick, key,
                                                        record.prompt, record.expression, record.bugCount,
                                                        record.aryHookXp, record.aryHookYp, record.expressionNum);
  imageContainer->bugClickHandler = [this](bool found) { bugClickHandler(found); };
  imageContainer->showZZZmc = [this] { showZZZmc(); };
  imageContainer->x = bgXp;
  imageContainer->y = bgYp;
  addChild(imageContainer);
  // Tall pictures (up to 1000 px wide, placed as such by the view) move up and down only, until zoomed
  // wider than the screen (dragBounds).
  isStraight = Find_Content_Image::isTall(imageContainer->photoWidth());
  imageContainer->scaleX = imageContainer->scaleY = START_SCALE;
  motion_ = std::make_unique<PictureMotion>(rt::App::current().clock(), imageContainer, [this] { keepInBounds(); });

  buildPageButtons();
  showTopic();
  if (starMc) starMc->gotoAndStop(record.levelPass ? record.star + 3 : record.star);

  removedListener_ = addEventListener(rt::EventType::REMOVED_FROM_STAGE, [this](rt::Event& e) {
    if (e.target() == this) removeMC();
  });
}

void Find_Content::buildPageButtons() {
  btnPageNext = art("ButtonPageNext", "pageNext");
  btnPagePrev = art("ButtonPagePrev", "pagePrev");
  btnPageNext->x = AppData::rightEdge();
  btnPagePrev->x = AppData::leftEdge();
  btnPageNext->y = btnPagePrev->y = 384;
  addChild(btnPageNext);
  addChild(btnPagePrev);
  showPageButtons();
  listeners_ += btnPageNext->addEventListener(rt::EventType::CLICK, [this](rt::Event&) { pageClick("pageNext"); });
  listeners_ += btnPagePrev->addEventListener(rt::EventType::CLICK, [this](rt::Event&) { pageClick("pagePrev"); });
}

void Find_Content::showPageButtons() {
  const int page = findInf ? findInf->pageInt : 2;
  btnPagePrev->visible = page != 1;
  btnPageNext->visible = page != 3;
}

// Topic card.
void Find_Content::showTopic() {
  addChild(topicTxt);
  topicTxt->x = 0;
  topicTxt->y = -200;
  topicTxt->alpha = 0;
  tweenFor("topic", topicTxt, {{"y", 0.0}, {"alpha", 1.0}}, {.duration = 0.5, .ease = "easeOutBack"});
  if (!topicCardClick_.connected())
    topicCardClick_ = topicTxt->addEventListener(rt::EventType::CLICK, [this](rt::Event&) { topicClick(); });
}

void Find_Content::hideTopic() {
  topicCardClick_.disconnect();
  tweenFor("topic", topicTxt, {{"y", -200.0}, {"alpha", 0.0}}, {.duration = 0.5, .ease = "easeOutBack"}, [this] {
    if (topicTxt->parent() == this) removeChild(*topicTxt);
  });
}

void Find_Content::topicClick() {
  if (tornDown_) return;
  if (!isTopicTxt) {
    isTopicTxt = true;
    startPlay();
  } else {
    hideTopic();
  }
}

// Starting play.
void Find_Content::startPlay() {
  hideTopic();
  btnPrompt = art("ButtonPrompt", "btnPrompt");
  btnAns = art("ButtonAns", "btnAns");
  btnTopic = art("ButtonTopic", "btnTopic");
  int place = 1;
  for (const auto& button : {btnPrompt, btnAns, btnTopic}) {
    button->x = toolX(place++);
    button->y = buttonYPosition;
    addChild(button);
  }
  imageContainer->bugClickListenerOpen();

  numCountPrompt = NumCount::create();
  numCountPrompt->name = "numCountPrompt";
  numCountAns = NumCount::create();
  numCountAns->name = "numCountAns";
  numCountPrompt->x = btnPrompt->x + 42;
  numCountAns->x = btnAns->x + 42;
  numCountPrompt->y = numCountAns->y = 23;
  addChild(numCountPrompt);
  addChild(numCountAns);
  numCountPromptInt = Find_Inf_AF::loadSO_PromptInt();
  numCountAnsInt = Find_Inf_AF::loadSO_AnsInt();
  numCountPrompt->setCount(numCountPromptInt);
  numCountAns->setCount(numCountAnsInt);
  dim(btnPrompt, numCountPromptInt <= 0);
  dim(numCountPrompt, numCountPromptInt <= 0);
  dim(btnAns, numCountAnsInt <= 0);
  dim(numCountAns, numCountAnsInt <= 0);
  setToolClicks(true, true, true);

  arrowTools->x = 0;
  arrowTools->y = arrowClosedY();
  addChild(arrowTools);
  if (auto share = childOf(arrowTools, "share_btn")) share->visible = false;
  if (auto arrow = childOf(arrowTools, "btnArrow"))
    listeners_ += arrow->addEventListener(rt::EventType::MOUSE_DOWN, [this](rt::Event&) { toggleArrow(); });
  for (const char* button : {"home_btn", "menu_btn", "share_btn"})
    if (auto b = childOf(arrowTools, button))
      listeners_ += b->addEventListener(rt::EventType::MOUSE_DOWN,
                                        [this, which = std::string(button)](rt::Event&) { arrowPress(which); });

  listeners_ += imageContainer->addEventListener(rt::EventType::GESTURE_ZOOM, [this](rt::Event& e) { zoom(e); });
  listeners_ += imageContainer->addEventListener(rt::EventType::MOUSE_DOWN, [this](rt::Event& e) { press(e); });
  listeners_ += imageContainer->addEventListener(rt::EventType::MOUSE_WHEEL, [this](rt::Event& e) { wheel(e); });
  // On the level itself, so that it hears a click after the view's own handlers have.
  listeners_ += addEventListener(rt::EventType::CLICK, [this](rt::Event& e) { pictureClick(e); });
}

void Find_Content::setToolClicks(bool prompt, bool ans, bool topic) {
  auto connect = [this](rt::Connection& slot, bool on, const std::shared_ptr<rt::DisplayObject>& button,
                        const std::string& which) {
    if (!on || !button) {
      slot.disconnect();
      return;
    }
    if (!slot.connected())
      slot = button->addEventListener(rt::EventType::CLICK, [this, which](rt::Event&) { toolClick(which); });
  };
  connect(promptClick_, prompt && numCountPromptInt > 0 && !hintUsed_, btnPrompt, "btnPrompt");
  connect(ansClick_, ans && numCountAnsInt > 0, btnAns, "btnAns");
  connect(topicClick_, topic, btnTopic, "btnTopic");
}

// Tool buttons.
void Find_Content::toolClick(const std::string& button) {
  if (tornDown_ || levelEnded_) return;
  SoundControl::playEffect(BUTTON_SOUND);
  if (button == "btnAns") useAnswer();
  else if (button == "btnPrompt") useHint();
  else if (button == "btnTopic") {
    showTopic();
    closeArrow();
  }
}

void Find_Content::useAnswer() {
  if (numCountAnsInt <= 0) return;
  numCountAnsInt = std::max(0, numCountAnsInt - 1);
  numCountAns->setCount(numCountAnsInt);
  Find_Inf_AF::saveSO_AnsInt(numCountAnsInt);
  setToolClicks(false, false, false);
  tweenFor("ansBadgeUp", numCountAns, {{"scaleX", 1.5}, {"scaleY", 1.5}}, {.duration = 0.6, .ease = "easeOutElastic"});
  tweenFor("ansBadgeDown", numCountAns, {{"scaleX", 1.0}, {"scaleY", 1.0}}, {.duration = 0.4, .delay = 0.6}, [this] {
    closeArrow();
    isShowStar = false;
    imageContainer->bugClickListenerClose();
    imageContainer->newAllHook();
    bugClickHandler(false);
  });
}

void Find_Content::useHint() {
  if (numCountPromptInt <= 0 || hintUsed_) return;
  hintUsed_ = true;
  numCountPromptInt = std::max(0, numCountPromptInt - 1);
  numCountPrompt->setCount(numCountPromptInt);
  Find_Inf_AF::saveSO_PromptInt(numCountPromptInt);
  setToolClicks(false, false, false);
  tweenFor("promptBadgeUp", numCountPrompt, {{"scaleX", 1.5}, {"scaleY", 1.5}},
           {.duration = 0.6, .ease = "easeOutElastic"});
  tweenFor("promptBadgeDown", numCountPrompt, {{"scaleX", 1.0}, {"scaleY", 1.0}}, {.duration = 0.4, .delay = 0.6});
  motion_->stop();
  tweenFor("hint", imageContainer, {{"x", bgXp}, {"y", bgYp}, {"scaleX", HOME_SCALE}, {"scaleY", HOME_SCALE}},
           {.duration = 0.6, .delay = 0.8}, [this] { hintShows(); });
}

void Find_Content::hintShows() {
  if (levelEnded_) return;
  SoundControl::playEffect(HEART_SOUND);
  imageContainer->promptOpen();
  closeArrow();
  for (const std::shared_ptr<rt::DisplayObject>& shown :
       {btnPrompt, btnAns, btnTopic, std::shared_ptr<rt::DisplayObject>(numCountPrompt),
        std::shared_ptr<rt::DisplayObject>(numCountAns)})
    shown->visible = false;
  startPageTimer(HINT_MS, [this] { hintDone(); });
}

void Find_Content::hintDone() {
  if (levelEnded_) return;
  setToolClicks(false, true, true);
  for (const std::shared_ptr<rt::DisplayObject>& shown :
       {btnPrompt, btnAns, btnTopic, std::shared_ptr<rt::DisplayObject>(numCountPrompt),
        std::shared_ptr<rt::DisplayObject>(numCountAns)})
    if (shown->parent() == this) shown->visible = true;
  // The hint serves once a visit.
  dim(btnPrompt, true);
  dim(numCountPrompt, true);
}

// Arrow panel.
void Find_Content::toggleArrow() {
  if (tornDown_) return;
  SoundControl::playEffect(TOOLS_SOUND);
  isArrow = !isArrow;
  auto arrow = std::dynamic_pointer_cast<rt::Clip>(childOf(arrowTools, "btnArrow"));
  if (arrow) arrow->gotoAndStop(isArrow ? 2 : 1);
  tweenFor("arrow", arrowTools, {{"y", isArrow ? arrowClosedY() - ARROW_RISE : arrowClosedY()}}, {.duration = 0.5});
}

void Find_Content::closeArrow() {
  isArrow = false;
  if (arrowTools->parent() != this) return;
  if (auto arrow = std::dynamic_pointer_cast<rt::Clip>(childOf(arrowTools, "btnArrow"))) arrow->gotoAndStop(1);
  tweenFor("arrow", arrowTools, {{"y", arrowClosedY()}}, {.duration = 0.5});
}

// Leaving by the arrow panel.
void Find_Content::arrowPress(const std::string& button) {
  if (tornDown_) return;
  SoundControl::playEffect(BUTTON_SOUND);
  leave(button == "home_btn" ? "Home" : "Menu");
}

// Zoom.
void Find_Content::zoom(rt::Event& event) {
  auto* gesture = event.as<rt::GestureEvent>();
  if (!gesture || tornDown_ || !(gesture->scaleX > 0) || !std::isfinite(gesture->scaleX)) return;
  // A pinch takes over from an eased zoom or a glide where they are.
  motion_->stop();
  double scale = imageContainer->scaleX * gesture->scaleX;
  if (scale > MAX_SCALE) scale = MAX_SCALE;
  if (scale < MIN_SCALE) {
    scale = MIN_SCALE;
    imageContainer->x = bgXp;
    imageContainer->y = bgYp;
  }
  imageContainer->scaleX = imageContainer->scaleY = scale;
  if (scale > DRAG_SCALE) keepInBounds();
  imageContainer->notClickCount();
}

// Press, move, release.
rt::Rect Find_Content::dragBounds() const {
  const double w = std::trunc(imageContainer->photoWidth() * imageContainer->scaleX);
  const double h = std::trunc(imageContainer->photoHeight() * imageContainer->scaleY);
  rt::Rect b{w / 2 + AREA_LEFT, h / 2, AREA_WIDTH - w, AREA_HEIGHT - h};
  if (isStraight) {
    // A tall picture narrower than the screen stays in the middle. Zoomed wider than the screen it would
    // barely move within the wide picture's bounds, leaving its sides out of reach (under the page
    // buttons), so either edge may come as far as the middle: every part of it can be brought there.
    const bool wider = w > AppData::rightEdge() - AppData::leftEdge();
    b.x = wider ? bgXp - w / 2 : bgXp;
    b.width = wider ? w : 0;
  }
  return b;
}

void Find_Content::keepInBounds() {
  const rt::Rect b = dragBounds();
  imageContainer->x = std::clamp(imageContainer->x, std::min(b.left(), b.right()), std::max(b.left(), b.right()));
  imageContainer->y = std::clamp(imageContainer->y, std::min(b.top(), b.bottom()), std::max(b.top(), b.bottom()));
}

void Find_Content::press(rt::Event& event) {
  rt::Stage* onStage = stage();
  if (tornDown_ || !onStage) return;
  const rt::Point at = local(event);
  // A press catches a gliding picture; a zoom on its way is done at once, so the drag starts from its end.
  motion_->settle();
  wrongBeforePress_ = imageContainer->wrongTapsCounted();
  tapLike_ = true;
  fingerSpeed_.start(at, nowMs());
  pressing_ = true;
  pressAt_ = at;
  tempStartDragX = at.x;
  clickMove = true;
  dragging_ = imageContainer->scaleX > DRAG_SCALE;
  if (dragging_) {
    grab_ = {at.x - imageContainer->x, at.y - imageContainer->y};
  } else {
    imageContainer->x = bgXp;
    imageContainer->y = bgYp;
  }
  // Moves and the release are heard wherever the finger goes, also off the picture.
  moveListener_ = onStage->addEventListener(rt::EventType::MOUSE_MOVE, [this](rt::Event& e) { move(e); });
  upListener_ = onStage->addEventListener(rt::EventType::MOUSE_UP, [this](rt::Event& e) { release(e); });
}

void Find_Content::move(rt::Event& event) {
  if (!pressing_ || tornDown_) return;
  const rt::Point at = local(event);
  if (std::abs(at.x - tempStartDragX) >= SWIPE_X) clickMove = false;
  const bool slipped = std::hypot(at.x - pressAt_.x, at.y - pressAt_.y) >= TAP_SLOP;
  if (slipped) tapLike_ = false;
  if (!dragging_) return;
  fingerSpeed_.add(at, nowMs());
  if (slipped) imageContainer->mouseChildren = false;
  // The point of the picture under the finger stays under it, as far as the bounds of this zoom allow.
  imageContainer->x = at.x - grab_.x;
  imageContainer->y = at.y - grab_.y;
  keepInBounds();
}

void Find_Content::release(rt::Event& event) {
  if (!pressing_) return;
  const bool flung = dragging_ && !tapLike_;
  pressing_ = false;
  dragging_ = false;
  moveListener_.disconnect();
  upListener_.disconnect();
  imageContainer->mouseChildren = true;
  // Before the click that the same press raises: a swipe makes up for the tap it will count.
  if (!clickMove) imageContainer->notClickCount();
  if (!flung || pictureTaken()) return;
  // Let go while moving, the picture carries on; a finger that came to rest first leaves it there.
  fingerSpeed_.add(local(event), nowMs());
  const rt::Point speed = fingerSpeed_.at(nowMs());
  if (std::hypot(speed.x, speed.y) >= GLIDE_SPEED) motion_->glide(speed);
}

void Find_Content::wheel(rt::Event& event) {
  auto* turn = event.as<rt::WheelEvent>();
  if (!turn || tornDown_ || pressing_ || pictureTaken() || !std::isfinite(turn->delta) || turn->delta == 0) return;
  const double scale =
      std::clamp(motion_->targetScale() * std::pow(WHEEL_STEP, turn->delta), MIN_SCALE, MAX_SCALE);
  // Zoomed out to where a press would snap it home, it goes home now.
  if (scale <= DRAG_SCALE) motion_->zoomTo(scale, {bgXp, bgYp});
  else motion_->zoomAbout(scale, globalToLocal({turn->stageX, turn->stageY}));
  imageContainer->notClickCount();
}

bool Find_Content::pictureTaken() const {
  for (const char* purpose : {"hint", "zoomHome"}) {
    auto it = tweens_.find(purpose);
    if (it != tweens_.end() && it->second && it->second->active()) return true;
  }
  return false;
}

void Find_Content::pictureClick(rt::Event& event) {
  const auto* target = dynamic_cast<const rt::DisplayObject*>(event.target());
  const auto* mouse = event.as<rt::MouseEvent>();
  if (tornDown_ || !tapLike_ || !mouse || !target || !within(target, *imageContainer)) return;
  const int counted = imageContainer->wrongTapsCounted() - wrongBeforePress_;
  if (!doubleTap_.tap({mouse->stageX, mouse->stageY}, nowMs())) {
    firstTapWrong_ = counted;
    return;
  }
  const int takeBack = firstTapWrong_ + counted;
  firstTapWrong_ = 0;
  // The hint, the level's end and the end card keep their taps as they are.
  if (levelEnded_ || !imageContainer->tapsOpen() || pictureTaken()) return;
  // One of the two taps woke the sleeping clip: it stays asleep, and the counter is as it was before the reset.
  if (sleepTimer && sleepTimer->running()) {
    sleepTimer->removeTaloTimerListener();
    sleepTimer.reset();
    imageContainer->clickCount += Find_Content_Image::SLEEP_TAPS;
  }
  // Two taps to zoom are no wrong taps.
  for (int i = 0; i < takeBack; ++i) imageContainer->notClickCount();
  zoomStepAt(local(event));
}

void Find_Content::zoomStepAt(rt::Point at) {
  const double scale = motion_->targetScale();
  if (scale * ZOOM_BACK_NEAR >= MAX_SCALE) {
    motion_->zoomTo(START_SCALE, {bgXp, bgYp});
    return;
  }
  const double next = scale * ZOOM_STEP;
  motion_->zoomAbout(next * ZOOM_BACK_NEAR >= MAX_SCALE ? MAX_SCALE : next, at);
}

void Find_Content::goHome(double scale) {
  motion_->stop();
  tweenFor("zoomHome", imageContainer, {{"x", bgXp}, {"y", bgYp}, {"scaleX", scale}, {"scaleY", scale}},
           {.duration = 0.6}, [this] { expressionStep(); });
}

// Level end.
void Find_Content::bugClickHandler(bool found) {
  if (levelEnded_ || tornDown_) return;
  levelEnded_ = true;
  // A hint still on its way must not open the taps again or bring the tools back.
  stopTween("hint");
  stopPageTimer();
  imageContainer->bugClickListenerClose();
  imageContainer->endTaps();
  setToolClicks(false, false, false);
  for (const std::shared_ptr<rt::DisplayObject>& tool :
       {btnPrompt, btnAns, btnTopic, std::shared_ptr<rt::DisplayObject>(numCountPrompt),
        std::shared_ptr<rt::DisplayObject>(numCountAns)})
    if (tool && tool->parent() == this) removeChild(*tool);
  if (found) {
    SoundControl::playEffect(RIGHT_SOUND);
    findInf->saveSO_levelPass();
    rt::App::current().service<rt::Analytics>().logEvent(AnalyticsEventType::FIND_PAGE_PASS,
                                                          {{"FindPage", findInf->frameName}});
  } else {
    SoundControl::playEffect(BELL_SOUND);
  }
  goHome(HOME_SCALE);
}

// Expression.
void Find_Content::expressionStep() {
  const double ms = findInf->movTimer;
  imageContainer->expressionOpen(ms);
  startPageTimer(ms, [this] { starsStep(); });
  closeArrow();
}

// Stars.
void Find_Content::starsStep() {
  if (isShowStar) {
    starScore = Star::create(findInf->star);
    addChild(starScore);
    SoundControl::playEffect(STAR_SOUND);
    btnPageNext->visible = btnPagePrev->visible = false;
    startPageTimer(STAR_MS, [this] { endComment(); });
  } else {
    endComment();
  }
  closeArrow();
}

// End card.
void Find_Content::endComment() {
  if (starScore) {
    if (starScore->parent() == this) removeChild(*starScore);
    starScore.reset();
    showPageButtons();
  }
  imageContainer->visibleMask(isMask);
  btnMask->name = "btnMask";
  btnMask->x = toolX(1);
  btnMask->y = buttonYPosition;
  btnMask->gotoAndStop(isMask ? 2 : 1);
  addChild(btnMask);
  listeners_ += btnMask->addEventListener(rt::EventType::MOUSE_DOWN, [this](rt::Event&) { maskPress(); });
  btnEndComment = art("ButtonEndComment", "Comment");
  btnAgain = art("ButtonAgain", "Again");
  btnEndComment->x = toolX(2);
  btnAgain->x = toolX(3);
  btnEndComment->y = btnAgain->y = buttonYPosition;
  addChild(btnEndComment);
  addChild(btnAgain);
  listeners_ += btnEndComment->addEventListener(rt::EventType::CLICK, [this](rt::Event&) { commentClick(); });
  listeners_ += btnAgain->addEventListener(rt::EventType::CLICK, [this](rt::Event&) {
    if (tornDown_) return;
    SoundControl::playEffect(BUTTON_SOUND);
    leave("Again");
  });
}

void Find_Content::maskPress() {
  if (tornDown_) return;
  SoundControl::playEffect(MASK_SOUND);
  isMask = !isMask;
  imageContainer->visibleMask(isMask);
  btnMask->gotoAndStop(isMask ? 2 : 1);
  closeArrow();
}

void Find_Content::commentClick() {
  if (tornDown_) return;
  SoundControl::playEffect(BUTTON_SOUND);
  if (!endTxtPlaced_) {
    endTxtPlaced_ = true;
    endTxt->x = 384;
    endTxt->y = 384;
  }
  addChild(endTxt);
  if (auto close = childOf(endTxt, "close_btn"); close && !closeClick_.connected())
    closeClick_ = close->addEventListener(rt::EventType::CLICK, [this](rt::Event&) { closeEndText(); });
  endTxt->scaleX = endTxt->scaleY = endTxt->alpha = 0.3;
  tweenFor("endTxt", endTxt, {{"scaleX", 1.0}, {"scaleY", 1.0}, {"alpha", 1.0}}, {.duration = 0.5});
  closeArrow();
  for (const char* pulse : {"nextPulse1", "nextPulse2", "nextPulse3"}) stopTween(pulse);
  btnPageNext->alpha = btnPageNext->scaleX = btnPageNext->scaleY = 1;
}

void Find_Content::closeEndText() {
  if (tornDown_) return;
  SoundControl::playEffect(BUTTON_SOUND);
  closeClick_.disconnect();
  tweenFor("endTxt", endTxt, {{"scaleX", 0.3}, {"scaleY", 0.3}, {"alpha", 0.0}}, {.duration = 0.5}, [this] {
    if (endTxt->parent() == this) removeChild(*endTxt);
  });
  // The next-page button draws the eye: it grows in, shrinks and settles a little larger.
  btnPageNext->alpha = btnPageNext->scaleX = btnPageNext->scaleY = 0;
  tweenFor("nextPulse1", btnPageNext, {{"alpha", 1.0}, {"scaleX", 1.6}, {"scaleY", 1.6}}, {.duration = 0.5});
  tweenFor("nextPulse2", btnPageNext, {{"scaleX", 0.5}, {"scaleY", 0.5}}, {.duration = 0.2, .delay = 0.5});
  tweenFor("nextPulse3", btnPageNext, {{"scaleX", 1.2}, {"scaleY", 1.2}}, {.duration = 0.5, .delay = 0.7});
}

// Page buttons.
void Find_Content::pageClick(const std::string& button) {
  if (tornDown_ || nowMs() - openedAt_ < PAGE_REST_MS) return;
  SoundControl::playEffect(PAGE_SOUND);
  leave(button == "pageNext" ? "Next" : "Prev");
}

void Find_Content::leave(const std::string& key) {
  auto tearDown = [this] { removeMC(); };
  if (leaveTo) {
    leaveTo(key, tearDown);
    return;
  }
  ZOVa_SceneMain::leave(*this, key, tearDown);
}

// Tear-down.
void Find_Content::removeMC() {
  if (tornDown_) return;
  tornDown_ = true;
  SoundControl::stopMusic();
  listeners_.clear();
  for (rt::Connection* c : {&promptClick_, &ansClick_, &topicClick_, &topicCardClick_, &closeClick_, &moveListener_,
                            &upListener_, &removedListener_})
    c->disconnect();
  pressing_ = dragging_ = false;
  if (motion_) motion_->stop();
  if (imageContainer) {
    imageContainer->stopAll();
    imageContainer->endTaps();
    imageContainer->mouseChildren = true;
  }
  for (auto& [purpose, tween] : tweens_)
    if (tween) tween->kill();
  tweens_.clear();
  stopPageTimer();
  if (sleepTimer) sleepTimer->removeTaloTimerListener();
  sleepTimer.reset();
  if (starScore && starScore->parent() == this) removeChild(*starScore);
  starScore.reset();
  findInf.reset();
}

// Sleeping clip.
void Find_Content::showZZZmc() {
  if (tornDown_) return;
  if (sleepTimer) sleepTimer->removeTaloTimerListener();
  sleepTimer.emplace(nullptr, std::any{},
                     [this] {
                       if (tornDown_) return;
                       sleepTimer.reset();
                       showSleepingClip();
                     },
                     std::any{}, rt::DoubleTap::WITHIN_MS, 1, this);
}

void Find_Content::showSleepingClip() {
  addChild(zzzmc);
  zzzmc->x = zzzmc->y = 0;
  zzzmc->alpha = 1;
  zzzmc->gotoAndPlay(2);
  SoundControl::playEffect("sound/common/Effect_Snore" + std::to_string(pickInRange(1, 3, rt::App::current().random())) +
                           ".mp3");
  tweenFor("zzz", zzzmc, {{"alpha", 0.0}}, {.duration = 0.5, .delay = 3.5}, [this] {
    zzzmc->gotoAndStop(1);
    if (zzzmc->parent() == this) removeChild(*zzzmc);
  });
}

}  // namespace durar
