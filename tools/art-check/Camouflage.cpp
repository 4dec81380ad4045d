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


namespace fs = std::filesystem;
using raster::Image;
using raster::Lab;
using raster::distanceTo;
using raster::flag;
using raster::hide;
using raster::isFlag;
using raster::render;
using raster::toLab;

namespace {

constexpr int kRing = 30;          // width of the background ring, picture pixels
constexpr double kMinDeltaE = 5;   // below this a creature cannot be told from its ring
constexpr double kMaxCovered = 1.0 / 3;

using Line = raster::PictureLine;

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
                       const std::string& id, const fs::path& tmp, const Camouflage::OnCreature& also) {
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
  if (also) also({line.key, id, line.stars, full, alone, seen});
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

void Camouflage::measure(const std::string& tableFile, const OnCreature& also) {
  const std::vector<Line> lines = raster::readPictureTable(tableFile, problems_);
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
      jobs.push_back([this, i, id, &lines, &sources, &full, tmp, &also] {
        return measureCreature(rsvg_, lines[i], sources[i], full[i], id, tmp, also);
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
