#include "tools/art-check/Camouflage.hpp"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <fstream>
#include <future>
#include <map>
#include <memory>
#include <sstream>
#include <thread>

#include "runtime/display/BitmapData.hpp"

namespace fs = std::filesystem;

namespace {

constexpr int kRing = 30;          // width of the background ring, picture pixels
constexpr double kMinDeltaE = 5;   // below this a creature cannot be told from its ring
constexpr double kMaxCovered = 1.0 / 3;

struct Lab {
  double l = 0, a = 0, b = 0;
};

double linear(double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }

Lab toLab(std::uint32_t argb) {
  double r = linear(((argb >> 16) & 255) / 255.0), g = linear(((argb >> 8) & 255) / 255.0), b = linear((argb & 255) / 255.0);
  double x = (0.4124 * r + 0.3576 * g + 0.1805 * b) / 0.95047, y = 0.2126 * r + 0.7152 * g + 0.0722 * b,
         z = (0.0193 * r + 0.1192 * g + 0.9505 * b) / 1.08883;
  auto fn = [](double t) { return t > 0.008856 ? std::cbrt(t) : 7.787 * t + 16.0 / 116; };
  double fx = fn(x), fy = fn(y), fz = fn(z);
  return {116 * fy - 16, 500 * (fx - fy), 200 * (fy - fz)};
}

/// A picture as 0xAARRGGBB pixels.
struct Image {
  int w = 0, h = 0;
  std::vector<std::uint32_t> px;
};

/// Writes the SVG text and rasterises it at its own size; an empty image when that fails.
Image render(const std::string& rsvg, const std::string& svgText, const fs::path& base) {
  fs::path svg = base.string() + ".svg", png = base.string() + ".png";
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

/// The SVG with a group hidden: the group whose id is exactly `id`.
std::string hide(std::string svg, const std::string& id) {
  std::string tag = "id=\"" + id + "\"";
  size_t at = svg.find(tag);
  if (at != std::string::npos) svg.insert(at + tag.size(), " display=\"none\"");
  return svg;
}

/// The SVG with one creature painted flat magenta, so that its pixels can be told apart exactly.
std::string flag(std::string svg, const std::string& id) {
  std::string style = "<style>#" + id + " * { fill: #FF00FF !important; stroke: #FF00FF !important; filter: none !important; "
                      "opacity: 1 !important } #" + id + " [fill=\"none\"] { fill: none !important } #" + id +
                      " [stroke=\"none\"] { stroke: none !important }</style>";
  size_t at = svg.find("<defs>");
  if (at != std::string::npos) svg.insert(at, style);
  return svg;
}

bool isFlag(std::uint32_t argb) {
  int r = (argb >> 16) & 255, g = (argb >> 8) & 255, b = argb & 255;
  return r > 235 && b > 235 && g < 20;
}

/// Chamfer distance (in pixels, about) from every pixel to the nearest pixel of the mask.
std::vector<float> distanceTo(const std::vector<char>& mask, int w, int h) {
  const float inf = 1e9f, d1 = 1.0f, d2 = 1.4142f;
  std::vector<float> d(mask.size(), inf);
  for (size_t i = 0; i < mask.size(); ++i)
    if (mask[i]) d[i] = 0;
  auto at = [&](int x, int y) -> float& { return d[static_cast<size_t>(y) * w + x]; };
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

struct Line {
  std::string key, path;
  int stars = 0;
  std::vector<std::string> creatures;
};

struct Result {
  std::vector<Camouflage::Row> rows;
  std::vector<std::string> problems;
};

/// The source text of a picture, or empty.
std::string readSvg(const std::string& artDir, const Line& line) {
  std::ifstream in(fs::path(artDir) / (line.path + ".svg"), std::ios::binary);
  std::stringstream ss;
  if (in) ss << in.rdbuf();
  return ss.str();
}

/// Measures one creature of a picture, given the picture as drawn.
Result measureCreature(const std::string& rsvg, const Line& line, const std::string& svg, const Image& full,
                       const std::string& id, const fs::path& tmp) {
  Result out;
  Camouflage::Row row;
  row.key = line.key, row.creature = id, row.stars = line.stars;
  if (svg.find("id=\"" + id + "\"") == std::string::npos) {
    out.problems.push_back(line.key + ": the picture has no group \"" + id + "\"");
    return out;
  }
  // The light falls on everything: leave it out where the flat colour has to be recognised.
  std::string unlit = hide(svg, "light");
  std::string base = (tmp / (line.key + "-" + id)).string();
  Image alone = render(rsvg, flag(hide(unlit, "fg"), id), base + "-alone");
  Image seen = render(rsvg, flag(unlit, id), base + "-seen");
  if (alone.px.size() != full.px.size() || seen.px.size() != full.px.size()) {
    out.problems.push_back(line.key + ": cannot rasterise the creature " + id);
    return out;
  }
  std::vector<char> mask(full.px.size(), 0);
  long visible = 0;
  Lab inside{}, ring{};
  for (size_t i = 0; i < full.px.size(); ++i) {
    if (!isFlag(alone.px[i])) continue;
    mask[i] = 1;
    ++row.pixels;
    if (!isFlag(seen.px[i])) continue;
    ++visible;
    Lab c = toLab(full.px[i]);
    inside.l += c.l, inside.a += c.a, inside.b += c.b;
  }
  std::vector<float> dist = distanceTo(mask, full.w, full.h);
  long ringCount = 0;
  for (size_t i = 0; i < full.px.size(); ++i) {
    if (mask[i] || dist[i] > kRing) continue;
    ++ringCount;
    Lab c = toLab(full.px[i]);
    ring.l += c.l, ring.a += c.a, ring.b += c.b;
  }
  if (row.pixels == 0 || visible == 0 || ringCount == 0) {
    out.problems.push_back(line.key + ": " + id + " draws no visible pixels");
    out.rows.push_back(row);
    return out;
  }
  row.covered = 1.0 - static_cast<double>(visible) / static_cast<double>(row.pixels);
  double v = static_cast<double>(visible), r = static_cast<double>(ringCount);
  row.deltaE = std::sqrt(std::pow(inside.l / v - ring.l / r, 2) + std::pow(inside.a / v - ring.a / r, 2) +
                         std::pow(inside.b / v - ring.b / r, 2));
  out.rows.push_back(row);
  return out;
}

/// Runs the jobs a few at a time (each rasterisation is a process of its own, and the pictures are large).
template <typename T>
std::vector<T> inParallel(std::vector<std::function<T()>> jobs) {
  unsigned width = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
  std::vector<T> results(jobs.size());
  for (size_t first = 0; first < jobs.size(); first += width) {
    std::vector<std::future<T>> running;
    for (size_t i = first; i < std::min(jobs.size(), first + width); ++i) running.push_back(std::async(std::launch::async, jobs[i]));
    for (size_t i = 0; i < running.size(); ++i) results[first + i] = running[i].get();
  }
  return results;
}

}  // namespace

Camouflage::Camouflage(std::string artDir, std::string rsvg) : artDir_(std::move(artDir)), rsvg_(std::move(rsvg)) {}

void Camouflage::measure(const std::string& tableFile) {
  std::ifstream in(tableFile);
  if (!in) {
    problems_.push_back(tableFile + ": cannot read the picture table");
    return;
  }
  std::vector<Line> lines;
  std::string text;
  int number = 0;
  while (std::getline(in, text)) {
    ++number;
    if (size_t hash = text.find('#'); hash != std::string::npos) text.erase(hash);
    std::istringstream words(text);
    Line line;
    if (!(words >> line.key)) continue;
    std::string id;
    if (!(words >> line.stars >> line.path) || line.stars < 1 || line.stars > 3) {
      problems_.push_back(tableFile + ":" + std::to_string(number) + ": expected KEY STARS ART_PATH CREATURE_ID...");
      continue;
    }
    while (words >> id) line.creatures.push_back(id);
    if (line.creatures.empty()) problems_.push_back(tableFile + ":" + std::to_string(number) + ": no creature named");
    else lines.push_back(line);
  }
  fs::path tmp = fs::temp_directory_path() / ("art-check-" + std::to_string(std::hash<std::string>{}(tableFile)) + "-" +
                                             std::to_string(static_cast<long>(std::chrono::steady_clock::now().time_since_epoch().count())));
  fs::create_directories(tmp);
  std::vector<std::string> sources;
  std::vector<std::function<Image()>> renders;
  for (const Line& line : lines) {
    sources.push_back(readSvg(artDir_, line));
    if (sources.back().empty()) problems_.push_back(line.key + ": cannot read " + artDir_ + "/" + line.path + ".svg");
    std::string svg = sources.back(), base = (tmp / (line.key + "-full")).string(), rsvg = rsvg_;
    renders.push_back([svg, base, rsvg] { return svg.empty() ? Image{} : render(rsvg, svg, base); });
  }
  std::vector<Image> full = inParallel(std::move(renders));
  std::vector<std::function<Result()>> jobs;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (sources[i].empty()) continue;
    if (full[i].px.empty()) {
      problems_.push_back(lines[i].key + ": " + rsvg_ + " cannot rasterise " + lines[i].path + ".svg");
      continue;
    }
    for (const std::string& id : lines[i].creatures)
      jobs.push_back([this, i, id, &lines, &sources, &full, tmp] {
        return measureCreature(rsvg_, lines[i], sources[i], full[i], id, tmp);
      });
  }
  std::vector<Result> results = inParallel(std::move(jobs));
  std::error_code ignored;
  fs::remove_all(tmp, ignored);
  for (Result& r : results) {
    rows_.insert(rows_.end(), r.rows.begin(), r.rows.end());
    problems_.insert(problems_.end(), r.problems.begin(), r.problems.end());
  }
}

std::string Camouflage::table() const {
  std::string out = "picture  stars  creature     pixels   deltaE  covered\n";
  char buf[160];
  std::map<int, std::pair<double, int>> byStars;
  for (const Row& r : rows_) {
    std::snprintf(buf, sizeof buf, "%-8s %5d  %-11s %7ld  %7.1f  %6.1f%%\n", r.key.c_str(), r.stars, r.creature.c_str(),
                  r.pixels, r.deltaE, 100 * r.covered);
    out += buf;
    byStars[r.stars].first += r.deltaE;
    byStars[r.stars].second += 1;
  }
  for (const auto& [stars, sum] : byStars) {
    std::snprintf(buf, sizeof buf, "mean deltaE of %d-star pictures: %.1f (%d creatures)\n", stars, sum.first / sum.second,
                  sum.second);
    out += buf;
  }
  return out;
}

std::vector<std::string> Camouflage::problems() const {
  std::vector<std::string> out = problems_;
  char buf[200];
  std::map<int, std::pair<double, int>> byStars;
  for (const Row& r : rows_) {
    if (r.pixels == 0) continue;
    if (r.deltaE < kMinDeltaE) {
      std::snprintf(buf, sizeof buf, "%s: %s differs from its surroundings by only %.1f (at least %.0f)", r.key.c_str(),
                    r.creature.c_str(), r.deltaE, kMinDeltaE);
      out.push_back(buf);
    }
    if (r.covered > kMaxCovered) {
      std::snprintf(buf, sizeof buf, "%s: %s is %.0f%% covered (at most a third)", r.key.c_str(), r.creature.c_str(),
                    100 * r.covered);
      out.push_back(buf);
    }
    byStars[r.stars].first += r.deltaE;
    byStars[r.stars].second += 1;
  }
  double previous = 1e9;
  for (const auto& [stars, sum] : byStars) {
    double mean = sum.first / sum.second;
    if (mean >= previous) {
      std::snprintf(buf, sizeof buf, "%d-star pictures are no harder than easier ones (mean deltaE %.1f, before %.1f)",
                    stars, mean, previous);
      out.push_back(buf);
    }
    previous = mean;
  }
  return out;
}
