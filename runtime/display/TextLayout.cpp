#include "runtime/display/TextLayout.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <optional>
#include <stdexcept>

#include "runtime/display/Utf8.hpp"

namespace rt {

namespace {

enum class Kind { Text, Space, Newline, Invisible };
enum class Script { Latin, Chinese, Neutral };

struct Atom {
  char32_t cp = 0;
  std::size_t begin = 0, end = 0;
  Kind kind = Kind::Text;
  Script script = Script::Latin;
  bool wide = false;        // breaks on either side, as Chinese characters do
  bool closing = false;     // never starts a line
  bool opening = false;     // never ends a line
  bool breakAfter = false;  // an invisible break opportunity (zero-width space, soft hyphen)
  Fonts::FaceId face = Fonts::NONE;
  bool fallback = false;  // drawn by a face other than the one its script asks for
};

struct Range {
  char32_t from, to;
};

template <std::size_t N>
bool inRanges(char32_t cp, const Range (&ranges)[N]) {
  for (const Range& r : ranges)
    if (cp >= r.from && cp <= r.to) return true;
  return false;
}

// Chinese characters, kana, bopomofo, CJK punctuation and symbols, fullwidth and halfwidth forms.
constexpr Range kWide[] = {
    {0x2E80, 0x2FFF}, {0x3000, 0x303F}, {0x3040, 0x30FF}, {0x3100, 0x312F}, {0x3190, 0x31FF},
    {0x3200, 0x33FF}, {0x3400, 0x4DBF}, {0x4E00, 0x9FFF}, {0xF900, 0xFAFF}, {0xFE10, 0xFE1F},
    {0xFE30, 0xFE4F}, {0xFF00, 0xFFEF}, {0x20000, 0x3FFFF},
};

constexpr char32_t kClosing[] = {
    U',', U'.', U';', U':', U'?', U'!', U')', U']', U'}', U'%', 0x00BB, 0x203A, 0x2019, 0x201D, 0x2025,
    0x2026, 0x00B7, 0x2030, 0x2103, 0x3001, 0x3002, 0x3005, 0x3009, 0x300B, 0x300D, 0x300F, 0x3011,
    0x3015, 0x3017, 0x3019, 0x301B, 0x301E, 0x301F, 0x30FB, 0x30FC, 0xFF01, 0xFF05, 0xFF09, 0xFF0C,
    0xFF0E, 0xFF1A, 0xFF1B, 0xFF1F, 0xFF3D, 0xFF5D, 0xFF60, 0xFF61, 0xFF63, 0xFF64,
};

constexpr char32_t kOpening[] = {
    U'(', U'[', U'{', 0x00A1, 0x00BF, 0x00AB, 0x2039, 0x2018, 0x201C, 0x3008, 0x300A, 0x300C,
    0x300E, 0x3010, 0x3014, 0x3016, 0x3018, 0x301A, 0x301D, 0xFF08, 0xFF3B, 0xFF5B, 0xFF5F, 0xFF62,
};

// Quotes, dashes, ellipses and combining marks belong to whichever script surrounds them.
constexpr Range kNeutral[] = {
    {0x0300, 0x036F}, {0x00B7, 0x00B7}, {0x2014, 0x2015}, {0x2018, 0x201F}, {0x2025, 0x2026}, {0x20D0, 0x20FF},
};

constexpr Range kSpaces[] = {{0x0020, 0x0020}, {0x2000, 0x200A}, {0x205F, 0x205F}};
constexpr Range kInvisible[] = {{0x00AD, 0x00AD}, {0x200B, 0x200F}, {0x2060, 0x2064}, {0xFE00, 0xFE0F}, {0xFEFF, 0xFEFF}};

template <std::size_t N>
bool inList(char32_t cp, const char32_t (&list)[N]) {
  return std::find(std::begin(list), std::end(list), cp) != std::end(list);
}

bool isControl(char32_t cp) { return cp < 0x20 || (cp >= 0x7F && cp < 0xA0); }

bool isWordChar(const Atom& a) {
  return a.kind == Kind::Text && !a.wide && !a.closing && !a.opening && a.cp != U'-' && a.cp != 0x2010;
}

// Decodes the text into atoms and the cleaned-up text they index into.
std::vector<Atom> readAtoms(std::string_view input, bool multiline, std::string& clean) {
  std::vector<Atom> atoms;
  clean.clear();
  clean.reserve(input.size());
  for (std::size_t pos = 0; pos < input.size();) {
    char32_t cp = nextCodepoint(input, pos);
    if (cp == U'\r') {
      if (pos < input.size() && input[pos] == '\n') continue;  // the "\n" that follows ends the line
      cp = U'\n';
    }
    if (cp == U'\t') cp = U' ';
    if (cp == U'\n' && !multiline) cp = U' ';
    if (cp != U'\n' && isControl(cp)) continue;
    Atom a;
    a.cp = cp;
    a.begin = clean.size();
    appendUtf8(clean, cp);
    a.end = clean.size();
    if (cp == U'\n') {
      a.kind = Kind::Newline;
    } else if (inRanges(cp, kSpaces)) {
      a.kind = Kind::Space;
    } else if (inRanges(cp, kInvisible)) {
      a.kind = Kind::Invisible;
      a.breakAfter = cp == 0x200B || cp == 0x00AD;
    }
    a.wide = a.kind == Kind::Text && inRanges(cp, kWide);
    a.closing = inList(cp, kClosing);
    a.opening = inList(cp, kOpening);
    if (cp == U'"' || cp == U'\'') {
      // A straight quote opens after a space, a line start or another opening mark; otherwise it closes.
      bool opens = atoms.empty() || atoms.back().kind == Kind::Space || atoms.back().kind == Kind::Newline ||
                   atoms.back().opening;
      (opens ? a.opening : a.closing) = true;
    }
    a.script = a.wide ? Script::Chinese : inRanges(cp, kNeutral) ? Script::Neutral : Script::Latin;
    atoms.push_back(a);
  }
  return atoms;
}

// Neutral characters take the script before them on the same line, else the one after, else Latin.
void resolveNeutral(std::vector<Atom>& atoms) {
  std::optional<Script> last;
  std::vector<std::size_t> pending;
  auto settle = [&](Script s) {
    for (std::size_t i : pending) atoms[i].script = s;
    pending.clear();
  };
  for (std::size_t i = 0; i < atoms.size(); ++i) {
    Atom& a = atoms[i];
    if (a.kind == Kind::Newline) {
      settle(Script::Latin);
      last.reset();
    } else if (a.kind == Kind::Text && a.script == Script::Neutral) {
      if (last) a.script = *last;
      else pending.push_back(i);
    } else if (a.kind == Kind::Text) {
      last = a.script;
      settle(a.script);
    }
  }
  settle(Script::Latin);
}

void chooseFaces(std::vector<Atom>& atoms, Fonts& fonts, const TextFormat& format) {
  Fonts::FaceId latin = fonts.face(format.font, format.bold);
  Fonts::FaceId chinese = fonts.face(format.chineseFont, format.bold);
  for (Atom& a : atoms) {
    if (a.kind == Kind::Newline || a.kind == Kind::Invisible) continue;
    Fonts::FaceId primary = a.script == Script::Chinese ? chinese : latin;
    Fonts::FaceId other = primary == latin ? chinese : latin;
    a.face = fonts.faceFor(a.cp, {primary, other}, format.bold);
    a.fallback = a.face != primary;
    // A character no font has is left out rather than drawn as an empty box.
    if (a.face == Fonts::NONE) a.kind = Kind::Invisible;
  }
}

bool canBreakBefore(const std::vector<Atom>& atoms, std::size_t i) {
  const Atom& prev = atoms[i - 1];
  const Atom& cur = atoms[i];
  if (cur.kind == Kind::Space) return false;  // spaces stay at the end of the line they follow
  if (prev.kind == Kind::Invisible && prev.breakAfter) return !cur.closing;
  if (cur.kind == Kind::Invisible) return false;
  if (cur.closing || prev.opening) return false;
  if (prev.kind == Kind::Space) return true;
  if (cur.cp == prev.cp && (cur.cp == 0x2014 || cur.cp == 0x2015 || cur.cp == 0x2026)) return false;  // —— ……
  if (prev.wide || cur.wide) return true;
  if ((prev.cp == U'-' || prev.cp == 0x2010) && i >= 2 && isWordChar(atoms[i - 2]) && isWordChar(cur)) return true;
  return false;
}

// A stretch of atoms between two break opportunities: what it shows, then the spaces that follow it.
struct Unit {
  std::size_t first = 0, contentEnd = 0, end = 0;
  bool newlineAfter = false;
};

std::vector<Unit> splitUnits(const std::vector<Atom>& atoms) {
  std::vector<Unit> units;
  auto close = [&](std::size_t from, std::size_t to, bool newline) {
    std::size_t contentEnd = to;
    while (contentEnd > from && atoms[contentEnd - 1].kind == Kind::Space) --contentEnd;
    units.push_back({from, contentEnd, to, newline});
  };
  std::size_t start = 0;
  for (std::size_t i = 0; i < atoms.size(); ++i) {
    if (atoms[i].kind == Kind::Newline) {
      close(start, i, true);
      start = i + 1;
    } else if (i > start && canBreakBefore(atoms, i)) {
      close(start, i, false);
      start = i;
    }
  }
  if (start < atoms.size()) close(start, atoms.size(), false);
  return units;
}

using Line = TextLayout::Line;

// Places units into lines; widths are measured in whole pixels of the layout size, then scaled to stage units.
class LineBuilder {
 public:
  LineBuilder(Fonts& fonts, const std::string& text, const std::vector<Atom>& atoms, int px, double factor,
              double maxWidth, Fonts::FaceId paragraphFace)
      : fonts_(fonts), text_(text), atoms_(atoms), px_(px), factor_(factor), maxWidth_(maxWidth),
        paragraphFace_(paragraphFace) {}

  void place(const Unit& u) {
    double contentWidth = 0;
    forEachSegment(u.first, u.contentEnd, [&](std::size_t, std::size_t, Fonts::FaceId, double w) { contentWidth += w; });
    if (hasContent_ && pen_ + contentWidth > maxWidth_ + kSlack) finish();
    if (contentWidth > maxWidth_ + kSlack) {
      placeByCharacter(u.first, u.contentEnd);
    } else {
      forEachSegment(u.first, u.contentEnd, [&](std::size_t a, std::size_t b, Fonts::FaceId face, double w) {
        addRun(a, b, face, w);
      });
    }
    forEachSegment(u.contentEnd, u.end, [&](std::size_t, std::size_t, Fonts::FaceId, double w) { pen_ += w; });
    if (u.newlineAfter) finish();
  }

  void finish() {
    Line line = std::move(line_);
    if (!started_) line.begin = line.end = lastEnd_;
    line.width = contentRight_;
    setMetrics(line);
    lines_.push_back(std::move(line));
    line_ = {};
    faces_.clear();
    fallbackFaces_.clear();
    pen_ = contentRight_ = 0;
    hasContent_ = started_ = false;
  }

  std::vector<Line> take() { return std::move(lines_); }

 private:
  static constexpr double kSlack = 0.01;

  double measure(std::size_t from, std::size_t to, Fonts::FaceId face) {
    std::string_view s(text_.data() + atoms_[from].begin, atoms_[to - 1].end - atoms_[from].begin);
    auto key = std::make_pair(face, s);
    auto it = widths_.find(key);
    if (it == widths_.end()) it = widths_.emplace(key, fonts_.measure(face, px_, s)).first;
    return it->second * factor_;
  }

  // Calls fn(fromAtom, toAtom, face, width) for each stretch of one face, leaving out invisible atoms.
  template <typename Fn>
  void forEachSegment(std::size_t from, std::size_t to, Fn&& fn) {
    std::size_t i = from;
    while (i < to) {
      if (atoms_[i].kind == Kind::Invisible || atoms_[i].kind == Kind::Newline) {
        ++i;
        continue;
      }
      std::size_t j = i + 1;
      while (j < to && atoms_[j].face == atoms_[i].face && atoms_[j].kind != Kind::Invisible) ++j;
      fn(i, j, atoms_[i].face, measure(i, j, atoms_[i].face));
      i = j;
    }
  }

  // Breaks a unit too wide for any line between characters, still keeping closing marks with the character
  // before them and opening marks with the one after.
  void placeByCharacter(std::size_t from, std::size_t to) {
    std::size_t i = from;
    while (i < to) {
      std::size_t j = i + 1;
      while (j < to && (atoms_[j].closing || atoms_[j].kind == Kind::Invisible || atoms_[j - 1].opening)) ++j;
      double w = 0;
      forEachSegment(i, j, [&](std::size_t, std::size_t, Fonts::FaceId, double segment) { w += segment; });
      if (hasContent_ && pen_ + w > maxWidth_ + kSlack) finish();
      forEachSegment(i, j, [&](std::size_t a, std::size_t b, Fonts::FaceId face, double segment) {
        for (std::size_t k = a; k < b; ++k) addRun(k, k + 1, face, b - a == 1 ? segment : measure(k, k + 1, face));
      });
      i = j;
    }
  }

  void addRun(std::size_t from, std::size_t to, Fonts::FaceId face, double width) {
    bool blank = std::all_of(atoms_.begin() + static_cast<long>(from), atoms_.begin() + static_cast<long>(to),
                             [](const Atom& a) { return a.kind == Kind::Space; });
    if (!blank) line_.runs.push_back({atoms_[from].begin, atoms_[to - 1].end, face, pen_, width});
    if (!started_) line_.begin = atoms_[from].begin;
    started_ = true;
    hasContent_ = true;
    line_.end = lastEnd_ = atoms_[to - 1].end;
    for (std::size_t i = from; i < to; ++i)
      if (atoms_[i].kind == Kind::Text) (atoms_[i].fallback ? fallbackFaces_ : faces_).push_back(face);
    pen_ += width;
    contentRight_ = pen_;
  }

  // The line is as tall as the tallest of its faces; borrowed glyphs count only when nothing else is there.
  void setMetrics(Line& line) {
    std::vector<Fonts::FaceId>& used = !faces_.empty() ? faces_ : fallbackFaces_;
    if (used.empty()) used.push_back(paragraphFace_);
    int ascent = 0, below = 0;
    for (Fonts::FaceId f : used) {
      Fonts::Metrics m = fonts_.metrics(f, px_);
      ascent = std::max(ascent, m.ascent);
      below = std::max(below, m.lineSkip - m.ascent);
    }
    line.ascent = ascent * factor_;
    line.height = (ascent + below) * factor_;
  }

  Fonts& fonts_;
  const std::string& text_;
  const std::vector<Atom>& atoms_;
  int px_;
  double factor_, maxWidth_;
  Fonts::FaceId paragraphFace_;
  std::map<std::pair<Fonts::FaceId, std::string_view>, int> widths_;
  std::vector<Line> lines_;
  Line line_;
  std::vector<Fonts::FaceId> faces_, fallbackFaces_;
  double pen_ = 0, contentRight_ = 0;
  bool hasContent_ = false, started_ = false;
  std::size_t lastEnd_ = 0;
};

}  // namespace

TextLayout TextLayout::compute(Fonts& fonts, std::string_view text, const TextFormat& format, const Box& box) {
  TextLayout out;
  // Sizes from data files may be anything: keep them to what a font can be opened at.
  double size = std::isfinite(format.size) ? std::clamp(format.size, 1.0, 1024.0) : TextFormat{}.size;
  out.pixelSize_ = std::max(1, static_cast<int>(std::lround(size)));
  out.sizeFactor_ = size / out.pixelSize_;

  std::vector<Atom> atoms = readAtoms(text, box.multiline, out.text_);
  resolveNeutral(atoms);
  chooseFaces(atoms, fonts, format);

  std::size_t chinese = std::count_if(atoms.begin(), atoms.end(), [](const Atom& a) { return a.script == Script::Chinese; });
  Fonts::FaceId paragraphFace = chinese * 2 > atoms.size() ? fonts.face(format.chineseFont, format.bold)
                                                           : fonts.face(format.font, format.bold);
  double maxWidth = box.wordWrap && box.width > 0 ? box.width : std::numeric_limits<double>::infinity();
  LineBuilder builder(fonts, out.text_, atoms, out.pixelSize_, out.sizeFactor_, maxWidth, paragraphFace);
  std::vector<Unit> units = splitUnits(atoms);
  for (const Unit& u : units) builder.place(u);
  // The last line is still open; after a final "\n" that is the empty line the newline began.
  if (!units.empty()) builder.finish();
  out.lines_ = builder.take();

  // Lines may overlap a little, but never run upwards.
  double leading = std::isfinite(format.leading) ? std::clamp(format.leading, -size, 1024.0) : 0;
  double y = 0;
  for (std::size_t i = 0; i < out.lines_.size(); ++i) {
    Line& line = out.lines_[i];
    out.textWidth_ = std::max(out.textWidth_, line.width);
    line.y = y;
    y += line.height + (i + 1 < out.lines_.size() ? leading : 0);
  }
  out.textHeight_ = std::max(0.0, y);

  double boxW = box.width > 0 ? box.width : out.textWidth_;
  double boxH = box.height > 0 ? box.height : out.textHeight_;
  out.bounds_ = {0, 0, boxW, boxH};
  double slack = std::max(0.0, boxH - out.textHeight_);
  double dy = format.verticalAlign == TextFormat::VerticalAlign::Middle   ? slack / 2
              : format.verticalAlign == TextFormat::VerticalAlign::Bottom ? slack
                                                                           : 0;
  for (Line& line : out.lines_) {
    line.y += dy;
    double free = boxW - line.width;
    line.x = format.align == TextFormat::Align::Center ? free / 2 : format.align == TextFormat::Align::Right ? free : 0;
  }
  return out;
}

std::string TextLayout::lineText(int line) const {
  if (line < 0 || line >= numLines())
    throw std::logic_error("TextLayout::lineText: line " + std::to_string(line) + " is outside 0.." +
                           std::to_string(numLines() - 1) + "; check numLines() first");
  const Line& l = lines_[line];
  return text_.substr(l.begin, l.end - l.begin);
}

Rect TextLayout::inkBounds() const {
  Rect ink;
  for (const Line& l : lines_) ink = ink.united({l.x, l.y, l.width, l.height});
  return ink.empty() ? Rect{} : ink.intersected(bounds_);
}

}  // namespace rt
