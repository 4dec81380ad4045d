#pragma once
#include <bit>
#include <cstdint>
#include <vector>

#include "runtime/display/Geometry.hpp"

namespace rt {

/// What a frame's picture is made from, word by word: for every object that would be drawn, its transform,
/// alpha, mask box and content stamp, in drawing order, with the shape of the tree. Two frames whose records
/// are equal draw the same pixels, so a window need not show the second one.
///
/// Content that is not plain data (pixels, text, vector figures) is stood for by a stamp: a number taken
/// from nextStamp() whenever that content changes, never given twice in a run.
class DrawingRecord {
 public:
  void clear() { words_.clear(); }
  void word(std::uint64_t w) { words_.push_back(w); }
  /// Bit for bit: -0 and 0 differ, which at worst costs one frame drawn again.
  void number(double v) { words_.push_back(std::bit_cast<std::uint64_t>(v)); }
  void matrix(const Matrix& m) {
    for (double v : {m.a, m.b, m.c, m.d, m.tx, m.ty}) number(v);
  }
  void rect(const Rect& r) {
    for (double v : {r.x, r.y, r.width, r.height}) number(v);
  }
  std::size_t size() const { return words_.size(); }
  bool operator==(const DrawingRecord&) const = default;

  /// A content stamp no content has had before in this run.
  static std::uint64_t nextStamp();

 private:
  std::vector<std::uint64_t> words_;
};

}  // namespace rt
