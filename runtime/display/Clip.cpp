#include "runtime/display/Clip.hpp"

#include <algorithm>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "runtime/app/App.hpp"
#include "runtime/app/Log.hpp"
#include "runtime/library/Library.hpp"

namespace rt {

namespace {

// Frame scripts that keep sending each other to new frames would never return; past this depth they are
// skipped (the frames still change).
constexpr int kMaxScriptDepth = 16;

std::string clipTitle(const Clip& clip) {
  std::string title = "'" + clip.name + "'";
  if (!clip.symbolName.empty()) title += " (" + clip.symbolName + ")";
  return title;
}

}  // namespace

Clip::~Clip() = default;

std::string Clip::currentLabel() const {
  std::string label;
  for (const Label& l : labels_) {
    if (l.frame > current_) break;
    label = l.name;
  }
  return label;
}

std::string Clip::currentFrameLabel() const {
  for (const Label& l : labels_)
    if (l.frame == current_) return l.name;
  return {};
}

int Clip::frameOfLabel(std::string_view label) const {
  for (const Label& l : labels_)
    if (l.name == label) return l.frame;
  return 0;
}

int Clip::clampFrame(int frame, const char* call) const {
  if (frame >= 1 && frame <= total_) return frame;
  int clamped = std::clamp(frame, 1, total_);
  logOnce("clip-frame:" + symbolName + ":" + name + ":" + std::to_string(frame),
          std::string(call) + ": clip " + clipTitle(*this) + " has frames 1.." + std::to_string(total_) +
              ", not " + std::to_string(frame) + "; going to " + std::to_string(clamped));
  return clamped;
}

void Clip::play() {
  playing_ = true;
  // Clips move by the library's frame hook; a clip made in code may be the first to need it.
  if (App::exists()) (void)App::current().service<Library>();
}

void Clip::gotoAndStop(int frame) {
  playing_ = false;
  arrive(clampFrame(frame, "gotoAndStop"));
}

void Clip::gotoAndPlay(int frame) {
  play();
  arrive(clampFrame(frame, "gotoAndPlay"));
}

void Clip::gotoAndStop(std::string_view label) {
  int frame = frameOfLabel(label);
  if (frame == 0) {
    logOnce("clip-label:" + symbolName + ":" + name + ":" + std::string(label),
            "gotoAndStop: clip " + clipTitle(*this) + " has no frame label '" + std::string(label) + "'");
    return;
  }
  gotoAndStop(frame);
}

void Clip::gotoAndPlay(std::string_view label) {
  int frame = frameOfLabel(label);
  if (frame == 0) {
    logOnce("clip-label:" + symbolName + ":" + name + ":" + std::string(label),
            "gotoAndPlay: clip " + clipTitle(*this) + " has no frame label '" + std::string(label) + "'");
    return;
  }
  gotoAndPlay(frame);
}

void Clip::nextFrame() {
  playing_ = false;
  arrive(std::min(current_ + 1, total_));
}

void Clip::prevFrame() {
  playing_ = false;
  arrive(std::max(current_ - 1, 1));
}

void Clip::setTotalFrames(int frames) {
  int needed = 1;
  for (const Label& l : labels_) needed = std::max(needed, l.frame);
  for (const Span& s : spans_) needed = std::max(needed, s.last);
  total_ = std::max(frames, needed);
  if (current_ > total_) arrive(total_);
}

void Clip::addLabel(int frame, std::string label) {
  if (frame < 1) throw std::logic_error("Clip::addLabel: frames are numbered from 1, not " + std::to_string(frame));
  if (label.empty()) throw std::logic_error("Clip::addLabel: give the label a name");
  std::erase_if(labels_, [&](const Label& l) { return l.name == label; });
  auto at = std::upper_bound(labels_.begin(), labels_.end(), frame,
                             [](int f, const Label& l) { return f < l.frame; });
  labels_.insert(at, Label{frame, std::move(label)});
  total_ = std::max(total_, frame);
}

Connection Clip::addFrameScript(int frame, std::function<void()> fn) {
  if (frame < 1) throw std::logic_error("Clip::addFrameScript: frames are numbered from 1, not " + std::to_string(frame));
  auto slot = std::make_shared<ScriptSlot>(std::move(fn));
  auto& list = scripts_[frame];
  std::erase_if(list, [](const auto& s) { return !s->active(); });
  list.push_back(slot);
  return Connection(slot);
}

void Clip::setFrameScript(int frame, std::function<void()> fn) {
  if (frame < 1) throw std::logic_error("Clip::setFrameScript: frames are numbered from 1, not " + std::to_string(frame));
  if (fn)
    ownedScripts_[frame] = std::make_shared<ScriptSlot>(std::move(fn));
  else
    ownedScripts_.erase(frame);
}

void Clip::checkSpan(int firstFrame, int lastFrame) {
  if (firstFrame < 1 || lastFrame < firstFrame) {
    throw std::logic_error("Clip::addTimelineChild: the span " + std::to_string(firstFrame) + ".." +
                           std::to_string(lastFrame) + " must start at frame 1 or later and not end before it starts");
  }
}

void Clip::addTimelineChild(std::shared_ptr<DisplayObject> instance, int firstFrame, int lastFrame,
                            std::vector<Keyframe> keys) {
  if (!instance) throw std::logic_error("Clip::addTimelineChild: the instance is null");
  checkSpan(firstFrame, lastFrame);
  std::stable_sort(keys.begin(), keys.end(), [](const Keyframe& a, const Keyframe& b) { return a.frame < b.frame; });
  spans_.push_back(Span{std::move(instance), nullptr, firstFrame, lastFrame, std::move(keys)});
  total_ = std::max(total_, lastFrame);
  syncTimeline();
}

void Clip::addTimelineChildOnDemand(Maker make, int firstFrame, int lastFrame, std::vector<Keyframe> keys) {
  if (!make) throw std::logic_error("Clip::addTimelineChildOnDemand: the maker is empty");
  checkSpan(firstFrame, lastFrame);
  std::stable_sort(keys.begin(), keys.end(), [](const Keyframe& a, const Keyframe& b) { return a.frame < b.frame; });
  spans_.push_back(Span{nullptr, std::move(make), firstFrame, lastFrame, std::move(keys)});
  total_ = std::max(total_, lastFrame);
  syncTimeline();
}

int Clip::timelineChildrenMade() const {
  return static_cast<int>(std::count_if(spans_.begin(), spans_.end(), [](const Span& s) { return s.instance != nullptr; }));
}

void Clip::makeInstance(size_t spanIndex) {
  // The maker may build a whole subtree; take it out first so that the span is made once even if that
  // subtree reaches back here.
  Maker make = std::move(spans_[spanIndex].make);
  spans_[spanIndex].make = nullptr;
  std::shared_ptr<DisplayObject> made = make();
  if (!made) made = std::make_shared<Clip>();
  if (spanIndex < spans_.size() && !spans_[spanIndex].instance) spans_[spanIndex].instance = std::move(made);
}

void Clip::arrive(int frame) {
  bool changed = frame != current_;
  current_ = frame;
  syncTimeline();
  if (changed) runScripts();
}

void Clip::syncTimeline() {
  auto inSpan = [this](const Span& s) { return s.first <= current_ && current_ <= s.last; };
  // One instance may sit on several spans: it leaves only when no span of the current frame holds it.
  auto wanted = [&](const DisplayObject* instance) {
    return std::any_of(spans_.begin(), spans_.end(),
                       [&](const Span& s) { return s.instance.get() == instance && inSpan(s); });
  };
  // Handlers of "removed"/"added" may change the timeline: walk by index and keep each instance alive.
  for (size_t i = 0; i < spans_.size(); ++i) {
    if (inSpan(spans_[i]) || !spans_[i].instance) continue;
    auto instance = spans_[i].instance;
    if (instance->parent() == this && !wanted(instance.get())) removeChild(*instance);
  }
  for (size_t i = 0; i < spans_.size(); ++i) {
    if (!inSpan(spans_[i])) continue;
    if (!spans_[i].instance) {
      if (!spans_[i].make) continue;
      makeInstance(i);
      if (i >= spans_.size() || !spans_[i].instance || !inSpan(spans_[i])) continue;
    }
    auto instance = spans_[i].instance;
    // An instance that code moved to another parent stays there.
    if (!instance->parent()) placeInstance(i);
    if (i < spans_.size() && spans_[i].instance == instance && instance->parent() == this) applyPose(spans_[i]);
  }
}

void Clip::placeInstance(size_t spanIndex) {
  // Layer order: just above the nearest lower layer that is on the list, else at the bottom, so that
  // children added by code stay above the timeline.
  int index = 0;
  for (size_t j = spanIndex; j-- > 0;) {
    const auto& below = spans_[j].instance;
    if (below && below->parent() == this) {
      index = getChildIndex(*below) + 1;
      break;
    }
  }
  spans_[spanIndex].appliedKey = -1;
  auto instance = spans_[spanIndex].instance;
  addChildAt(instance, index);
}

void Clip::applyPose(Span& span) {
  if (span.keys.empty()) return;
  size_t k = 0;
  while (k + 1 < span.keys.size() && span.keys[k + 1].frame <= current_) ++k;
  const Keyframe& key = span.keys[k];
  bool tweening = key.tween && k + 1 < span.keys.size() && current_ > key.frame;
  if (!tweening && static_cast<int>(k) == span.appliedKey && !span.appliedTween) return;
  Pose p = key.pose;
  if (tweening) {
    const Keyframe& next = span.keys[k + 1];
    double t = double(current_ - key.frame) / double(next.frame - key.frame);
    auto lerp = [t](double a, double b) { return a + (b - a) * t; };
    p = Pose{lerp(p.x, next.pose.x),         lerp(p.y, next.pose.y),
             lerp(p.scaleX, next.pose.scaleX), lerp(p.scaleY, next.pose.scaleY),
             lerp(p.rotation, next.pose.rotation), lerp(p.alpha, next.pose.alpha)};
  }
  DisplayObject& o = *span.instance;
  o.x = p.x, o.y = p.y, o.scaleX = p.scaleX, o.scaleY = p.scaleY, o.rotation = p.rotation, o.alpha = p.alpha;
  span.appliedKey = static_cast<int>(k);
  span.appliedTween = tweening;
}

void Clip::runScripts() {
  const int frame = current_;
  std::vector<std::shared_ptr<ScriptSlot>> toRun;
  if (auto it = ownedScripts_.find(frame); it != ownedScripts_.end()) toRun.push_back(it->second);
  if (auto it = scripts_.find(frame); it != scripts_.end()) {
    std::erase_if(it->second, [](const auto& s) { return !s->active(); });
    toRun.insert(toRun.end(), it->second.begin(), it->second.end());
    if (it->second.empty()) scripts_.erase(it);
  }
  if (toRun.empty()) return;
  if (scriptDepth_ >= kMaxScriptDepth) {
    logOnce("clip-script-depth:" + symbolName + ":" + name,
            "clip " + clipTitle(*this) + ": frame scripts keep changing frames; skipping the scripts of frame " +
                std::to_string(frame));
    return;
  }
  // Keep the clip alive while its scripts run: a script may remove and drop it.
  auto keep = weak_from_this().lock();
  ++scriptDepth_;
  struct Leave {
    int& depth;
    ~Leave() { --depth; }
  } leave{scriptDepth_};
  for (const auto& script : toRun) {
    // A script that sent the clip elsewhere ends this frame's turn; the new frame has run its own.
    if (current_ != frame) break;
    (*script)();
  }
}

void Clip::advance() {
  if (!playing_ || total_ <= 1) return;
  arrive(current_ == total_ ? 1 : current_ + 1);
}

void Clip::advanceTree(const std::shared_ptr<DisplayObject>& root) {
  if (!root) return;
  std::vector<std::shared_ptr<Clip>> playing;
  std::vector<DisplayObject*> pending{root.get()};
  while (!pending.empty()) {
    DisplayObject* node = pending.back();
    pending.pop_back();
    auto* container = dynamic_cast<Container*>(node);
    if (!container) continue;
    if (auto* clip = dynamic_cast<Clip*>(node); clip && clip->playing_)
      playing.push_back(std::static_pointer_cast<Clip>(clip->self()));
    const auto& kids = container->children();
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) pending.push_back(it->get());
  }
  for (const auto& clip : playing) {
    const DisplayObject* top = clip.get();
    while (top->parent()) top = top->parent();
    if (top == root.get()) clip->advance();
  }
}

void Clip::describe(nlohmann::json& out) const {
  Container::describe(out);
  out["currentFrame"] = current_;
  out["currentLabel"] = currentLabel();
  out["totalFrames"] = total_;
}

}  // namespace rt
