#pragma once
#include <cstdint>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

struct _TTF_Font;
struct SDL_Surface;
struct _FcConfig;
struct _FcPattern;

namespace rt {

class App;

/// The app's fonts: finds faces through fontconfig by family name and opens each once with SDL_ttf, set to
/// the pixel size a call asks for (a face's tables are loaded once, whatever sizes the text is drawn at). Roles name the game's faces: "body" (Andika, Latin text), "chinese" (LXGW WenKai) and
/// "fallback" (Noto Sans CJK, for the few glyphs WenKai lacks); any other name is a family name.
///
/// A folder in DURAR_FONT_DIR is searched first, so a build can ship its own files; then the files where
/// Debian installs the game's faces, opened by path; fontconfig's configuration (a scan of every installed
/// font) is loaded only for what neither has: another family, a missing file, a glyph no face here has.
/// A family that cannot be found is logged once and replaced by the next face of the chain
/// (requested, body, chinese, fallback, the system's default sans); nothing here throws on a missing font.
class Fonts {
 public:
  using FaceId = int;
  static constexpr FaceId NONE = -1;

  /// A file known to hold a family's regular or bold face.
  struct KnownFile {
    std::string family;
    bool bold = false;
    std::string path;
    int index = 0;
  };
  /// Where Debian's packages put the game's faces (fonts-andika, fonts-lxgw-wenkai, fonts-noto-cjk).
  static std::vector<KnownFile> debianFiles();

  struct Settings {
    /// Searched first; empty for none.
    std::string fontDir;
    /// Whether the system's fonts (the known files, then fontconfig's configuration) are searched at all.
    bool systemFonts = true;
    /// Tried, in order, before fontconfig; a file that is not there is passed over.
    std::vector<KnownFile> knownFiles = debianFiles();
  };

  /// What a face is: the file (and face index inside a collection) that fontconfig found.
  struct FaceInfo {
    std::string family;
    std::string path;
    int index = 0;
    bool bold = false;
    /// Bold was asked for but the family has no bold file: SDL_ttf emboldens the regular one.
    bool syntheticBold = false;
  };

  /// Vertical metrics in pixels at one size; descent is negative (below the baseline).
  struct Metrics {
    int ascent = 0, descent = 0, height = 0, lineSkip = 0;
  };

  /// The App's service: settings from the environment (DURAR_FONT_DIR).
  explicit Fonts(App& app);
  explicit Fonts(Settings settings);
  ~Fonts();
  Fonts(const Fonts&) = delete;
  Fonts& operator=(const Fonts&) = delete;

  /// The face for a role or family name, bold or regular; NONE only when no font at all can be opened.
  FaceId face(std::string_view roleOrFamily, bool bold = false);
  /// The first of `preferred` that has a glyph for `cp`, else the CJK fallback, else any installed font that
  /// has it; NONE when no font has it (the character is then left out rather than drawn as a box).
  FaceId faceFor(char32_t cp, std::initializer_list<FaceId> preferred, bool bold = false);
  bool provides(FaceId face, char32_t cp);
  /// Throws std::logic_error for an id this object did not give out.
  const FaceInfo& info(FaceId face) const;

  /// The face set to a pixel size; null for NONE or a file SDL_ttf cannot open. The face is shared by every
  /// size: the pointer is at that size until the next call of this object.
  _TTF_Font* font(FaceId face, int pixelSize);
  Metrics metrics(FaceId face, int pixelSize);
  /// Width in pixels of a UTF-8 string drawn on one line (kerning and shaping included).
  int measure(FaceId face, int pixelSize, std::string_view utf8);
  /// The string rendered white on transparent (ARGB8888), drawn from the surface's left edge with the face's
  /// ascent below its top; null when there is nothing to draw. Recently rendered strings come from a cache
  /// (bounded in bytes), so text that is drawn again at the same size costs only a lookup.
  std::shared_ptr<SDL_Surface> render(FaceId face, int pixelSize, std::string_view utf8);

  /// Whether fontconfig's configuration of the system's fonts has been loaded (it is, lazily, only when a
  /// face or a glyph was not found otherwise).
  bool systemScanned() const { return system_ != nullptr; }

  /// How many fonts SDL_ttf has open now (one a face).
  int openFontCount() const;
  /// Bytes of rendered strings held in the cache now.
  std::size_t renderedBytes() const { return renderedBytes_; }

 private:
  struct Found {
    std::string family, path;
    int index = 0;
    int weight = 0;
  };
  bool findFamily(const std::string& family, bool bold, Found& out);
  static bool findIn(_FcConfig* config, const std::string& family, bool bold, Found& out);
  bool findKnown(const std::string& family, bool bold, Found& out) const;
  /// fontconfig's system configuration, loaded on first use; null when there is none or it is not searched.
  _FcConfig* systemConfig();
  /// The system's best font for a pattern (which it takes and frees) at the weight asked; with `mustHave`,
  /// only a font that really has that character.
  std::optional<Found> bestSystemMatch(_FcPattern* pattern, bool bold, std::optional<char32_t> mustHave = {});
  FaceId addFace(const Found& found, bool bold);
  FaceId resolveChain(const std::string& family, bool bold);
  FaceId systemFaceFor(char32_t cp, bool bold);

  std::vector<FaceInfo> faces_;
  struct OpenFace {
    _TTF_Font* font = nullptr;
    int size = 0;
  };
  std::vector<OpenFace> open_;  // by face id
  std::map<std::pair<std::string, bool>, FaceId> byName_;
  std::map<std::pair<char32_t, bool>, FaceId> byCodepoint_;
  // Metrics by face and size, so laying out and drawing at several sizes does not switch the face back and forth.
  std::unordered_map<std::uint64_t, Metrics> metrics_;
  // Widths of single characters (most of Chinese text is measured one character at a time).
  std::unordered_map<std::uint64_t, int> charWidths_;
  struct Rendered {
    std::shared_ptr<SDL_Surface> surface;
    std::uint64_t lastUse = 0;
  };
  std::unordered_map<std::string, Rendered> rendered_;
  std::size_t renderedBytes_ = 0;
  std::uint64_t useCounter_ = 0;
  _FcConfig* override_ = nullptr;
  _FcConfig* system_ = nullptr;
  bool systemFonts_ = true, systemFailed_ = false;
  std::vector<KnownFile> known_;
};

}  // namespace rt
