#include <cmath>
#include <memory>
#include <stdexcept>
#include <vector>

#include <gtest/gtest.h>

#include "runtime/anim/Particles.hpp"
#include "runtime/display/Shape.hpp"
#include "tests/support/TestApp.hpp"

namespace {

namespace pt = rt::particles;

std::shared_ptr<rt::DisplayObject> dot() {
  auto s = std::make_shared<rt::Shape>();
  s->graphics().beginFill(0xFFEE88);
  s->graphics().drawCircle(0, 0, 4);
  return s;
}

class Particles : public rt::test::TestApp {
 protected:
  std::shared_ptr<rt::Emitter> make(rt::EmitterOptions o = {}) {
    auto e = rt::Emitter::create(*app, o);
    e->setLook(pt::lookOf(dot));
    app->stage().addChild(e->view());
    return e;
  }
};

TEST(ParticleZone, PointsForKnownNumbers) {
  struct Case {
    rt::Zone zone;
    double u, v;
    rt::Point expected;
  };
  const Case cases[] = {
      {rt::Zone::point(3, 4), 0.7, 0.2, {3, 4}},
      {rt::Zone::rect(10, 20, 100, 50), 0.5, 0.2, {60, 30}},
      {rt::Zone::line({0, 0}, {10, 20}), 0.25, 0.9, {2.5, 5}},
      // Radius inner + (outer - inner) × √u; angle 0 points along +x, 90 down the screen.
      {rt::Zone::sector(0, 0, 9.1, 5.9, -180, 180), 0, 0.5, {5.9, 0}},
      {rt::Zone::sector(0, 0, 9.1, 5.9, -180, 180), 0.25, 0.75, {0, 7.5}},
      {rt::Zone::disc(100, 100, 10), 1, 0.25, {100, 90}},
  };
  for (const Case& c : cases) {
    rt::Point p = c.zone.at(c.u, c.v);
    EXPECT_NEAR(p.x, c.expected.x, 1e-9);
    EXPECT_NEAR(p.y, c.expected.y, 1e-9);
  }
}

TEST_F(Particles, BurstMakesOneChildPerParticle) {
  auto e = make();
  e->addInitializer(pt::position(rt::Zone::rect(0, 0, 100, 100))).addInitializer(pt::life(1, 2));
  e->burst(25);
  EXPECT_EQ(e->count(), 25u);
  ASSERT_EQ(e->view()->numChildren(), 25);
  for (const rt::Particle& p : e->particles()) {
    ASSERT_TRUE(p.view);
    EXPECT_EQ(p.view->parent(), e->view().get());
    EXPECT_EQ(p.view->x, p.x);
    EXPECT_GE(p.x, 0);
    EXPECT_LT(p.x, 100);
    EXPECT_GE(p.lifetime, 1);
    EXPECT_LT(p.lifetime, 2);
  }
}

TEST_F(Particles, ActionsRunInOrderAndAreMirroredIntoTheLook) {
  auto e = make();
  e->addInitializer(pt::velocity(rt::Zone::point(3, 0)))
      .addInitializer(pt::scale(2, 2))
      .addInitializer(pt::life(4, 4))
      .addAction(pt::age())
      .addAction(pt::death())
      .addAction(pt::scaleOverLife(1, 0))
      .addAction(pt::fade())
      .addAction(pt::gravity(4))
      .addAction(pt::move())
      .addAction(pt::rotateToDirection(90));
  e->burst(1);
  e->update(1);
  const rt::Particle& p = e->particles().at(0);
  // Gravity comes before the move: (3, 4) per unit for one unit, pointing 53.13° below +x.
  EXPECT_DOUBLE_EQ(p.x, 3);
  EXPECT_DOUBLE_EQ(p.y, 4);
  EXPECT_NEAR(p.rotation, std::atan2(4, 3) * 180 / M_PI + 90, 1e-9);
  EXPECT_DOUBLE_EQ(p.scale, 1.5);
  EXPECT_DOUBLE_EQ(p.alpha, 0.75);
  EXPECT_EQ(p.view->y, 4);
  EXPECT_EQ(p.view->scaleX, 1.5);
  EXPECT_EQ(p.view->scaleY, 1.5);
  EXPECT_EQ(p.view->alpha, 0.75);
  EXPECT_EQ(p.view->rotation, p.rotation);
}

TEST_F(Particles, LifeRunsOutOnTheClockAndTheDeadLeave) {
  auto e = make({.unitsPerSecond = 10});
  e->addInitializer(pt::life(5, 5)).addAction(pt::age()).addAction(pt::death());
  int empties = 0;
  auto c = e->addEventListener(rt::Emitter::EMPTY, [&](rt::Event&) { ++empties; });
  e->start();
  e->burst(30);
  app->step(400);
  EXPECT_EQ(e->count(), 30u);
  EXPECT_EQ(empties, 0);
  app->step(100);
  EXPECT_EQ(e->count(), 0u);
  EXPECT_EQ(e->view()->numChildren(), 0);
  EXPECT_EQ(empties, 1);
  EXPECT_TRUE(e->running()) << "without removeWhenEmpty the emitter stays";
  EXPECT_EQ(e->view()->parent(), &app->stage());
}

TEST_F(Particles, RemovesItselfWhenItsLastParticleDies) {
  auto e = make({.removeWhenEmpty = true});
  e->addInitializer(pt::life(1, 3)).addAction(pt::age()).addAction(pt::death());
  int empties = 0;
  auto c = e->addEventListener(rt::Emitter::EMPTY, [&](rt::Event&) {
    ++empties;
    EXPECT_EQ(e->view()->parent(), nullptr) << "the view is already off when the news goes out";
  });
  e->start();
  e->burst(10);
  waitMs(2000);
  EXPECT_EQ(e->view()->parent(), &app->stage());
  waitMs(1100);
  EXPECT_EQ(e->view()->parent(), nullptr);
  EXPECT_FALSE(e->running());
  EXPECT_EQ(empties, 1);
}

TEST_F(Particles, SteadyRateKeepsItAliveAndCountsFractions) {
  auto e = make({.removeWhenEmpty = true});
  int born = 0;
  e->addInitializer([&](rt::Emitter&, rt::Particle&) { ++born; })
      .addInitializer(pt::life(2, 2))
      .addAction(pt::age())
      .addAction(pt::death());
  e->setRate(0.25);
  std::vector<std::size_t> counts;
  for (int i = 0; i < 10; ++i) {
    e->update(1);
    counts.push_back(e->count());
  }
  // A quarter of a particle per unit: one birth every fourth step; each lives two steps.
  EXPECT_EQ(born, 2);
  EXPECT_EQ(counts, (std::vector<std::size_t>{0, 0, 0, 1, 0, 0, 0, 1, 0, 0}));
  EXPECT_EQ(e->view()->parent(), &app->stage()) << "not empty for good while the rate is on";
  e->setRate(0);
  e->update(1);
  EXPECT_EQ(e->view()->parent(), nullptr);
}

TEST_F(Particles, OneBirthPerFrameAtHalfAParticlePerUnitAndTwoUnitsPerFrame) {
  auto e = make();
  e->addInitializer(pt::life(30, 70)).addAction(pt::age()).addAction(pt::death());
  e->setRate(0.5);
  for (int frame = 1; frame <= 10; ++frame) {
    e->update(2);
    EXPECT_EQ(e->count(), static_cast<std::size_t>(frame));
  }
}

TEST_F(Particles, ActionsMayBurstAndClearDuringAStep) {
  auto e = make();
  int splits = 0;
  e->addInitializer(pt::velocity(rt::Zone::point(1, 0)))
      .addAction(pt::move())
      .addAction([&](rt::Emitter& self, rt::Particle& p, double) {
        // A rocket splits into three sparks once, the rocket itself going out.
        if (p.x >= 1 && splits == 0) {
          ++splits;
          p.dead = true;
          self.burst(3);
        }
      });
  e->burst(1);
  e->update(1);
  ASSERT_EQ(e->count(), 3u);
  EXPECT_EQ(e->view()->numChildren(), 3);
  for (const auto& p : e->particles()) EXPECT_EQ(p.x, 0) << "sparks born in a step move from the next one";
  e->addAction([](rt::Emitter& self, rt::Particle&, double) { self.clear(); });
  int empties = 0;
  auto c = e->addEventListener(rt::Emitter::EMPTY, [&](rt::Event&) { ++empties; });
  e->update(1);
  EXPECT_EQ(e->count(), 0u);
  EXPECT_EQ(e->view()->numChildren(), 0);
  EXPECT_EQ(empties, 0) << "a clear is not running empty";
}

TEST_F(Particles, SameSeedSameParticles) {
  auto run = [&] {
    app->randomEngine().seed(42);
    auto e = make({.randomDepth = true});
    e->addInitializer(pt::position(rt::Zone::disc(0, 0, 50)))
        .addInitializer(pt::velocity(5.9, 9.1))
        .addAction(pt::move());
    e->burst(20);
    e->update(3);
    std::vector<double> out;
    for (const auto& p : e->particles()) out.insert(out.end(), {p.x, p.y});
    for (const auto& child : e->view()->children()) out.push_back(child->x);
    app->stage().removeChild(*e->view());
    return out;
  };
  std::vector<double> first = run();
  EXPECT_EQ(run(), first);
  // Random depth: the children are not simply in order of birth.
  std::vector<double> births(first.begin(), first.begin() + 40), depths(first.begin() + 40, first.end());
  std::vector<double> birthX;
  for (std::size_t i = 0; i < births.size(); i += 2) birthX.push_back(births[i]);
  EXPECT_NE(depths, birthX);
}

TEST_F(Particles, DroppedEmitterStopsAndCapIsKept) {
  auto e = make({.maxParticles = 8});
  e->addInitializer(pt::velocity(rt::Zone::point(1, 0))).addAction(pt::move());
  e->burst(100);
  EXPECT_EQ(e->count(), 8u);
  e->start();
  app->step(1000);
  std::shared_ptr<rt::Container> view = e->view();
  double x = view->getChildAt(0)->x;
  EXPECT_NEAR(x, 1, 1e-9);
  e.reset();
  app->step(1000);
  EXPECT_EQ(view->getChildAt(0)->x, x);
}

TEST_F(Particles, MisuseThrowsLogicError) {
  EXPECT_THROW(rt::Emitter::create(*app, {.unitsPerSecond = 0}), std::logic_error);
  auto e = make();
  EXPECT_THROW(e->setRate(-1), std::logic_error);
  EXPECT_THROW(e->addAction(nullptr), std::logic_error);
  EXPECT_THROW(pt::life(2, 1), std::logic_error);
  EXPECT_THROW(pt::color({}), std::logic_error);
}

}  // namespace
