#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/display/Fonts.hpp"
#include "runtime/display/Geometry.hpp"
#include "runtime/display/TextFormat.hpp"

namespace rt {

/// Text broken into lines and placed in a box, in stage pixels of the text's own space.
///
/// Each character is drawn by a face chosen by its script (Chinese characters, kana, CJK punctuation and
/// fullwidth forms by the format's Chinese face, everything else by its Latin face; quotes, dashes and
/// ellipses follow the text around them), and by another face when that one lacks the glyph. Lines break
/// between words in Latin text (a word longer than the line breaks between characters) and between
/// characters in Chinese text; closing punctuation never starts a line and opening punctuation never ends
/// one (the neighbouring character moves with it).
class TextLayout {
 public:
  struct Box {
    /// 0: as wide as the text (no wrapping).
    double width = 0;
    /// 0: as tall as the text.
    double height = 0;
    /// Whether "\n" starts a new line; otherwise it reads as a space.
    bool multiline = true;
    /// Whether lines wrap at the box's width.
    bool wordWrap = true;
    friend bool operator==(const Box&, const Box&) = default;
  };

  /// Characters of one face on one line, drawn as one string. `begin`/`end` are byte offsets into text().
  struct Run {
    std::size_t begin = 0, end = 0;
    Fonts::FaceId face = Fonts::NONE;
    /// From the line's left edge.
    double x = 0;
    double width = 0;
  };

  struct Line {
    /// Byte range of the line's text, without the spaces it ends with and without the newline.
    std::size_t begin = 0, end = 0;
    /// The line's box in the text's space (x after alignment); width excludes the spaces at its end.
    double x = 0, y = 0, width = 0, height = 0;
    /// Baseline below the line's top.
    double ascent = 0;
    std::vector<Run> runs;
  };

  TextLayout() = default;

  /// Lays out `text` (UTF-8; malformed bytes read as U+FFFD, "\r\n" as "\n").
  static TextLayout compute(Fonts& fonts, std::string_view text, const TextFormat& format, const Box& box);

  /// The text the byte offsets of lines and runs refer to (the input, cleaned up).
  const std::string& text() const { return text_; }
  const std::vector<Line>& lines() const { return lines_; }
  /// 0 for empty text; a "\n" at the end adds an empty line.
  int numLines() const { return static_cast<int>(lines_.size()); }
  /// The text of one line; throws std::logic_error outside 0..numLines()-1.
  std::string lineText(int line) const;
  /// The widest line and the height of all lines with the leading between them.
  double textWidth() const { return textWidth_; }
  double textHeight() const { return textHeight_; }
  /// The box, with a side of 0 replaced by the text's size.
  Rect bounds() const { return bounds_; }
  /// Where glyphs are, inside bounds(): the lines' boxes, clipped to the box.
  Rect inkBounds() const;
  /// The size the layout was measured at (the format's size in whole pixels).
  int pixelSize() const { return pixelSize_; }
  /// Stage pixels per pixel of pixelSize(): format size / pixelSize().
  double sizeFactor() const { return sizeFactor_; }

 private:
  std::string text_;
  std::vector<Line> lines_;
  double textWidth_ = 0, textHeight_ = 0;
  Rect bounds_;
  int pixelSize_ = 0;
  double sizeFactor_ = 1;
};

}  // namespace rt
