/*
 * Turns SVG text into pixels with an external converter and supplies the colour, marking and
 * distance calculations for working on them. The functions hide and flag edit SVG as plain text,
 * which render can then write to disk and rasterise; isFlag recognises the magenta that flag
 * paints. Colours are compared by passing them through toLab and then deltaE. No state is kept
 * between calls, but render leaves its .svg and .png files beside the base path.
 */
#include "tools/art-check/Raster.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "runtime/display/BitmapData.hpp"

namespace fs = std::filesystem;

namespace raster {

namespace {
double linear(double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }
}  // namespace

Lab toLab(std::uint32_t argb) {
  double r = linear(((argb >> 16) & 255) / 255.0), g = linear(((argb >> 8) & 255) / 255.0), b = linear((argb & 255) / 255.0);
  // Dividing by the D65 white point makes x, y and z about 1 for white, so 0xFFFFFF comes out near
  // L 100, a 0, b 0. Alpha plays no part.
  double x = (0.4124 * r + 0.3576 * g + 0.1805 * b) / 0.95047, y = 0.2126 * r + 0.7152 * g + 0.0722 * b,
         z = (0.0193 * r + 0.1192 * g + 0.9505 * b) / 1.08883;
  auto fn = [](double t) { return t > 0.008856 ? std::cbrt(t) : 7.787 * t + 16.0 / 116; };
  double fx = fn(x), fy = fn(y), fz = fn(z);
  return {116 * fy - 16, 500 * (fx - fy), 200 * (fy - fz)};
}

double deltaE(const Lab& p, const Lab& q) {
  return std::sqrt((p.l - q.l) * (p.l - q.l) + (p.a - q.a) * (p.a - q.a) + (p.b - q.b) * (p.b - q.b));
}

Image render(const std::string& rsvg, const std::string& svgText, const fs::path& base) {
  fs::path svg = base.string() + ".svg", png = base.string() + ".png";
  // The temporary stream closes at the end of this statement, so the file is complete before the
  // converter opens it.
  std::ofstream(svg, std::ios::binary) << svgText;
  std::string cmd = "'" + rsvg + "' --format=png --output='" + png.string() + "' '" + svg.string() + "' 2>/dev/null";
  Image img;
  if (std::system(cmd.c_str()) != 0) return img;
  auto data = rt::BitmapData::load(png.string());
  if (!data) return img;
  img.w = data->pixelWidth(), img.h = data->pixelHeight();
  img.px.resize(static_cast<size_t>(img.w) * img.h);
  for (int y = 0; y < img.h; ++y)
    for (int x = 0; x < img.w; ++x) img.px[static_cast<size_t>(y) * img.w + x] = data->pixel(x, y);
  return img;
}

std::string hide(std::string svg, const std::string& id) {
  std::string tag = "id=\"" + id + "\"";
  // The closing quote is part of the search, so creature1 does not match creature10. An unknown id
  // leaves the text unchanged.
  size_t at = svg.find(tag);
  if (at != std::string::npos) svg.insert(at + tag.size(), " display=\"none\"");
  return svg;
}

std::string flag(std::string svg, const std::string& id) {
  // The two "none" rules carry an extra attribute selector and so outrank the first: unfilled or
  // unstroked shapes stay that way instead of growing solid.
  std::string style = "<style>#" + id + " * { fill: #FF00FF !important; stroke: #FF00FF !important; filter: none !important; "
                      "opacity: 1 !important } #" + id + " [fill=\"none\"] { fill: none !important } #" + id +
                      " [stroke=\"none\"] { stroke: none !important }</style>";
  size_t at = svg.find("<defs>");
  if (at != std::string::npos) svg.insert(at, style);
  return svg;
}

bool isFlag(std::uint32_t argb) {
  int r = (argb >> 16) & 255, g = (argb >> 8) & 255, b = argb & 255;
  // The margins admit slight rounding but not blended edges: half magenta, half white has green
  // near 128 and is rejected.
  return r > 235 && b > 235 && g < 20;
}

std::vector<float> distanceTo(const std::vector<char>& mask, int w, int h) {
  const float inf = 1e9f, d1 = 1.0f, d2 = 1.4142f;
  std::vector<float> d(mask.size(), inf);
  for (size_t i = 0; i < mask.size(); ++i)
    if (mask[i]) d[i] = 0;
  auto at = [&](int x, int y) -> float& { return d[static_cast<size_t>(y) * w + x]; };
  // Two sweeps suffice: this one carries distances right and down, the next left and up. A pixel
  // two across and one down from the mask gets 1 + 1.4142 = 2.4142, against a true 2.236. With an
  // empty mask everything stays at 1e9.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      float& v = at(x, y);
      if (x > 0) v = std::min(v, at(x - 1, y) + d1);
      if (y > 0) v = std::min(v, at(x, y - 1) + d1);
      if (x > 0 && y > 0) v = std::min(v, at(x - 1, y - 1) + d2);
      if (x + 1 < w && y > 0) v = std::min(v, at(x + 1, y - 1) + d2);
    }
  for (int y = h - 1; y >= 0; --y)
    for (int x = w - 1; x >= 0; --x) {
      float& v = at(x, y);
      if (x + 1 < w) v = std::min(v, at(x + 1, y) + d1);
      if (y + 1 < h) v = std::min(v, at(x, y + 1) + d1);
      if (x + 1 < w && y + 1 < h) v = std::min(v, at(x + 1, y + 1) + d2);
      if (x > 0 && y + 1 < h) v = std::min(v, at(x - 1, y + 1) + d2);
    }
  return d;
}

std::vector<PictureLine> readPictureTable(const std::string& tableFile, std::vector<std::string>& problems) {
  std::vector<PictureLine> lines;
  std::ifstream in(tableFile);
  if (!in) {
    problems.push_back(tableFile + ": cannot read the picture table");
    return lines;
  }
  std::string text;
  int number = 0;
  while (std::getline(in, text)) {
    ++number;
    // Comments are cut before parsing, so a line holding nothing else has no key and is skipped,
    // though it still counts towards the reported line number.
    if (size_t hash = text.find('#'); hash != std::string::npos) text.erase(hash);
    std::istringstream words(text);
    PictureLine line;
    if (!(words >> line.key)) continue;
    if (!(words >> line.stars >> line.path) || line.stars < 1 || line.stars > 3) {
      problems.push_back(tableFile + ":" + std::to_string(number) + ": expected KEY STARS ART_PATH CREATURE_ID...");
      continue;
    }
    for (std::string id; words >> id;) line.creatures.push_back(id);
    if (line.creatures.empty()) problems.push_back(tableFile + ":" + std::to_string(number) + ": no creature named");
    else lines.push_back(line);
  }
  return lines;
}

}  // namespace raster
