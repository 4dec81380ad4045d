#include "game/quiz/QuizATable.hpp"

#include "game/lib/display/ArtChild.hpp"
#include "game/lib/display/LanguageFrames.hpp"
#include "game/quiz/QuizRecords.hpp"
#include "game/quiz/QuizVersionName.hpp"
#include "game/shell/AnalyticsEventType.hpp"
#include "game/shell/AppData.hpp"
#include "game/shell/ZOVEvent.hpp"
#include "game/shell/ZOVa_SceneMain.hpp"
#include "runtime/analytics/Analytics.hpp"
#include "runtime/app/App.hpp"
#include "runtime/display/Stage.hpp"
#include "runtime/display/TextField.hpp"
#include "runtime/library/Library.hpp"

namespace durar {

namespace {

bool within(const rt::EventDispatcher* target, const rt::DisplayObject& ancestor) {
  for (auto* node = dynamic_cast<const rt::DisplayObject*>(target); node; node = node->parent())
    if (node == &ancestor) return true;
  return false;
}

}  // namespace

std::shared_ptr<QuizATable> QuizATable::create() {
  return rt::App::current().service<rt::Library>().createAs<QuizATable>("QuizATable");
}

QuizATable::QuizATable() {
  name = "table_mc";
}

void QuizATable::initial() {
  QuizRecords::openFirst();
  levelBtnVec.clear();
  for (int n = 1; n <= levelNum; ++n) {
    const std::string cardName = "level" + std::to_string(n) + "_mc";
    if (AppData::QuizContentName == QuizVersionName::ADULT_FREE && n == 3) {
      // The free edition has two levels: its third card is not shown at all.
      if (auto card = getChildByName(cardName)) removeChild(*card);
      continue;
    }
    auto card = artChild<rt::Clip>(*this, cardName, "QuizATable");
    levelBtnVec.push_back(card);
    if (auto caption = card->getChildAs<rt::Clip>("levelLang_mc")) showLanguage(*caption, AppData::LANGUAGE);
    card->mouseChildren = false;
  }
  watches_.clear();
  watches_.resize(levelBtnVec.size());
  for (int i = 0; i < static_cast<int>(levelBtnVec.size()); ++i)
    if (QuizRecords::clicked(i + 1)) showOpen(i);
  quitQuiz_btn = artChild<rt::SimpleButton>(*this, "quitQuiz_btn", "QuizATable");
  showLanguage(*quitQuiz_btn, AppData::LANGUAGE);
  quitListener_ = quitQuiz_btn->addEventListener(rt::EventType::CLICK, [this](rt::Event&) { onQuitQuiz(); });
}

void QuizATable::showOpen(int index) {
  const auto& card = levelBtnVec[index];
  const int level = index + 1;
  card->gotoAndStop(OPEN_FRAME);
  // The caption, count and medal of the open frame are found after the frame change.
  if (auto caption = card->getChildAs<rt::Clip>("levelLang_mc")) showLanguage(*caption, AppData::LANGUAGE);
  card->buttonMode = true;
  armCard(index);
  if (auto count = card->getChildAs<rt::TextField>("correctNum_txt"))
    count->setText(std::to_string(QuizRecords::right(level)));
  if (auto medal = card->getChildAs<rt::Clip>("medal_mc"))
    medal->gotoAndStop(QuizRecords::cleared(level) ? MEDAL_PASSED : MEDAL_NOT_PASSED);
}

void QuizATable::armCard(int index) {
  if (watches_[index].press.connected()) return;
  watches_[index].press = levelBtnVec[index]->addEventListener(rt::EventType::MOUSE_DOWN,
                                                               [this, index](rt::Event&) { onPress(index); });
}

bool QuizATable::cardArmed(int index) const {
  return index >= 0 && index < static_cast<int>(watches_.size()) && watches_[index].press.connected();
}

void QuizATable::setLevelStatus() {
  for (int i = 0; i < static_cast<int>(levelBtnVec.size()); ++i)
    if (QuizRecords::clicked(i + 1)) showOpen(i);
}

void QuizATable::tableBtnListenerControl(bool on) {
  for (int i = 0; i < static_cast<int>(levelBtnVec.size()); ++i) {
    if (on) {
      if (QuizRecords::clicked(i + 1)) armCard(i);
    } else {
      watches_[i].press.disconnect();
      if (watches_[i].release.connected()) levelBtnVec[i]->gotoAndStop(OPEN_FRAME);
      endPress(i);
    }
  }
  if (!on) {
    quitListener_.disconnect();
  } else if (quitQuiz_btn && !quitListener_.connected()) {
    quitListener_ =
        quitQuiz_btn->addEventListener(rt::EventType::CLICK, [this](rt::Event&) { onQuitQuiz(); });
  }
}

void QuizATable::onPress(int index) {
  rt::Stage* onStage = stage();
  if (!onStage) return;
  const auto& card = levelBtnVec[index];
  card->gotoAndStop(PRESSED_FRAME);
  // A release anywhere ends the press; only one on the card counts.
  watches_[index].release = onStage->addEventListener(rt::EventType::MOUSE_UP,
                                                      [this, index](rt::Event& e) { onRelease(index, e); });
  watches_[index].leave =
      card->addEventListener(rt::EventType::ROLL_OUT, [this, index](rt::Event&) { onLeave(index); });
}

void QuizATable::onLeave(int index) {
  watches_[index].leave.disconnect();
  levelBtnVec[index]->gotoAndStop(OPEN_FRAME);
}

void QuizATable::endPress(int index) {
  watches_[index].release.disconnect();
  watches_[index].leave.disconnect();
}

void QuizATable::onRelease(int index, rt::Event& event) {
  const auto card = levelBtnVec[index];
  endPress(index);
  card->gotoAndStop(OPEN_FRAME);
  if (!within(event.target(), *card)) return;
  tableBtnListenerControl(false);
  const std::string digit = card->name.size() > 5 ? card->name.substr(5, 1) : std::to_string(index + 1);
  AppData::QuizCurrentLV = digit;
  ZOVEvent load(ZOVEvent::LOAD_QUIZ, digit);
  dispatchEvent(load);
}

void QuizATable::onQuitQuiz() {
  tableBtnListenerControl(false);
  // The screen a switcher holds: the shell, or this table itself when it stands alone.
  std::shared_ptr<rt::DisplayObject> held;
  for (rt::DisplayObject* node = this; node && !held; node = node->parent())
    if (ZOVa_SceneMain::holding(*node)) held = node->self();
  ZOVEvent remove(ZOVEvent::REMOVE_QUIZ);
  ZOVEvent::dispatcher().dispatchEvent(remove);
  if (held && ZOVa_SceneMain::holding(*held)) {
    // The switcher could not build the title page: the quiz stays, and so does everything on its table.
    tableBtnListenerControl(true);
    return;
  }
  rt::App::current().service<rt::Analytics>().logEvent(AnalyticsEventType::QUIZ_REMOVE);
}

}  // namespace durar
