#include "runtime/display/TextField.hpp"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include <nlohmann/json.hpp>

#include "runtime/app/App.hpp"
#include "runtime/display/Fonts.hpp"
#include "runtime/render/Canvas.hpp"

namespace rt {

namespace {

constexpr int kMaxPicturePixels = 4096;

// Lays white glyphs over the picture in the field's one colour: only coverage adds up, so edges keep
// their colour instead of darkening against the transparent background.
void blendCoverage(const SDL_Surface& glyphs, SDL_Surface* target, int dx, int dy, std::uint32_t rgb) {
  int x0 = std::max(0, -dx), y0 = std::max(0, -dy);
  int x1 = std::min(glyphs.w, target->w - dx), y1 = std::min(glyphs.h, target->h - dy);
  for (int y = y0; y < y1; ++y) {
    const auto* src = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(glyphs.pixels) +
                                                             static_cast<long>(y) * glyphs.pitch);
    auto* dst = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(target->pixels) +
                                                 static_cast<long>(y + dy) * target->pitch);
    for (int x = x0; x < x1; ++x) {
      std::uint32_t sa = src[x] >> 24;
      if (sa == 0) continue;
      std::uint32_t da = dst[x + dx] >> 24;
      std::uint32_t a = sa + (da * (255 - sa) + 127) / 255;
      dst[x + dx] = (a << 24) | rgb;
    }
  }
}

}  // namespace

TextField::TextField(std::string text, Format format) : text_(std::move(text)), format_(std::move(format)) {}

void TextField::setText(std::string text) {
  if (text == text_) return;
  text_ = std::move(text);
  dropLayout();
}

void TextField::setFormat(Format format) {
  if (format == format_) return;
  bool sameShape = format.sameShape(format_);
  format_ = std::move(format);
  if (sameShape) {
    pictureValid_ = false;
    stamp_ = DrawingRecord::nextStamp();
  } else {
    dropLayout();
  }
}

void TextField::setBox(double width, double height) {
  TextLayout::Box box = box_;
  // NaN, infinite and negative sizes all mean "follow the text".
  box.width = std::isfinite(width) && width > 0 ? width : 0;
  box.height = std::isfinite(height) && height > 0 ? height : 0;
  if (box == box_) return;
  box_ = box;
  dropLayout();
}

void TextField::setMultiline(bool multiline) {
  if (multiline == box_.multiline) return;
  box_.multiline = multiline;
  dropLayout();
}

void TextField::setWordWrap(bool wordWrap) {
  if (wordWrap == box_.wordWrap) return;
  box_.wordWrap = wordWrap;
  dropLayout();
}

void TextField::dropLayout() {
  layout_.reset();
  pictureValid_ = false;
  stamp_ = DrawingRecord::nextStamp();
}

Fonts& TextField::fonts() const { return App::current().service<Fonts>(); }

const TextLayout& TextField::layout() const {
  Fonts& f = fonts();
  // Face ids belong to one Fonts object: a layout made with another app's fonts is made again.
  if (!layout_ || layoutFonts_ != &f) {
    layout_ = TextLayout::compute(f, text_, format_, box_);
    layoutFonts_ = &f;
    pictureValid_ = false;
  }
  return *layout_;
}

double TextField::densityFor(double deviceScale) {
  if (!(deviceScale > 0)) return 1;
  double s = std::clamp(deviceScale, 0.125, 8.0);
  return std::round(s * 32) / 32;
}

std::shared_ptr<BitmapData> TextField::picture(double deviceScale) const {
  const TextLayout& lay = layout();
  Rect ink = lay.inkBounds();
  double density = densityFor(deviceScale);
  // A huge box at a high zoom would make a huge picture: beyond the limit it is drawn a little soft instead.
  if (!ink.empty()) density = std::min({density, kMaxPicturePixels / ink.width, kMaxPicturePixels / ink.height});
  if (pictureValid_ && density == pictureDensity_) return picture_;
  pictureValid_ = true;
  pictureDensity_ = density;
  picture_.reset();
  if (ink.empty()) return nullptr;

  int ox = static_cast<int>(std::floor(ink.x * density)), oy = static_cast<int>(std::floor(ink.y * density));
  int w = static_cast<int>(std::ceil(ink.right() * density)) - ox;
  int h = static_cast<int>(std::ceil(ink.bottom() * density)) - oy;
  auto pic = std::make_shared<BitmapData>(w, h, density);
  Fonts& f = fonts();
  int px = std::max(1, static_cast<int>(std::lround(lay.pixelSize() * lay.sizeFactor() * density)));
  std::uint32_t rgb = format_.color & 0xFFFFFF;
  SDL_Surface* target = pic->surface();
  for (const TextLayout::Line& line : lay.lines()) {
    long baseline = std::lround((line.y + line.ascent) * density);
    for (const TextLayout::Run& run : line.runs) {
      auto glyphs = f.render(run.face, px, std::string_view(lay.text()).substr(run.begin, run.end - run.begin));
      if (!glyphs) continue;
      int dx = static_cast<int>(std::lround((line.x + run.x) * density)) - ox;
      int dy = static_cast<int>(baseline - f.metrics(run.face, px).ascent) - oy;
      blendCoverage(*glyphs, target, dx, dy, rgb);
    }
  }
  pic->markChanged();
  picture_ = std::move(pic);
  pictureOrigin_ = {ox / density, oy / density};
  return picture_;
}

void TextField::draw(Canvas& canvas, const Matrix& toDevice, double worldAlpha) const {
  double scale = std::sqrt(std::abs(toDevice.determinant()));
  if (!(scale > 0)) return;
  std::shared_ptr<BitmapData> pic = picture(scale);
  if (!pic) return;
  Matrix m = toDevice * Matrix::translation(pictureOrigin_.x, pictureOrigin_.y);
  // Unrotated text lands on whole device pixels, so a picture made at the device's scale stays sharp.
  if (m.b == 0 && m.c == 0) {
    m.tx = std::round(m.tx);
    m.ty = std::round(m.ty);
  }
  canvas.drawBitmap(*pic, m, worldAlpha, true);
}

void TextField::describe(nlohmann::json& out) const {
  DisplayObject::describe(out);
  out["text"] = text_;
}

}  // namespace rt
