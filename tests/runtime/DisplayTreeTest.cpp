#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "runtime/display/Shape.hpp"
#include "runtime/display/Stage.hpp"

namespace {

using rt::Container;
using rt::DisplayObject;
using rt::Event;
using rt::Stage;
namespace ET = rt::EventType;

std::shared_ptr<Container> named(const std::string& name) {
  auto c = std::make_shared<Container>();
  c->name = name;
  return c;
}

std::string order(const Container& c) {
  std::string out;
  for (const auto& child : c.children()) out += (out.empty() ? "" : ",") + child->name;
  return out;
}

/// Logs "type:name" for each of `types` arriving at every object of the subtree (as current target).
struct Recorder {
  std::vector<std::string> log;
  rt::Connections connections;
  void watch(const std::shared_ptr<DisplayObject>& root, std::vector<const char*> types) {
    rt::forEachInTree(root, [&](const std::shared_ptr<DisplayObject>& node) {
      for (const char* type : types) {
        connections += node->addEventListener(type, [this, n = node.get()](Event& e) {
          if (e.currentTarget() == n) log.push_back(e.type() + ":" + n->name);
        });
      }
    });
  }
};

/// Whether each object's stage news alternate (never "added" twice without a "removed" between).
bool newsAlternate(const std::vector<std::string>& log) {
  std::map<std::string, std::string> last;
  for (const std::string& entry : log) {
    auto colon = entry.find(':');
    std::string type = entry.substr(0, colon), who = entry.substr(colon + 1);
    if (last[who] == type) return false;
    last[who] = type;
  }
  return true;
}

TEST(DisplayTree, ChildListOperations) {
  struct Case {
    const char* label;
    std::function<void(Container&, std::vector<std::shared_ptr<Container>>&)> op;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"AddChildAppends", [](Container&, auto&) {}, "a,b,c"},
      {"AddChildAtFront", [](Container& p, auto&) { p.addChildAt(named("z"), 0); }, "z,a,b,c"},
      {"AddChildAtEnd", [](Container& p, auto&) { p.addChildAt(named("z"), 3); }, "a,b,c,z"},
      {"ReAddMovesToTop", [](Container& p, auto& k) { p.addChild(k[0]); }, "b,c,a"},
      {"ReAddAtIndexMoves", [](Container& p, auto& k) { p.addChildAt(k[2], 0); }, "c,a,b"},
      {"RemoveChildAt", [](Container& p, auto&) { EXPECT_EQ(p.removeChildAt(1)->name, "b"); }, "a,c"},
      {"RemoveChild", [](Container& p, auto& k) { EXPECT_EQ(p.removeChild(*k[2]), k[2]); }, "a,b"},
      {"RemoveChildren", [](Container& p, auto&) { p.removeChildren(); }, ""},
      {"SetChildIndexForward", [](Container& p, auto& k) { p.setChildIndex(*k[0], 2); }, "b,c,a"},
      {"SetChildIndexBack", [](Container& p, auto& k) { p.setChildIndex(*k[2], 0); }, "c,a,b"},
      {"SwapChildren", [](Container& p, auto& k) { p.swapChildren(*k[0], *k[2]); }, "c,b,a"},
      {"SwapWithItself", [](Container& p, auto& k) { p.swapChildren(*k[1], *k[1]); }, "a,b,c"},
  };
  for (const Case& c : cases) {
    auto parent = named("p");
    std::vector<std::shared_ptr<Container>> kids = {named("a"), named("b"), named("c")};
    for (auto& k : kids) parent->addChild(k);
    c.op(*parent, kids);
    EXPECT_EQ(order(*parent), c.expected) << c.label;
    for (const auto& child : parent->children()) EXPECT_EQ(child->parent(), parent.get()) << c.label;
    for (const auto& k : kids) {
      bool inList = parent->getChildIndex(*k) >= 0;
      EXPECT_EQ(k->parent(), inList ? parent.get() : nullptr) << c.label << ": " << k->name;
    }
  }
}

TEST(DisplayTree, LookupByNameIndexAndContains) {
  auto root = named("root");
  auto mid = named("mid");
  auto leaf = named("leaf");
  auto twin = named("mid");
  root->addChild(mid);
  root->addChild(twin);
  mid->addChild(leaf);
  EXPECT_EQ(root->getChildByName("mid"), mid) << "the first child of that name";
  EXPECT_EQ(root->getChildByName("leaf"), nullptr) << "only direct children";
  EXPECT_EQ(root->getChildAs<Container>("mid"), mid);
  EXPECT_EQ(root->getChildAs<rt::Shape>("mid"), nullptr);
  EXPECT_EQ(root->getChildIndex(*twin), 1);
  EXPECT_EQ(root->getChildIndex(*leaf), -1);
  EXPECT_EQ(root->getChildAt(1), twin);
  EXPECT_TRUE(root->contains(*root));
  EXPECT_TRUE(root->contains(*leaf));
  EXPECT_FALSE(mid->contains(*twin));
  EXPECT_FALSE(leaf->contains(*root));
}

TEST(DisplayTree, AddChildMovesFromOldParent) {
  auto stage = std::make_shared<Stage>();
  auto first = named("first");
  auto second = named("second");
  auto child = named("child");
  stage->addChild(first);
  stage->addChild(second);
  first->addChild(child);
  Recorder rec;
  rec.watch(stage, {ET::ADDED, ET::REMOVED, ET::ADDED_TO_STAGE, ET::REMOVED_FROM_STAGE});
  second->addChild(child);
  EXPECT_EQ(child->parent(), second.get());
  EXPECT_EQ(first->numChildren(), 0);
  EXPECT_EQ(order(*second), "child");
  // removed bubbles to first and the stage; added to second and the stage
  EXPECT_EQ(rec.log, (std::vector<std::string>{"removed:child", "removed:first", "removed:stage",
                                               "removedFromStage:child", "added:child", "added:second",
                                               "added:stage", "addedToStage:child"}));
}

TEST(DisplayTree, MisuseThrowsLogicError) {
  struct Case {
    const char* label;
    std::function<void(Container& root, Container& mid, Container& leaf, Container& other)> op;
    std::string messagePart;
  };
  const std::vector<Case> cases = {
      {"AncestorIntoDescendant", [](Container& root, Container&, Container& leaf, Container&) { leaf.addChild(root.self()); },
       "ancestor"},
      {"ParentIntoChild", [](Container&, Container& mid, Container& leaf, Container&) { leaf.addChild(mid.self()); },
       "ancestor"},
      {"IntoItself", [](Container&, Container& mid, Container&, Container&) { mid.addChild(mid.self()); }, "itself"},
      {"NullChild", [](Container& root, Container&, Container&, Container&) { root.addChild(nullptr); }, "null"},
      {"AddAtNegative", [](Container& root, Container&, Container&, Container& o) { root.addChildAt(o.self(), -1); },
       "index -1 is out of range (the range is 0..1"},
      {"AddPastEnd", [](Container& root, Container&, Container&, Container& o) { root.addChildAt(o.self(), 3); }, "index 3 is out of range (the range is 0..1"},
      {"RemoveAtPastEnd", [](Container& root, Container&, Container&, Container&) { root.removeChildAt(1); }, "index 1 is out of range (the range is 0..0"},
      {"RemoveAtNegative", [](Container& root, Container&, Container&, Container&) { root.removeChildAt(-2); }, "index -2 is"},
      {"GetChildAtPastEnd", [](Container& root, Container&, Container&, Container&) { (void)root.getChildAt(5); },
       "index 5 is"},
      {"RemoveNonChild", [](Container& root, Container&, Container& leaf, Container&) { root.removeChild(leaf); },
       "not a child"},
      {"SetIndexOfNonChild", [](Container& root, Container&, Container& leaf, Container&) { root.setChildIndex(leaf, 0); },
       "not a child"},
      {"SetIndexPastEnd", [](Container& root, Container& mid, Container&, Container&) { root.setChildIndex(mid, 1); },
       "index 1 is"},
      {"GetChildAtOfEmpty", [](Container&, Container&, Container& leaf, Container&) { (void)leaf.getChildAt(0); },
       "'leaf' has no children"},
      {"SwapNonChild", [](Container& root, Container& mid, Container& leaf, Container&) { root.swapChildren(mid, leaf); },
       "children"},
  };
  for (const Case& c : cases) {
    auto root = named("root"), mid = named("mid"), leaf = named("leaf"), other = named("other");
    auto otherParent = named("otherParent");
    root->addChild(mid);
    mid->addChild(leaf);
    otherParent->addChild(other);
    try {
      c.op(*root, *mid, *leaf, *other);
      ADD_FAILURE() << c.label << ": no exception";
    } catch (const std::logic_error& e) {
      EXPECT_NE(std::string(e.what()).find(c.messagePart), std::string::npos) << c.label << ": " << e.what();
    }
    // A refused call leaves the tree as it was.
    EXPECT_EQ(order(*root), "mid") << c.label;
    EXPECT_EQ(order(*mid), "leaf") << c.label;
    EXPECT_EQ(other->parent(), otherParent.get()) << c.label;
    EXPECT_EQ(root->parent(), nullptr) << c.label;
  }
}

TEST(DisplayTree, StageNewsReachEveryDescendantParentsFirstOnlyOnStage) {
  auto stage = std::make_shared<Stage>();
  auto holder = named("holder");
  auto sub = named("sub");
  auto a = named("a"), a1 = named("a1"), b = named("b");
  sub->addChild(a);
  a->addChild(a1);
  sub->addChild(b);
  Recorder rec;
  rec.watch(sub, {ET::ADDED_TO_STAGE, ET::REMOVED_FROM_STAGE});
  holder->addChild(sub);
  EXPECT_TRUE(rec.log.empty()) << "the holder is not on the stage";
  stage->addChild(holder);
  EXPECT_EQ(rec.log, (std::vector<std::string>{"addedToStage:sub", "addedToStage:a", "addedToStage:a1",
                                               "addedToStage:b"}));
  rec.log.clear();
  std::vector<bool> onStageWhenTold;
  rt::Connection c = a1->addEventListener(ET::REMOVED_FROM_STAGE,
                                          [&](Event&) { onStageWhenTold.push_back(a1->stage() == stage.get()); });
  stage->removeChild(*holder);
  EXPECT_EQ(rec.log, (std::vector<std::string>{"removedFromStage:sub", "removedFromStage:a",
                                               "removedFromStage:a1", "removedFromStage:b"}));
  EXPECT_EQ(onStageWhenTold, std::vector<bool>{true}) << "removal is announced while still on the stage";
  EXPECT_EQ(a1->stage(), nullptr);
  rec.log.clear();
  holder->removeChild(*sub);
  EXPECT_TRUE(rec.log.empty());
}

TEST(DisplayTree, HandlerRemovingItsObjectDuringRemovalNewsIsSafe) {
  // A cleanup handler that takes its object off the tree while the tree is already taking it off.
  for (const char* type : {ET::REMOVED, ET::REMOVED_FROM_STAGE}) {
    auto stage = std::make_shared<Stage>();
    auto box = named("box");
    auto child = named("child");
    box->addChild(child);
    stage->addChild(box);
    int told = 0;
    rt::Connection c = box->addEventListener(type, [&](Event& e) {
      if (e.target() != box.get()) return;
      ++told;
      if (box->parent()) box->parent()->removeChild(*box);
    });
    Recorder rec;
    rec.watch(box, {ET::REMOVED_FROM_STAGE});
    stage->removeChild(*box);
    EXPECT_EQ(told, 1) << type;
    EXPECT_EQ(stage->numChildren(), 0) << type;
    EXPECT_EQ(box->parent(), nullptr) << type;
    EXPECT_EQ(rec.log, (std::vector<std::string>{"removedFromStage:box", "removedFromStage:child"})) << type;
  }
}

TEST(DisplayTree, HandlerMovingItsObjectDuringRemovalNewsKeepsTheTreeSound) {
  auto stage = std::make_shared<Stage>();
  auto box = named("box");
  auto shelf = named("shelf");
  auto kid = named("kid");
  box->addChild(kid);
  stage->addChild(box);
  stage->addChild(shelf);
  Recorder rec;
  rec.watch(box, {ET::ADDED_TO_STAGE, ET::REMOVED_FROM_STAGE});
  rt::Connection c = box->addEventListener(ET::REMOVED_FROM_STAGE, [&](Event& e) {
    if (e.target() == box.get() && box->parent() != shelf.get()) shelf->addChild(box);
  });
  stage->removeChild(*box);
  EXPECT_EQ(box->parent(), shelf.get());
  EXPECT_EQ(order(*stage), "shelf");
  EXPECT_EQ(order(*shelf), "box");
  ASSERT_FALSE(rec.log.empty());
  EXPECT_EQ(rec.log.back(), "addedToStage:kid") << "the last news matches where it ended: on the stage";
  EXPECT_TRUE(newsAlternate(rec.log));
}

TEST(DisplayTree, HandlerMovingItsObjectDuringAddedNewsStopsStaleNews) {
  // When the subtree root is moved while its news goes out, what is left of that news is dropped:
  // the move sent its own.
  auto stage = std::make_shared<Stage>();
  auto first = named("first");
  auto second = named("second");
  auto sub = named("sub");
  auto kid = named("kid");
  sub->addChild(kid);
  stage->addChild(first);
  stage->addChild(second);
  Recorder rec;
  rec.watch(sub, {ET::ADDED_TO_STAGE, ET::REMOVED_FROM_STAGE});
  rt::Connection c = sub->addEventListener(ET::ADDED_TO_STAGE, [&](Event& e) {
    if (e.target() == sub.get() && sub->parent() == first.get()) second->addChild(sub);
  });
  first->addChild(sub);
  EXPECT_EQ(sub->parent(), second.get());
  EXPECT_EQ(rec.log, (std::vector<std::string>{"addedToStage:sub", "removedFromStage:sub", "removedFromStage:kid",
                                               "addedToStage:sub", "addedToStage:kid"}));
}

TEST(DisplayTree, HandlerRemovingASiblingDuringNewsSkipsIt) {
  auto stage = std::make_shared<Stage>();
  auto sub = named("sub");
  auto a = named("a"), b = named("b");
  sub->addChild(a);
  sub->addChild(b);
  rt::Connection c = a->addEventListener(ET::ADDED_TO_STAGE, [&](Event&) { sub->removeChild(*b); });
  Recorder rec;
  rec.watch(sub, {ET::ADDED_TO_STAGE});
  stage->addChild(sub);
  EXPECT_EQ(rec.log, (std::vector<std::string>{"addedToStage:sub", "addedToStage:a"}))
      << "b left before its turn and is not told it is on the stage";
  EXPECT_EQ(b->stage(), nullptr);
}

TEST(DisplayTree, DestroyedContainerOrphansItsChildren) {
  auto kid = named("kid");
  {
    auto box = named("box");
    box->addChild(kid);
  }
  EXPECT_EQ(kid->parent(), nullptr);
  auto other = named("other");
  other->addChild(kid);
  EXPECT_EQ(kid->parent(), other.get());
}

TEST(Stage, EnterFrameGoesOnlyToObjectsStillOnTheStage) {
  auto stage = std::make_shared<Stage>();
  auto screenA = named("a");
  auto screenB = named("b");
  stage->addChild(screenA);
  stage->addChild(screenB);
  std::vector<std::string> log;
  std::weak_ptr<Container> watchB = screenB;
  // Screen a switches away from screen b in its frame callback and drops it; b must not run again.
  rt::Connection ca = screenA->addEventListener(ET::ENTER_FRAME, [&](Event&) {
    log.push_back("a");
    if (screenB) {
      stage->removeChild(*screenB);
      screenB.reset();
    }
  });
  rt::Connection cb = screenB->addEventListener(ET::ENTER_FRAME, [&](Event& e) {
    log.push_back("b");
    EXPECT_NE(e.currentTargetAs<DisplayObject>()->stage(), nullptr);
  });
  stage->broadcastEnterFrame();
  EXPECT_EQ(log, std::vector<std::string>{"a"});
  EXPECT_TRUE(watchB.expired());
  stage->broadcastEnterFrame();
  EXPECT_EQ(log, (std::vector<std::string>{"a", "a"}));
}

}  // namespace
