#include "game/lib/display/Star.hpp"

#include <cmath>
#include <numbers>

#include <gtest/gtest.h>

#include "game/lib/display/MibParticle.hpp"
#include "game/lib/display/NumCount.hpp"
#include "game/lib/display/SprinkleEmitter.hpp"
#include "runtime/anim/TweenEngine.hpp"
#include "tests/game/FindFixture.hpp"

namespace durar {
namespace {

class StarDisplay : public test::FindFixture {
 protected:
  std::shared_ptr<rt::Container> onStage() {
    auto layer = std::make_shared<rt::Container>();
    app->stage().addChild(layer);
    return layer;
  }
  static std::vector<std::shared_ptr<MibParticle>> bursts(const Star& star) {
    std::vector<std::shared_ptr<MibParticle>> out;
    for (const auto& child : star.starContainer->children())
      if (auto burst = std::dynamic_pointer_cast<MibParticle>(child)) out.push_back(burst);
    return out;
  }
  int activeTweens() { return static_cast<int>(app->service<rt::TweenEngine>().activeCount()); }
};

TEST_F(StarDisplay, GrowsTurnsFadesAndTakesItselfApart) {
  auto layer = onStage();
  auto star = Star::create(2);
  layer->addChild(star);
  EXPECT_EQ(star->starBig->currentFrame(), 2) << "two stars";
  EXPECT_EQ(star->getChildIndex(*star->starContainer), 0);
  EXPECT_EQ(star->getChildIndex(*star->starSmall), 1);
  EXPECT_EQ(star->getChildIndex(*star->starBig), 2);
  for (const rt::DisplayObject* part : {star->starSmall.get(), static_cast<rt::DisplayObject*>(star->starBig.get())}) {
    EXPECT_EQ(part->x, 384);
    EXPECT_EQ(part->y, 384);
    EXPECT_NEAR(part->scaleX, 0, 1e-9);
  }
  auto pair = bursts(*star);
  ASSERT_EQ(pair.size(), 2u);
  EXPECT_EQ(pair[0]->y, pair[1]->y);
  EXPECT_EQ(std::abs(pair[1]->x - pair[0]->x), 400) << "side by side, 400 px apart";
  EXPECT_EQ(pair[0]->x, 200);
  EXPECT_EQ(pair[0]->y, 150);

  waitMs(1000);
  EXPECT_NEAR(star->starBig->scaleX, 1, 1e-6);
  EXPECT_GT(pair[0]->emitter->emitter()->count(), 0u) << "sparkles fly";
  waitMs(710);  // the glow's full turn ends at 1.7 s and reads 0
  EXPECT_NEAR(star->starSmall->scaleX, 1.1, 0.05);
  EXPECT_LT(std::abs(star->starSmall->rotation), 30) << "the turn goes on from 0";
  waitMs(500);
  EXPECT_GT(star->starSmall->rotation, 0) << "and on clockwise";
  EXPECT_LT(star->starBig->alpha, 1);
  waitMs(600);
  EXPECT_EQ(star->numChildren(), 0) << "at 2.7 s everything is taken off";
  for (const auto& burst : pair) EXPECT_EQ(burst->emitter, nullptr) << "bursts that left stop at once";
  EXPECT_EQ(activeTweens(), 0);
  EXPECT_EQ(TaloTimer::runningCount(), 0u) << "no burst timer outlives its container";
}

TEST_F(StarDisplay, TakenOffEarlyItStopsEverything) {
  for (double leaveAtMs : {100.0, 1500.0, 2500.0}) {
    SCOPED_TRACE(leaveAtMs);
    auto layer = onStage();
    auto star = Star::create(3);
    layer->addChild(star);
    waitMs(leaveAtMs);
    testing::internal::CaptureStderr();
    layer->removeChild(*star);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(log.find("MibParticle: ") != std::string::npos, leaveAtMs < 1200)
        << "the debug line only for bursts cut short while emitting: " << log;
    EXPECT_EQ(activeTweens(), 0);
    EXPECT_EQ(TaloTimer::runningCount(), 0u);
    const auto children = star->numChildren();
    waitMs(3000);
    EXPECT_EQ(star->numChildren(), children) << "nothing runs on a star off the tree";
    for (const auto& burst : bursts(*star)) EXPECT_EQ(burst->emitter, nullptr);
    app->stage().removeChildren();
  }
}

TEST_F(StarDisplay, ABurstEmitsOneParticleAFrameThenDrainsAndRemovesItself) {
  auto layer = onStage();
  auto burst = MibParticle::create(*layer, "Sprinkle", 50, 60, 1200);
  EXPECT_EQ(burst->parent(), layer.get());
  EXPECT_EQ(burst->x, 50);
  auto& emitter = *burst->emitter->emitter();
  int framesWithOneBirth = 0;
  for (int frame = 0; frame < 60; ++frame) {
    app->step();
    int newborn = 0;  // one step old: 2 time units
    for (const auto& p : emitter.particles()) newborn += p.age <= 2 + 1e-9 ? 1 : 0;
    framesWithOneBirth += newborn == 1 ? 1 : 0;
  }
  EXPECT_EQ(framesWithOneBirth, 60) << "one new particle a frame while emitting";
  EXPECT_LE(emitter.count(), 35u) << "none lives longer than 35 frames";
  waitMs(300);
  EXPECT_FALSE(burst->emitting()) << "off after 1.2 s";
  const std::size_t alive = emitter.count();
  app->step();
  EXPECT_LE(emitter.count(), alive) << "no new particles; those alive die out";
  waitMs(1500);
  EXPECT_EQ(emitter.count(), 0u);
  EXPECT_EQ(burst->parent(), layer.get());
  waitMs(1000);
  EXPECT_EQ(burst->parent(), nullptr) << "2.4 s after the emission stopped it took itself off";
  EXPECT_EQ(burst->emitter, nullptr);
  EXPECT_EQ(TaloTimer::runningCount(), 0u);
}

TEST_F(StarDisplay, ABurstNeverAddedToTheTreeDoesNothing) {
  auto holder = std::make_shared<rt::Container>();
  auto burst = MibParticle::create(*holder, "Sprinkle", 0, 0, 1200);
  waitMs(5000);
  EXPECT_EQ(burst->emitter, nullptr) << "emits nothing";
  EXPECT_EQ(burst->parent(), holder.get()) << "and never removes itself";
  EXPECT_EQ(TaloTimer::runningCount(), 0u);
}

TEST_F(StarDisplay, SparklesMoveByTheirPerStepRules) {
  SprinkleEmitter sprinkle(app->clock(), "Sprinkle");
  auto& emitter = *sprinkle.emitter();
  emitter.burst(200);
  emitter.update(1e-9);  // born at the origin, not moved yet
  for (const auto& p : emitter.particles()) {
    const double speed = std::hypot(p.vx, p.vy);
    EXPECT_GE(speed, 5.9 - 1e-6);
    EXPECT_LE(speed, 9.1 + 1e-6);
    EXPECT_GE(p.lifetime, 30);
    EXPECT_LT(p.lifetime, 70);
  }
  const rt::Particle start = emitter.particles().front();
  emitter.update(2);
  const rt::Particle& p = emitter.particles().front();
  EXPECT_NEAR(p.vy, start.vy + 0.15 * 2, 1e-9) << "gravity 0.15 per unit, per unit";
  EXPECT_NEAR(p.vx, start.vx, 1e-9);
  EXPECT_NEAR(p.x, start.x + start.vx * 2, 1e-9);
  EXPECT_NEAR(p.y, start.y + p.vy * 2, 1e-9) << "moved by the new velocity";
  EXPECT_NEAR(p.life, start.life - 2, 1e-6);
  EXPECT_NEAR(p.scale, std::min(1.0, p.life / 45), 1e-9);
  EXPECT_NEAR(p.rotation, std::atan2(p.vy, p.vx) * 180 / std::numbers::pi + 90, 1e-9);
  ASSERT_NE(p.view, nullptr);
  EXPECT_EQ(p.view->alpha, 1);
}

TEST_F(StarDisplay, ACounterBadgeShowsItsCount) {
  auto badge = NumCount::create();
  badge->setCount(0);
  EXPECT_EQ(badge->txt()->text(), "0");
  badge->setCount(12);
  EXPECT_EQ(badge->txt()->text(), "12");
}

}  // namespace
}  // namespace durar
