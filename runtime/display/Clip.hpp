#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/display/Container.hpp"
#include "runtime/events/Connection.hpp"

namespace rt {

/// A container with a timeline: frames numbered from 1, frame labels, frame scripts, and children that
/// live on spans of frames.
///
/// While playing, a clip moves one frame a tick (the art library advances every clip on the stage before
/// "enterFrame") and loops from its last frame to the first. A clip of one frame never moves.
///
/// Frame scripts run once per arrival at their frame: by playing into it, by a goto to it, by nextFrame or
/// prevFrame. A goto to the frame the clip is already on is not an arrival (as in Flash). A script added for
/// the frame the clip is on runs at the next arrival there.
///
/// Timeline children: each keeps one instance for the life of the clip. It is on the display list while the
/// current frame is inside its span and taken off outside it; entering the span again brings back the same
/// object (Flash would make a new one after a gap). A child given by a maker is made only when the clip first
/// arrives inside its span, so frames never reached cost nothing. After any frame change the new frame's children can be
/// found by name at once. Their poses (transform and alpha) are set from keyframes when the clip arrives at
/// a frame whose pose differs from the one last set, so code may move a child freely between keyframes.
/// Children added by code (addChild) are left alone by the timeline.
class Clip : public Container {
 public:
  /// A transform and alpha for a timeline child at a keyframe.
  struct Pose {
    double x = 0, y = 0, scaleX = 1, scaleY = 1, rotation = 0, alpha = 1;
    friend bool operator==(const Pose&, const Pose&) = default;
  };
  /// A keyframe: the pose from `frame` on, held until the next keyframe, or moved linearly towards it
  /// frame by frame when `tween` is set.
  struct Keyframe {
    int frame = 1;
    Pose pose;
    bool tween = false;
  };
  struct Label {
    int frame;
    std::string name;
  };

  Clip() = default;
  ~Clip() override;

  int currentFrame() const { return current_; }
  int totalFrames() const { return total_; }
  /// The label of the latest labelled frame at or before the current one; empty when there is none.
  std::string currentLabel() const;
  /// The label of the current frame itself; empty when it has none.
  std::string currentFrameLabel() const;
  bool isPlaying() const { return playing_; }
  const std::vector<Label>& labels() const { return labels_; }
  /// The frame that carries this label, or 0.
  int frameOfLabel(std::string_view label) const;

  /// Starts playing; in a running App this makes sure the art library's frame hook is there to move it.
  void play();
  void stop() { playing_ = false; }
  /// Goes to a frame (clamped to 1..totalFrames, with a log line when outside) or a label (an unknown one
  /// logs once and leaves the clip where it is).
  void gotoAndStop(int frame);
  void gotoAndStop(std::string_view label);
  void gotoAndPlay(int frame);
  void gotoAndPlay(std::string_view label);
  /// One frame forward or back and stop; at the last (first) frame the clip stays there.
  void nextFrame();
  void prevFrame();

  /// Grows (or shrinks) the timeline; never below the frames that labels and spans use.
  void setTotalFrames(int frames);
  /// Names a frame; a label already used elsewhere moves to this frame.
  void addLabel(int frame, std::string label);

  /// Runs `fn` at each arrival at `frame`, for as long as the handle lives and the clip exists.
  Connection addFrameScript(int frame, std::function<void()> fn);
  /// Sets the one script of a frame that lives as long as the clip (Flash's addFrameScript); null clears it.
  void setFrameScript(int frame, std::function<void()> fn);

  /// Puts `instance` on the timeline from `firstFrame` to `lastFrame`, above the timeline children placed
  /// before it. Without keyframes the timeline never changes its pose. Shows it at once when the current
  /// frame is inside the span.
  void addTimelineChild(std::shared_ptr<DisplayObject> instance, int firstFrame, int lastFrame,
                        std::vector<Keyframe> keys = {});
  /// Makes the child of a span on demand.
  using Maker = std::function<std::shared_ptr<DisplayObject>()>;
  /// As above, but the instance is made by `make` (once, on the first frame change or addition that finds the
  /// clip inside the span) and kept from then on; a maker that gives null gets an empty Clip in its place.
  void addTimelineChildOnDemand(Maker make, int firstFrame, int lastFrame, std::vector<Keyframe> keys = {});
  /// Timeline children made so far.
  int timelineChildrenMade() const;

  /// One tick of the timeline: the next frame while playing (looping at the end).
  void advance();
  /// Advances every playing clip in the tree under `root`, parents before children. A clip that a frame
  /// script takes off the tree during the pass is skipped.
  static void advanceTree(const std::shared_ptr<DisplayObject>& root);

  std::string className() const override { return "Clip"; }
  /// Adds "currentFrame", "currentLabel" and "totalFrames".
  void describe(nlohmann::json& out) const override;

 private:
  struct Span {
    std::shared_ptr<DisplayObject> instance;  // null until made
    Maker make;
    int first, last;
    std::vector<Keyframe> keys;
    // Which pose was set last, so that a held pose is not set again every frame.
    int appliedKey = -1;
    bool appliedTween = false;
  };
  using ScriptSlot = detail::Slot<void()>;

  void arrive(int frame);
  void syncTimeline();
  void placeInstance(size_t spanIndex);
  void makeInstance(size_t spanIndex);
  static void checkSpan(int firstFrame, int lastFrame);
  void applyPose(Span& span);
  void runScripts();
  int clampFrame(int frame, const char* call) const;

  int current_ = 1;
  int total_ = 1;
  bool playing_ = false;
  int scriptDepth_ = 0;
  std::vector<Label> labels_;
  std::vector<Span> spans_;
  std::map<int, std::vector<std::shared_ptr<ScriptSlot>>> scripts_;
  std::map<int, std::shared_ptr<ScriptSlot>> ownedScripts_;
};

}  // namespace rt
