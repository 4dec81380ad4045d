#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include <gtest/gtest.h>

#include "runtime/display/Shape.hpp"
#include "runtime/display/Stage.hpp"
#include "runtime/events/EventDispatcher.hpp"

namespace {

using rt::Container;
using rt::Event;
using rt::Stage;

/// stage > outer > inner > leaf, each with two listeners for "ping" that write "name.a" / "name.b".
struct Chain {
  std::shared_ptr<Stage> stage = std::make_shared<Stage>();
  std::shared_ptr<Container> outer = std::make_shared<Container>();
  std::shared_ptr<Container> inner = std::make_shared<Container>();
  std::shared_ptr<rt::Shape> leaf = std::make_shared<rt::Shape>();
  std::vector<std::string> log;
  rt::Connections connections;

  Chain() {
    outer->name = "outer";
    inner->name = "inner";
    leaf->name = "leaf";
    stage->addChild(outer);
    outer->addChild(inner);
    inner->addChild(leaf);
  }
  std::vector<rt::DisplayObject*> nodes() const { return {leaf.get(), inner.get(), outer.get(), stage.get()}; }
  /// Listens on every node with `a` then `b`; `hook` runs inside each listener after it logs.
  void listenAll(const std::string& type, std::function<void(const std::string&, Event&)> hook = nullptr) {
    for (rt::DisplayObject* node : nodes()) {
      for (const char* which : {"a", "b"}) {
        std::string id = node->name + "." + which;
        connections += node->addEventListener(type, [this, id, hook](Event& e) {
          log.push_back(id);
          if (hook) hook(id, e);
        });
      }
    }
  }
};

struct BubbleCase {
  const char* label;
  bool bubbles;
  std::string stopAt;  // listener id that stops the event
  bool immediate;
  std::vector<std::string> expected;
};

class EventsBubbling : public ::testing::TestWithParam<BubbleCase> {};

TEST_P(EventsBubbling, ListenerOrder) {
  const BubbleCase& c = GetParam();
  Chain chain;
  std::vector<std::string> currentTargets;
  chain.listenAll("ping", [&](const std::string& id, Event& e) {
    EXPECT_EQ(e.target(), chain.leaf.get()) << id;
    currentTargets.push_back(static_cast<rt::DisplayObject*>(e.currentTarget())->name);
    if (id == c.stopAt) c.immediate ? e.stopImmediatePropagation() : e.stopPropagation();
  });
  Event e("ping", c.bubbles);
  chain.leaf->dispatchEvent(e);
  EXPECT_EQ(chain.log, c.expected);
  for (size_t i = 0; i < chain.log.size(); ++i) EXPECT_EQ(chain.log[i].substr(0, chain.log[i].find('.')), currentTargets[i]);
  EXPECT_EQ(e.currentTarget(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Events, EventsBubbling,
    ::testing::Values(
        BubbleCase{"BubblesToStage", true, "", false,
                   {"leaf.a", "leaf.b", "inner.a", "inner.b", "outer.a", "outer.b", "stage.a", "stage.b"}},
        BubbleCase{"NonBubblingStaysOnTarget", false, "", false, {"leaf.a", "leaf.b"}},
        BubbleCase{"StopPropagationFinishesCurrentObject", true, "inner.a", false,
                   {"leaf.a", "leaf.b", "inner.a", "inner.b"}},
        BubbleCase{"StopPropagationOnTarget", true, "leaf.b", false, {"leaf.a", "leaf.b"}},
        BubbleCase{"StopImmediateEndsAtOnce", true, "inner.a", true, {"leaf.a", "leaf.b", "inner.a"}},
        BubbleCase{"StopImmediateOnFirstListener", true, "leaf.a", true, {"leaf.a"}},
        BubbleCase{"StopOnLastObjectChangesNothing", true, "stage.a", false,
                   {"leaf.a", "leaf.b", "inner.a", "inner.b", "outer.a", "outer.b", "stage.a", "stage.b"}}),
    [](const ::testing::TestParamInfo<BubbleCase>& p) { return std::string(p.param.label); });

TEST(Events, PreventDefaultOnlyOnCancelable) {
  struct Case {
    bool cancelable, prevent, expectedResult;
  };
  for (Case c : {Case{true, true, false}, Case{true, false, true}, Case{false, true, true}, Case{false, false, true}}) {
    rt::EventDispatcher source;
    auto conn = source.addEventListener("go", [&](Event& e) {
      if (c.prevent) e.preventDefault();
    });
    Event e("go", false, c.cancelable);
    EXPECT_EQ(source.dispatchEvent(e), c.expectedResult) << "cancelable=" << c.cancelable << " prevent=" << c.prevent;
    EXPECT_EQ(e.isDefaultPrevented(), !c.expectedResult);
  }
}

TEST(Events, RemoveSelfDuringClick) {
  // The button's only owner is its parent; its handler removes it and drops the result. Run under ASan.
  Chain chain;
  std::weak_ptr<rt::DisplayObject> watch = chain.inner;
  auto label = std::make_shared<std::string>("removed");
  std::vector<std::string> seen;
  rt::Connection own = chain.inner->addEventListener("click", [&seen, label, &chain](Event& e) {
    auto* self = e.currentTargetAs<Container>();
    self->parent()->removeChild(*self);
    chain.inner.reset();
    chain.leaf.reset();
    seen.push_back(*label + ":" + self->name);  // the captures and the object are still alive
  });
  rt::Connection later = chain.inner->addEventListener("click", [&](Event& e) {
    seen.push_back("second:" + e.currentTargetAs<Container>()->name);
  });
  rt::Connection up = chain.outer->addEventListener("click", [&](Event& e) {
    seen.push_back("outer:" + std::to_string(e.targetAs<Container>() != nullptr));
  });
  rt::DisplayObject* button = chain.inner.get();  // no shared_ptr of the test's own holds it during dispatch
  button->dispatchEvent(Event("click", true));
  EXPECT_EQ(seen, (std::vector<std::string>{"removed:inner", "second:inner", "outer:1"}));
  EXPECT_TRUE(watch.expired());
  EXPECT_EQ(chain.outer->numChildren(), 0);
  EXPECT_FALSE(own.connected());
}

TEST(Events, DisconnectSelfWhileRunningKeepsCapturesUntilReturn) {
  rt::EventDispatcher source;
  auto payload = std::make_shared<std::vector<int>>(std::vector<int>{1, 2, 3});
  std::weak_ptr<std::vector<int>> watch = payload;
  int sum = 0;
  rt::Connection conn;
  conn = source.addEventListener("tick", [&conn, &sum, payload](Event&) {
    conn.disconnect();
    for (int v : *payload) sum += v;
  });
  payload.reset();
  source.dispatchEvent(Event("tick"));
  source.dispatchEvent(Event("tick"));
  EXPECT_EQ(sum, 6);
  EXPECT_TRUE(watch.expired()) << "the callable goes once it has returned";
  EXPECT_FALSE(source.hasEventListener("tick"));
}

TEST(Events, ListenerAddedDuringDispatchRunsFromTheNextOne) {
  // Added on the target itself, and on an object further up the path that the dispatch has not reached yet.
  for (bool onAncestor : {false, true}) {
    Chain chain;
    rt::DisplayObject& where = onAncestor ? static_cast<rt::DisplayObject&>(*chain.outer) : *chain.leaf;
    int added = 0;
    rt::Connection late;
    rt::Connection first = chain.leaf->addEventListener("ping", [&](Event&) {
      if (!late.connected()) late = where.addEventListener("ping", [&](Event&) { ++added; });
    });
    chain.leaf->dispatchEvent(Event("ping", true));
    EXPECT_EQ(added, 0) << "onAncestor=" << onAncestor;
    chain.leaf->dispatchEvent(Event("ping", true));
    EXPECT_EQ(added, 1) << "onAncestor=" << onAncestor;
  }
}

TEST(Events, ListenerDisconnectedDuringDispatchIsNotCalled) {
  struct Case {
    const char* label;
    std::string victim;
    std::vector<std::string> expected;
  };
  for (const Case& c : {Case{"LaterOnSameObject", "leaf.b", {"leaf.a", "inner.a", "inner.b", "outer.a", "outer.b",
                                                            "stage.a", "stage.b"}},
                        Case{"OnAncestor", "outer.a", {"leaf.a", "leaf.b", "inner.a", "inner.b", "outer.b", "stage.a",
                                                      "stage.b"}}}) {
    Chain chain;
    std::map<std::string, rt::Connection> byId;
    for (rt::DisplayObject* node : chain.nodes()) {
      for (const char* which : {"a", "b"}) {
        std::string id = node->name + "." + which;
        byId[id] = node->addEventListener("ping", [&chain, &byId, &c, id](Event&) {
          chain.log.push_back(id);
          if (id == "leaf.a") byId[c.victim].disconnect();
        });
      }
    }
    chain.leaf->dispatchEvent(Event("ping", true));
    EXPECT_EQ(chain.log, c.expected) << c.label;
  }
}

TEST(Events, ReentrantDispatchOnSameObject) {
  Chain chain;
  std::vector<std::string> log;
  rt::Connection a1 = chain.inner->addEventListener("outerEvent", [&](Event& e) {
    log.push_back("outer1");
    chain.inner->dispatchEvent(Event("innerEvent", true));
    EXPECT_EQ(e.currentTarget(), chain.inner.get()) << "the outer event is untouched by the inner dispatch";
  });
  rt::Connection a2 = chain.inner->addEventListener("outerEvent", [&](Event&) { log.push_back("outer2"); });
  rt::Connection b1 = chain.inner->addEventListener("innerEvent", [&](Event& e) {
    log.push_back("inner");
    e.stopPropagation();
  });
  rt::Connection b2 = chain.outer->addEventListener("innerEvent", [&](Event&) { log.push_back("innerBubbled"); });
  rt::Connection a3 = chain.outer->addEventListener("outerEvent", [&](Event&) { log.push_back("outerBubbled"); });
  chain.inner->dispatchEvent(Event("outerEvent", true));
  EXPECT_EQ(log, (std::vector<std::string>{"outer1", "inner", "outer2", "outerBubbled"}));
}

TEST(Events, ConnectionIsMoveOnlyAndDisconnectsOnDestruction) {
  static_assert(!std::is_copy_constructible_v<rt::Connection>);
  static_assert(!std::is_copy_assignable_v<rt::Connection>);
  static_assert(std::is_nothrow_move_constructible_v<rt::Connection>);
  rt::EventDispatcher source;
  int a = 0, b = 0;
  rt::Connection kept;
  {
    rt::Connection first = source.addEventListener("e", [&](Event&) { ++a; });
    kept = std::move(first);
    EXPECT_FALSE(first.connected()) << "a moved-from handle is empty";
  }
  source.dispatchEvent(Event("e"));
  EXPECT_EQ(a, 1) << "the moved handle keeps the listener";
  kept = source.addEventListener("e", [&](Event&) { ++b; });  // replacing disconnects the old listener
  source.dispatchEvent(Event("e"));
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 1);
  {
    rt::Connection scoped = source.addEventListener("e", [&](Event&) { ++a; });
  }
  source.dispatchEvent(Event("e"));
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 2);
  kept.disconnect();
  kept.disconnect();
  EXPECT_FALSE(source.hasEventListener("e"));
}

TEST(Events, ListenersSurviveRemovalAndGoWithTheObject) {
  auto stage = std::make_shared<Stage>();
  auto button = std::make_shared<Container>();
  auto capture = std::make_shared<int>(0);
  std::weak_ptr<int> watch = capture;
  rt::Connection conn = button->addEventListener("click", [capture](Event&) { ++*capture; });
  stage->addChild(button);
  stage->removeChild(*button);
  stage->addChild(button);
  button->dispatchEvent(Event("click", true));
  EXPECT_EQ(*capture, 1) << "taking a button off the tree and back keeps its listeners";
  capture.reset();
  EXPECT_TRUE(conn.connected());
  stage->removeChild(*button);
  button.reset();
  EXPECT_FALSE(conn.connected());
  EXPECT_TRUE(watch.expired()) << "destroying the object releases its listeners' captures";
  conn.disconnect();  // harmless after the source is gone
}

}  // namespace
