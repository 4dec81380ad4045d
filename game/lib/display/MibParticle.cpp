#include "game/lib/display/MibParticle.hpp"

#include "runtime/app/App.hpp"
#include "runtime/app/Log.hpp"

namespace durar {

std::shared_ptr<MibParticle> MibParticle::create(rt::Container& parent, const std::string& image, double x, double y,
                                                 double playSec) {
  auto burst = std::make_shared<MibParticle>(Key{}, image, playSec);
  burst->x = x;
  burst->y = y;
  parent.addChild(burst);
  if (burst->stage()) burst->begin();
  return burst;
}

MibParticle::MibParticle(Key, std::string displayClass, double emissionMs)
    : image(std::move(displayClass)), playSec(emissionMs) {
  name = "mibParticle";
  mouseEnabled = false;
  mouseChildren = false;
  added_ = addEventListener(rt::EventType::ADDED_TO_STAGE, [this](rt::Event& e) {
    if (e.target() == this) begin();
  });
}

void MibParticle::begin() {
  if (started_) return;
  started_ = true;
  added_.disconnect();
  removed_ = addEventListener(rt::EventType::REMOVED_FROM_STAGE, [this](rt::Event& e) {
    if (e.target() == this) leave();
  });
  rt::App& app = rt::App::current();
  emitter = std::make_shared<SprinkleEmitter>(app.clock(), image);
  emitter->emitter()->setRate(RATE);
  addChild(emitter->emitter()->view());
  frame_ = addEventListener(rt::EventType::ENTER_FRAME, [this](rt::Event&) {
    if (emitter) emitter->emitter()->update(UNITS_PER_FRAME);
  });
  timer_.emplace(nullptr, std::any{}, [this] { stopEmitting(); }, std::any{}, playSec, 1, this);
}

void MibParticle::stopEmitting() {
  if (!emitter) return;
  emitter->emitter()->setRate(0);
  timer_.emplace(nullptr, std::any{}, [this] { finish(); }, std::any{}, 2 * playSec, 1, this);
}

void MibParticle::finish() {
  if (Container* holder = parent()) holder->removeChild(*this);
}

void MibParticle::leave() {
  if (emitting()) rt::logLine("MibParticle: the burst left the display tree while emitting; it stops here");
  removed_.disconnect();
  frame_.disconnect();
  if (timer_) timer_->removeTaloTimerListener();
  timer_.reset();
  // The sparkles go with the emitter; its empty view stays until the burst itself is dropped.
  if (emitter) emitter->emitter()->clear();
  emitter.reset();
}

}  // namespace durar
