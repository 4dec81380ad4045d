#include "game/find/Find_Content_Image.hpp"

#include <charconv>

#include "game/lib/media/SoundControl.hpp"
#include "game/lib/utils/PickInRange.hpp"
#include "runtime/anim/TweenEngine.hpp"
#include "runtime/app/App.hpp"
#include "runtime/library/Library.hpp"

namespace durar {

namespace {

/// The creature number of a hit area's name: any one character, then the number in decimal digits; 0 when
/// the rest is not a whole number.
int numberOf(const std::string& name) {
  if (name.size() < 2) return 0;
  int n = 0;
  const char* first = name.data() + 1;
  const char* last = name.data() + name.size();
  auto [end, ec] = std::from_chars(first, last, n);
  if (ec != std::errc() || end != last) return 0;
  return n;
}

}  // namespace

Find_Content_Image::Find_Content_Image(std::shared_ptr<rt::BitmapData> photo, std::shared_ptr<rt::Clip> blackMaskClip,
                                       std::shared_ptr<rt::Clip> bugClickClip, const std::string& frameName,
                                       std::shared_ptr<rt::Clip> promptClip, std::shared_ptr<rt::Clip> expressionClip,
                                       int creatures, std::vector<int> hookXp, std::vector<int> hookYp,
                                       int expressions)
    : bd(std::move(photo)),
      blackMask(blackMaskClip ? std::move(blackMaskClip) : std::make_shared<rt::Clip>()),
      bugClick(bugClickClip ? std::move(bugClickClip) : std::make_shared<rt::Clip>()),
      prompt(promptClip ? std::move(promptClip) : std::make_shared<rt::Clip>()),
      expression(expressionClip ? std::move(expressionClip) : std::make_shared<rt::Clip>()),
      bugCount(std::max(1, creatures)),
      aryHookXp(std::move(hookXp)),
      aryHookYp(std::move(hookYp)),
      expressionNum(std::max(1, expressions)) {
  name = "imageContainer";
  bp = std::make_shared<rt::Bitmap>(bd);
  bp->name = "bp";
  scenery = std::make_shared<Find_Scenery>(frameName);
  superContainer = std::make_shared<rt::Container>();
  superContainer->name = "superContainer";
  // Markers take no taps: one that overlaps a neighbour still unfound must not hide it from the finger.
  superContainer->mouseEnabled = false;
  superContainer->mouseChildren = false;
  blackMask->name = "blackMask";
  bugClick->name = "bugClick";
  prompt->name = "prompt";
  expression->name = "expression";

  addChild(bp);
  addChild(scenery->layer);
  addChild(blackMask);
  addChild(bugClick);
  addChild(superContainer);
  for (const auto& clip : {blackMask, bugClick, prompt, expression}) clip->gotoAndStop(frameName);

  const bool tall = isTall(photoWidth());
  const double left = tall ? TALL_LEFT : WIDE_LEFT, top = tall ? TALL_TOP : WIDE_TOP;
  for (const std::shared_ptr<rt::DisplayObject>& part :
       std::initializer_list<std::shared_ptr<rt::DisplayObject>>{bp, scenery->layer, blackMask, bugClick, prompt,
                                                                 expression, superContainer}) {
    part->x = left;
    part->y = top;
  }
  blackMask->visible = false;
  aryBugBoo.assign(bugCount + 1, false);
}

Find_Content_Image::~Find_Content_Image() = default;

bool Find_Content_Image::allFound() const {
  if (clickBoo) return true;
  if (bugCount <= 1) return false;
  for (int n = 1; n <= bugCount; ++n)
    if (!aryBugBoo[n]) return false;
  return true;
}

void Find_Content_Image::bugClickListenerOpen() {
  if (sealed_) return;
  open_ = true;
  skipWrong_ = false;
  if (!findListener_.connected())
    findListener_ = bugClick->addEventListener(rt::EventType::CLICK, [this](rt::Event& e) { findClick(e); });
  if (!wrongListener_.connected())
    wrongListener_ = addEventListener(rt::EventType::CLICK, [this](rt::Event& e) { wrongClick(e); });
}

void Find_Content_Image::bugClickListenerClose() {
  // A listener taken off during a dispatch still hears that dispatch: the flag closes at once.
  open_ = false;
  skipWrong_ = false;
  findListener_.disconnect();
  wrongListener_.disconnect();
}

int Find_Content_Image::creatureAt(const rt::Event& event) const {
  // The hit area is the child of the hit clip that holds the tapped object; when the areas are plain
  // figures (never targets themselves) it is the topmost child under the finger.
  for (auto* node = dynamic_cast<rt::DisplayObject*>(event.target()); node && node != bugClick.get();
       node = node->parent()) {
    if (node->parent() == bugClick.get()) return numberOf(node->name);
  }
  const auto* mouse = dynamic_cast<const rt::MouseEvent*>(&event);
  if (!mouse) return 0;
  const auto& children = bugClick->children();
  for (auto it = children.rbegin(); it != children.rend(); ++it)
    if ((*it)->visible && (*it)->hitTestPoint({mouse->stageX, mouse->stageY})) return numberOf((*it)->name);
  return 0;
}

void Find_Content_Image::findClick(rt::Event& event) {
  if (!open_) return;
  if (bugCount <= 1) {
    clickBoo = true;
    bugClickListenerClose();
    sealed_ = true;
    if (bugClickHandler) bugClickHandler(true);
    return;
  }
  const int n = creatureAt(event);
  // A number outside 1 to bugCount is no creature; a creature found before is a wrong tap.
  if (n < 1 || n > bugCount || aryBugBoo[n]) return;
  skipWrong_ = true;
  addHook(n);
  aryBugBoo[n] = true;
  if (allFound()) {
    endTaps();
    if (bugClickHandler) bugClickHandler(true);
  } else {
    SoundControl::playEffect(RIGHT_SOUND);
  }
}

void Find_Content_Image::wrongClick(rt::Event& event) {
  if (!open_ || clickBoo) return;
  // The click that made a new find is no wrong tap.
  if (skipWrong_) {
    skipWrong_ = false;
    return;
  }
  miss(event);
}

void Find_Content_Image::miss(rt::Event& event) {
  // A tap that missed every creature but woke a thing of the scenery is no wrong tap either.
  if (const auto* mouse = dynamic_cast<const rt::MouseEvent*>(&event);
      mouse && scenery->answerAt({mouse->stageX, mouse->stageY}))
    return;
  ++wrongTaps_;
  if (++clickCount >= SLEEP_TAPS) {
    clickCount = 0;
    if (showZZZmc) showZZZmc();
  }
}

void Find_Content_Image::endTaps() {
  sealed_ = true;
  bugClickListenerClose();
}

void Find_Content_Image::notClickCount() {
  if (clickCount > 0) --clickCount;
}

void Find_Content_Image::addHook(int n) {
  if (n < 1 || n >= static_cast<int>(aryHookXp.size()) || n >= static_cast<int>(aryHookYp.size())) return;
  auto marker = std::make_shared<rt::Bitmap>(rt::App::current().service<rt::Library>().bitmapData("Find_Hook"));
  marker->name = "hook" + std::to_string(n);
  marker->x = aryHookXp[n];
  marker->y = aryHookYp[n];
  superContainer->addChild(marker);
}

void Find_Content_Image::newAllHook() {
  if (bugCount <= 1) return;
  superContainer->removeChildren();
  for (int n = 1; n <= bugCount; ++n) addHook(n);
}

void Find_Content_Image::putOnTop(const std::shared_ptr<rt::DisplayObject>& object) {
  addChild(object);  // adding a child again moves it to the top
}

void Find_Content_Image::promptOpen() {
  bugClickListenerClose();
  if (promptTween_) promptTween_->kill();
  prompt->alpha = 1;
  putOnTop(prompt);
  promptTween_ = rt::tween(prompt, {{"alpha", 0.0}},
                           {.duration = 1,
                            .delay = 3,
                            .onComplete =
                                [this] {
                                  if (prompt->parent() == this) removeChild(*prompt);
                                  // The level may have ended meanwhile: it keeps its taps closed.
                                  if (!allFound() && stage()) bugClickListenerOpen();
                                },
                            .owner = weak_from_this()});
}

void Find_Content_Image::expressionOpen(double ms) {
  if (expressionTween_) expressionTween_->kill();
  expression->alpha = 1;
  putOnTop(expression);
  if (auto e = expression->getChildAs<rt::Clip>("e_mc")) {
    const int frame = expressionNum <= 1 ? 2 : pickInRange(2, expressionNum + 1, rt::App::current().random());
    e->gotoAndPlay(frame);
  }
  expressionTween_ = rt::tween(expression, {{"alpha", 1.0}},
                               {.duration = std::max(0.0, ms) / 1000,
                                .onComplete =
                                    [this] {
                                      if (expression->parent() == this) removeChild(*expression);
                                    },
                                .owner = weak_from_this()});
}

void Find_Content_Image::visibleMask(bool shown) { blackMask->visible = shown; }

void Find_Content_Image::stopAll() {
  bugClickListenerClose();
  if (promptTween_) promptTween_->kill();
  if (expressionTween_) expressionTween_->kill();
  promptTween_.reset();
  expressionTween_.reset();
}

}  // namespace durar
