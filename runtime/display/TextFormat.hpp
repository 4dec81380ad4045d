#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace rt {

/// How a TextField's text looks. Sizes are in stage pixels (the em size of the face).
struct TextFormat {
  enum class Align { Left, Center, Right };
  enum class VerticalAlign { Top, Middle, Bottom };

  /// Face for Latin (and all non-Chinese) text: a role ("body": Andika) or a family name.
  std::string font = "body";
  /// Face for Chinese characters, kana, CJK punctuation and fullwidth forms: a role ("chinese": LXGW WenKai)
  /// or a family name. Either face borrows glyphs from the other, then from Noto Sans CJK, when it lacks one.
  std::string chineseFont = "chinese";
  double size = 28;
  /// 0xRRGGBB.
  unsigned color = 0x000000;
  bool bold = false;
  Align align = Align::Left;
  /// Where the text block sits in the box's height (when the box has one).
  VerticalAlign verticalAlign = VerticalAlign::Top;
  /// Extra space between lines, in stage pixels (may be negative).
  double leading = 0;

  /// "left", "center" (or "centre"), "right"; nothing for any other name.
  static std::optional<Align> parseAlign(std::string_view name) {
    if (name == "left") return Align::Left;
    if (name == "center" || name == "centre") return Align::Center;
    if (name == "right") return Align::Right;
    return std::nullopt;
  }
  /// "top", "middle" (or "center", "centre"), "bottom"; nothing for any other name.
  static std::optional<VerticalAlign> parseVerticalAlign(std::string_view name) {
    if (name == "top") return VerticalAlign::Top;
    if (name == "middle" || name == "center" || name == "centre") return VerticalAlign::Middle;
    if (name == "bottom") return VerticalAlign::Bottom;
    return std::nullopt;
  }

  /// Equal in everything but colour: a change of colour alone keeps the layout.
  bool sameShape(const TextFormat& o) const {
    return font == o.font && chineseFont == o.chineseFont && size == o.size && bold == o.bold && align == o.align &&
           verticalAlign == o.verticalAlign && leading == o.leading;
  }
  friend bool operator==(const TextFormat&, const TextFormat&) = default;
};

}  // namespace rt
