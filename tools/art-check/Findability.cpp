#include "tools/art-check/Findability.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

using raster::Image;
using raster::Lab;

namespace {

constexpr double kClose = 12;   // gaps up to twice this (stage px) between legs and body count as the creature
constexpr double kRing = 25;   // ring width, stage px (30 picture px at the start zoom)
constexpr int kPatch = 7;      // the salient patch, stage px square: about an eye at the start zoom

/// The score each star count aims at, with gaps between (tools/art-check/README.md).
struct Band {
  double low, high;
};
constexpr Band kBands[] = {{0, 35}, {42, 58}, {65, 100}};

/// A plane of floats at stage size.
struct Plane {
  int w = 0, h = 0;
  std::vector<float> v;
  float& at(int x, int y) { return v[static_cast<size_t>(y) * w + x]; }
  float at(int x, int y) const { return v[static_cast<size_t>(y) * w + x]; }
};

/// Which source pixels an output pixel covers, and by how much, when n source pixels shrink to m.
std::vector<std::vector<std::pair<int, float>>> weights(int n, int m) {
  std::vector<std::vector<std::pair<int, float>>> out(static_cast<size_t>(m));
  double step = static_cast<double>(n) / m;
  for (int o = 0; o < m; ++o) {
    double from = o * step, to = (o + 1) * step;
    for (int i = static_cast<int>(from); i < n && i < to; ++i) {
      double part = std::min<double>(i + 1, to) - std::max<double>(i, from);
      if (part > 1e-6) out[static_cast<size_t>(o)].push_back({i, static_cast<float>(part / step)});
    }
  }
  return out;
}

/// Area-averaged down-scale, as a texture shown smaller is filtered.
Plane shrink(const std::vector<float>& src, int w, int h, int W, int H) {
  auto wx = weights(w, W), wy = weights(h, H);
  std::vector<float> rows(static_cast<size_t>(W) * h, 0);
  for (int y = 0; y < h; ++y)
    for (int X = 0; X < W; ++X) {
      float s = 0;
      for (auto [i, f] : wx[static_cast<size_t>(X)]) s += f * src[static_cast<size_t>(y) * w + i];
      rows[static_cast<size_t>(y) * W + X] = s;
    }
  Plane out{W, H, std::vector<float>(static_cast<size_t>(W) * H, 0)};
  for (int Y = 0; Y < H; ++Y)
    for (int X = 0; X < W; ++X) {
      float s = 0;
      for (auto [j, f] : wy[static_cast<size_t>(Y)]) s += f * rows[static_cast<size_t>(j) * W + X];
      out.at(X, Y) = s;
    }
  return out;
}

std::vector<char> threshold(const Plane& p) {
  std::vector<char> m(p.v.size());
  for (size_t i = 0; i < m.size(); ++i) m[i] = p.v[i] >= 0.5f;
  return m;
}

std::vector<char> invert(const std::vector<char>& m) {
  std::vector<char> out(m.size());
  for (size_t i = 0; i < m.size(); ++i) out[i] = !m[i];
  return out;
}

/// The mask closed (gaps narrower than 2 * r filled) and with its enclosed holes filled.
std::vector<char> fillSilhouette(const std::vector<char>& mask, int w, int h, double r) {
  std::vector<float> toMask = raster::distanceTo(mask, w, h);
  std::vector<char> grown(mask.size());
  for (size_t i = 0; i < mask.size(); ++i) grown[i] = toMask[i] <= r;
  std::vector<float> toOutside = raster::distanceTo(invert(grown), w, h);
  std::vector<char> closed(mask.size());
  for (size_t i = 0; i < mask.size(); ++i) closed[i] = mask[i] || toOutside[i] > r;
  // Whatever the outside cannot reach is a hole.
  std::vector<char> outside(mask.size(), 0);
  std::vector<int> stack;
  auto push = [&](int x, int y) {
    size_t i = static_cast<size_t>(y) * w + x;
    if (!closed[i] && !outside[i]) outside[i] = 1, stack.push_back(static_cast<int>(i));
  };
  for (int x = 0; x < w; ++x) push(x, 0), push(x, h - 1);
  for (int y = 0; y < h; ++y) push(0, y), push(w - 1, y);
  while (!stack.empty()) {
    int i = stack.back();
    stack.pop_back();
    int x = i % w, y = i / w;
    if (x > 0) push(x - 1, y);
    if (x + 1 < w) push(x + 1, y);
    if (y > 0) push(x, y - 1);
    if (y + 1 < h) push(x, y + 1);
  }
  for (size_t i = 0; i < mask.size(); ++i) closed[i] = !outside[i];
  return closed;
}

Lab mean(const std::vector<Lab>& lab, const std::vector<char>& mask, long& count) {
  Lab m{};
  count = 0;
  for (size_t i = 0; i < lab.size(); ++i)
    if (mask[i]) m.l += lab[i].l, m.a += lab[i].a, m.b += lab[i].b, ++count;
  if (count) m.l /= count, m.a /= count, m.b /= count;
  return m;
}

/// The colours a ring holds, as a coarse CIELAB grid that knows, for any colour, how far the nearest colour of
/// the ring is (ignoring the ring's rarest colours, a few specks that the eye takes for noise).
class Palette {
 public:
  static constexpr double kStep = 3;
  static constexpr int kL = 36, kA = 80, kB = 80;  // L 0..108, a and b -120..120
  Palette(const std::vector<Lab>& lab, const std::vector<char>& mask, long count) : d_(size_t(kL) * kA * kB, 1e9f) {
    std::vector<int> hist(d_.size(), 0);
    for (size_t i = 0; i < lab.size(); ++i)
      if (mask[i]) ++hist[index(lab[i])];
    const int least = std::max<int>(1, static_cast<int>(count / 1000));
    for (size_t i = 0; i < d_.size(); ++i)
      if (hist[i] >= least) d_[i] = 0;
    // Distance (in grid steps) to the nearest colour held: one pass per axis, forward and back.
    auto sweep = [&](int stride, int n) {
      for (size_t base = 0; base < d_.size(); ++base) {
        if ((base / static_cast<size_t>(stride)) % static_cast<size_t>(n) != 0) continue;
        for (int k = 1; k < n; ++k) {
          float& v = d_[base + size_t(k) * stride];
          v = std::min(v, d_[base + size_t(k - 1) * stride] + 1);
        }
        for (int k = n - 2; k >= 0; --k) {
          float& v = d_[base + size_t(k) * stride];
          v = std::min(v, d_[base + size_t(k + 1) * stride] + 1);
        }
      }
    };
    sweep(1, kB), sweep(kB, kA), sweep(kB * kA, kL);
  }
  /// About how far (CIELAB units) a colour is from every common colour of the ring.
  double distance(const Lab& c) const { return d_[index(c)] * kStep; }

 private:
  static size_t index(const Lab& c) {
    int l = std::clamp(static_cast<int>(c.l / kStep), 0, kL - 1), a = std::clamp(static_cast<int>((c.a + 120) / kStep), 0, kA - 1),
        b = std::clamp(static_cast<int>((c.b + 120) / kStep), 0, kB - 1);
    return (static_cast<size_t>(l) * kA + a) * kB + b;
  }
  std::vector<float> d_;
};

/// 0 at `lo`, 1 at `hi`, clamped.
double ramp(double x, double lo, double hi) { return std::clamp((x - lo) / (hi - lo), 0.0, 1.0); }

}  // namespace

Findability::Row Findability::measure(const Camouflage::Rasters& r) {
  Row row;
  row.key = r.key, row.creature = r.creature, row.stars = r.stars;
  row.score = 100;  // until measured: too small to show at the start view, or nothing around it, is hidden
  const int w = r.full.w, h = r.full.h;
  const int W = std::max(1, static_cast<int>(std::lround(w * kStartZoom))),
            H = std::max(1, static_cast<int>(std::lround(h * kStartZoom)));
  const size_t n = static_cast<size_t>(w) * h, N = static_cast<size_t>(W) * H;
  if (r.full.px.size() != n || r.alone.px.size() != n || r.seen.px.size() != n) return row;

  // The picture and the creature's masks as the start view shows them.
  std::vector<float> channel(n);
  std::vector<Plane> rgb;
  for (int shift : {16, 8, 0}) {
    for (size_t i = 0; i < n; ++i) channel[i] = static_cast<float>((r.full.px[i] >> shift) & 255);
    rgb.push_back(shrink(channel, w, h, W, H));
  }
  for (size_t i = 0; i < n; ++i) channel[i] = raster::isFlag(r.alone.px[i]) ? 1.f : 0.f;
  std::vector<char> body = threshold(shrink(channel, w, h, W, H));
  for (size_t i = 0; i < n; ++i) channel[i] = raster::isFlag(r.alone.px[i]) && raster::isFlag(r.seen.px[i]) ? 1.f : 0.f;
  std::vector<char> visible = threshold(shrink(channel, w, h, W, H));
  std::vector<Lab> lab(N);
  for (size_t i = 0; i < N; ++i) {
    auto c = [&](int k) { return static_cast<std::uint32_t>(std::clamp(std::lround(rgb[k].v[i]), 0L, 255L)); };
    lab[i] = raster::toLab(0xFF000000u | c(0) << 16 | c(1) << 8 | c(2));
  }

  std::vector<char> silhouette = fillSilhouette(body, W, H, kClose);
  std::vector<float> toSil = raster::distanceTo(silhouette, W, H);
  std::vector<float> toOutside = raster::distanceTo(invert(silhouette), W, H);
  std::vector<char> ring(N), border(N), farRing(N);
  for (size_t i = 0; i < N; ++i) {
    ring[i] = !silhouette[i] && toSil[i] <= kRing;
    farRing[i] = ring[i] && toSil[i] > 2;
    border[i] = silhouette[i] ? toOutside[i] <= 1.5f : toSil[i] <= 1.5f;
  }
  long silCount = 0, ringCount = 0, bodyCount = 0, visibleCount = 0;
  for (size_t i = 0; i < N; ++i) bodyCount += body[i], visibleCount += visible[i];
  Lab inside = mean(lab, silhouette, silCount), around = mean(lab, ring, ringCount);
  if (silCount == 0 || ringCount == 0 || visibleCount == 0) return row;

  // Lightness edges (Sobel).
  double grainIn[3] = {0, 0, 0}, grainOut[3] = {0, 0, 0};
  Plane grad{W, H, std::vector<float>(N, 0)};
  auto L = [&](int x, int y) { return lab[static_cast<size_t>(std::clamp(y, 0, H - 1)) * W + std::clamp(x, 0, W - 1)].l; };
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      double gx = L(x + 1, y - 1) + 2 * L(x + 1, y) + L(x + 1, y + 1) - L(x - 1, y - 1) - 2 * L(x - 1, y) - L(x - 1, y + 1);
      double gy = L(x - 1, y + 1) + 2 * L(x, y + 1) + L(x + 1, y + 1) - L(x - 1, y - 1) - 2 * L(x, y - 1) - L(x + 1, y - 1);
      grad.at(x, y) = static_cast<float>(std::hypot(gx, gy) / 8);
      // The grain: gradients as doubled angles, so that opposite edges add up.
      size_t i = static_cast<size_t>(y) * W + x;
      if (visible[i]) grainIn[0] += gx * gx - gy * gy, grainIn[1] += 2 * gx * gy, grainIn[2] += gx * gx + gy * gy;
      if (ring[i]) grainOut[0] += gx * gx - gy * gy, grainOut[1] += 2 * gx * gy, grainOut[2] += gx * gx + gy * gy;
    }
  double ringGrad = 0, borderGrad = 0, spread = 0, innerGrad = 0;
  long farCount = 0, borderCount = 0;
  for (size_t i = 0; i < N; ++i) {
    if (visible[i] && toOutside[i] > 1.5f) innerGrad += grad.v[i];
    if (farRing[i]) ringGrad += grad.v[i], ++farCount;
    if (border[i]) borderGrad += grad.v[i], ++borderCount;
    if (ring[i]) spread += std::pow(raster::deltaE(lab[i], around), 2);
  }
  ringGrad = farCount ? ringGrad / farCount : 0;
  borderGrad = borderCount ? borderGrad / borderCount : 0;

  // How far the creature's colours are from the colours around it.
  Palette palette(lab, ring, ringCount);
  double rare = 0;
  for (size_t i = 0; i < N; ++i)
    if (visible[i]) rare += palette.distance(lab[i]);
  rare /= visibleCount;

  // The most salient patch: running sums over the visible creature pixels.
  std::vector<double> sums(static_cast<size_t>(W + 1) * (H + 1) * 4, 0);
  auto S = [&](int x, int y, int k) -> double& { return sums[(static_cast<size_t>(y) * (W + 1) + x) * 4 + k]; };
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      size_t i = static_cast<size_t>(y) * W + x;
      double v[4] = {visible[i] ? 1.0 : 0.0, visible[i] ? lab[i].l : 0, visible[i] ? lab[i].a : 0, visible[i] ? lab[i].b : 0};
      for (int k = 0; k < 4; ++k) S(x + 1, y + 1, k) = v[k] + S(x, y + 1, k) + S(x + 1, y, k) - S(x, y, k);
    }
  double salient = 0;
  const int half = kPatch / 2;
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      int x0 = std::max(0, x - half), y0 = std::max(0, y - half), x1 = std::min(W, x + half + 1), y1 = std::min(H, y + half + 1);
      auto box = [&](int k) { return S(x1, y1, k) - S(x0, y1, k) - S(x1, y0, k) + S(x0, y0, k); };
      double count = box(0);
      if (count < 0.6 * kPatch * kPatch) continue;
      salient = std::max(salient, palette.distance({box(1) / count, box(2) / count, box(3) / count}));
    }

  double cx = 0, cy = 0;
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x)
      if (silhouette[static_cast<size_t>(y) * W + x]) cx += x, cy += y;
  cx /= silCount, cy /= silCount;

  row.terms.outline = raster::deltaE(inside, around);
  row.terms.edge = ringGrad > 0.01 ? borderGrad / ringGrad : borderGrad > 0.01 ? 10 : 1;
  row.terms.salient = salient;
  row.terms.texture = ringGrad > 0.01 ? innerGrad / visibleCount / ringGrad : 1;
  if (grainIn[2] > 0 && grainOut[2] > 0)
    row.terms.grain = std::hypot(grainIn[0] / grainIn[2] - grainOut[0] / grainOut[2], grainIn[1] / grainIn[2] - grainOut[1] / grainOut[2]);
  row.terms.rare = rare;
  row.terms.area = static_cast<double>(visibleCount);
  row.terms.covered = bodyCount ? 1.0 - static_cast<double>(visibleCount) / static_cast<double>(bodyCount) : 0;
  row.terms.busy = ringGrad;
  row.terms.spread = std::sqrt(spread / ringCount);
  row.terms.centre = std::hypot(cx - W / 2.0, cy - H / 2.0);
  row.score = score(row.terms);
  return row;
}

double Findability::score(const Terms& t) {
  // Each cue as 0 (hides) to 1 (gives it away), weighted by how well it foretold what people saw on the
  // pictures (tools/art-check/README.md); edge and texture are shown but carry no weight.
  struct Cue {
    double weight, value;
  };
  const Cue cues[] = {
      {2, ramp(t.rare, 0, 12)},          // colours the surroundings do not have
      {2, ramp(t.outline, 5, 25)},       // the silhouette's mean colour against the ring
      {2, ramp(t.grain, 0.1, 0.8)},      // markings that run across the grain of the setting
      {2, ramp(std::log2(std::max(t.area, 1.0)), std::log2(500), std::log2(16000))},  // big at the start view
      {1, ramp(t.salient, 10, 45)},      // one give-away patch: an eye, a bright spot
      {0.5, 1 - ramp(t.covered, 0, 1.0 / 3)},
      {0.25, 1 - ramp(t.busy, 1, 4)},    // calm surroundings
      {0.25, 1 - ramp(t.centre, 0, 400)},  // the eye starts in the middle
  };
  double sum = 0, weights = 0;
  for (const Cue& c : cues) sum += c.weight * c.value, weights += c.weight;
  return 100 * (1 - sum / weights);
}

void Findability::add(const Camouflage::Rasters& rasters) {
  Row row = measure(rasters);
  std::lock_guard lock(mutex_);
  rows_.push_back(std::move(row));
}

std::vector<Findability::Row> Findability::rows() const {
  std::lock_guard lock(mutex_);
  std::vector<Row> out = rows_;
  auto number = [](const std::string& s) {
    size_t digits = s.find_first_of("0123456789");
    return digits == std::string::npos ? 0 : std::atoi(s.c_str() + digits);
  };
  std::sort(out.begin(), out.end(), [&](const Row& a, const Row& b) {
    return a.key != b.key ? a.key < b.key : number(a.creature) < number(b.creature);
  });
  return out;
}

std::vector<Findability::Level> Findability::levels() const {
  std::vector<Level> out;
  for (const Row& r : rows()) {
    if (out.empty() || out.back().key != r.key) out.push_back({r.key, r.stars, 0, 0, 1e9});
    Level& l = out.back();
    l.score += r.score, l.easiest = std::min(l.easiest, r.score), ++l.creatures;
  }
  for (Level& l : out) l.score /= l.creatures;
  return out;
}

std::string Findability::table() const {
  std::string out =
      "findability at the start view (stage px)\n"
      "picture  stars  creature     outline  edge  texture  grain  rare  salient   area  covered  busy  spread  centre   score\n";
  char buf[200];
  for (const Row& r : rows()) {
    const Terms& t = r.terms;
    std::snprintf(buf, sizeof buf, "%-8s %5d  %-11s  %6.1f  %4.2f  %7.2f  %5.2f  %4.1f  %6.1f  %6.0f  %6.1f%%  %4.1f  %6.1f  %6.0f  %6.1f\n",
                  r.key.c_str(), r.stars, r.creature.c_str(), t.outline, t.edge, t.texture, t.grain, t.rare, t.salient, t.area, 100 * t.covered, t.busy,
                  t.spread, t.centre, r.score);
    out += buf;
  }
  out += "levels, easiest first (a level of many creatures: their mean decides, the easiest is shown)\n";
  std::vector<Level> ls = levels();
  std::stable_sort(ls.begin(), ls.end(), [](const Level& a, const Level& b) { return a.score < b.score; });
  for (const Level& l : ls) {
    const Band& b = kBands[std::clamp(l.stars, 1, 3) - 1];
    bool inBand = l.score >= b.low && l.score <= b.high;
    std::snprintf(buf, sizeof buf, "%-8s %5d  %6.1f  %s %g-%g", l.key.c_str(), l.stars, l.score,
                  inBand ? "in band" : "OUTSIDE", b.low, b.high);
    out += buf;
    if (l.creatures > 1) {
      std::snprintf(buf, sizeof buf, "  (mean of %d; easiest %.1f)", l.creatures, l.easiest);
      out += buf;
    }
    out += "\n";
  }
  return out;
}

std::vector<std::string> Findability::problems() const {
  std::vector<std::string> out;
  std::vector<Level> ls = levels();
  // Every level must score harder than every level with fewer stars, so each is held against the hardest of those.
  char buf[240];
  for (const Level& l : ls) {
    const Level* hardest = nullptr;
    for (const Level& easier : ls)
      if (easier.stars < l.stars && (!hardest || easier.score > hardest->score)) hardest = &easier;
    if (hardest && hardest->score >= l.score) {
      std::snprintf(buf, sizeof buf, "findability: %s (%d stars) scores %.1f, no harder than %s (%d star%s, %.1f)",
                    l.key.c_str(), l.stars, l.score, hardest->key.c_str(), hardest->stars, hardest->stars == 1 ? "" : "s",
                    hardest->score);
      out.push_back(buf);
    }
  }
  return out;
}
