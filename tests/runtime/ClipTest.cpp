#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "runtime/display/Clip.hpp"
#include "runtime/display/Shape.hpp"
#include "runtime/display/Stage.hpp"

namespace {

using rt::Clip;

std::shared_ptr<rt::DisplayObject> named(const std::string& name) {
  auto s = std::make_shared<rt::Shape>();
  s->graphics().beginFill(0xd8342c);
  s->graphics().drawRect(0, 0, 10, 10);
  s->name = name;
  return s;
}

/// The names of the clip's children, bottom first.
std::string childNames(const Clip& clip) {
  std::string out;
  for (const auto& c : clip.children()) out += (out.empty() ? "" : ",") + c->name;
  return out;
}

Clip::Keyframe key(int frame, double x, double alpha = 1, bool tween = false) {
  Clip::Keyframe k;
  k.frame = frame;
  k.pose.x = x;
  k.pose.alpha = alpha;
  k.tween = tween;
  return k;
}

TEST(Clip, ChildrenOnDemandAreMadeOnTheFirstArrivalAtTheirSpanAndKept) {
  auto clip = std::make_shared<Clip>();
  int made[4] = {};
  for (int frame = 1; frame <= 3; ++frame)
    clip->addTimelineChildOnDemand([&made, frame] {
      ++made[frame];
      return named("f" + std::to_string(frame));
    }, frame, frame);
  EXPECT_EQ(childNames(*clip), "f1");
  auto one = clip->getChildByName("f1");
  EXPECT_EQ(clip->timelineChildrenMade(), 1);
  EXPECT_EQ(made[2] + made[3], 0);

  clip->gotoAndStop(3);
  EXPECT_NE(clip->getChildByName("f3"), nullptr) << "found right after the goto";
  EXPECT_EQ(made[2], 0) << "a frame jumped over makes nothing";
  EXPECT_EQ(made[3], 1);
  auto three = clip->getChildByName("f3");
  clip->gotoAndStop(1);
  clip->gotoAndStop(3);
  EXPECT_EQ(clip->getChildByName("f3"), three) << "the same instance across visits";
  clip->gotoAndStop(1);
  EXPECT_EQ(clip->getChildByName("f1"), one);
  EXPECT_EQ(made[1], 1);
  EXPECT_EQ(made[3], 1);
  EXPECT_EQ(clip->timelineChildrenMade(), 2);

  // Playing into a span makes it too, in its layer between the others.
  clip->gotoAndPlay(1);
  clip->advance();
  EXPECT_EQ(made[2], 1);
  EXPECT_EQ(childNames(*clip), "f2");

  // A maker that gives nothing leaves an empty clip on the span; an empty maker is refused.
  auto other = std::make_shared<Clip>();
  other->addTimelineChildOnDemand([] { return std::shared_ptr<rt::DisplayObject>(); }, 1, 1);
  ASSERT_EQ(other->numChildren(), 1);
  EXPECT_NE(std::dynamic_pointer_cast<Clip>(other->getChildAt(0)), nullptr);
  EXPECT_THROW(other->addTimelineChildOnDemand(Clip::Maker(), 1, 1), std::logic_error);
}

TEST(Clip, ChildrenOnDemandKeepTheirLayerAmongChildrenMadeEarlier) {
  auto clip = std::make_shared<Clip>();
  clip->addTimelineChildOnDemand([] { return named("low"); }, 1, 3);
  clip->addTimelineChildOnDemand([] { return named("mid"); }, 2, 3);
  clip->addTimelineChildOnDemand([] { return named("high"); }, 1, 3);
  clip->addChild(named("code"));
  EXPECT_EQ(childNames(*clip), "low,high,code");
  clip->gotoAndStop(2);
  EXPECT_EQ(childNames(*clip), "low,mid,high,code");
}

TEST(Clip, ChildrenLiveOnTheirFrameSpans) {
  auto clip = std::make_shared<Clip>();
  auto a = named("a"), b = named("b"), all = named("all");
  clip->addTimelineChild(all, 1, 5);
  clip->addTimelineChild(a, 1, 2);
  clip->addTimelineChild(b, 2, 4);
  ASSERT_EQ(clip->totalFrames(), 5);

  struct Case {
    int frame;
    const char* children;
  };
  // Each case is reached by a goto from the previous one, going forward, back and jumping over spans.
  const Case cases[] = {{1, "all,a"}, {2, "all,a,b"}, {3, "all,b"}, {5, "all"}, {2, "all,a,b"}, {4, "all,b"}, {1, "all,a"}};
  for (const Case& c : cases) {
    clip->gotoAndStop(c.frame);
    EXPECT_EQ(childNames(*clip), c.children) << "frame " << c.frame;
  }
  // The same objects all along, found by name straight after a goto, and gone outside their spans.
  clip->gotoAndStop(3);
  EXPECT_EQ(clip->getChildByName("b"), b);
  EXPECT_EQ(clip->getChildByName("a"), nullptr);
  EXPECT_EQ(a->parent(), nullptr);
  clip->gotoAndStop(1);
  EXPECT_EQ(clip->getChildByName("a"), a);
  EXPECT_EQ(clip->getChildByName("all"), all);
}

TEST(Clip, OneInstanceOnSeveralSpansStaysWhileAnySpanHoldsIt) {
  auto clip = std::make_shared<Clip>();
  auto shared = named("shared");
  clip->addTimelineChild(shared, 1, 2);
  clip->addTimelineChild(shared, 3, 4);
  clip->addTimelineChild(named("late"), 6, 6);
  for (int f : {2, 3, 4}) {
    clip->gotoAndStop(f);
    EXPECT_EQ(clip->getChildByName("shared"), shared) << "frame " << f;
  }
  clip->gotoAndStop(5);
  EXPECT_EQ(clip->numChildren(), 0);
}

TEST(Clip, ChildrenAddedByCodeStayAboveTheTimeline) {
  auto clip = std::make_shared<Clip>();
  clip->addTimelineChild(named("low"), 1, 3);
  clip->addTimelineChild(named("high"), 2, 3);
  clip->setTotalFrames(4);
  clip->addChild(named("mine"));
  clip->gotoAndStop(2);
  EXPECT_EQ(childNames(*clip), "low,high,mine");
  clip->gotoAndStop(4);
  EXPECT_EQ(childNames(*clip), "mine");
  clip->gotoAndStop(1);
  EXPECT_EQ(childNames(*clip), "low,mine");
}

TEST(Clip, TimelineChildMovedElsewhereByCodeIsLeftThere) {
  auto clip = std::make_shared<Clip>();
  auto other = std::make_shared<rt::Container>();
  auto piece = named("piece");
  clip->addTimelineChild(piece, 1, 3);
  other->addChild(piece);
  clip->gotoAndStop(2);
  clip->gotoAndStop(1);
  EXPECT_EQ(piece->parent(), other.get());
}

TEST(Clip, LabelsAndTheCurrentLabel) {
  auto clip = std::make_shared<Clip>();
  clip->setTotalFrames(8);
  clip->addLabel(3, "walk");
  clip->addLabel(6, "jump");
  struct Case {
    int frame;
    const char* currentLabel;
    const char* frameLabel;
  };
  const Case cases[] = {{1, "", ""}, {3, "walk", "walk"}, {5, "walk", ""}, {6, "jump", "jump"}, {8, "jump", ""}};
  for (const Case& c : cases) {
    clip->gotoAndStop(c.frame);
    EXPECT_EQ(clip->currentLabel(), c.currentLabel) << "frame " << c.frame;
    EXPECT_EQ(clip->currentFrameLabel(), c.frameLabel) << "frame " << c.frame;
  }
  clip->gotoAndStop("walk");
  EXPECT_EQ(clip->currentFrame(), 3);
  clip->gotoAndPlay("jump");
  EXPECT_EQ(clip->currentFrame(), 6);
  EXPECT_TRUE(clip->isPlaying());

  // An unknown label leaves the clip where it is, playing or not.
  clip->gotoAndStop("swim");
  EXPECT_EQ(clip->currentFrame(), 6);
  EXPECT_TRUE(clip->isPlaying());
  clip->stop();
  clip->gotoAndPlay("swim");
  EXPECT_FALSE(clip->isPlaying());

  // A label given again moves.
  clip->addLabel(2, "walk");
  EXPECT_EQ(clip->frameOfLabel("walk"), 2);
  EXPECT_EQ(clip->frameOfLabel("swim"), 0);
  EXPECT_THROW(clip->addLabel(0, "zero"), std::logic_error);
}

TEST(Clip, FrameNumbersOutsideTheTimelineAreClamped) {
  auto clip = std::make_shared<Clip>();
  clip->setTotalFrames(4);
  clip->gotoAndStop(9);
  EXPECT_EQ(clip->currentFrame(), 4);
  clip->gotoAndStop(0);
  EXPECT_EQ(clip->currentFrame(), 1);
}

TEST(Clip, PlayAdvancesOneFrameATickAndLoops) {
  auto stage = std::make_shared<rt::Stage>();
  auto clip = std::make_shared<Clip>();
  clip->setTotalFrames(3);
  stage->addChild(clip);

  Clip::advanceTree(stage);
  EXPECT_EQ(clip->currentFrame(), 1) << "made stopped";
  clip->play();
  std::vector<int> seen;
  for (int i = 0; i < 5; ++i) {
    Clip::advanceTree(stage);
    seen.push_back(clip->currentFrame());
  }
  EXPECT_EQ(seen, (std::vector<int>{2, 3, 1, 2, 3}));
  clip->stop();
  Clip::advanceTree(stage);
  EXPECT_EQ(clip->currentFrame(), 3);

  // nextFrame and prevFrame stop at the ends and stop playback.
  clip->play();
  clip->nextFrame();
  EXPECT_EQ(clip->currentFrame(), 3);
  EXPECT_FALSE(clip->isPlaying());
  clip->gotoAndStop(1);
  clip->prevFrame();
  EXPECT_EQ(clip->currentFrame(), 1);

  // A clip off the stage does not move, nor does a one-frame clip.
  auto offStage = std::make_shared<Clip>();
  offStage->setTotalFrames(3);
  offStage->play();
  auto single = std::make_shared<Clip>();
  single->play();
  stage->addChild(single);
  Clip::advanceTree(stage);
  EXPECT_EQ(offStage->currentFrame(), 1);
  EXPECT_EQ(single->currentFrame(), 1);
}

TEST(Clip, FrameScriptsRunOncePerArrival) {
  auto stage = std::make_shared<rt::Stage>();
  auto clip = std::make_shared<Clip>();
  clip->setTotalFrames(4);
  stage->addChild(clip);
  int runs = 0;
  auto handle = clip->addFrameScript(3, [&] { ++runs; });

  clip->play();
  for (int i = 0; i < 8; ++i) Clip::advanceTree(stage);  // 2 3 4 1 2 3 4 1
  EXPECT_EQ(runs, 2) << "playing into frame 3 twice";

  clip->gotoAndStop(3);
  EXPECT_EQ(runs, 3) << "a goto to another frame arrives";
  clip->gotoAndStop(3);
  clip->gotoAndPlay(3);
  EXPECT_EQ(runs, 3) << "a goto to the frame it is on does not";
  clip->gotoAndStop(2);
  clip->nextFrame();
  EXPECT_EQ(runs, 4) << "nextFrame arrives";
  clip->nextFrame();
  clip->prevFrame();
  EXPECT_EQ(runs, 5) << "prevFrame arrives";

  handle.disconnect();
  clip->gotoAndStop(1);
  clip->gotoAndStop(3);
  EXPECT_EQ(runs, 5) << "a disconnected script is gone";
}

TEST(Clip, FrameScriptsSeeTheNewFrameAndMayRedirect) {
  auto clip = std::make_shared<Clip>();
  clip->setTotalFrames(5);
  clip->addTimelineChild(named("onThree"), 3, 3);
  std::vector<std::string> log;
  bool childThere = false;
  // The owned script runs first; it redirects, so the other script of frame 3 does not run this time.
  clip->setFrameScript(3, [&] {
    log.push_back("own3");
    childThere = clip->getChildByName("onThree") != nullptr;
    clip->gotoAndStop(5);
  });
  auto other = clip->addFrameScript(3, [&] { log.push_back("other3"); });
  auto five = clip->addFrameScript(5, [&] { log.push_back("five@" + std::to_string(clip->currentFrame())); });
  clip->gotoAndPlay(3);
  EXPECT_TRUE(childThere);
  EXPECT_EQ(log, (std::vector<std::string>{"own3", "five@5"}));
  EXPECT_EQ(clip->currentFrame(), 5);
  EXPECT_FALSE(clip->isPlaying());

  // A frame script that stops the clip on arrival wins over gotoAndPlay.
  clip->setFrameScript(3, [&] { clip->stop(); });
  clip->gotoAndPlay(3);
  EXPECT_FALSE(clip->isPlaying());
  clip->setFrameScript(3, nullptr);
}

TEST(Clip, ScriptsThatSendEachOtherBackAndForthEnd) {
  auto clip = std::make_shared<Clip>();
  clip->setTotalFrames(3);
  int runs = 0;
  auto one = clip->addFrameScript(1, [&] { ++runs, clip->gotoAndStop(2); });
  auto two = clip->addFrameScript(2, [&] { ++runs, clip->gotoAndStop(1); });
  clip->gotoAndStop(2);
  EXPECT_GT(runs, 2);
  EXPECT_LT(runs, 100);
}

TEST(Clip, ScriptMayRemoveAndDropItsOwnClip) {
  auto stage = std::make_shared<rt::Stage>();
  auto clip = std::make_shared<Clip>();
  clip->setTotalFrames(2);
  std::weak_ptr<Clip> weak = clip;
  clip->setFrameScript(2, [&stage, weak] {
    if (auto c = weak.lock()) stage->removeChild(*c);
  });
  stage->addChild(clip);
  clip->play();
  clip.reset();
  Clip::advanceTree(stage);
  EXPECT_TRUE(weak.expired());
  EXPECT_EQ(stage->numChildren(), 0);
}

TEST(Clip, AdvanceSkipsClipsTakenOffTheTreeDuringThePass) {
  auto stage = std::make_shared<rt::Stage>();
  auto first = std::make_shared<Clip>(), second = std::make_shared<Clip>();
  first->setTotalFrames(2);
  second->setTotalFrames(2);
  stage->addChild(first);
  stage->addChild(second);
  first->setFrameScript(2, [&] { stage->removeChild(*second); });
  first->play();
  second->play();
  Clip::advanceTree(stage);
  EXPECT_EQ(first->currentFrame(), 2);
  EXPECT_EQ(second->currentFrame(), 1);
}

TEST(Clip, KeyframesHoldAndTween) {
  auto clip = std::make_shared<Clip>();
  auto piece = named("piece");
  // Held from 1, tweened from 4 to 8 (x 0 -> 100, alpha 1 -> 0.2), held from 8 to the end.
  clip->addTimelineChild(piece, 1, 10, {key(1, 10), key(4, 0, 1, true), key(8, 100, 0.2)});
  struct Case {
    int frame;
    double x, alpha;
  };
  const Case cases[] = {{1, 10, 1}, {3, 10, 1}, {4, 0, 1}, {5, 25, 0.8}, {6, 50, 0.6}, {8, 100, 0.2}, {10, 100, 0.2}};
  for (const Case& c : cases) {
    clip->gotoAndStop(c.frame);
    EXPECT_DOUBLE_EQ(piece->x, c.x) << "frame " << c.frame;
    EXPECT_NEAR(piece->alpha, c.alpha, 1e-9) << "frame " << c.frame;
  }
  // Between keyframe changes code may move the child; the next keyframe takes over again.
  clip->gotoAndStop(2);
  piece->x = 500;
  clip->gotoAndStop(3);
  EXPECT_DOUBLE_EQ(piece->x, 500);
  clip->gotoAndStop(4);
  EXPECT_DOUBLE_EQ(piece->x, 0);
}

TEST(Clip, ReenteringASpanRestoresTheKeyframePose) {
  auto clip = std::make_shared<Clip>();
  auto piece = named("piece");
  clip->addTimelineChild(piece, 1, 2, {key(1, 30)});
  clip->setTotalFrames(3);
  piece->x = 99;
  clip->gotoAndStop(3);
  clip->gotoAndStop(1);
  EXPECT_DOUBLE_EQ(piece->x, 30);
}

TEST(Clip, MisuseIsRefusedWithTheFix) {
  auto clip = std::make_shared<Clip>();
  EXPECT_THROW(clip->addTimelineChild(nullptr, 1, 2), std::logic_error);
  EXPECT_THROW(clip->addTimelineChild(named("x"), 3, 2), std::logic_error);
  EXPECT_THROW(clip->addTimelineChild(named("x"), 0, 2), std::logic_error);
  EXPECT_THROW((void)clip->addFrameScript(0, [] {}), std::logic_error);
}

TEST(Clip, DescribeAddsTheTimeline) {
  auto clip = std::make_shared<Clip>();
  clip->setTotalFrames(4);
  clip->addLabel(2, "tc");
  clip->gotoAndStop(3);
  nlohmann::json out;
  clip->describe(out);
  EXPECT_EQ(out["class"], "Clip");
  EXPECT_EQ(out["currentFrame"], 3);
  EXPECT_EQ(out["currentLabel"], "tc");
  EXPECT_EQ(out["totalFrames"], 4);
  EXPECT_TRUE(out["children"].is_array());
}

}  // namespace
