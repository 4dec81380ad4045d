#pragma once
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "runtime/display/Bitmap.hpp"
#include "runtime/display/BitmapData.hpp"
#include "runtime/display/Clip.hpp"
#include "runtime/display/SimpleButton.hpp"
#include "runtime/events/Connection.hpp"
#include "runtime/library/SymbolSpec.hpp"

namespace rt {

class App;
class TextField;

/// The art library: symbols declared in assets/library/*.json, made into display subtrees by class name.
///
/// Each create() gives a fresh subtree whose objects carry their instance names and whose root carries the
/// symbol's class name (DisplayObject::symbolName). Clips are made stopped on frame 1 unless their symbol
/// says "play"; a clip marked "languages" is made on the frame labelled with the current language.
/// Pictures are shared: every Bitmap of a class shows the same BitmapData while any of them lives.
///
/// As the App's service it also moves every playing clip on the stage one frame a tick, before "enterFrame".
class Library {
 public:
  /// The App's service: reads App::assetDir()/library, and takes the language from --lang when given.
  explicit Library(App& app);
  /// A library of one folder of JSON files, with pictures under `assetDir`/art; it moves no clips.
  Library(const std::string& libraryDir, std::string assetDir);
  ~Library();
  Library(const Library&) = delete;
  Library& operator=(const Library&) = delete;

  /// Reads every *.json of a folder, in name order. A class name declared twice keeps its first symbol.
  void loadFolder(const std::string& libraryDir);
  /// Reads one file; false (with a log line naming it) when it is unreadable or not a library file.
  bool loadFile(const std::string& path);
  /// Every problem met while reading, one line each, as logged.
  const std::vector<std::string>& problems() const { return problems_; }

  bool has(const std::string& className) const { return symbols_.count(className) > 0; }
  /// The symbol's spec, or null.
  const SymbolSpec* find(const std::string& className) const;
  /// Every class name, sorted.
  std::vector<std::string> classNames() const;

  /// A new subtree for the symbol; an unknown class name logs once and gives an empty Clip.
  std::shared_ptr<DisplayObject> create(const std::string& className);
  /// A new clip; another kind of symbol, or an unknown one, logs once and gives an empty Clip.
  std::shared_ptr<Clip> createClip(const std::string& className);
  /// A new button; another kind of symbol, or an unknown one, logs once and gives an empty SimpleButton.
  std::shared_ptr<SimpleButton> createButton(const std::string& className);
  /// A new Bitmap of a bitmap symbol; without a picture (unknown, or its file missing) it shows nothing.
  std::shared_ptr<Bitmap> createBitmap(const std::string& className);
  /// The picture of a bitmap symbol, shared while in use; null (logged once) when there is none.
  std::shared_ptr<BitmapData> bitmapData(const std::string& className);
  /// Where a bitmap symbol's picture is in the built assets.
  std::string picturePath(const SymbolSpec& bitmap) const;

  /// The language ("en", "tc" or "sc") of the default texts and language clips made from now on.
  void setLanguage(std::string language);
  const std::string& language() const { return language_; }

 private:
  struct Entry {
    SymbolSpec spec;
    std::weak_ptr<BitmapData> picture;
  };
  Entry* entry(const std::string& className, const char* wanted);
  std::shared_ptr<DisplayObject> build(const std::string& className);
  std::shared_ptr<DisplayObject> buildChild(const SymbolSpec::Child& child);
  std::shared_ptr<DisplayObject> buildText(const SymbolSpec::Text& text);
  std::shared_ptr<BitmapData> picture(Entry& e);

  std::string assetDir_;
  std::string language_ = "en";
  std::unordered_map<std::string, Entry> symbols_;
  std::vector<std::string> problems_;
  // Class names being built now, innermost last: a symbol that contains itself is cut off.
  std::vector<std::string> building_;
  Connection frameHook_;
};

}  // namespace rt
