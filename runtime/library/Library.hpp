#pragma once
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "runtime/display/Bitmap.hpp"
#include "runtime/display/BitmapData.hpp"
#include "runtime/display/Clip.hpp"
#include "runtime/display/SimpleButton.hpp"
#include "runtime/events/Connection.hpp"
#include "runtime/library/PictureCache.hpp"
#include "runtime/library/SymbolSpec.hpp"
#include "runtime/library/UnreadFiles.hpp"

namespace rt {

class App;
class TextField;

/// The art library: symbols declared in assets/library/*.json, made into display subtrees by class name.
///
/// Each create() gives a fresh subtree whose objects carry their instance names and whose root carries the
/// symbol's class name (DisplayObject::symbolName). Clips are made stopped on frame 1 unless their symbol
/// says "play"; a clip marked "languages" is made on the frame labelled with the current language.
/// A clip's timeline children are made when the clip first reaches their span (Clip::addTimelineChildOnDemand),
/// so the pictures of frames never shown are never decoded.
/// Pictures are shared: every Bitmap of a class shows the same BitmapData while any of them lives. They are
/// kept in a PictureCache under one budget in bytes (pixels and textures together), and belong to the screen
/// that asked for them: a screen switcher calls beginScreen() before making a screen and leaveScreensBefore()
/// once it is shown, and the pictures of the screen left go, except those decoded ahead for the next one.
///
/// As the App's service it also moves every playing clip on the stage one frame a tick, before "enterFrame",
/// and lets the cache give back what lies past its bound, or belonged to a screen left, once nothing holds it.
class Library {
 public:
  /// The App's service: reads App::assetDir()/library (in a window as loadFolder says, headless at once),
  /// and takes the language from --lang when given.
  explicit Library(App& app);
  /// A library of one folder of JSON files, with pictures under `assetDir`/art; it moves no clips.
  Library(const std::string& libraryDir, std::string assetDir);
  ~Library();
  Library(const Library&) = delete;
  Library& operator=(const Library&) = delete;

  /// Takes every *.json of a folder, read in name order after what was taken before. A class name declared
  /// twice keeps the symbol read first in that order. A file is parsed when a symbol it may declare is first
  /// asked for, when problems() or classNames() are, or in the App's idle time; what is found wrong in it is
  /// logged then, and the outcome is the same as had every file been read at once.
  void loadFolder(const std::string& libraryDir);
  /// Reads one file now; false (with a log line naming it) when it is unreadable or not a library file.
  bool loadFile(const std::string& path);
  /// Every problem met while reading, one line each, as logged, in reading order (all files are read first).
  const std::vector<std::string>& problems() const;
  /// Parses files not read yet, in reading order, while one's estimated cost still ends before `untilMs`
  /// (Clock::wallMs); whether any are left.
  bool readUntil(double untilMs);
  /// Files not parsed yet.
  bool filesUnread() const { return !unread_.empty(); }

  bool has(const std::string& className) const { return resolve(className) != nullptr; }
  /// The symbol's spec, or null.
  const SymbolSpec* find(const std::string& className) const;
  /// Every class name, sorted.
  std::vector<std::string> classNames() const;

  /// A new subtree for the symbol; an unknown class name logs once and gives an empty Clip.
  std::shared_ptr<DisplayObject> create(const std::string& className);
  /// A new clip; another kind of symbol, or an unknown one, logs once and gives an empty Clip. Given a frame
  /// label of the symbol, the clip is made on that frame, so the children of frame 1 are not made for nothing
  /// (an unknown label logs once and leaves it where it would be made).
  std::shared_ptr<Clip> createClip(const std::string& className, std::string_view frameLabel = {});
  /// A new button; another kind of symbol, or an unknown one, logs once and gives an empty SimpleButton.
  std::shared_ptr<SimpleButton> createButton(const std::string& className);
  /// A new T (a Clip or Container subclass, made from `args`) holding the symbol's content, for classes that
  /// are symbols: `lib.createAs<Copyright>("Copyright")`. See buildInto.
  template <class T, class... A>
  std::shared_ptr<T> createAs(const std::string& className, A&&... args) {
    static_assert(std::is_base_of_v<Container, T>, "Library::createAs makes Clip or Container subclasses");
    auto made = std::make_shared<T>(std::forward<A>(args)...);
    buildInto(*made, className);
    return made;
  }
  /// Builds a clip symbol into an object made by the caller, as create() would: a Clip gets the frames,
  /// labels, timeline children, language frame and "play" of the symbol; a plain Container gets the children
  /// of the frame the symbol would be made on, in their poses there. Sets symbolName either way. Another
  /// kind of symbol, or an unknown one, logs once and leaves the target empty (false). Throws
  /// std::logic_error when the target already holds a symbol.
  bool buildInto(Container& target, const std::string& className);
  /// A new Bitmap of a bitmap symbol; without a picture (unknown, or its file missing) it shows nothing.
  std::shared_ptr<Bitmap> createBitmap(const std::string& className);
  /// The picture of a bitmap symbol, shared while in use; null (logged once) when there is none.
  std::shared_ptr<BitmapData> bitmapData(const std::string& className);
  /// Where a bitmap symbol's picture is in the built assets.
  std::string picturePath(const SymbolSpec& bitmap) const;
  /// The decoded pictures (its bound can be set, its decodes counted).
  PictureCache& pictures() { return pictures_; }
  /// A screen is about to be made: the pictures asked for from now on are its own. Its number, for
  /// leaveScreensBefore.
  std::uint64_t beginScreen() { return pictures_.beginScreen(); }
  /// The screens made before screen `screen` are left: their pictures go as soon as nothing holds them.
  void leaveScreensBefore(std::uint64_t screen) { pictures_.letGoBefore(screen); }
  /// Queues the pictures of these symbols, and of every symbol inside them on the frame a clip is made on
  /// (the frames a clip has not reached make nothing), to be decoded ahead of the screen likely to come
  /// next, in place of what was queued before; the App's idle time decodes them (preloadUntil). Pictures in
  /// memory are not queued but kept for that screen. Nothing is decoded ahead once the cache is full. An
  /// unknown class name is skipped quietly.
  void preload(const std::vector<std::string>& classNames);
  /// Decodes queued pictures while a picture's decoding can still end before `untilMs` (Clock::wallMs);
  /// whether any are left.
  bool preloadUntil(double untilMs);
  /// Pictures queued to be decoded ahead.
  std::size_t preloadsQueued() const { return preloads_.size(); }
  /// Idle time that must be left to begin decoding a picture ahead. The map's cards take 2 to 4 ms; a
  /// full-stage background (1280x768) takes 10 to 15 ms and may make one frame of a screen that is only
  /// being looked at late, once, instead of the switch frame later.
  static constexpr double PRELOAD_SLICE_MS = 6;

  /// The language ("en", "tc" or "sc") of the default texts and language clips made from now on.
  void setLanguage(std::string language);
  const std::string& language() const { return language_; }

 private:
  struct Entry {
    SymbolSpec spec;
    // The place in reading order of the file that declared it.
    std::size_t order = 0;
  };
  /// The entry of a class name once every file that may declare it before the one found has been parsed.
  Entry* resolve(const std::string& className) const;
  void readAll() const;
  bool parse(UnreadFiles::File file) const;
  void add(std::vector<SymbolSpec>& specs, std::size_t order, std::vector<std::string>& found) const;
  void report(std::size_t order, std::vector<std::string>& lines) const;
  Entry* entry(const std::string& className, const char* wanted);
  std::shared_ptr<DisplayObject> build(const std::string& className);
  /// Marks a class name as being built; false (logged once) when it is already, that is, it contains itself.
  bool enterBuild(const std::string& className);
  void fillClip(Clip& clip, const SymbolSpec& spec, std::string_view startLabel = {});
  std::shared_ptr<DisplayObject> buildChild(const SymbolSpec::Child& child);
  std::shared_ptr<DisplayObject> buildText(const SymbolSpec::Text& text);
  std::shared_ptr<BitmapData> picture(Entry& e);
  /// Adds the pictures of a symbol and of those inside it to the preload queue, each symbol once.
  void queuePictures(const std::string& className, std::unordered_set<std::string>& seen,
                     std::deque<std::pair<std::string, double>>& queue);
  /// Before the outermost build of a symbol made on its usual frame: decodes the pictures it will show, side
  /// by side. Holding what it gives keeps them until the build has them.
  std::vector<std::shared_ptr<BitmapData>> decodeFor(const std::string& className);

  std::string assetDir_;
  std::string language_ = "en";
  // Parsing a file late changes nothing a caller could see, so the const look-ups may do it.
  mutable std::unordered_map<std::string, Entry> symbols_;
  // Class names found, once every file that may declare them earlier in reading order has been parsed.
  mutable std::unordered_set<std::string> resolved_;
  // Class names no file parsed or unread declares, until more files are taken.
  mutable std::unordered_set<std::string> absent_;
  mutable UnreadFiles unread_;
  std::size_t nextOrder_ = 0;
  // Problems by the place in reading order of the file they are about, and all of them in that order.
  mutable std::map<std::size_t, std::vector<std::string>> problemsByFile_;
  mutable std::vector<std::string> problems_;
  // Class names being built now, innermost last: a symbol that contains itself is cut off.
  std::vector<std::string> building_;
  PictureCache pictures_;
  // Pictures to decode ahead: file and density.
  std::deque<std::pair<std::string, double>> preloads_;
  Connection frameHook_;
  Connection idleHook_;
  // Lets the makers of timeline children not yet made know whether this library still exists.
  std::shared_ptr<Library*> self_ = std::make_shared<Library*>(this);
};

}  // namespace rt
