#include "runtime/library/Library.hpp"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>

#include "runtime/anim/Clock.hpp"
#include "runtime/app/App.hpp"
#include "runtime/app/Log.hpp"
#include "runtime/display/Shape.hpp"
#include "runtime/display/TextField.hpp"
#include "runtime/library/SymbolReader.hpp"

namespace rt {

namespace {

void applyPose(DisplayObject& o, const Clip::Pose& p) {
  o.x = p.x, o.y = p.y, o.scaleX = p.scaleX, o.scaleY = p.scaleY, o.rotation = p.rotation, o.alpha = p.alpha;
}

std::shared_ptr<Shape> buildShape(const SymbolSpec::Shape& s) {
  auto shape = std::make_shared<Shape>();
  Graphics& g = shape->graphics();
  if (s.fill) g.beginFill(*s.fill, s.fillAlpha);
  if (s.line) g.lineStyle(s.lineWidth, *s.line, s.lineAlpha);
  switch (s.type) {
    case SymbolSpec::Shape::Type::Rect: g.drawRect(s.x, s.y, s.width, s.height); break;
    case SymbolSpec::Shape::Type::RoundRect: g.drawRoundRect(s.x, s.y, s.width, s.height, s.radius); break;
    case SymbolSpec::Shape::Type::Circle: g.drawCircle(s.x, s.y, s.radius); break;
    case SymbolSpec::Shape::Type::Ellipse: g.drawEllipse(s.x, s.y, s.width, s.height); break;
    case SymbolSpec::Shape::Type::Polygon: {
      std::vector<Point> corners;
      for (Point q : s.points) corners.push_back({s.x + q.x, s.y + q.y});
      g.drawPolygon(std::move(corners));
      break;
    }
  }
  return shape;
}

/// Takes the innermost class name off the stack of symbols being built.
struct PopOnExit {
  explicit PopOnExit(std::vector<std::string>& s) : stack(s) {}
  PopOnExit(const PopOnExit&) = delete;
  PopOnExit& operator=(const PopOnExit&) = delete;
  ~PopOnExit() { stack.pop_back(); }
  std::vector<std::string>& stack;
};

}  // namespace

Library::Library(App& app) : assetDir_(app.assetDir()) {
#if defined(__GLIBC__)
  // Pictures of a screen left must give their memory back. Left to itself glibc raises the size from which
  // blocks are mapped straight from the system to that of the largest block freed, after which a level's
  // pictures come from the heap and the holes they leave stay resident. A frame's own blocks (a full stage
  // is 3.75 MiB) stay under the fixed size and keep coming from the heap.
  mallopt(M_MMAP_THRESHOLD, 4 << 20);
#endif
  if (!app.options().lang.empty()) setLanguage(app.options().lang);
  pictures_.setStartPictures(app.startPictures());
  loadFolder(assetDir_ + "/library");
  // Without a window there is no idle time and no first frame to hurry: everything is read now, so that a
  // bad file is reported at the start as in a window a moment later.
  if (app.mode() != App::Mode::Window) readAll();
  std::weak_ptr<Stage> stage = app.stagePtr();
  frameHook_ = app.onFrame([this, stage] {
    if (auto s = stage.lock()) Clip::advanceTree(s);
    pictures_.trim();
  });
  // Pictures for the next screen first: the files it needs are parsed when they are asked for anyway.
  idleHook_ = app.onIdle([this](double untilMs) {
    preloadUntil(untilMs);
    readUntil(untilMs);
  });
}

Library::Library(const std::string& libraryDir, std::string assetDir) : assetDir_(std::move(assetDir)) {
  loadFolder(libraryDir);
}

Library::~Library() = default;

void Library::loadFolder(const std::string& libraryDir) {
  namespace fs = std::filesystem;
  std::error_code ec;
  std::vector<fs::path> files;
  for (fs::directory_iterator it(libraryDir, ec), end; !ec && it != end; it.increment(ec))
    if (it->path().extension() == ".json") files.push_back(it->path());
  if (ec && files.empty()) {
    std::string line = "art library: cannot read the folder " + libraryDir + " (" + ec.message() + ")";
    logLine(line);
    problemsByFile_[nextOrder_++].push_back(std::move(line));
    return;
  }
  std::sort(files.begin(), files.end());
  for (const fs::path& f : files) unread_.add(f.string(), nextOrder_++);
  absent_.clear();
}

bool Library::loadFile(const std::string& path) {
  std::vector<SymbolSpec> specs;
  std::vector<std::string> found;
  bool ok = SymbolReader::readFile(path, specs, found);
  std::size_t order = nextOrder_++;
  add(specs, order, found);
  absent_.clear();
  report(order, found);
  return ok;
}

bool Library::parse(UnreadFiles::File file) const {
  std::vector<SymbolSpec> specs;
  std::vector<std::string> found;
  bool ok = file.opened ? SymbolReader::readText(file.text, std::filesystem::path(file.path).filename().string(),
                                                 specs, found)
                        : SymbolReader::readFile(file.path, specs, found);
  add(specs, file.order, found);
  report(file.order, found);
  return ok;
}

void Library::add(std::vector<SymbolSpec>& specs, std::size_t order, std::vector<std::string>& found) const {
  auto ignored = [](const SymbolSpec& lost, const SymbolSpec& kept) {
    return lost.file + ": " + lost.className + ": already declared in " + kept.file + "; this one is ignored";
  };
  for (SymbolSpec& spec : specs) {
    auto it = symbols_.find(spec.className);
    if (it == symbols_.end()) {
      std::string name = spec.className;
      symbols_.emplace(std::move(name), Entry{std::move(spec), order});
    } else if (it->second.order < order) {
      found.push_back(ignored(spec, it->second.spec));
    } else {
      // Found in a file read ahead of its turn: the declaration earlier in reading order is the one kept. No
      // one has used the one found first, since a name is resolved before it is used.
      std::vector<std::string> line{ignored(it->second.spec, spec)};
      report(it->second.order, line);
      it->second = Entry{std::move(spec), order};
    }
  }
}

void Library::report(std::size_t order, std::vector<std::string>& lines) const {
  std::vector<std::string>& to = problemsByFile_[order];
  for (std::string& line : lines) {
    logLine("art library: " + line);
    to.push_back(std::move(line));
  }
}

Library::Entry* Library::resolve(const std::string& className) const {
  auto found = [&]() -> Entry* {
    auto it = symbols_.find(className);
    return it == symbols_.end() ? nullptr : &it->second;
  };
  if (unread_.empty() || resolved_.count(className) || absent_.count(className)) return found();
  for (;;) {
    Entry* e = found();
    auto file = unread_.takeCandidate(className, e ? e->order : SIZE_MAX);
    if (!file) break;
    parse(std::move(*file));
  }
  Entry* e = found();
  (e ? resolved_ : absent_).insert(className);
  return e;
}

void Library::readAll() const {
  while (!unread_.empty()) parse(unread_.takeFront());
}

bool Library::readUntil(double untilMs) {
  // About what parsing a file costs here, by its size.
  constexpr double MS_PER_KIB = 0.02;
  while (const UnreadFiles::File* next = unread_.front()) {
    if (Clock::wallMs() + MS_PER_KIB * double(next->text.size()) / 1024 > untilMs) break;
    parse(unread_.takeFront());
  }
  return !unread_.empty();
}

const std::vector<std::string>& Library::problems() const {
  readAll();
  problems_.clear();
  for (const auto& [order, lines] : problemsByFile_) problems_.insert(problems_.end(), lines.begin(), lines.end());
  return problems_;
}

const SymbolSpec* Library::find(const std::string& className) const {
  const Entry* e = resolve(className);
  return e ? &e->spec : nullptr;
}

std::vector<std::string> Library::classNames() const {
  readAll();
  std::vector<std::string> names;
  names.reserve(symbols_.size());
  for (const auto& [name, e] : symbols_) names.push_back(name);
  std::sort(names.begin(), names.end());
  return names;
}

void Library::setLanguage(std::string language) {
  if (language != "en" && language != "tc" && language != "sc") {
    logOnce("library-language:" + language, "art library: the languages are en, tc and sc, not '" + language +
                                                "'; keeping " + language_);
    return;
  }
  language_ = std::move(language);
}

Library::Entry* Library::entry(const std::string& className, const char* wanted) {
  Entry* e = resolve(className);
  if (!e) {
    logOnce("library-missing:" + className, "art library: no symbol named '" + className + "'");
    return nullptr;
  }
  if (wanted && std::string(SymbolSpec::kindName(e->spec.kind)) != wanted) {
    logOnce("library-kind:" + className + ":" + wanted, "art library: '" + className + "' is a " +
                                                           SymbolSpec::kindName(e->spec.kind) + ", not a " + wanted);
    return nullptr;
  }
  return e;
}

std::shared_ptr<DisplayObject> Library::create(const std::string& className) {
  if (!entry(className, nullptr)) {
    auto empty = std::make_shared<Clip>();
    empty->symbolName = className;
    return empty;
  }
  auto decoded = decodeFor(className);
  return build(className);
}

std::shared_ptr<Clip> Library::createClip(const std::string& className, std::string_view frameLabel) {
  if (entry(className, "clip")) {
    if (frameLabel.empty()) {
      auto decoded = decodeFor(className);
      return std::static_pointer_cast<Clip>(build(className));
    }
    auto clip = std::make_shared<Clip>();
    clip->symbolName = className;
    if (!enterBuild(className)) return clip;
    PopOnExit leave{building_};
    fillClip(*clip, symbols_.at(className).spec, frameLabel);
    return clip;
  }
  auto empty = std::make_shared<Clip>();
  empty->symbolName = className;
  return empty;
}

std::shared_ptr<SimpleButton> Library::createButton(const std::string& className) {
  if (entry(className, "button")) return std::static_pointer_cast<SimpleButton>(build(className));
  auto empty = std::make_shared<SimpleButton>();
  empty->symbolName = className;
  return empty;
}

std::shared_ptr<Bitmap> Library::createBitmap(const std::string& className) {
  auto bitmap = std::make_shared<Bitmap>(bitmapData(className));
  bitmap->symbolName = className;
  return bitmap;
}

std::shared_ptr<BitmapData> Library::bitmapData(const std::string& className) {
  Entry* e = entry(className, "bitmap");
  return e ? picture(*e) : nullptr;
}

std::string Library::picturePath(const SymbolSpec& bitmap) const { return assetDir_ + "/art/" + bitmap.art + ".png"; }

std::shared_ptr<BitmapData> Library::picture(Entry& e) { return pictures_.get(picturePath(e.spec), e.spec.density); }

void Library::preload(const std::vector<std::string>& classNames) {
  preloads_.clear();
  std::unordered_set<std::string> seen;
  for (const std::string& name : classNames) queuePictures(name, seen, preloads_);
}

std::vector<std::shared_ptr<BitmapData>> Library::decodeFor(const std::string& className) {
  if (!building_.empty()) return {};
  std::unordered_set<std::string> seen;
  std::deque<std::pair<std::string, double>> queue;
  queuePictures(className, seen, queue);
  if (queue.size() < 2) return {};
  return pictures_.getTogether({queue.begin(), queue.end()});
}

void Library::queuePictures(const std::string& className, std::unordered_set<std::string>& seen,
                            std::deque<std::pair<std::string, double>>& queue) {
  const Entry* e = resolve(className);
  if (!e || !seen.insert(className).second) return;
  const SymbolSpec& spec = e->spec;
  if (spec.kind == SymbolSpec::Kind::Bitmap) {
    std::string path = picturePath(spec);
    if (!pictures_.claim(path, spec.density)) queue.emplace_back(std::move(path), spec.density);
    return;
  }
  auto child = [&](const SymbolSpec::Child& c) {
    if (!c.symbol.empty()) queuePictures(c.symbol, seen, queue);
    if (!c.picture.empty()) queuePictures(c.picture, seen, queue);
  };
  // A clip makes the children of other frames only when it gets there: ahead of time, only the frame it is
  // made on is worth decoding.
  int start = 1;
  if (spec.languages)
    for (const Clip::Label& l : spec.labels)
      if (l.name == language_) start = l.frame;
  for (const SymbolSpec::Child& c : spec.children)
    if (c.firstFrame <= start && start <= c.lastFrame) child(c);
  for (const auto* state : {&spec.up, &spec.over, &spec.down, &spec.hit})
    if (*state) child(**state);
}

bool Library::preloadUntil(double untilMs) {
  while (!preloads_.empty() && Clock::wallMs() + PRELOAD_SLICE_MS <= untilMs) {
    // Decoding ahead into a full cache would only push out what was decoded before.
    if (pictures_.bytes() >= pictures_.budget()) preloads_.clear();
    if (preloads_.empty()) break;
    auto [path, density] = std::move(preloads_.front());
    preloads_.pop_front();
    if (!pictures_.holds(path, density)) pictures_.get(path, density);
  }
  return !preloads_.empty();
}

bool Library::enterBuild(const std::string& className) {
  if (std::find(building_.begin(), building_.end(), className) == building_.end()) {
    building_.push_back(className);
    return true;
  }
  logOnce("library-cycle:" + className,
          "art library: '" + className + "' contains itself (through " + building_.back() + "); cut off there");
  return false;
}

void Library::fillClip(Clip& clip, const SymbolSpec& spec, std::string_view startLabel) {
  for (const Clip::Label& l : spec.labels) clip.addLabel(l.frame, l.name);
  clip.setTotalFrames(spec.totalFrames);
  // Go to the first frame before the children come, so that only that frame's children are made.
  if (!startLabel.empty()) clip.gotoAndStop(startLabel);
  else if (spec.languages && clip.frameOfLabel(language_) > 0) clip.gotoAndStop(language_);
  for (const SymbolSpec::Child& child : spec.children) {
    // Specs are never removed from a library, so the child's spec lives as long as the library does; past
    // that only what the maker holds itself may be read.
    auto make = [self = std::weak_ptr<Library*>(self_), &child, owner = spec.className,
                 name = child.name]() -> std::shared_ptr<DisplayObject> {
      auto library = self.lock();
      if (!library) {
        auto empty = std::make_shared<Clip>();
        empty->name = name;
        return empty;
      }
      Library& lib = **library;
      // Made later than its clip: the clip's symbol counts as being built, so a symbol that holds itself on
      // a later frame is still cut off.
      std::optional<PopOnExit> leave;
      if (std::find(lib.building_.begin(), lib.building_.end(), owner) == lib.building_.end()) {
        lib.building_.push_back(owner);
        leave.emplace(lib.building_);
      }
      return lib.buildChild(child);
    };
    clip.addTimelineChildOnDemand(std::move(make), child.firstFrame, child.lastFrame, child.keys);
  }
  // The script belongs to the clip, so the clip outlives every call of it.
  for (int frame : spec.stops) clip.setFrameScript(frame, [target = &clip] { target->stop(); });
  if (spec.autoPlay) clip.play();
}

bool Library::buildInto(Container& target, const std::string& className) {
  if (!target.symbolName.empty()) {
    throw std::logic_error("Library::buildInto: the target already holds the symbol '" + target.symbolName +
                           "'; build '" + className + "' into a fresh object");
  }
  target.symbolName = className;
  if (!entry(className, "clip")) return false;
  auto decoded = decodeFor(className);
  if (!enterBuild(className)) return false;
  PopOnExit leave{building_};
  const SymbolSpec& spec = symbols_.at(className).spec;
  if (auto* clip = dynamic_cast<Clip*>(&target)) {
    fillClip(*clip, spec);
    return true;
  }
  // A plain container has no timeline: it takes what the symbol shows on the frame it would be made on.
  auto timeline = std::make_shared<Clip>();
  fillClip(*timeline, spec);
  while (timeline->numChildren() > 0) target.addChild(timeline->removeChildAt(0));
  return true;
}

std::shared_ptr<DisplayObject> Library::build(const std::string& className) {
  Entry& e = symbols_.at(className);
  const SymbolSpec& spec = e.spec;
  if (!enterBuild(className)) {
    auto empty = std::make_shared<Clip>();
    empty->symbolName = className;
    return empty;
  }
  PopOnExit leave{building_};

  std::shared_ptr<DisplayObject> made;
  switch (spec.kind) {
    case SymbolSpec::Kind::Clip: {
      auto clip = std::make_shared<Clip>();
      fillClip(*clip, spec);
      made = clip;
      break;
    }
    case SymbolSpec::Kind::Button: {
      auto state = [&](const std::optional<SymbolSpec::Child>& c) -> std::shared_ptr<DisplayObject> {
        if (!c) return nullptr;
        auto o = buildChild(*c);
        if (!c->keys.empty()) applyPose(*o, c->keys.front().pose);
        return o;
      };
      made = std::make_shared<SimpleButton>(state(spec.up), state(spec.over), state(spec.down), state(spec.hit));
      break;
    }
    case SymbolSpec::Kind::Bitmap:
      made = std::make_shared<Bitmap>(picture(e));
      break;
    case SymbolSpec::Kind::Text:
      made = buildText(spec.text);
      break;
  }
  made->symbolName = className;
  return made;
}

std::shared_ptr<DisplayObject> Library::buildChild(const SymbolSpec::Child& child) {
  std::shared_ptr<DisplayObject> o;
  if (!child.symbol.empty()) o = create(child.symbol);
  else if (!child.picture.empty()) o = createBitmap(child.picture);
  else if (child.shape) o = buildShape(*child.shape);
  else if (child.text) o = buildText(*child.text);
  else o = std::make_shared<Clip>();
  o->name = child.name;
  return o;
}

std::shared_ptr<DisplayObject> Library::buildText(const SymbolSpec::Text& text) {
  auto field = std::make_shared<TextField>(text.textFor(language_), text.format);
  field->setBox(text.width, text.height);
  field->setMultiline(text.multiline);
  field->setWordWrap(text.wordWrap);
  return field;
}

}  // namespace rt
