#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "runtime/library/SymbolSpec.hpp"

namespace rt {

class Fonts;

/// Proves that the art library is whole: every file reads cleanly; every symbol, picture and frame label it
/// refers to exists (pictures as SVG sources); every language clip has frames "en", "tc" and "sc"; every text
/// exists in the three languages and each of its characters has a glyph in a font that draws it; and
/// everything the game asks for (lists of required names, below) is there.
///
/// A list of what the game asks for has one entry a line ('#' starts a comment):
///   symbol CLASS [clip|button|bitmap|text]   the symbol exists (and is of that kind)
///   instance PATH                           a path of instance names inside a symbol, through child symbols
///   label PATH LABEL                        the clip (a class, or a path to a child clip) has that frame label
///   frames PATH COUNT                       the clip has at least COUNT frames
///   sound PATH                              a sound as the game opens it ("sound/common/click.mp3")
/// A PATH is "Class/name/name...". Any step may add "@FRAME" (a frame label or number of that step's clip): the
/// next name must then live on that frame, as in "Find_TopicTxt@A1/star_mc", the child the game finds after
/// moving the card to frame "A1".
class LibraryCheck {
 public:
  /// `sourceAssets` is the assets/ folder of the source tree (library/, art/, sound/ ...); `builtAssets`, when
  /// not empty, is the built asset folder, where sounds may also be found.
  LibraryCheck(std::string sourceAssets, std::string builtAssets = {});
  ~LibraryCheck();

  /// Adds a list of what the game asks for.
  void addRequired(const std::string& listFile);
  /// Adds a folder of sound sources: a required sound exists when a file there has its name (any extension),
  /// as the sound tool's scores do. The sound's own folder under `sourceAssets` is always searched.
  void addSoundSources(const std::string& folder);
  /// Runs every check; one line per problem ("FILE: WHERE: what"), in a stable order. Empty when all is well.
  std::vector<std::string> run();
  /// How many symbols the last run read.
  int symbolCount() const { return static_cast<int>(symbols_.size()); }

 private:
  void checkSymbol(const SymbolSpec& spec);
  void checkChild(const SymbolSpec& owner, const SymbolSpec::Child& child);
  void checkText(const SymbolSpec& owner, const std::string& where, const SymbolSpec::Text& text);
  void checkCycles();
  void checkRequired(const std::string& listFile);
  /// The symbol a required PATH leads to (null when it ends at a shape or a text), or nothing, said through
  /// `fail`, when it leads nowhere.
  std::optional<const SymbolSpec*> walk(const std::string& path, const std::function<void(const std::string&)>& fail);
  bool soundExists(const std::string& path) const;
  const SymbolSpec* find(const std::string& className) const;
  void problem(const SymbolSpec& owner, const std::string& where, const std::string& what);

  std::string sourceAssets_, builtAssets_;
  std::vector<std::string> requiredLists_;
  std::vector<std::string> soundSources_;
  std::map<std::string, SymbolSpec> symbols_;
  std::vector<std::string> problems_;
  std::unique_ptr<Fonts> fonts_;
};

}  // namespace rt
