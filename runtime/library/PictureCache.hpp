#pragma once
#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <unordered_map>

#include "runtime/display/BitmapData.hpp"

namespace rt {

/// Decoded pictures by file and density, kept after their last Bitmap goes so that a screen seen before
/// costs no decoding; bounded by decoded bytes (4 a pixel).
///
/// Every request for one file and density gets the same BitmapData while the cache holds it. Past the bound
/// the least recently used pictures that nothing else holds are let go; a picture still held elsewhere (a
/// Bitmap on a screen) stays, and counts as just used, so the cache never holds much more than the bound
/// and what is in use anyway.
class PictureCache {
 public:
  /// Every picture of the front screens (about 30 MiB) and the last five of the hidden-object pictures
  /// (2560x1748, 17 MiB each: the level played and those Next, Prev and Again lead to), not all fifteen;
  /// with their textures, as many again, a phone keeps them in about a quarter of a gigabyte.
  static constexpr std::size_t DEFAULT_BUDGET = std::size_t{128} << 20;

  explicit PictureCache(std::size_t budgetBytes = DEFAULT_BUDGET) : budget_(budgetBytes) {}
  PictureCache(const PictureCache&) = delete;
  PictureCache& operator=(const PictureCache&) = delete;

  /// The picture of a file at a density: the one in memory, or decoded now; null (logged once) when the
  /// file is missing or unreadable.
  std::shared_ptr<BitmapData> get(const std::string& path, double density);
  /// Whether the picture is in memory now (asking does not count as a use).
  bool holds(const std::string& path, double density) const;

  /// Sets the bound in decoded bytes and lets go of what lies past it.
  void setBudget(std::size_t bytes);
  std::size_t budget() const { return budget_; }
  /// Decoded bytes of the pictures the cache holds.
  std::size_t bytes() const { return bytes_; }
  /// Pictures the cache holds.
  std::size_t size() const { return order_.size(); }
  /// Pictures decoded from their files so far (a request answered from memory is not one).
  std::uint64_t decodes() const { return decodes_; }

  /// Lets go of the least recently used pictures nothing else holds until the count is within the bound;
  /// pictures still held elsewhere count as used now.
  void trim();

  /// Decoded bytes of a picture: 4 a pixel.
  static std::size_t bytesOf(const BitmapData& picture);

 private:
  struct Slot {
    std::string key;
    std::shared_ptr<BitmapData> picture;
    std::size_t bytes = 0;
  };
  using Order = std::list<Slot>;  // most recently used first
  static std::string keyOf(const std::string& path, double density);

  std::size_t budget_;
  std::size_t bytes_ = 0;
  std::uint64_t decodes_ = 0;
  Order order_;
  std::unordered_map<std::string, Order::iterator> slots_;
};

}  // namespace rt
