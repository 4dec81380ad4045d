#include "runtime/render/DirtyRegion.hpp"

#include <algorithm>
#include <unordered_map>

namespace rt {

namespace {

long long areaOf(const SDL_Rect& r) { return r.w > 0 && r.h > 0 ? (long long)r.w * r.h : 0; }

SDL_Rect unite(const SDL_Rect& a, const SDL_Rect& b) {
  SDL_Rect u;
  SDL_UnionRect(&a, &b, &u);
  return u;
}

}  // namespace

std::vector<SDL_Rect> DirtyRegion::between(const std::vector<DrawList::Op>& before,
                                           const std::vector<DrawList::Op>& after) {
  std::size_t head = 0;
  while (head < before.size() && head < after.size() && before[head] == after[head]) ++head;
  std::size_t tail = 0;
  while (tail < before.size() - head && tail < after.size() - head &&
         before[before.size() - 1 - tail] == after[after.size() - 1 - tail])
    ++tail;
  const std::size_t oldEnd = before.size() - tail, newEnd = after.size() - tail;
  // Each later draw is matched to the first unmatched earlier draw with the same fingerprint; of those
  // matches, the longest run in the same order stays, and the rest count as changed.
  std::unordered_map<std::uint64_t, std::vector<std::size_t>> waiting;
  for (std::size_t i = oldEnd; i-- > head;) waiting[before[i].key].push_back(i);
  std::vector<long> match(newEnd - head, -1);
  for (std::size_t j = head; j < newEnd; ++j) {
    auto it = waiting.find(after[j].key);
    if (it == waiting.end() || it->second.empty()) continue;
    std::size_t i = it->second.back();
    if (!(before[i] == after[j])) continue;
    it->second.pop_back();
    match[j - head] = long(i);
  }
  // Longest increasing subsequence of the matched old positions (patience sorting).
  std::vector<std::size_t> tops, previous(match.size(), SIZE_MAX);
  for (std::size_t k = 0; k < match.size(); ++k) {
    if (match[k] < 0) continue;
    auto pos = std::lower_bound(tops.begin(), tops.end(), match[k],
                                [&](std::size_t top, long value) { return match[top] < value; });
    if (pos != tops.begin()) previous[k] = *(pos - 1);
    if (pos == tops.end()) tops.push_back(k);
    else *pos = k;
  }
  std::vector<bool> keptNew(match.size(), false), keptOld(oldEnd - head, false);
  for (std::size_t k = tops.empty() ? SIZE_MAX : tops.back(); k != SIZE_MAX; k = previous[k]) {
    keptNew[k] = true;
    keptOld[std::size_t(match[k]) - head] = true;
  }
  std::vector<SDL_Rect> rects;
  for (std::size_t k = 0; k < keptOld.size(); ++k)
    if (!keptOld[k]) rects.push_back(before[head + k].box);
  for (std::size_t k = 0; k < keptNew.size(); ++k)
    if (!keptNew[k]) rects.push_back(after[head + k].box);
  return merged(std::move(rects));
}

std::vector<SDL_Rect> DirtyRegion::merged(std::vector<SDL_Rect> rects, std::size_t most) {
  std::erase_if(rects, [](const SDL_Rect& r) { return areaOf(r) == 0; });
  // Two rectangles become their box when it is at most this much larger than the two together: each
  // rectangle costs a walk of the tree, each pixel its drawing.
  constexpr double kSlack = 1.3;
  std::vector<SDL_Rect> out;
  for (SDL_Rect r : rects) {
    // Whatever r takes in may now reach others: look again until nothing more joins.
    for (bool joined = true; joined;) {
      joined = false;
      for (std::size_t j = 0; j < out.size(); ++j) {
        SDL_Rect u = unite(r, out[j]);
        // Overlapping ones may stay apart: the second clears and draws their overlap again.
        if (double(areaOf(u)) <= kSlack * double(areaOf(r) + areaOf(out[j]))) {
          r = u;
          out.erase(out.begin() + long(j));
          joined = true;
          break;
        }
      }
    }
    out.push_back(r);
  }
  rects = std::move(out);
  if (rects.size() > most) {
    SDL_Rect all = rects[0];
    for (const SDL_Rect& r : rects) all = unite(all, r);
    rects.assign(1, all);
  }
  return rects;
}

bool DirtyRegion::holdWhole(std::vector<SDL_Rect>& rects, const std::vector<DrawList::Op>& ops) {
  constexpr int kRounds = 8;
  for (int round = 0; round < kRounds; ++round) {
    bool grown = false;
    for (const DrawList::Op& op : ops) {
      if (!op.wholeOnly) continue;
      for (SDL_Rect& r : rects) {
        SDL_Rect both, u;
        if (!SDL_IntersectRect(&r, &op.box, &both) || (both.w == op.box.w && both.h == op.box.h)) continue;
        SDL_UnionRect(&r, &op.box, &u);
        r = u;
        grown = true;
      }
    }
    if (!grown) return true;
    rects = merged(std::move(rects));
  }
  return false;
}

long long DirtyRegion::area(const std::vector<SDL_Rect>& rects) {
  long long sum = 0;
  for (const SDL_Rect& r : rects) sum += areaOf(r);
  return sum;
}

}  // namespace rt
