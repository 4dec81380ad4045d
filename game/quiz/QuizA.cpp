#include "game/quiz/QuizA.hpp"

#include <any>
#include <charconv>
#include <exception>

#include "game/lib/ad/TaloAD.hpp"
#include "game/lib/display/ArtChild.hpp"
#include "game/lib/media/SoundControl.hpp"
#include "game/quiz/QuizPassboard.hpp"
#include "game/quiz/QuizRecords.hpp"
#include "game/quiz/QuizScoreboard.hpp"
#include "game/shell/AnalyticsEventType.hpp"
#include "game/shell/AppData.hpp"
#include "game/shell/ZOVEvent.hpp"
#include "runtime/analytics/Analytics.hpp"
#include "runtime/anim/TweenEngine.hpp"
#include "runtime/app/App.hpp"
#include "runtime/app/Log.hpp"
#include "runtime/library/Library.hpp"

namespace durar {

namespace {

rt::Analytics& analytics() {
  return rt::App::current().service<rt::Analytics>();
}

/// The level number of a one-digit text, or 0.
int levelOf(const std::string& digit) {
  int n = 0;
  auto [end, ec] = std::from_chars(digit.data(), digit.data() + digit.size(), n);
  if (ec != std::errc() || end != digit.data() + digit.size() || digit.size() != 1 || n < 1) return 0;
  return n;
}

}  // namespace

std::shared_ptr<QuizA> QuizA::create(const std::string& edition, LevelMaker makeLevel) {
  auto shell =
      rt::App::current().service<rt::Library>().createAs<QuizA>("QuizA", edition, std::move(makeLevel));
  shell->pagerBg_mc = artChild<rt::Clip>(*shell, "pagerBg_mc", "QuizA");
  // The art places a plain clip of the table's symbol; the table with its behaviour takes its place and pose.
  // The shell has one frame and never leaves it, so its timeline never brings the art's clip back.
  auto table = QuizATable::create();
  if (auto placed = shell->getChildByName("table_mc")) {
    table->x = placed->x;
    table->y = placed->y;
    table->scaleX = placed->scaleX;
    table->scaleY = placed->scaleY;
    table->rotation = placed->rotation;
    table->alpha = placed->alpha;
    const int index = shell->getChildIndex(*placed);
    shell->removeChild(*placed);
    shell->addChildAt(table, index);
  } else {
    rt::logOnce("art-child:QuizA/table_mc",
                "the art of QuizA has no child \"table_mc\"; the table stands alone");
    shell->addChild(table);
  }
  shell->table_mc = table;
  return shell;
}

QuizA::QuizA(std::string editionName, LevelMaker makeLevel)
    : edition(std::move(editionName)), makeLevel_(std::move(makeLevel)) {
  name = "quiz";
  AppData::QuizContentName = edition;
}

void QuizA::initial() {
  analytics().logEvent(AnalyticsEventType::QUIZ_BEGIN);
  // The table's own drawing takes no touches; its cards and quit button still do.
  table_mc->mouseEnabled = false;
  quizEventListener(true);
  removedListener_ = addEventListener(rt::EventType::REMOVED_FROM_STAGE, [this](rt::Event& e) {
    if (e.target() == this) quizEventListener(false);
  });
  SoundControl::playMusic(MUSIC);
  addBanner();
}

void QuizA::quizEventListener(bool on) {
  if (!on) {
    loadQuizListener_.disconnect();
    loadResultListener_.disconnect();
    backListener_.disconnect();
    return;
  }
  loadQuizListener_ = addEventListener(ZOVEvent::LOAD_QUIZ, [this](rt::Event& e) {
    auto& event = static_cast<ZOVEvent&>(e);
    loadQuiz(event.dataString());
  });
  loadResultListener_ = addEventListener(ZOVEvent::LOAD_RESULT, [this](rt::Event& e) {
    auto& event = static_cast<ZOVEvent&>(e);
    const auto* result = std::any_cast<QuizResult>(&event.data);
    // A result from anything but the level in front (one already being slid away, say) is not this run's.
    if (result && fromContent(e)) loadResult(*result);
  });
  backListener_ = addEventListener(ZOVEvent::BACK_TO_TABLE, [this](rt::Event& e) {
    if (fromContent(e)) backToTable(static_cast<ZOVEvent&>(e).dataString());
  });
}

bool QuizA::fromContent(const rt::Event& event) const {
  if (!content_mc) return false;
  for (auto* node = dynamic_cast<const rt::DisplayObject*>(event.target()); node; node = node->parent())
    if (node == content_mc.get()) return true;
  return false;
}

void QuizA::loadQuiz(const std::string& digit) {
  if (state_ != State::Table) return;
  std::shared_ptr<rt::DisplayObject> level;
  try {
    if (makeLevel_) level = makeLevel_(edition, digit);
  } catch (const std::exception& error) {
    rt::logLine("the quiz level " + digit + " of \"" + edition + "\" could not be made (" + error.what() +
                ")");
  }
  if (!level) {
    rt::logOnce("quiz-level:" + edition + "/" + digit,
                "the quiz edition \"" + edition + "\" has no level " + digit + "; the table stays");
    table_mc->tableBtnListenerControl(true);
    return;
  }
  analytics().logEvent("QuizLv" + digit);
  analytics().startTimedEvent(TIMED_EVENT);
  removeBanner();
  state_ = State::Level;
  content_mc = level;
  level->x = SLIDE_X;
  addChild(level);
  const std::weak_ptr<const void> owner = weak_from_this();
  rt::tween(table_mc, {{"x", -SLIDE_X}}, {.duration = SLIDE_SECONDS, .ease = SLIDE_EASE, .owner = owner});
  rt::tween(level, {{"x", 0.0}}, {.duration = SLIDE_SECONDS, .ease = SLIDE_EASE, .owner = owner});
}

void QuizA::loadResult(const QuizResult& result) {
  if (state_ != State::Level || !content_mc) return;
  auto level = std::move(content_mc);
  content_mc.reset();

  dropPaper();
  paper = result.paper;
  if (paper) {
    // The sheet keeps its place on the screen as it moves from the level onto the shell.
    rt::Point at{paper->x, paper->y};
    if (auto* holder = paper->parent()) at = globalToLocal(holder->localToGlobal(at));
    addChild(paper);
    paper->x = at.x;
    paper->y = at.y;
  }
  if (level->parent() == this) removeChild(*level);
  // The level is still sending this result: it may go only once that dispatch is over.
  rt::App::current().keepUntilNextFrame(std::move(level));

  const std::string& digit = AppData::QuizCurrentLV;
  const int n = levelOf(digit);
  std::shared_ptr<rt::DisplayObject> board;
  if (result.passed()) {
    if (n > 0) QuizRecords::savePass(n);
    board = QuizPassboard::create(digit);
    SoundControl::playEffect(CLAPS, CLAPS_DELAY_MS, 0, {}, this);
    analytics().logEvent(AnalyticsEventType::QUIZ_PASSBOARD, {{"LV", digit}});
  } else {
    const int right = *result.right;
    if (n > 0) QuizRecords::saveBest(n, right);
    board = QuizScoreboard::create(right, result.wrong.value_or(0), result.score.value_or(0));
    analytics().logEvent(AnalyticsEventType::QUIZ_SCOREBOARD,
                         {{"LV", digit}, {"Right", std::int64_t{right}}});
  }
  state_ = State::Board;
  content_mc = board;
  addChild(board);
  if (!paper) return;
  // Over the board, so that its fall uncovers it.
  addChild(paper);
  paperTween_ = rt::tween(paper, {{"y", SHEET_FALL_Y}, {"rotation", SHEET_FALL_ROTATION}},
                          {.duration = SHEET_FALL_SECONDS,
                           .delay = SHEET_FALL_DELAY,
                           .ease = SHEET_FALL_EASE,
                           .onComplete = [this] { dropPaper(); },
                           .owner = weak_from_this()});
}

void QuizA::dropPaper() {
  if (paperTween_) paperTween_->kill();
  paperTween_.reset();
  if (paper && paper->parent() == this) removeChild(*paper);
  paper.reset();
}

void QuizA::backToTable(const std::string& data) {
  if ((state_ != State::Level && state_ != State::Board) || !content_mc) return;
  state_ = State::Returning;
  analytics().endTimedEvent(TIMED_EVENT);
  analytics().logEvent(AnalyticsEventType::QUIZ_TABLE);
  const bool redraw = data == "endQuiz";
  const std::weak_ptr<const void> owner = weak_from_this();
  rt::tween(table_mc, {{"x", 0.0}}, {.duration = SLIDE_SECONDS, .ease = SLIDE_EASE, .owner = owner});
  rt::tween(content_mc, {{"x", SLIDE_X}},
            {.duration = SLIDE_SECONDS,
             .ease = SLIDE_EASE,
             .onComplete = [this, redraw] { finishReturn(redraw); },
             .owner = owner});
}

void QuizA::finishReturn(bool redraw) {
  if (content_mc && content_mc->parent() == this) removeChild(*content_mc);
  content_mc.reset();
  // A sheet still falling would lie over the next level.
  dropPaper();
  state_ = State::Table;
  table_mc->tableBtnListenerControl(true);
  if (redraw) table_mc->setLevelStatus();
  addBanner();
}

void QuizA::addBanner() {
  // Borrowed, never owned: the banner belongs to TaloAD. Without the house-ads client (a test without
  // start-up) the quiz simply has no banner.
  if (!TaloAD::initialised()) return;
  addChild(TaloAD::getInstance(BANNER_X, BANNER_Y));
}

void QuizA::removeBanner() {
  if (!TaloAD::initialised()) return;
  auto banner = TaloAD::getInstance(BANNER_AWAY_X, BANNER_Y);
  if (banner->parent() == this) removeChild(*banner);
}

}  // namespace durar
