#pragma once
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "runtime/display/Clip.hpp"
#include "runtime/display/Geometry.hpp"
#include "runtime/display/TextFormat.hpp"

namespace rt {

/// One symbol of the art library as read from its JSON file: what Library::create builds and what the
/// art checker inspects. assets/README.md describes the format.
struct SymbolSpec {
  enum class Kind { Clip, Button, Bitmap, Text };
  /// "clip", "button", "bitmap" or "text", as the library files write it.
  static const char* kindName(Kind kind);

  /// An inline vector figure.
  struct Shape {
    enum class Type { Rect, RoundRect, Circle, Ellipse, Polygon };
    Type type = Type::Rect;
    double x = 0, y = 0, width = 0, height = 0, radius = 0;
    /// A polygon's corners, offset by x and y.
    std::vector<Point> points;
    std::optional<unsigned> fill;
    double fillAlpha = 1;
    std::optional<unsigned> line;
    double lineWidth = 0, lineAlpha = 1;
  };

  /// A text field: its format, box and default text per language ("" holds a text for every language).
  struct Text {
    TextFormat format;
    /// The box; 0 sizes the field to its text.
    double width = 0, height = 0;
    bool multiline = true, wordWrap = true;
    std::map<std::string, std::string> text;
    /// The text for a language, else the one for every language, else the English one, else empty.
    const std::string& textFor(const std::string& lang) const;
  };

  /// What one child (a timeline child of a clip, or a button state) is made of: another symbol, a picture
  /// (a bitmap symbol), a shape or a text, with its instance name and poses.
  struct Child {
    std::string name;
    std::string symbol;
    std::string picture;
    std::optional<Shape> shape;
    std::optional<Text> text;
    int firstFrame = 1, lastFrame = 1;
    std::vector<Clip::Keyframe> keys;
    /// Where it was declared ("Card/children/2"), for messages.
    std::string where;
  };

  std::string className;
  Kind kind = Kind::Clip;
  /// The library file that declared it (its file name).
  std::string file;

  // clip
  int totalFrames = 1;
  std::vector<Clip::Label> labels;
  std::vector<Child> children;
  /// Its frames "en", "tc" and "sc" hold the language versions of its content.
  bool languages = false;
  /// Starts playing when made (clips are made stopped on frame 1 otherwise).
  bool autoPlay = false;
  /// Frames at which the clip stops on arriving (Flash's stop() on a frame): an animation that holds its end,
  /// or one of several animations laid side by side, each started by a goto.
  std::vector<int> stops;

  // button
  std::optional<Child> up, over, down, hit;

  // bitmap: the picture's path under assets/art without ".svg"; pictures under "zoom/" are made at 2x
  std::string art;
  double density = 1;

  // text
  Text text;
};

}  // namespace rt
