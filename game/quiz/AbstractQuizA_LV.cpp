#include "game/quiz/AbstractQuizA_LV.hpp"


#include <algorithm>
#include <cmath>

#include "game/lib/display/ArtChild.hpp"
#include "game/lib/display/LanguageFrames.hpp"
#include "game/lib/media/SoundControl.hpp"
#include "game/quiz/QuizResult.hpp"
#include "game/quiz/QuizWrongCard.hpp"
#include "game/quiz/Random.hpp"
#include "game/shell/AppData.hpp"
#include "game/shell/ZOVEvent.hpp"
#include "runtime/anim/TweenEngine.hpp"
#include "runtime/app/App.hpp"
#include "runtime/display/Bitmap.hpp"
#include "runtime/display/SimpleButton.hpp"
#include "runtime/library/Library.hpp"
#include "runtime/render/Renderer.hpp"

namespace durar {

namespace {

rt::Library& library() { return rt::App::current().service<rt::Library>(); }

const std::string& language() { return AppData::LANGUAGE.empty() ? library().language() : AppData::LANGUAGE; }

/// Stands for the level when its sheet is drawn: its box is the sheet's area of the level, and it draws
/// the level there, so that drawToBitmap gives exactly that area at the sheet's size. It takes the level's
/// place in the tree's space, so that masks inside the level land where they do on the stage.
class SheetArea : public rt::DisplayObject {
 public:
  explicit SheetArea(const rt::DisplayObject& level) : level_(level) {
    const rt::Matrix m = level.concatenatedMatrix();
    x = m.tx;
    y = m.ty;
    scaleX = std::hypot(m.a, m.b);
    scaleY = scaleX > 0 ? m.determinant() / scaleX : 0;
    rotation = std::atan2(m.b, m.a) * 180 / 3.14159265358979323846;
  }
  rt::Rect contentBounds() const override {
    return {AbstractQuizA_LV::SHEET_X, AbstractQuizA_LV::SHEET_Y, double(AbstractQuizA_LV::SHEET_WIDTH),
            double(AbstractQuizA_LV::SHEET_HEIGHT)};
  }

 protected:
  void draw(rt::Canvas& canvas, const rt::Matrix& toDevice, double worldAlpha) const override {
    level_.renderContent(canvas, toDevice, worldAlpha);
  }

 private:
  const rt::DisplayObject& level_;
};

}  // namespace

AbstractQuizA_LV::~AbstractQuizA_LV() = default;

std::string AbstractQuizA_LV::guideWindowSymbol() {
  return AppData::AppName == "REDU1" ? "Find_EndTxtA1" : "Find_EndTxt";
}

void AbstractQuizA_LV::buildArt(AbstractQuizA_LV& level, const std::string& symbol) {
  library().buildInto(level, symbol);
  level.name = symbol;
}

int AbstractQuizA_LV::pendingTweens() const {
  int pending = 0;
  for (const auto* tween : {&growTween_, &lookTween_, &popTween_, &closeTween_, &fallTween_})
    if (*tween && (*tween)->active()) ++pending;
  return pending;
}

// Set-up.
void AbstractQuizA_LV::init() {
  const int frames = totalFrames();
  frameAry.clear();
  for (int frame = 1; frame <= frames; ++frame) frameAry.push_back(frame);
  const int first = Random::getRandomFrame(frameAry);
  scorePerQuiz = static_cast<int>(std::lround(100.0 / frames));
  gotoAndStop(first);
  initPublicObjsOnStage();
  removed_ = addEventListener(rt::EventType::REMOVED_FROM_STAGE, [this](rt::Event& e) {
    if (e.target() != this) return;
    end();
    // A sheet stopped on its way down (by Back) is not kept for the rest of the level's life.
    freeSheet();
  });
  setAnswer();
}

void AbstractQuizA_LV::initPublicObjsOnStage() {
  levelNum_txtP = artChild<rt::TextField>(*this, "levelNum_txt", name);
  levelNum_txtP->setText(std::to_string(questionCount + 1));
  topic_mcP = getChildAs<rt::Clip>("topic_mc");
  if (topic_mcP) showLanguage(*topic_mcP, language());
  previous_btnP = getChildByName("previous_btn");
  if (!previous_btnP) previous_btnP = artChild<rt::SimpleButton>(*this, "previous_btn", name);
  backClick_ = previous_btnP->addEventListener(rt::EventType::CLICK, [this](rt::Event&) { onClick(); });
  optionBtnVec.clear();
  for (const char* option : {"option1_btn", "option2_btn", "option3_btn"}) {
    auto button = getChildByName(option);
    if (!button) button = artChild<rt::SimpleButton>(*this, option, name);
    optionBtnVec.push_back(std::move(button));
  }
  armOptions();
}

void AbstractQuizA_LV::armOptions() {
  if (ended_) return;
  disarmOptions();
  for (const auto& button : optionBtnVec)
    optionClicks_ += button->addEventListener(rt::EventType::CLICK, [this, at = button.get()](rt::Event&) {
      onOptionClick(*at);
    });
  optionsArmed_ = true;
}

void AbstractQuizA_LV::disarmOptions() {
  optionClicks_.clear();
  optionsArmed_ = false;
}

int AbstractQuizA_LV::rightOptionOf(int frame) const {
  return frame >= 1 && frame <= int(answerAry.size()) ? answerAry[frame - 1] : 0;
}

std::string AbstractQuizA_LV::cardOf(int frame) const {
  return frame >= 1 && frame <= int(endTxtAry.size()) ? endTxtAry[frame - 1] : std::string();
}

std::shared_ptr<rt::DisplayObject> AbstractQuizA_LV::sign(std::shared_ptr<rt::DisplayObject>& slot,
                                                          const std::string& symbol) {
  if (!slot) {
    slot = library().create(symbol);
    slot->name = symbol;
  }
  return slot;
}

// Answering.
void AbstractQuizA_LV::onOptionClick(const rt::DisplayObject& button) {
  if (!optionsArmed_ || ended_) return;
  disarmOptions();
  const int right = rightOptionOf(currentFrame());
  const int chosen = button.name.size() > 6 ? button.name[6] - '0' : 0;
  if (chosen == right && right >= 1 && right <= 3) {
    ++countRight;
    auto tick = sign(signRight, "SignRight");
    tick->visible = true;
    tick->x = xPosAry[right - 1];
    tick->y = button.y;
    addChild(tick);
    creatGuideWindow(true, cardOf(currentFrame()));
    SoundControl::playEffect(RIGHT_SOUND, ANSWER_SOUND_DELAY_MS, 0, {}, this);
  } else {
    ++countWrong;
    auto cross = sign(signWrong, "SignWrong");
    cross->visible = true;
    cross->x = button.x;
    cross->y = button.y;
    addChild(cross);
    creatGuideWindow(false, cardOf(currentFrame()));
    SoundControl::playEffect(WRONG_SOUND, ANSWER_SOUND_DELAY_MS, 0, {}, this);
  }
  answerSoundDueMs_ = rt::App::current().clock().now() + ANSWER_SOUND_DELAY_MS;
  ++questionCount;
}

// The card.
void AbstractQuizA_LV::creatGuideWindow(bool right, const std::string& card) {
  const int wording = right ? 0 : Random::getIntervalRandomInteger(1, 2);
  // After a wrong answer the card shows the right one; without that card in the art, a plain wrong card.
  teaching_ = false;
  if (!right && !endTxt) {
    endTxt = QuizWrongCard::create(wording, card);
    teaching_ = endTxt != nullptr;
  }
  const std::string label = right       ? card
                            : teaching_ ? QuizWrongCard::label(wording, card)
                                        : "wrong" + std::to_string(wording);
  if (!endTxt) endTxt = library().createClip(guideWindowSymbol(), label);
  endTxt->name = "endTxt";
  endTxt->gotoAndStop(label);
  // The right answer's picture on the card is only a picture: it takes no touch, let alone a point.
  if (auto answer = endTxt->getChildByName("answer")) answer->mouseEnabled = false;
  if (!animalRaiseBoard) {
    animalRaiseBoard = library().createClip(right ? "AnimalRight" : "AnimalWrong");
    animalRaiseBoard->name = "animalRaiseBoard";
    // It stands beside the card, over the back button's corner: a picture only, it takes no touch.
    animalRaiseBoard->mouseEnabled = animalRaiseBoard->mouseChildren = false;
    animalRaiseBoard->x = right ? -450 : -383;
    animalRaiseBoard->y = right ? 67 : -120;
  }
  animalRaiseBoard->gotoAndStop(Random::getIntervalRandomInteger(1, 2));
  endTxt->addChild(animalRaiseBoard);
  if (auto txt = endTxt->getChildAs<rt::Clip>("txt_mc")) showLanguage(*txt, language());
  endTxt->x = WINDOW_X;
  endTxt->y = WINDOW_Y;
  addChild(endTxt);
  endTxt->alpha = endTxt->scaleX = endTxt->scaleY = 0;
  growTween_ = rt::tween(endTxt, {{"alpha", 1.0}, {"scaleX", 1.0}, {"scaleY", 1.0}},
                         {.duration = GROW_S, .delay = GROW_DELAY_S, .ease = "easeOutBack", .owner = weak_from_this()});
  closeClick_.disconnect();
  auto close = endTxt->getChildByName("close_btn");
  if (!close) return;
  if (!teaching_) {
    watchClose(*close);
    return;
  }
  // The close button comes only after a look at the right answer: until then the card takes no tap.
  close->visible = false;
  // A tween that changes nothing, for its end: it goes with the level like the card's other tweens.
  lookTween_ = rt::tween(close, {{"alpha", close->alpha}},
                         {.duration = GROW_DELAY_S + GROW_S + QuizWrongCard::LOOK_S,
                          .onComplete = [this, at = std::weak_ptr<rt::DisplayObject>(close)] {
                            if (auto button = at.lock()) showClose(button);
                          },
                          .owner = weak_from_this()});
}

void AbstractQuizA_LV::showClose(const std::shared_ptr<rt::DisplayObject>& close) {
  if (ended_ || !endTxt) return;
  close->visible = true;
  close->scaleX = close->scaleY = 0;
  popTween_ = rt::tween(close, {{"scaleX", 1.0}, {"scaleY", 1.0}},
                        {.duration = QuizWrongCard::POP_S, .ease = "easeOutBack", .owner = weak_from_this()});
  watchClose(*close);
}

void AbstractQuizA_LV::watchClose(rt::DisplayObject& close) {
  closeClick_ = close.addEventListener(rt::EventType::CLICK, [this](rt::Event&) { removeGuideWindow(); });
}

void AbstractQuizA_LV::removeGuideWindow() {
  if (ended_ || !endTxt) return;
  closeClick_.disconnect();
  if (growTween_) growTween_->kill();
  if (popTween_) popTween_->kill();
  closeTween_ = rt::tween(endTxt, {{"scaleX", 0.0}, {"scaleY", 0.0}, {"alpha", 0.0}},
                          {.duration = 0.5, .onComplete = [this] { closeGuideWindow(); }, .owner = weak_from_this()});
}

void AbstractQuizA_LV::closeGuideWindow() {
  if (ended_) return;
  if (endTxt && animalRaiseBoard && animalRaiseBoard->parent() == endTxt.get()) endTxt->removeChild(*animalRaiseBoard);
  animalRaiseBoard.reset();
  if (endTxt && endTxt->parent() == this) removeChild(*endTxt);
  endTxt.reset();
  teaching_ = false;
  gotoNext();
}

// The next question.
void AbstractQuizA_LV::gotoNext() {
  if (ended_) return;
  auto self = shared_from_this();  // the shell may drop the level while it takes the result
  SoundControl::playEffects(TEAR_SOUND, 0, this);
  tearSheet();
  const int frames = totalFrames();
  if (questionCount >= frames) {
    QuizResult result;
    result.paper = paper;
    if (countRight < frames) {
      score = countRight * scorePerQuiz;
      result.right = countRight;
      result.wrong = countWrong;
      result.score = score;
    }
    // The sheet is the shell's from here on: ending the level must not free it.
    paper.reset();
    sheetPicture_.reset();
    end();
    dispatchEvent(ZOVEvent(ZOVEvent::LOAD_RESULT, result));
    return;
  }
  fallTween_ = rt::tween(paper, {{"y", FALL_Y}, {"rotation", FALL_ROTATION}},
                         {.duration = 1, .delay = 0.4, .ease = "easeInQuart",
                          .onComplete = [this] { disposePaper(); }, .owner = weak_from_this()});
  showQuestion(Random::getRandomFrame(frameAry));
}

void AbstractQuizA_LV::tearSheet() {
  const SheetArea area(*this);
  const auto picture = rt::App::current().renderer().drawToBitmap(area);
  paper = library().createClip("PaperBg");
  paper->name = "paper";
  sheetPicture_ = std::make_shared<rt::Container>();
  sheetPicture_->name = "sheet";
  sheetPicture_->addChild(std::make_shared<rt::Bitmap>(picture));
  paper->addChild(sheetPicture_);
  paper->x = SHEET_X;
  paper->y = SHEET_Y;
  // Touches go through to the level: its back button, under the old one's picture, works all along.
  paper->mouseEnabled = paper->mouseChildren = false;
  addChild(paper);
}

void AbstractQuizA_LV::freeSheet() {
  if (!sheetPicture_) return;
  for (const auto& child : sheetPicture_->children())
    if (auto tile = std::dynamic_pointer_cast<rt::Bitmap>(child)) tile->setBitmapData(nullptr);
  sheetPicture_.reset();
}

void AbstractQuizA_LV::disposePaper() {
  freeSheet();
  if (paper && paper->parent() == this) removeChild(*paper);
  paper.reset();
  armOptions();
}

void AbstractQuizA_LV::showQuestion(int frame) {
  gotoAndStop(frame);
  levelNum_txtP->setText(std::to_string(questionCount + 1));
  topic_mcP = getChildAs<rt::Clip>("topic_mc");
  if (topic_mcP) showLanguage(*topic_mcP, language());
  for (const auto& shown : {signRight, signWrong})
    if (shown) shown->visible = false;
}

// Back.
void AbstractQuizA_LV::onClick() {
  if (ended_) return;
  auto self = shared_from_this();  // the shell may drop the level in its answer
  rt::App::current().keepUntilNextFrame(self);
  // A sound of the answer still waiting for its delay goes with the level.
  if (rt::App::current().clock().now() < answerSoundDueMs_) SoundControl::stopEffect();
  end();
  dispatchEvent(ZOVEvent(ZOVEvent::BACK_TO_TABLE));
}

void AbstractQuizA_LV::end() {
  if (ended_) return;
  ended_ = true;
  disarmOptions();
  closeClick_.disconnect();
  backClick_.disconnect();
  for (auto* tween : {&growTween_, &lookTween_, &popTween_, &closeTween_, &fallTween_}) {
    if (*tween) (*tween)->kill();
    tween->reset();
  }
}

}  // namespace durar
