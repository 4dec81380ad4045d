#include "runtime/library/SymbolReader.hpp"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

namespace rt {

namespace {

using json = nlohmann::json;

const char* typeName(const json& v) { return v.type_name(); }

bool isLanguage(const std::string& code) { return code == "en" || code == "tc" || code == "sc"; }

/// At most `budget` characters of `v` written as JSON, with "..." when cut: a problem quotes a bad value, and
/// a value can be as large as the file. Recursion is bounded by the budget, as every level spends some of it.
void writeBrief(const json& v, std::string& out, std::size_t budget) {
  if (out.size() >= budget) return;
  if (v.is_array() || v.is_object()) {
    out += v.is_array() ? '[' : '{';
    bool first = true;
    for (auto it = v.begin(); it != v.end() && out.size() < budget; ++it) {
      if (!first) out += ", ";
      first = false;
      if (v.is_object()) out += json(it.key()).dump(-1, ' ', false, json::error_handler_t::replace) + ": ";
      writeBrief(*it, out, budget);
    }
    out += v.is_array() ? ']' : '}';
  } else {
    out += v.dump(-1, ' ', false, json::error_handler_t::replace);
  }
}

constexpr std::size_t LONGEST_QUOTE = 60;

/// `text` cut to `longest` bytes (on a character's boundary), with "..." when cut.
std::string prefix(std::string_view text, std::size_t longest) {
  if (text.size() <= longest) return std::string(text);
  std::size_t cut = longest;
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
  return std::string(text.substr(0, cut)) + "...";
}

std::string brief(const json& v) {
  std::string out;
  writeBrief(v, out, LONGEST_QUOTE);
  return prefix(out, LONGEST_QUOTE);
}

/// A name from the file (a field, a language, a label), in quotes and cut short.
std::string quote(std::string_view name) { return "\"" + prefix(name, LONGEST_QUOTE) + "\""; }

/// Whether arrays and objects in `text` nest deeper than `limit`. A quick pass before parsing: the parser
/// keeps its own stack, but whatever walks the document afterwards recurses. Brackets inside strings do not
/// count; malformed text is left for the parser to report.
bool nestsDeeper(std::string_view text, int limit) {
  int depth = 0;
  bool inString = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      if (c == '\\') ++i;
      else if (c == '"') inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > limit) return true;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return false;
}

/// One file's reading: where problems go and how they are named.
class Reader {
 public:
  Reader(std::string file, std::vector<std::string>& problems) : file_(std::move(file)), problems_(problems) {}

  void problem(const std::string& where, const std::string& what) {
    // A path holds class and label names from the file, which can be of any length.
    problems_.push_back(file_ + ": " + (where.empty() ? "" : prefix(where, 4 * LONGEST_QUOTE) + ": ") + what);
  }

  std::optional<SymbolSpec> symbol(const std::string& className, const json& v) {
    const std::string& where = className;
    if (!v.is_object()) {
      problem(where, std::string("a symbol is an object with a \"kind\", not ") + typeName(v));
      return std::nullopt;
    }
    SymbolSpec spec;
    spec.className = className;
    spec.file = file_;
    std::string kind = v.contains("kind") && v["kind"].is_string() ? v["kind"].get<std::string>() : "";
    if (kind == "clip") {
      spec.kind = SymbolSpec::Kind::Clip;
      if (!clip(spec, v)) return std::nullopt;
    } else if (kind == "button") {
      spec.kind = SymbolSpec::Kind::Button;
      checkKeys(v, {"kind", "up", "over", "down", "hit"}, where);
      spec.up = state(v, "up", where);
      spec.over = state(v, "over", where);
      spec.down = state(v, "down", where);
      spec.hit = state(v, "hit", where);
      if (!spec.up) {
        problem(where, "a button needs an \"up\" state");
        return std::nullopt;
      }
    } else if (kind == "bitmap") {
      spec.kind = SymbolSpec::Kind::Bitmap;
      checkKeys(v, {"kind", "art"}, where);
      auto art = string(v, "art", where);
      if (!art || art->empty()) {
        problem(where, "a bitmap needs \"art\": the picture's path under assets/art without \".svg\"");
        return std::nullopt;
      }
      if (art->ends_with(".svg") || art->ends_with(".png")) art->resize(art->size() - 4);
      spec.art = *art;
      spec.density = spec.art.starts_with("zoom/") ? 2 : 1;
    } else if (kind == "text") {
      spec.kind = SymbolSpec::Kind::Text;
      auto t = text(v, where, true);
      if (!t) return std::nullopt;
      spec.text = std::move(*t);
    } else {
      problem(where, "\"kind\" must be \"clip\", \"button\", \"bitmap\" or \"text\"");
      return std::nullopt;
    }
    return spec;
  }

 private:
  void checkKeys(const json& obj, std::initializer_list<const char*> allowed, const std::string& where) {
    for (const auto& item : obj.items()) {
      const std::string& key = item.key();
      if (key == "comment") continue;
      if (std::none_of(allowed.begin(), allowed.end(), [&](const char* a) { return key == a; }))
        problem(where, "unknown field " + quote(key));
    }
  }

  std::optional<double> number(const json& obj, const char* key, const std::string& where) {
    if (!obj.contains(key)) return std::nullopt;
    const json& v = obj[key];
    if (!v.is_number()) {
      problem(where, std::string("\"") + key + "\" must be a number, not " + typeName(v));
      return std::nullopt;
    }
    return v.get<double>();
  }

  bool boolean(const json& obj, const char* key, bool fallback, const std::string& where) {
    if (!obj.contains(key)) return fallback;
    if (!obj[key].is_boolean()) {
      problem(where, std::string("\"") + key + "\" must be true or false");
      return fallback;
    }
    return obj[key].get<bool>();
  }

  std::optional<std::string> string(const json& obj, const char* key, const std::string& where) {
    if (!obj.contains(key)) return std::nullopt;
    if (!obj[key].is_string()) {
      problem(where, std::string("\"") + key + "\" must be a string, not " + typeName(obj[key]));
      return std::nullopt;
    }
    return obj[key].get<std::string>();
  }

  std::optional<unsigned> colour(const json& obj, const char* key, const std::string& where) {
    if (!obj.contains(key)) return std::nullopt;
    const json& v = obj[key];
    if (v.is_number_unsigned() && v.get<unsigned long>() <= 0xFFFFFFu) return v.get<unsigned>();
    if (v.is_string()) {
      std::string s = v.get<std::string>();
      if (s.size() == 7 && s[0] == '#' &&
          std::all_of(s.begin() + 1, s.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); }))
        return static_cast<unsigned>(std::strtoul(s.c_str() + 1, nullptr, 16));
    }
    problem(where, std::string("\"") + key + "\" must be a colour written \"#rrggbb\"");
    return std::nullopt;
  }

  /// A frame number (1 or more) or a label of the clip.
  std::optional<int> frameRef(const json& v, const SymbolSpec& owner, const std::string& where) {
    if (v.is_number_integer() && v.get<long>() >= 1) return static_cast<int>(v.get<long>());
    if (v.is_string()) {
      for (const Clip::Label& l : owner.labels)
        if (l.name == v.get<std::string>()) return l.frame;
      problem(where, "no frame label " + quote(v.get<std::string>()) + " in " + prefix(owner.className, LONGEST_QUOTE));
      return std::nullopt;
    }
    problem(where, "a frame is a number from 1 or a frame label, not " + brief(v));
    return std::nullopt;
  }

  /// Reads the pose fields present in `obj` over `pose`.
  void pose(const json& obj, Clip::Pose& p, const std::string& where) {
    if (auto v = number(obj, "x", where)) p.x = *v;
    if (auto v = number(obj, "y", where)) p.y = *v;
    if (auto v = number(obj, "scale", where)) p.scaleX = p.scaleY = *v;
    if (auto v = number(obj, "scaleX", where)) p.scaleX = *v;
    if (auto v = number(obj, "scaleY", where)) p.scaleY = *v;
    if (auto v = number(obj, "rotation", where)) p.rotation = *v;
    if (auto v = number(obj, "alpha", where)) p.alpha = std::clamp(*v, 0.0, 1.0);
  }

  bool clip(SymbolSpec& spec, const json& v) {
    const std::string& where = spec.className;
    checkKeys(v, {"kind", "frames", "labels", "children", "languages", "play", "stops"}, where);
    spec.languages = boolean(v, "languages", false, where);
    spec.autoPlay = boolean(v, "play", false, where);
    int total = 1;
    if (v.contains("frames")) {
      if (v["frames"].is_number_integer() && v["frames"].get<long>() >= 1 && v["frames"].get<long>() <= 100000)
        total = static_cast<int>(v["frames"].get<long>());
      else
        problem(where, "\"frames\" is the number of frames, 1 or more");
    }
    if (v.contains("labels")) {
      if (!v["labels"].is_object()) {
        problem(where, "\"labels\" maps each label to its frame number: {\"en\": 1, \"tc\": 2}");
      } else {
        for (const auto& [label, frame] : v["labels"].items()) {
          if (!frame.is_number_integer() || frame.get<long>() < 1 || frame.get<long>() > 100000) {
            problem(where + "/labels/" + label, "a label's frame is a number from 1");
            continue;
          }
          int f = static_cast<int>(frame.get<long>());
          spec.labels.push_back({f, label});
          total = std::max(total, f);
        }
        std::stable_sort(spec.labels.begin(), spec.labels.end(),
                         [](const Clip::Label& a, const Clip::Label& b) { return a.frame < b.frame; });
      }
    }
    if (v.contains("children")) {
      if (!v["children"].is_array()) {
        problem(where, "\"children\" is a list, bottom layer first");
      } else {
        int index = 0;
        for (const json& c : v["children"]) {
          std::string childWhere = where + "/children/" + std::to_string(index++);
          if (auto child = timelineChild(c, spec, childWhere)) {
            // A child without a span makes the clip at least as long as its keyframes.
            total = std::max({total, child->lastFrame, child->keys.back().frame});
            spec.children.push_back(std::move(*child));
          }
        }
      }
    }
    if (v.contains("stops")) {
      if (!v["stops"].is_array()) {
        problem(where, "\"stops\" is a list of frames (numbers or labels) where the clip stops");
      } else {
        int index = 0;
        for (const json& f : v["stops"]) {
          if (auto frame = frameRef(f, spec, where + "/stops/" + std::to_string(index))) {
            spec.stops.push_back(*frame);
            total = std::max(total, *frame);
          }
          ++index;
        }
      }
    }
    spec.totalFrames = total;
    // Children without a span live on every frame.
    for (SymbolSpec::Child& c : spec.children)
      if (c.lastFrame == 0) c.lastFrame = total;
    return true;
  }

  /// What a child is made of: exactly one of symbol, picture, shape and text.
  bool content(const json& v, SymbolSpec::Child& child, const std::string& where) {
    int given = 0;
    for (const char* key : {"symbol", "picture", "shape", "text"}) given += v.contains(key) ? 1 : 0;
    if (given != 1) {
      problem(where, "a child is made of exactly one of \"symbol\", \"picture\", \"shape\" and \"text\"");
      return false;
    }
    if (v.contains("symbol")) {
      auto s = string(v, "symbol", where);
      if (!s || s->empty()) return false;
      child.symbol = *s;
    } else if (v.contains("picture")) {
      auto s = string(v, "picture", where);
      if (!s || s->empty()) return false;
      child.picture = *s;
    } else if (v.contains("shape")) {
      child.shape = shape(v["shape"], where + "/shape");
      if (!child.shape) return false;
    } else {
      child.text = text(v["text"], where + "/text", false);
      if (!child.text) return false;
    }
    if (auto n = string(v, "name", where)) child.name = *n;
    return true;
  }

  std::optional<SymbolSpec::Child> timelineChild(const json& v, const SymbolSpec& owner, const std::string& where) {
    if (!v.is_object()) {
      problem(where, std::string("a child is an object, not ") + typeName(v));
      return std::nullopt;
    }
    checkKeys(v, {"name", "symbol", "picture", "shape", "text", "frames", "keys", "tween", "x", "y", "scale",
                  "scaleX", "scaleY", "rotation", "alpha"},
              where);
    SymbolSpec::Child child;
    child.where = where;
    if (!content(v, child, where)) return std::nullopt;
    child.firstFrame = 1;
    child.lastFrame = 0;  // to the end, filled in once the clip's length is known
    if (v.contains("frames")) {
      const json& f = v["frames"];
      std::optional<int> first, last;
      if (f.is_array() && f.size() == 2) {
        first = frameRef(f[0], owner, where);
        last = frameRef(f[1], owner, where);
      } else if (!f.is_array()) {
        first = last = frameRef(f, owner, where);
      } else {
        problem(where, "\"frames\" is one frame or a span [first, last]");
      }
      if (!first || !last) return std::nullopt;
      if (*last < *first) {
        problem(where, "the span ends (frame " + std::to_string(*last) + ") before it starts (frame " +
                           std::to_string(*first) + ")");
        return std::nullopt;
      }
      child.firstFrame = *first;
      child.lastFrame = *last;
    }
    Clip::Keyframe first{child.firstFrame, {}, boolean(v, "tween", false, where)};
    pose(v, first.pose, where);
    child.keys.push_back(first);
    if (v.contains("keys")) {
      if (!v["keys"].is_array()) {
        problem(where, "\"keys\" is a list of keyframes");
      } else {
        int index = 0;
        for (const json& k : v["keys"]) {
          std::string keyWhere = where + "/keys/" + std::to_string(index++);
          if (!k.is_object() || !k.contains("frame")) {
            problem(keyWhere, "a keyframe is an object with a \"frame\"");
            continue;
          }
          checkKeys(k, {"frame", "tween", "x", "y", "scale", "scaleX", "scaleY", "rotation", "alpha"}, keyWhere);
          auto frame = frameRef(k["frame"], owner, keyWhere);
          if (!frame) continue;
          const Clip::Keyframe& previous = child.keys.back();
          if (*frame <= previous.frame) {
            problem(keyWhere, "keyframes go forward: frame " + std::to_string(*frame) + " does not come after frame " +
                                  std::to_string(previous.frame));
            continue;
          }
          if (child.lastFrame != 0 && *frame > child.lastFrame) {
            problem(keyWhere, "frame " + std::to_string(*frame) + " is outside the child's span " +
                                  std::to_string(child.firstFrame) + ".." + std::to_string(child.lastFrame));
            continue;
          }
          // Fields a keyframe leaves out keep the previous keyframe's values.
          Clip::Keyframe key{*frame, previous.pose, boolean(k, "tween", false, keyWhere)};
          pose(k, key.pose, keyWhere);
          child.keys.push_back(key);
        }
      }
    }
    return child;
  }

  std::optional<SymbolSpec::Child> state(const json& button, const char* key, const std::string& buttonWhere) {
    if (!button.contains(key)) return std::nullopt;
    const json& v = button[key];
    std::string where = buttonWhere + "/" + key;
    SymbolSpec::Child child;
    child.where = where;
    child.name = key;
    if (v.is_string()) {
      child.symbol = v.get<std::string>();
      child.keys.push_back({});
      return child;
    }
    if (!v.is_object()) {
      problem(where, "a button state is a symbol name or an object like a clip's child");
      return std::nullopt;
    }
    checkKeys(v, {"name", "symbol", "picture", "shape", "text", "x", "y", "scale", "scaleX", "scaleY", "rotation",
                  "alpha"},
              where);
    if (!content(v, child, where)) return std::nullopt;
    Clip::Keyframe k;
    pose(v, k.pose, where);
    child.keys.push_back(k);
    return child;
  }

  std::optional<SymbolSpec::Shape> shape(const json& v, const std::string& where) {
    if (!v.is_object()) {
      problem(where, "a shape is an object with a \"type\"");
      return std::nullopt;
    }
    checkKeys(v, {"type", "x", "y", "width", "height", "radius", "points", "fill", "fillAlpha", "line", "lineWidth",
                  "lineAlpha"},
              where);
    SymbolSpec::Shape s;
    std::string type = v.contains("type") && v["type"].is_string() ? v["type"].get<std::string>() : "";
    if (type == "rect") s.type = SymbolSpec::Shape::Type::Rect;
    else if (type == "roundRect") s.type = SymbolSpec::Shape::Type::RoundRect;
    else if (type == "circle") s.type = SymbolSpec::Shape::Type::Circle;
    else if (type == "ellipse") s.type = SymbolSpec::Shape::Type::Ellipse;
    else if (type == "polygon") s.type = SymbolSpec::Shape::Type::Polygon;
    else {
      problem(where, "\"type\" must be \"rect\", \"roundRect\", \"circle\", \"ellipse\" or \"polygon\"");
      return std::nullopt;
    }
    s.x = number(v, "x", where).value_or(0);
    s.y = number(v, "y", where).value_or(0);
    s.width = number(v, "width", where).value_or(0);
    s.height = number(v, "height", where).value_or(0);
    s.radius = number(v, "radius", where).value_or(0);
    s.fill = colour(v, "fill", where);
    s.fillAlpha = std::clamp(number(v, "fillAlpha", where).value_or(1), 0.0, 1.0);
    s.line = colour(v, "line", where);
    s.lineWidth = number(v, "lineWidth", where).value_or(s.line ? 4 : 0);
    s.lineAlpha = std::clamp(number(v, "lineAlpha", where).value_or(1), 0.0, 1.0);
    if (s.type == SymbolSpec::Shape::Type::Polygon) {
      const json* pts = v.contains("points") ? &v["points"] : nullptr;
      bool ok = pts && pts->is_array() && pts->size() >= 6 && pts->size() % 2 == 0;
      for (size_t i = 0; ok && i < pts->size(); ++i) ok = (*pts)[i].is_number();
      if (!ok) {
        problem(where, "a polygon needs \"points\": an array of at least three x, y pairs of numbers");
        return std::nullopt;
      }
      for (size_t i = 0; i < pts->size(); i += 2) s.points.push_back({(*pts)[i].get<double>(), (*pts)[i + 1].get<double>()});
    } else if (s.type == SymbolSpec::Shape::Type::Circle ? s.radius <= 0 : (s.width <= 0 || s.height <= 0)) {
      bool round = s.type == SymbolSpec::Shape::Type::Circle;
      problem(where, round ? "a circle needs a \"radius\" above 0" : "a shape needs a \"width\" and \"height\" above 0");
      return std::nullopt;
    }
    if (!s.fill && !s.line) problem(where, "a shape with neither \"fill\" nor \"line\" draws nothing");
    return s;
  }

  std::optional<SymbolSpec::Text> text(const json& v, const std::string& where, bool isSymbol) {
    if (!v.is_object()) {
      problem(where, "a text is an object with its format and \"text\"");
      return std::nullopt;
    }
    if (isSymbol)
      checkKeys(v, {"kind", "font", "chineseFont", "size", "color", "bold", "align", "verticalAlign", "leading",
                    "width", "height", "multiline", "wordWrap", "text"},
                where);
    else
      checkKeys(v, {"font", "chineseFont", "size", "color", "bold", "align", "verticalAlign", "leading", "width",
                    "height", "multiline", "wordWrap", "text"},
                where);
    SymbolSpec::Text t;
    TextFormat& f = t.format;
    if (auto s = string(v, "font", where)) f.font = *s;
    if (auto s = string(v, "chineseFont", where)) f.chineseFont = *s;
    if (auto n = number(v, "size", where)) {
      if (*n > 0) f.size = *n;
      else problem(where, "\"size\" must be above 0");
    }
    if (auto c = colour(v, "color", where)) f.color = *c;
    f.bold = boolean(v, "bold", false, where);
    if (auto s = string(v, "align", where)) {
      if (auto a = TextFormat::parseAlign(*s)) f.align = *a;
      else problem(where, "\"align\" must be \"left\", \"center\" or \"right\"");
    }
    if (auto s = string(v, "verticalAlign", where)) {
      if (auto a = TextFormat::parseVerticalAlign(*s)) f.verticalAlign = *a;
      else problem(where, "\"verticalAlign\" must be \"top\", \"middle\" or \"bottom\"");
    }
    f.leading = number(v, "leading", where).value_or(0);
    t.width = std::max(0.0, number(v, "width", where).value_or(0));
    t.height = std::max(0.0, number(v, "height", where).value_or(0));
    t.multiline = boolean(v, "multiline", true, where);
    t.wordWrap = boolean(v, "wordWrap", true, where);
    if (v.contains("text")) {
      const json& texts = v["text"];
      if (texts.is_string()) {
        t.text[""] = texts.get<std::string>();
      } else if (texts.is_object()) {
        for (const auto& [lang, value] : texts.items()) {
          if (!isLanguage(lang)) problem(where, "a text's languages are \"en\", \"tc\" and \"sc\", not " + quote(lang));
          else if (!value.is_string()) problem(where + "/text/" + lang, "a text is a string");
          else t.text[lang] = value.get<std::string>();
        }
      } else {
        problem(where, "\"text\" is a string or {\"en\": ..., \"tc\": ..., \"sc\": ...}");
      }
    }
    return t;
  }

  std::string file_;
  std::vector<std::string>& problems_;
};

}  // namespace

bool SymbolReader::read(const json& doc, const std::string& fileName, std::vector<SymbolSpec>& out,
                        std::vector<std::string>& problems) {
  Reader reader(fileName, problems);
  if (!doc.is_object() || !doc.contains("symbols") || !doc["symbols"].is_object()) {
    reader.problem("", "a library file is an object whose \"symbols\" maps class names to symbols; file skipped");
    return false;
  }
  for (const auto& [key, value] : doc.items())
    if (key != "symbols" && key != "comment") reader.problem("", "unknown field " + quote(key));
  for (const auto& [className, value] : doc["symbols"].items()) {
    if (className.empty()) {
      reader.problem("", "a symbol needs a class name");
      continue;
    }
    if (auto spec = reader.symbol(className, value)) out.push_back(std::move(*spec));
  }
  return true;
}

bool SymbolReader::readFile(const std::string& path, std::vector<SymbolSpec>& out, std::vector<std::string>& problems) {
  std::string fileName = std::filesystem::path(path).filename().string();
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    problems.push_back(fileName + ": cannot be read; file skipped");
    return false;
  }
  std::string text;
  std::error_code sizeError;
  if (auto size = std::filesystem::file_size(path, sizeError); !sizeError) text.reserve(size);
  text.assign(std::istreambuf_iterator<char>(in), {});
  return readText(text, fileName, out, problems);
}

bool SymbolReader::readText(std::string_view text, const std::string& fileName, std::vector<SymbolSpec>& out,
                            std::vector<std::string>& problems) {
  if (nestsDeeper(text, MAX_DEPTH)) {
    problems.push_back(fileName + ": values nested more than " + std::to_string(MAX_DEPTH) + " deep; file skipped");
    return false;
  }
  json doc;
  try {
    doc = json::parse(text);
  } catch (const json::parse_error& e) {
    // "[json.exception.parse_error.101] parse error at line 3, column 5: ..." -> from "line" on.
    std::string where = e.what();
    if (auto at = where.find("line "); at != std::string::npos) where = where.substr(at);
    problems.push_back(fileName + ": not valid JSON (" + where + "); file skipped");
    return false;
  } catch (const json::exception& e) {
    // A number too large for a double, say: "[json.exception.out_of_range.406] number overflow ...".
    std::string what = e.what();
    if (auto at = what.find("] "); at != std::string::npos) what = what.substr(at + 2);
    problems.push_back(fileName + ": cannot be read (" + what + "); file skipped");
    return false;
  }
  // Any other fault in reading the document costs this file only, as a malformed one does.
  const std::size_t kept = out.size();
  try {
    return read(doc, fileName, out, problems);
  } catch (const std::exception& e) {
    out.resize(kept);
    problems.push_back(fileName + ": cannot be read (" + e.what() + "); file skipped");
    return false;
  }
}

}  // namespace rt
