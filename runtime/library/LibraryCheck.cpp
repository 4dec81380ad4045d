#include "runtime/library/LibraryCheck.hpp"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "runtime/display/Fonts.hpp"
#include "runtime/display/TextLayout.hpp"
#include "runtime/display/Utf8.hpp"
#include "runtime/library/SymbolReader.hpp"

namespace rt {

namespace fs = std::filesystem;

namespace {

const char* const kLanguages[] = {"en", "tc", "sc"};

std::string lowered(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

bool isRole(const std::string& font) {
  std::string f = lowered(font);
  return f == "body" || f == "chinese" || f == "fallback";
}

/// Characters that draw nothing on purpose: spaces, controls, joiners, soft hyphens.
bool drawsNothing(char32_t cp) {
  return cp <= 0x20 || (cp >= 0x7F && cp <= 0xA0) || cp == 0xAD || (cp >= 0x200B && cp <= 0x200F) ||
         cp == 0x2028 || cp == 0x2029 || cp == 0x3000 || cp == 0xFEFF;
}

std::string codepointName(char32_t cp) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(cp));
  std::string utf8;
  appendUtf8(utf8, cp);
  return "'" + utf8 + "' (" + buf + ")";
}

/// The children a path of instance names can step into: a clip's timeline children, a button's states.
std::vector<const SymbolSpec::Child*> namedParts(const SymbolSpec& spec) {
  std::vector<const SymbolSpec::Child*> parts;
  for (const auto& c : spec.children) parts.push_back(&c);
  for (const auto* s : {&spec.up, &spec.over, &spec.down, &spec.hit})
    if (*s) parts.push_back(&**s);
  return parts;
}

}  // namespace

LibraryCheck::LibraryCheck(std::string sourceAssets, std::string builtAssets)
    : sourceAssets_(std::move(sourceAssets)), builtAssets_(std::move(builtAssets)) {}

LibraryCheck::~LibraryCheck() = default;

void LibraryCheck::addRequired(const std::string& listFile) { requiredLists_.push_back(listFile); }

void LibraryCheck::addSoundSources(const std::string& folder) { soundSources_.push_back(folder); }

void LibraryCheck::problem(const SymbolSpec& owner, const std::string& where, const std::string& what) {
  problems_.push_back(owner.file + ": " + where + ": " + what);
}

const SymbolSpec* LibraryCheck::find(const std::string& className) const {
  auto it = symbols_.find(className);
  return it == symbols_.end() ? nullptr : &it->second;
}

std::vector<std::string> LibraryCheck::run() {
  problems_.clear();
  symbols_.clear();
  std::vector<fs::path> files;
  std::error_code ec;
  fs::path libraryDir = fs::path(sourceAssets_) / "library";
  for (fs::directory_iterator it(libraryDir, ec), end; !ec && it != end; it.increment(ec))
    if (it->path().extension() == ".json") files.push_back(it->path());
  if (files.empty()) problems_.push_back(libraryDir.string() + ": no library files (*.json) there");
  std::sort(files.begin(), files.end());
  for (const fs::path& f : files) {
    std::vector<SymbolSpec> specs;
    SymbolReader::readFile(f.string(), specs, problems_);
    for (SymbolSpec& spec : specs) {
      if (const SymbolSpec* first = find(spec.className)) {
        problems_.push_back(spec.file + ": " + spec.className + ": already declared in " + first->file);
        continue;
      }
      std::string name = spec.className;
      symbols_.emplace(std::move(name), std::move(spec));
    }
  }

  const char* fontDir = std::getenv("DURAR_FONT_DIR");
  fonts_ = std::make_unique<Fonts>(Fonts::Settings{fontDir ? fontDir : "", true});
  for (const auto& [name, spec] : symbols_) checkSymbol(spec);
  checkCycles();
  for (const std::string& list : requiredLists_) checkRequired(list);
  fonts_.reset();
  return problems_;
}

void LibraryCheck::checkSymbol(const SymbolSpec& spec) {
  const std::string& where = spec.className;
  switch (spec.kind) {
    case SymbolSpec::Kind::Clip: {
      for (const auto& child : spec.children) checkChild(spec, child);
      if (spec.languages) {
        for (const char* lang : kLanguages) {
          bool has = std::any_of(spec.labels.begin(), spec.labels.end(), [&](const Clip::Label& l) { return l.name == lang; });
          if (!has) problem(spec, where, std::string("a language clip needs a frame labelled \"") + lang + "\"");
        }
      }
      // Two children of one name on the same frame: getChildByName could find either.
      for (size_t i = 0; i < spec.children.size(); ++i)
        for (size_t j = i + 1; j < spec.children.size(); ++j) {
          const auto &a = spec.children[i], &b = spec.children[j];
          if (a.name.empty() || a.name != b.name) continue;
          int from = std::max(a.firstFrame, b.firstFrame), to = std::min(a.lastFrame, b.lastFrame);
          if (from <= to)
            problem(spec, b.where, "a second child named \"" + a.name + "\" on frame " + std::to_string(from) +
                                       " (first: " + a.where + ")");
        }
      break;
    }
    case SymbolSpec::Kind::Button:
      for (const auto* s : {&spec.up, &spec.over, &spec.down, &spec.hit})
        if (*s) checkChild(spec, **s);
      break;
    case SymbolSpec::Kind::Bitmap: {
      fs::path svg = fs::path(sourceAssets_) / "art" / (spec.art + ".svg");
      if (!fs::exists(svg)) problem(spec, where, "its picture art/" + spec.art + ".svg does not exist");
      break;
    }
    case SymbolSpec::Kind::Text:
      checkText(spec, where, spec.text);
      break;
  }
}

void LibraryCheck::checkChild(const SymbolSpec& owner, const SymbolSpec::Child& child) {
  if (!child.symbol.empty() && !find(child.symbol)) problem(owner, child.where, "no symbol named \"" + child.symbol + "\"");
  if (!child.picture.empty()) {
    const SymbolSpec* picture = find(child.picture);
    if (!picture) problem(owner, child.where, "no picture named \"" + child.picture + "\"");
    else if (picture->kind != SymbolSpec::Kind::Bitmap)
      problem(owner, child.where, "\"" + child.picture + "\" is a " + SymbolSpec::kindName(picture->kind) + ", not a picture (bitmap)");
  }
  if (child.text) checkText(owner, child.where, *child.text);
}

void LibraryCheck::checkText(const SymbolSpec& owner, const std::string& where, const SymbolSpec::Text& text) {
  const TextFormat& format = text.format;
  for (const std::string& font : {format.font, format.chineseFont}) {
    if (isRole(font)) continue;
    Fonts::FaceId id = fonts_->face(font, format.bold);
    std::string found = id == Fonts::NONE ? "" : fonts_->info(id).family;
    if (lowered(found) != lowered(font))
      problem(owner, where, "font \"" + font + "\" is not installed" + (found.empty() ? "" : " (\"" + found + "\" would draw it)"));
  }
  bool perLanguage = text.text.count("") == 0 && !text.text.empty();
  if (perLanguage) {
    for (const char* lang : kLanguages)
      if (!text.text.count(lang)) problem(owner, where, std::string("no \"") + lang + "\" text");
  }
  TextLayout::Box box{text.width, text.height, text.multiline, text.wordWrap};
  for (const auto& [lang, value] : text.text) {
    TextLayout layout = TextLayout::compute(*fonts_, value, format, box);
    const std::string& laid = layout.text();
    std::vector<bool> drawn(laid.size(), false);
    std::set<char32_t> reported;
    std::string label = lang.empty() ? "" : " (" + lang + ")";
    for (const auto& line : layout.lines())
      for (const auto& r : line.runs) {
        for (size_t pos = r.begin; pos < r.end && pos < laid.size();) {
          size_t at = pos;
          char32_t cp = nextCodepoint(laid, pos);
          drawn[at] = true;
          if (drawsNothing(cp)) continue;
          if ((r.face == Fonts::NONE || !fonts_->provides(r.face, cp)) && reported.insert(cp).second)
            problem(owner, where + label, codepointName(cp) + " has no glyph in the font that draws it");
        }
      }
    for (size_t pos = 0; pos < laid.size();) {
      size_t at = pos;
      char32_t cp = nextCodepoint(laid, pos);
      if (!drawn[at] && !drawsNothing(cp) && reported.insert(cp).second)
        problem(owner, where + label, codepointName(cp) + " is in no installed font: it would not show");
    }
  }
}

void LibraryCheck::checkCycles() {
  enum class Mark { Open, Done };
  std::map<std::string, Mark> marks;
  std::vector<std::string> path;
  std::function<void(const SymbolSpec&)> visit = [&](const SymbolSpec& spec) {
    marks[spec.className] = Mark::Open;
    path.push_back(spec.className);
    for (const SymbolSpec::Child* c : namedParts(spec)) {
      const SymbolSpec* next = c->symbol.empty() ? nullptr : find(c->symbol);
      if (!next) continue;
      auto m = marks.find(next->className);
      if (m == marks.end()) {
        visit(*next);
      } else if (m->second == Mark::Open) {
        std::string loop;
        auto from = std::find(path.begin(), path.end(), next->className);
        for (auto it = from; it != path.end(); ++it) loop += *it + " > ";
        problem(spec, c->where, "contains itself: " + loop + next->className);
      }
    }
    path.pop_back();
    marks[spec.className] = Mark::Done;
  };
  for (const auto& [name, spec] : symbols_)
    if (!marks.count(name)) visit(spec);
}

bool LibraryCheck::soundExists(const std::string& path) const {
  if (!builtAssets_.empty() && fs::exists(fs::path(builtAssets_) / path)) return true;
  // Sounds are made by the build from sources of the same name (a score, say).
  fs::path wanted = fs::path(sourceAssets_) / path;
  std::vector<fs::path> folders{wanted.parent_path()};
  for (const std::string& f : soundSources_) folders.emplace_back(f);
  for (const fs::path& folder : folders) {
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
      if (it->path().stem() == wanted.stem()) return true;
  }
  return false;
}

std::optional<const SymbolSpec*> LibraryCheck::walk(const std::string& path,
                                                    const std::function<void(const std::string&)>& fail) {
  struct Step {
    std::string name, frame;
  };
  std::vector<Step> steps;
  std::istringstream segments(path);
  for (std::string s; std::getline(segments, s, '/');) {
    size_t at = s.find('@');
    steps.push_back(at == std::string::npos ? Step{s, ""} : Step{s.substr(0, at), s.substr(at + 1)});
  }
  const SymbolSpec* spec = steps.empty() ? nullptr : find(steps[0].name);
  if (!spec) {
    fail("the game asks for \"" + path + "\" but there is no symbol \"" + (steps.empty() ? "" : steps[0].name) + "\"");
    return std::nullopt;
  }
  std::string walked = steps[0].name;
  for (size_t i = 0;; ++i) {
    const Step& step = steps[i];
    // On a frame: the next name must live there (a clip's timeline child whose span holds the frame).
    int frame = 0;
    if (!step.frame.empty()) {
      for (const Clip::Label& l : spec->labels)
        if (l.name == step.frame) frame = l.frame;
      if (frame == 0 && std::all_of(step.frame.begin(), step.frame.end(), [](unsigned char c) { return std::isdigit(c); }))
        frame = std::atoi(step.frame.c_str());
      if (frame < 1 || frame > spec->totalFrames || spec->kind != SymbolSpec::Kind::Clip) {
        fail("the game asks for \"" + path + "\" but " + walked + " has no frame \"" + step.frame + "\"");
        return std::nullopt;
      }
      walked += "@" + step.frame;
    }
    if (i + 1 == steps.size()) return spec;
    const std::string& name = steps[i + 1].name;
    const SymbolSpec::Child* child = nullptr;
    for (const SymbolSpec::Child* c : namedParts(*spec))
      if (c->name == name && (frame == 0 || (c->firstFrame <= frame && frame <= c->lastFrame))) child = c;
    if (!child) {
      fail("the game asks for \"" + path + "\" but " + walked + " has no child named \"" + name + "\"" +
           (frame ? " on that frame" : ""));
      return std::nullopt;
    }
    walked += "/" + name;
    const SymbolSpec* next = child->symbol.empty() ? nullptr : find(child->symbol);
    if (i + 2 == steps.size() && steps[i + 1].frame.empty()) {
      // The path ends at this child: a picture, shape or text is fine for "instance"; the caller sees null.
      return next ? next : child->picture.empty() ? nullptr : find(child->picture);
    }
    if (!next) {
      fail("the game asks for \"" + path + "\" but " + walked + " has no children of its own");
      return std::nullopt;
    }
    spec = next;
  }
}

void LibraryCheck::checkRequired(const std::string& listFile) {
  std::string listName = fs::path(listFile).filename().string();
  std::ifstream in(listFile);
  if (!in) {
    problems_.push_back(listName + ": cannot be read (" + listFile + ")");
    return;
  }
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    if (auto hash = line.find('#'); hash != std::string::npos) line.resize(hash);
    std::istringstream words(line);
    std::string what, first, second, extra;
    if (!(words >> what)) continue;
    words >> first >> second >> extra;
    std::string at = listName + ":" + std::to_string(number) + ": ";
    auto fail = [&](const std::string& message) { problems_.push_back(at + message); };
    if (first.empty() || !extra.empty()) {
      fail("cannot read \"" + line + "\"; entries are: symbol CLASS [KIND], instance PATH, label PATH LABEL, frames PATH COUNT, sound PATH");
      continue;
    }
    if (what == "symbol") {
      const SymbolSpec* spec = find(first);
      if (!spec) fail("the game asks for symbol \"" + first + "\", which the library lacks");
      else if (!second.empty() && second != SymbolSpec::kindName(spec->kind))
        fail("the game asks for \"" + first + "\" as a " + second + "; it is a " + SymbolSpec::kindName(spec->kind));
    } else if (what == "instance" && second.empty()) {
      walk(first, fail);
    } else if (what == "label" && !second.empty()) {
      auto walked = walk(first, fail);
      if (!walked) continue;
      const SymbolSpec* spec = *walked;
      if (!spec || spec->kind != SymbolSpec::Kind::Clip) {
        fail("the game asks for label \"" + second + "\" of \"" + first + "\", which is not a clip of the library");
        continue;
      }
      bool has = std::any_of(spec->labels.begin(), spec->labels.end(), [&](const Clip::Label& l) { return l.name == second; });
      if (!has) fail("the game asks for label \"" + second + "\" of \"" + first + "\", which it lacks");
    } else if (what == "frames" && !second.empty()) {
      auto walked = walk(first, fail);
      if (!walked) continue;
      const SymbolSpec* spec = *walked;
      int wanted = std::atoi(second.c_str());
      if (wanted < 1 || std::to_string(wanted) != second) {
        fail("cannot read \"" + line + "\"; a frame count is a whole number from 1");
      } else if (!spec || spec->kind != SymbolSpec::Kind::Clip) {
        fail("the game asks for " + second + " frames of \"" + first + "\", which is not a clip of the library");
      } else if (spec->totalFrames < wanted) {
        fail("the game asks for " + second + " frames of \"" + first + "\", which has " +
             std::to_string(spec->totalFrames));
      }
    } else if (what == "sound" && second.empty()) {
      if (!soundExists(first)) fail("the game asks for sound \"" + first + "\", which does not exist");
    } else {
      fail("cannot read \"" + line + "\"; entries are: symbol CLASS [KIND], instance PATH, label PATH LABEL, frames PATH COUNT, sound PATH");
    }
  }
}

}  // namespace rt
