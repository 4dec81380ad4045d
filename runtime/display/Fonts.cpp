#include "runtime/display/Fonts.hpp"

#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <tuple>

#include "runtime/app/Log.hpp"
#include "runtime/display/Utf8.hpp"

namespace rt {

namespace {

constexpr const char* kBodyFamily = "Andika";
constexpr const char* kChineseFamily = "LXGW WenKai";
constexpr const char* kFallbackFamily = "Noto Sans CJK SC";
constexpr int kFirstSize = 16;
constexpr std::size_t kMaxCharWidths = 1 << 16;
constexpr std::size_t kMaxRenderedBytes = 4u << 20;

std::string familyForRole(std::string_view name) {
  if (name == "body" || name.empty()) return kBodyFamily;
  if (name == "chinese") return kChineseFamily;
  if (name == "fallback") return kFallbackFamily;
  return std::string(name);
}

std::string lowered(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

std::string hexCodepoint(char32_t cp) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(cp));
  return buf;
}

int targetWeight(bool bold) { return bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR; }

std::string patternString(FcPattern* p, const char* object) {
  FcChar8* s = nullptr;
  if (FcPatternGetString(p, object, 0, &s) != FcResultMatch || !s) return {};
  return reinterpret_cast<const char*>(s);
}

int patternInt(FcPattern* p, const char* object, int fallback) {
  int v = 0;
  return FcPatternGetInteger(p, object, 0, &v) == FcResultMatch ? v : fallback;
}

void prepare(TTF_Font* font, bool syntheticBold) {
  // Light hinting keeps glyph shapes and advances close at every size, so a layout made at stage size
  // still fits when the text is drawn at the window's scale.
  TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
  TTF_SetFontStyle(font, syntheticBold ? TTF_STYLE_BOLD : TTF_STYLE_NORMAL);
}

}  // namespace

namespace {

Fonts::Settings settingsFromEnvironment() {
  const char* dir = std::getenv("DURAR_FONT_DIR");
  return {dir ? dir : "", true};
}

}  // namespace

Fonts::Fonts(App&) : Fonts(settingsFromEnvironment()) {}

std::vector<Fonts::KnownFile> Fonts::debianFiles() {
  const std::string andika = "/usr/share/fonts/truetype/andika/", wenkai = "/usr/share/fonts/truetype/lxgw-wenkai/",
                    noto = "/usr/share/fonts/opentype/noto/";
  // In Noto's collections the faces are JP, KR, SC, TC, HK: simplified Chinese is the third.
  return {
      {kBodyFamily, false, andika + "Andika-Regular.ttf", 0},
      {kBodyFamily, true, andika + "Andika-Bold.ttf", 0},
      {kChineseFamily, false, wenkai + "LXGWWenKai-Regular.ttf", 0},
      {kChineseFamily, true, wenkai + "LXGWWenKai-Bold.ttf", 0},
      {kFallbackFamily, false, noto + "NotoSansCJK-Regular.ttc", 2},
      {kFallbackFamily, true, noto + "NotoSansCJK-Bold.ttc", 2},
  };
}

Fonts::Fonts(Settings settings) : systemFonts_(settings.systemFonts), known_(std::move(settings.knownFiles)) {
  if (TTF_Init() != 0) logOnce("ttf-init", std::string("cannot start SDL_ttf: ") + TTF_GetError());
  if (!settings.fontDir.empty()) {
    std::error_code ec;
    if (!std::filesystem::is_directory(settings.fontDir, ec)) {
      logOnce("font-dir:" + settings.fontDir, "font folder " + settings.fontDir + " does not exist; using the system's fonts");
    } else {
      override_ = FcConfigCreate();
      // The folder's scan is cached where fontconfig keeps the system's, instead of warning there is no cache.
      static constexpr char kCacheDir[] = "<fontconfig><cachedir prefix=\"xdg\">fontconfig</cachedir></fontconfig>";
      FcConfigParseAndLoadFromMemory(override_, reinterpret_cast<const FcChar8*>(kCacheDir), FcFalse);
      if (!FcConfigAppFontAddDir(override_, reinterpret_cast<const FcChar8*>(settings.fontDir.c_str())))
        logOnce("font-dir:" + settings.fontDir, "cannot read the fonts in " + settings.fontDir);
    }
  }
}

FcConfig* Fonts::systemConfig() {
  if (system_ || !systemFonts_ || systemFailed_) return system_;
  system_ = FcInitLoadConfigAndFonts();
  if (!system_) {
    systemFailed_ = true;
    logOnce("fontconfig", "fontconfig could not load its configuration; only DURAR_FONT_DIR is searched");
  }
  return system_;
}

Fonts::~Fonts() {
  for (const OpenFace& open : open_) TTF_CloseFont(open.font);
  if (override_) FcConfigDestroy(override_);
  if (system_) FcConfigDestroy(system_);
  TTF_Quit();
}

bool Fonts::findFamily(const std::string& family, bool bold, Found& out) {
  if (override_ && findIn(override_, family, bold, out)) return true;
  if (systemFonts_ && findKnown(family, bold, out)) return true;
  FcConfig* system = systemConfig();
  return system && findIn(system, family, bold, out);
}

bool Fonts::findKnown(const std::string& family, bool bold, Found& out) const {
  std::string wanted = lowered(family);
  for (const KnownFile& k : known_) {
    if (k.bold != bold || lowered(k.family) != wanted) continue;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(k.path, ec)) continue;
    out = {k.family, k.path, k.index, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR};
    return true;
  }
  return false;
}

bool Fonts::findIn(FcConfig* config, const std::string& family, bool bold, Found& out) {
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, FC_FILE, FC_INDEX, FC_WEIGHT, FC_SLANT, nullptr);
  FcFontSet* set = FcFontList(config, pattern, objects);
  FcObjectSetDestroy(objects);
  FcPatternDestroy(pattern);
  if (!set) return false;
  // Upright before italic, then the weight nearest to the one asked for; the path breaks ties so the
  // choice does not depend on the order fontconfig lists files in.
  bool found = false;
  std::tuple<int, int, std::string> best;
  for (int i = 0; i < set->nfont; ++i) {
    FcPattern* p = set->fonts[i];
    std::string path = patternString(p, FC_FILE);
    if (path.empty()) continue;
    int weight = patternInt(p, FC_WEIGHT, FC_WEIGHT_REGULAR);
    auto rank = std::make_tuple(patternInt(p, FC_SLANT, FC_SLANT_ROMAN) != FC_SLANT_ROMAN ? 1 : 0,
                                std::abs(weight - targetWeight(bold)), path);
    if (found && rank >= best) continue;
    found = true;
    best = rank;
    out = {patternString(p, FC_FAMILY), path, patternInt(p, FC_INDEX, 0), weight};
  }
  FcFontSetDestroy(set);
  return found;
}

Fonts::FaceId Fonts::addFace(const Found& found, bool bold) {
  bool synthetic = bold && found.weight < (FC_WEIGHT_MEDIUM + FC_WEIGHT_BOLD) / 2;
  for (std::size_t i = 0; i < faces_.size(); ++i) {
    const FaceInfo& f = faces_[i];
    if (f.path == found.path && f.index == found.index && f.syntheticBold == synthetic) return static_cast<FaceId>(i);
  }
  TTF_Font* opened = TTF_OpenFontIndex(found.path.c_str(), kFirstSize, found.index);
  if (!opened) {
    logOnce("font-file:" + found.path, "cannot open font " + found.path + ": " + TTF_GetError());
    return NONE;
  }
  prepare(opened, synthetic);
  faces_.push_back({found.family, found.path, found.index, bold, synthetic});
  open_.push_back({opened, kFirstSize});
  return static_cast<FaceId>(faces_.size() - 1);
}

Fonts::FaceId Fonts::resolveChain(const std::string& family, bool bold) {
  std::vector<std::string> chain{family};
  for (const char* next : {kBodyFamily, kChineseFamily, kFallbackFamily})
    if (lowered(next) != lowered(family)) chain.emplace_back(next);
  for (const std::string& candidate : chain) {
    auto known = byName_.find({lowered(candidate), bold});
    if (known != byName_.end() && known->second != NONE) return known->second;
    Found found;
    if (findFamily(candidate, bold, found)) {
      FaceId id = addFace(found, bold);
      if (id != NONE) {
        byName_[{lowered(candidate), bold}] = id;
        return id;
      }
    }
    logOnce("font:" + lowered(candidate), "font family '" + candidate + "' is not installed; using the next face");
  }
  // Whatever the system offers as its plain sans face.
  if (systemConfig()) {
    auto found = bestSystemMatch(FcNameParse(reinterpret_cast<const FcChar8*>("sans-serif")), bold);
    if (found)
      if (FaceId id = addFace(*found, bold); id != NONE) return id;
  }
  logOnce("font:none", "no font can be opened; text is not drawn");
  return NONE;
}

Fonts::FaceId Fonts::face(std::string_view roleOrFamily, bool bold) {
  std::string key = lowered(roleOrFamily);
  auto it = byName_.find({key, bold});
  if (it != byName_.end()) return it->second;
  FaceId id = resolveChain(familyForRole(roleOrFamily), bold);
  byName_[{key, bold}] = id;
  return id;
}

bool Fonts::provides(FaceId face, char32_t cp) {
  // Coverage does not depend on the size: whatever size the face is set to will do.
  if (face < 0 || face >= static_cast<FaceId>(open_.size())) return false;
  return TTF_GlyphIsProvided32(open_[face].font, cp) != 0;
}

int Fonts::openFontCount() const { return static_cast<int>(open_.size()); }

Fonts::FaceId Fonts::faceFor(char32_t cp, std::initializer_list<FaceId> preferred, bool bold) {
  for (FaceId f : preferred)
    if (provides(f, cp)) return f;
  if (FaceId fallback = face("fallback", bold); provides(fallback, cp)) return fallback;
  auto it = byCodepoint_.find({cp, bold});
  if (it != byCodepoint_.end()) return it->second;
  FaceId id = systemFaceFor(cp, bold);
  if (id == NONE) logOnce("glyph:" + hexCodepoint(cp), "no installed font has " + hexCodepoint(cp) + "; it is left out");
  byCodepoint_[{cp, bold}] = id;
  return id;
}

std::optional<Fonts::Found> Fonts::bestSystemMatch(FcPattern* pattern, bool bold, std::optional<char32_t> mustHave) {
  if (!pattern) return std::nullopt;
  FcPatternAddInteger(pattern, FC_WEIGHT, targetWeight(bold));
  FcConfigSubstitute(system_, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result;
  FcPattern* match = FcFontMatch(system_, pattern, &result);
  FcPatternDestroy(pattern);
  if (!match) return std::nullopt;
  // fontconfig always answers with its best guess; for a character only a font that really has it will do.
  FcCharSet* has = nullptr;
  bool covers = !mustHave ||
                (FcPatternGetCharSet(match, FC_CHARSET, 0, &has) == FcResultMatch && FcCharSetHasChar(has, *mustHave));
  Found found{patternString(match, FC_FAMILY), patternString(match, FC_FILE), patternInt(match, FC_INDEX, 0),
              patternInt(match, FC_WEIGHT, FC_WEIGHT_REGULAR)};
  FcPatternDestroy(match);
  if (!covers || found.path.empty()) return std::nullopt;
  return found;
}

Fonts::FaceId Fonts::systemFaceFor(char32_t cp, bool bold) {
  if (!systemConfig()) return NONE;
  FcPattern* pattern = FcPatternCreate();
  FcCharSet* chars = FcCharSetCreate();
  FcCharSetAddChar(chars, cp);
  FcPatternAddCharSet(pattern, FC_CHARSET, chars);
  FcCharSetDestroy(chars);
  auto found = bestSystemMatch(pattern, bold, cp);
  if (!found) return NONE;
  FaceId id = addFace(*found, bold);
  return provides(id, cp) ? id : NONE;
}

const Fonts::FaceInfo& Fonts::info(FaceId face) const {
  if (face < 0 || face >= static_cast<FaceId>(faces_.size()))
    throw std::logic_error("Fonts::info: face " + std::to_string(face) + " is unknown; use an id from Fonts::face");
  return faces_[face];
}

TTF_Font* Fonts::font(FaceId face, int pixelSize) {
  if (face < 0 || face >= static_cast<FaceId>(open_.size())) return nullptr;
  pixelSize = std::clamp(pixelSize, 1, 2048);
  OpenFace& open = open_[face];
  if (open.size != pixelSize) {
    // One open face for every size: a face of a CJK collection holds megabytes of tables, and text that
    // scales in a tween would otherwise open it again at each step. Switching drops only SDL_ttf's glyph cache.
    if (TTF_SetFontSize(open.font, pixelSize) != 0) {
      logOnce("font-size:" + faces_[face].path, "cannot set font " + faces_[face].path + " to a size: " + TTF_GetError());
      return nullptr;
    }
    open.size = pixelSize;
  }
  return open.font;
}

Fonts::Metrics Fonts::metrics(FaceId face, int pixelSize) {
  std::uint64_t key = (static_cast<std::uint64_t>(face & 0xFFFF) << 32) | static_cast<std::uint32_t>(std::clamp(pixelSize, 1, 2048));
  if (auto it = metrics_.find(key); it != metrics_.end()) return it->second;
  TTF_Font* f = font(face, pixelSize);
  if (!f) return {};
  Metrics m{TTF_FontAscent(f), TTF_FontDescent(f), TTF_FontHeight(f), TTF_FontLineSkip(f)};
  if (metrics_.size() > kMaxCharWidths) metrics_.clear();
  metrics_[key] = m;
  return m;
}

int Fonts::measure(FaceId face, int pixelSize, std::string_view utf8) {
  if (utf8.empty()) return 0;
  std::size_t pos = 0;
  char32_t cp = nextCodepoint(utf8, pos);
  bool single = pos == utf8.size();
  std::uint64_t key = (static_cast<std::uint64_t>(face & 0xFFFF) << 48) |
                      (static_cast<std::uint64_t>(std::clamp(pixelSize, 1, 2048)) << 32) | cp;
  if (single) {
    auto it = charWidths_.find(key);
    if (it != charWidths_.end()) return it->second;
  }
  TTF_Font* f = font(face, pixelSize);
  if (!f) return 0;
  std::string s(utf8);
  int w = 0, h = 0;
  if (TTF_SizeUTF8(f, s.c_str(), &w, &h) != 0) w = 0;
  if (single) {
    if (charWidths_.size() > kMaxCharWidths) charWidths_.clear();
    charWidths_[key] = w;
  }
  return w;
}

std::shared_ptr<SDL_Surface> Fonts::render(FaceId face, int pixelSize, std::string_view utf8) {
  if (utf8.empty() || face < 0) return nullptr;
  std::string key(reinterpret_cast<const char*>(&face), sizeof face);
  key.append(reinterpret_cast<const char*>(&pixelSize), sizeof pixelSize).append(utf8);
  auto it = rendered_.find(key);
  if (it != rendered_.end()) {
    it->second.lastUse = ++useCounter_;
    return it->second.surface;
  }
  TTF_Font* f = font(face, pixelSize);
  if (!f) return nullptr;
  std::string s(utf8);
  SDL_Surface* raw = TTF_RenderUTF8_Blended(f, s.c_str(), SDL_Color{255, 255, 255, 255});
  if (raw && raw->format->format != SDL_PIXELFORMAT_ARGB8888) {
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(raw);
    raw = converted;
  }
  if (!raw) return nullptr;
  std::shared_ptr<SDL_Surface> surface(raw, SDL_FreeSurface);
  std::size_t bytes = static_cast<std::size_t>(raw->pitch) * raw->h;
  if (renderedBytes_ + bytes > kMaxRenderedBytes) {
    // Keep the more recently used half.
    std::vector<std::uint64_t> uses;
    for (const auto& [k, r] : rendered_) uses.push_back(r.lastUse);
    auto middle = uses.begin() + static_cast<long>(uses.size() / 2);
    std::nth_element(uses.begin(), middle, uses.end());
    std::uint64_t cutoff = uses.empty() ? 0 : *middle;
    for (auto r = rendered_.begin(); r != rendered_.end();) {
      if (r->second.lastUse <= cutoff) {
        renderedBytes_ -= static_cast<std::size_t>(r->second.surface->pitch) * r->second.surface->h;
        r = rendered_.erase(r);
      } else {
        ++r;
      }
    }
  }
  rendered_[key] = {surface, ++useCounter_};
  renderedBytes_ += bytes;
  return surface;
}

}  // namespace rt
