/*
 * Estimates how often a tap aimed at a drawn creature lands on its hit area, and whether that area
 * reaches too far beyond the drawing. measure() rasterises the creatures in parallel batches, then
 * sends simulated taps one by one to the hit-area clip built from the library. It leaves its
 * results in rows_ and its failures in problems_, which table() and problems() turn into text, so
 * it has to run before them. The taps come from a fixed seed, which makes the figures repeatable.
 */
#include "tools/art-check/AimModel.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <limits>
#include <random>
#include <numbers>
#include <thread>

#include "runtime/display/Clip.hpp"
#include "runtime/library/Library.hpp"
#include "tools/art-check/Raster.hpp"

namespace fs = std::filesystem;

namespace {

// Together these give 2000 x 5 = 10000 simulated taps for a measured creature.
constexpr int kAimPoints = 2000, kTapsPerPoint = 5;
constexpr std::uint32_t kSeed = 20270103;

using Line = raster::PictureLine;

/// A creature as drawn: which pixels of the picture it covers.
struct Silhouette {
  int w = 0, h = 0;
  std::vector<char> on;
};

/// The creature's group alone, painted flat, rasterised at the picture's own size on a clear ground (so its
/// thinnest legs and antennae count too); empty when rsvg-convert fails.
Silhouette silhouette(const std::string& rsvg, std::string svg, const std::string& id, const fs::path& base) {
  // The first rule hides the root's other children, so the group has to be a direct child of the
  // svg element or it would vanish with its parent. The later rules are more specific than the
  // flat paint and keep unfilled or unstroked shapes that way; otherwise an outline would turn
  // into a solid blob.
  std::string style = "<style>svg > :not(defs):not(#" + id + ") { display: none !important } #" + id +
                      " * { fill: #FF00FF !important; stroke: #FF00FF !important; filter: none !important; "
                      "opacity: 1 !important } #" + id + " [fill=\"none\"] { fill: none !important } #" + id +
                      " [stroke=\"none\"] { stroke: none !important }</style>";
  if (size_t at = svg.find("<defs>"); at != std::string::npos) svg.insert(at, style);
  const raster::Image image = raster::render(rsvg, svg, base);
  Silhouette out;
  out.w = image.w, out.h = image.h;
  out.on.resize(image.px.size());
  // The top byte is the alpha, so an edge pixel counts once it is about 38% covered (96 of 255).
  for (size_t i = 0; i < image.px.size(); ++i) out.on[i] = (image.px[i] >> 24) >= 96;
  return out;
}

/// Squared Euclidean distance along one line to the nearest zero of f (Felzenszwalb and Huttenlocher); f
/// holds 0 on the silhouette and a large finite number elsewhere.
void distance1d(const std::vector<double>& f, std::vector<double>& d) {
  // Builds the lower envelope of the parabolas rooted at each position: v holds the roots that
  // remain and z the borders between them. For f = {0, 1e12, 0}, the middle root is dropped, the
  // outer two meet at 1, and d becomes {0, 1, 0}. The line must not be empty, since v[0] is
  // written at once.
  const int n = static_cast<int>(f.size());
  std::vector<int> v(n);
  std::vector<double> z(n + 1);
  int k = 0;
  v[0] = 0, z[0] = -std::numeric_limits<double>::infinity(), z[1] = std::numeric_limits<double>::infinity();
  auto meet = [&](int q, int p) { return ((f[q] + double(q) * q) - (f[p] + double(p) * p)) / (2.0 * q - 2.0 * p); };
  for (int q = 1; q < n; ++q) {
    double s = meet(q, v[k]);
    while (s <= z[k]) s = meet(q, v[--k]);
    // The loop above stops at k = 0 at the latest, because z[0] is minus infinity and s is finite.
    ++k;
    v[k] = q, z[k] = s, z[k + 1] = std::numeric_limits<double>::infinity();
  }
  k = 0;
  for (int q = 0; q < n; ++q) {
    while (z[k + 1] < q) ++k;
    d[q] = (q - v[k]) * double(q - v[k]) + f[v[k]];
  }
}

/// Euclidean distance from every pixel to the nearest pixel of the silhouette.
std::vector<double> distances(const Silhouette& s) {
  // Must stay finite: with a real infinity, two empty positions would give infinity minus infinity
  // in meet(), which is not a number.
  const double inf = 1e12;
  std::vector<double> grid(s.on.size());
  for (size_t i = 0; i < s.on.size(); ++i) grid[i] = s.on[i] ? 0 : inf;
  std::vector<double> f(std::max(s.w, s.h)), d(std::max(s.w, s.h));
  // Columns first, then rows over their squared results; the root is taken last. A lone silhouette
  // pixel 3 columns and 4 rows away gives 16 after the column pass, 9 + 16 = 25 after the row
  // pass, and so 5.
  for (int x = 0; x < s.w; ++x) {
    f.resize(s.h), d.resize(s.h);
    for (int y = 0; y < s.h; ++y) f[y] = grid[static_cast<size_t>(y) * s.w + x];
    distance1d(f, d);
    for (int y = 0; y < s.h; ++y) grid[static_cast<size_t>(y) * s.w + x] = d[y];
  }
  for (int y = 0; y < s.h; ++y) {
    f.assign(grid.begin() + static_cast<long>(y) * s.w, grid.begin() + static_cast<long>(y + 1) * s.w);
    d.resize(s.w);
    distance1d(f, d);
    for (int x = 0; x < s.w; ++x) grid[static_cast<size_t>(y) * s.w + x] = std::sqrt(d[x]);
  }
  return grid;
}

/// A uniform number in (0, 1) from the generator's raw output, the same on every standard library.
double uniform(std::mt19937& gen) { return (static_cast<double>(gen()) + 0.5) / 4294967296.0; }

// Maps a group id to its hit area's name: "creature" gives "bug", "creature2" gives "b2". The
// first eight characters are dropped without being compared.
std::string areaName(const std::string& creature) {
  return creature == "creature" ? "bug" : "b" + creature.substr(std::string("creature").size());
}

}  // namespace

AimModel::AimModel(std::string artDir, std::string libraryDir, std::string builtDir, std::string rsvg)
    : artDir_(std::move(artDir)), libraryDir_(std::move(libraryDir)), builtDir_(std::move(builtDir)), rsvg_(std::move(rsvg)) {}

void AimModel::measure(const std::string& tableFile) {
  std::vector<std::string> tableProblems;  // the camouflage check reports those
  const std::vector<Line> lines = raster::readPictureTable(tableFile, tableProblems);
  fs::path tmp = fs::temp_directory_path() /
                 ("aim-model-" + std::to_string(static_cast<long>(std::chrono::steady_clock::now().time_since_epoch().count())));
  fs::create_directories(tmp);
  struct Job {
    size_t line;
    std::string id;
    std::future<Silhouette> shape;
  };
  std::vector<Job> jobs;
  std::vector<std::string> sources(lines.size());
  for (size_t i = 0; i < lines.size(); ++i) {
    std::ifstream svgIn(fs::path(artDir_) / (lines[i].path + ".svg"), std::ios::binary);
    std::stringstream ss;
    if (svgIn) ss << svgIn.rdbuf();
    const std::string& svg = sources[i] = ss.str();
    // Covers a file that cannot be opened as well as an empty one, as both leave no text.
    if (svg.empty()) {
      problems_.push_back(lines[i].key + ": cannot read " + artDir_ + "/" + lines[i].path + ".svg");
      continue;
    }
    for (const std::string& id : lines[i].creatures) {
      if (svg.find("id=\"" + id + "\"") == std::string::npos) {
        problems_.push_back(lines[i].key + ": the picture has no group \"" + id + "\"");
        continue;
      }
      jobs.push_back({i, id, {}});
    }
  }
  // Rasterising is a process each; a few at a time.
  const size_t width = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
  // Works in batches: with a width of 8, 20 jobs run as 8, 8 and 4. The clamp also turns a
  // reported thread count of 0 into 1, without which this loop would not advance.
  for (size_t first = 0; first < jobs.size(); first += width) {
    for (size_t j = first; j < std::min(jobs.size(), first + width); ++j) {
      const Line& line = lines[jobs[j].line];
      jobs[j].shape = std::async(std::launch::async, silhouette, rsvg_, sources[jobs[j].line], jobs[j].id,
                                 tmp / (line.key + "-" + jobs[j].id));
    }
    for (size_t j = first; j < std::min(jobs.size(), first + width); ++j) jobs[j].shape.wait();
  }

  rt::Library library(libraryDir_, builtDir_);
  // Converts stage pixels to picture pixels, the unit of the silhouettes and taps below. At a
  // scale of 0.5, 10 stage pixels would be 20 picture pixels.
  const double sigma = AIM_ERROR / START_SCALE, far = FAR / START_SCALE;
  for (Job& job : jobs) {
    const Line& line = lines[job.line];
    Row row;
    row.key = line.key, row.creature = job.id, row.area = areaName(job.id);
    // An exception thrown while rasterising surfaces here, since wait() does not rethrow it.
    const Silhouette shape = job.shape.get();
    std::vector<size_t> pixels;
    for (size_t i = 0; i < shape.on.size(); ++i)
      if (shape.on[i]) pixels.push_back(i);
    if (pixels.empty()) {
      problems_.push_back(line.key + ": " + job.id + " cannot be rasterised or draws nothing");
      continue;
    }
    auto hits = library.createClip("Find_BugClick");
    if (hits) hits->gotoAndStop(line.key);
    // Comparing the label confirms that the clip really stands on this picture's frame; otherwise
    // the taps would be tested against another picture's areas.
    if (!hits || hits->currentLabel() != line.key || !hits->getChildByName(row.area)) {
      problems_.push_back(line.key + ": Find_BugClick has no hit area \"" + row.area + "\" on frame " + line.key);
      continue;
    }
    // Climbs from the object hit to the direct child of the clip that contains it. A tap taken by
    // a neighbouring creature's area therefore counts as a miss, even where the two overlap.
    auto lands = [&](double x, double y) {
      auto target = hits->findTarget({x, y});
      for (rt::DisplayObject* t = target.get(); t; t = t->parent())
        if (t->parent() == hits.get()) return t->name == row.area;
      return false;
    };
    // Seeded afresh for each creature, so adding or removing another one leaves this row's figures
    // unchanged.
    std::mt19937 gen(kSeed);
    for (int i = 0; i < kAimPoints; ++i) {
      // Picks evenly among covered pixels, so a broad body draws more aims than a thin leg.
      const size_t p = pixels[static_cast<size_t>(uniform(gen) * pixels.size()) % pixels.size()];
      // Splits the index into column and row, then adds a random offset within the pixel: at a
      // width of 100, index 250 is column 50, row 2.
      const double ax = static_cast<double>(p % shape.w) + uniform(gen), ay = static_cast<double>(p / shape.w) + uniform(gen);
      for (int k = 0; k < kTapsPerPoint; ++k) {
        // Box-Muller: two independent normal errors
        const double r = sigma * std::sqrt(-2 * std::log(uniform(gen))), a = 2 * std::numbers::pi * uniform(gen);
        ++row.taps;
        if (lands(ax + r * std::cos(a), ay + r * std::sin(a))) ++row.hits;
      }
    }
    const std::vector<double> dist = distances(shape);
    for (size_t i = 0; i < dist.size(); ++i) {
      // Keeps a ring one pixel wide around the creature. Its pixels are tested once each at their
      // centres, with no random error; parts of the ring outside the picture are not sampled.
      if (dist[i] < far || dist[i] >= far + 1) continue;
      ++row.farTaps;
      if (lands(static_cast<double>(i % shape.w) + 0.5, static_cast<double>(i / shape.w) + 0.5)) ++row.farHits;
    }
    rows_.push_back(row);
  }
  // With an error code, a failed clean-up does not throw and lose the measurements.
  std::error_code ignored;
  fs::remove_all(tmp, ignored);
}

std::string AimModel::table() const {
  char buf[200];
  std::snprintf(buf, sizeof buf,
                "aim model: taps with a normal error of %.0f stage px on each axis round points of the drawn creature, "
                "at zoom %.2f\npicture  creature     area    taps      hit  taps %.0f px off  hit\n",
                AIM_ERROR, START_SCALE, FAR);
  std::string out = buf;
  for (const Row& r : rows_) {
    std::snprintf(buf, sizeof buf, "%-8s %-11s  %-5s %6ld  %6.1f%%  %13ld  %5.1f%%\n", r.key.c_str(), r.creature.c_str(),
                  r.area.c_str(), r.taps, 100 * r.hitShare(), r.farTaps, 100 * r.farShare());
    out += buf;
  }
  return out;
}

std::vector<std::string> AimModel::problems() const {
  // Starts with what measure() could not process, as those creatures have no row to judge.
  std::vector<std::string> out = problems_;
  char buf[240];
  for (const Row& r : rows_) {
    const bool crowded = r.area != "bug";
    const double least = crowded ? MIN_HIT_CROWDED : MIN_HIT;
    if (r.hitShare() < least) {
      std::snprintf(buf, sizeof buf, "%s: %s is hit by %.1f%% of a child's taps (at least %.0f%%): grow its hit area",
                    r.key.c_str(), r.creature.c_str(), 100 * r.hitShare(), 100 * least);
      out.push_back(buf);
    }
    // A single hit in the ring is enough to report, with no tolerance share.
    if (r.farHits > 0) {
      std::snprintf(buf, sizeof buf,
                    "%s: %ld of %ld taps %.0f stage px beyond %s still hit it: its hit area reaches too far (is its "
                    "outline larger than the drawing?)",
                    r.key.c_str(), r.farHits, r.farTaps, FAR, r.creature.c_str());
      out.push_back(buf);
    }
  }
  return out;
}
