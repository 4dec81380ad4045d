#pragma once
#include <memory>
#include <optional>
#include <string>

#include "runtime/display/BitmapData.hpp"
#include "runtime/display/DisplayObject.hpp"
#include "runtime/display/DrawingRecord.hpp"
#include "runtime/display/TextFormat.hpp"
#include "runtime/display/TextLayout.hpp"

namespace rt {

class Fonts;

/// UTF-8 text laid out in a box and drawn with the App's Fonts service (Andika for Latin text, LXGW WenKai for
/// Chinese, Noto Sans CJK for the glyphs WenKai lacks).
///
/// The box's top-left corner is at the origin. A side of 0 follows the text (the default: a label as big as
/// what it says); with a width, lines wrap inside it when wordWrap is on. Text outside the box is clipped.
/// The layout and the rendered picture are cached until the text, the format, the box or the device scale
/// changes. Like shapes and bitmaps, a text field is never a pointer target itself: its container is.
class TextField : public DisplayObject {
 public:
  using Format = TextFormat;

  TextField() = default;
  explicit TextField(std::string text, Format format = {});

  void setText(std::string text);
  const std::string& text() const { return text_; }
  void setFormat(Format format);
  const Format& format() const { return format_; }

  /// The box in stage pixels; 0 for a side that follows the text. Negative sizes count as 0.
  void setBox(double width, double height);
  void setBoxWidth(double width) { setBox(width, box_.height); }
  void setBoxHeight(double height) { setBox(box_.width, height); }
  double boxWidth() const { return box_.width; }
  double boxHeight() const { return box_.height; }
  /// Whether "\n" starts a new line (on by default); when off it reads as a space.
  void setMultiline(bool multiline);
  bool multiline() const { return box_.multiline; }
  /// Whether lines wrap at the box's width (on by default; no effect while the width follows the text).
  void setWordWrap(bool wordWrap);
  bool wordWrap() const { return box_.wordWrap; }

  /// Size of the laid-out text (the widest line; all lines with their leading) in stage pixels.
  double textWidth() const { return layout().textWidth(); }
  double textHeight() const { return layout().textHeight(); }
  int numLines() const { return layout().numLines(); }
  /// The current layout, made on first use after a change. Needs a running App (for its Fonts).
  const TextLayout& layout() const;

  /// The text rasterised for drawing at `deviceScale` device pixels per unit of this field's space, at a
  /// density rounded by densityFor; the same object until something changes. Null when nothing shows.
  std::shared_ptr<BitmapData> picture(double deviceScale) const;
  /// Where picture()'s top-left corner sits in this field's space.
  Point pictureOrigin() const { return pictureOrigin_; }
  /// The pixel density a picture is made at for a device scale: steps of 1/32 between 1/8 and 8, so that
  /// small changes of scale (a tween, a window resize) re-render rarely.
  static double densityFor(double deviceScale);

  /// The box.
  Rect contentBounds() const override { return layout().bounds(); }
  std::string className() const override { return "TextField"; }
  /// Adds "text".
  void describe(nlohmann::json& out) const override;

 protected:
  void draw(Canvas& canvas, const Matrix& toDevice, double worldAlpha) const override;
  void recordContent(DrawingRecord& record, double) const override { record.word(stamp_); }

 private:
  Fonts& fonts() const;
  void dropLayout();

  std::string text_;
  Format format_;
  TextLayout::Box box_;
  mutable std::optional<TextLayout> layout_;
  mutable const Fonts* layoutFonts_ = nullptr;
  mutable std::shared_ptr<BitmapData> picture_;
  mutable bool pictureValid_ = false;
  mutable double pictureDensity_ = 0;
  mutable Point pictureOrigin_;
  /// A new content stamp whenever the text, its format or its box changes.
  std::uint64_t stamp_ = DrawingRecord::nextStamp();
};

}  // namespace rt
