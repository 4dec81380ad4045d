#include "game/lib/display/ParentGate.hpp"

#include <random>
#include <utility>

#include "game/lib/display/LanguageFrames.hpp"
#include "runtime/app/App.hpp"
#include "runtime/app/BuildInfo.hpp"
#include "runtime/app/Log.hpp"
#include "runtime/library/Library.hpp"

namespace durar {

namespace {

constexpr const char* GATE_NAME = "parentGate";

/// How many gates this app has opened: the ordinal of the next gate's sum.
struct GateCount {
  explicit GateCount(rt::App&) {}
  int opened = 0;
};

/// Writes `digit` into the digit field of each drawn state of a key.
void label(rt::SimpleButton& key, int digit) {
  for (const auto& state : {key.upState(), key.overState(), key.downState()}) {
    auto* face = dynamic_cast<rt::Container*>(state.get());
    if (!face) continue;
    if (auto text = face->getChildAs<rt::TextField>("digit_txt")) text->setText(std::to_string(digit));
  }
}

}  // namespace

bool ParentGate::onInBuild() {
  const auto& build = rt::BuildInfo::compiled();
  return !build.has("parentGate") || build.value("parentGate") != "off";
}

ParentGate::Sum ParentGate::sumFor(std::uint64_t seed, int ordinal) {
  // A generator of its own, seeded by the run's seed and the gate's ordinal: the sum does not depend on how
  // many random numbers the rest of the run has drawn. Plain modulo keeps it the same on every library.
  std::seed_seq seq{static_cast<std::uint32_t>(seed), static_cast<std::uint32_t>(seed >> 32),
                    static_cast<std::uint32_t>(ordinal), 0x6a7eu};
  std::mt19937 engine(seq);
  Sum s;
  s.a = 11 + static_cast<int>(engine() % 69);  // 11 to 79
  s.b = 2 + static_cast<int>(engine() % 8);    // 2 to 9
  return s;
}

std::shared_ptr<ParentGate> ParentGate::ask(rt::Container& host, Reason reason, const std::string& language, bool on,
                                            std::function<void()> onPass) {
  if (!on) {
    if (onPass) onPass();
    return nullptr;
  }
  if (auto open = host.getChildAs<ParentGate>(GATE_NAME)) return open;
  rt::App& app = rt::App::current();
  const int ordinal = ++app.service<GateCount>().opened;
  auto gate = std::make_shared<ParentGate>(reason, language, sumFor(app.options().seed, ordinal), std::move(onPass));
  host.addChild(gate);
  gate->coverView();
  return gate;
}

ParentGate::ParentGate(Reason reason, const std::string& language, Sum sum, std::function<void()> onPass)
    : reason_(reason), sum_(sum), onPass_(std::move(onPass)) {
  auto& library = rt::App::current().service<rt::Library>();
  library.buildInto(*this, "ParentGate");
  name = GATE_NAME;
  showLanguage(*this, language);

  veil = std::make_shared<rt::Shape>();
  veil->name = "veil";
  addChildAt(veil, 0);

  // The card names what is at stake: a page outside the game, or all the progress.
  if (auto leave = getChildByName("leave_txt")) leave->visible = reason == Reason::Leave;
  if (auto reset = getChildByName("reset_txt")) reset->visible = reason == Reason::Reset;

  sum_txt = getChildAs<rt::TextField>("sum_txt");
  if (!sum_txt) {
    rt::logOnce("parent-gate-sum", "the art of ParentGate has no text field sum_txt; one stands in");
    sum_txt = std::make_shared<rt::TextField>();
    sum_txt->name = "sum_txt";
    addChild(sum_txt);
  }
  showSum();

  // A phone's keypad: 1 to 5 above 6 to 9 and 0, in the middle of the card.
  const double rowWidth = 5 * KEY_SIZE + 4 * KEY_GAP;
  for (int i = 0; i < 10; ++i) {
    const int d = (i + 1) % 10;
    auto key = library.createButton("ParentGateKey");
    key->name = "key_" + std::to_string(d);
    label(*key, d);
    key->x = (CARD_W - rowWidth) / 2 + (i % 5) * (KEY_SIZE + KEY_GAP);
    key->y = KEYS_Y + (i / 5) * (KEY_SIZE + KEY_ROW_GAP);
    addChild(key);
    listeners_ += key->addEventListener(rt::EventType::CLICK, [this, d](rt::Event&) { digit(d); });
    keys[static_cast<std::size_t>(d)] = std::move(key);
  }

  close_btn = library.createButton("ButtonClose");
  close_btn->name = "close_btn";
  // Inside the card's corner, clear of the close button of a panel underneath.
  close_btn->x = CARD_W - 76;
  close_btn->y = 76;
  addChild(close_btn);
  listeners_ += close_btn->addEventListener(rt::EventType::CLICK, [this](rt::Event&) { finish(false); });

  // Modal: a press, click or wheel turn anywhere on the gate ends here, so the screen underneath neither
  // scrolls nor follows a button. Releases still bubble: the stage must hear every release.
  for (const char* type : {rt::EventType::MOUSE_DOWN, rt::EventType::CLICK, rt::EventType::MOUSE_WHEEL})
    listeners_ += addEventListener(type, [](rt::Event& e) { e.stopPropagation(); });
}

ParentGate::~ParentGate() = default;

void ParentGate::coverView() {
  auto* host = parent();
  if (!host) return;
  // The device's view of the stage, in the host's coordinates (screens are not scaled).
  const rt::Rect view = rt::App::current().options().view;
  const rt::Point topLeft = host->globalToLocal({view.x, view.y});
  x = topLeft.x + (view.width - CARD_W) / 2;
  y = topLeft.y + (view.height - CARD_H) / 2;
  auto& g = veil->graphics();
  g.clear();
  g.beginFill(0x3B2A20, 0.6);
  g.drawRect(-(view.width - CARD_W) / 2, -(view.height - CARD_H) / 2, view.width, view.height);
  g.endFill();
}

void ParentGate::showSum() {
  std::string shown = typed_;
  const std::size_t length = std::to_string(sum_.answer()).size();
  while (shown.size() < length) shown += "?";
  sum_txt->setText(std::to_string(sum_.a) + " + " + std::to_string(sum_.b) + " = " + shown);
}

void ParentGate::digit(int d) {
  if (finished_) return;
  typed_ += std::to_string(d);
  showSum();
  const std::string answer = std::to_string(sum_.answer());
  if (typed_.size() < answer.size()) return;
  finish(typed_ == answer);
}

void ParentGate::finish(bool passed) {
  if (finished_) return;
  finished_ = true;
  listeners_.clear();
  // Held: taking the gate off its host may drop the last other reference to it.
  auto held = self();
  auto action = std::move(onPass_);
  onPass_ = nullptr;
  if (auto* host = parent()) host->removeChild(*this);
  if (passed && action) action();
}

}  // namespace durar
