#pragma once
#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "runtime/display/BitmapData.hpp"
#include "runtime/library/StartPictures.hpp"

namespace rt {

/// Decoded pictures by file and density, bounded by one budget in bytes for what they hold: their pixels and
/// the textures renderers keep of them together (a picture drawn in a window is held once, as its texture).
///
/// Every request for one file and density gets the same BitmapData while the cache holds it. Past the bound
/// the least recently used pictures that nothing else holds are let go; a picture still held elsewhere (a
/// Bitmap on a screen) stays, and counts as just used, so the cache never holds much more than the bound
/// and what is in use anyway.
///
/// Pictures also belong to the screen that last asked for them: when a screen is left (letGoBefore) its
/// pictures go, those still held elsewhere as soon as nothing holds them.
class PictureCache {
 public:
  /// The bound when none is given: the build setting pictureBudget, in MiB.
  static std::size_t defaultBudget();

  explicit PictureCache(std::size_t budgetBytes = defaultBudget()) : budget_(budgetBytes) {}
  PictureCache(const PictureCache&) = delete;
  PictureCache& operator=(const PictureCache&) = delete;

  /// The picture of a file at a density: the one in memory, or decoded now; null (logged once) when the
  /// file is missing or unreadable. It belongs to the current screen from now on.
  std::shared_ptr<BitmapData> get(const std::string& path, double density);
  /// Gets these pictures, as get() would one after the other, decoding those not in memory side by side on
  /// up to MAX_DECODE_THREADS threads (this one among them). Holding what it gives keeps them from the
  /// bound until they are shown.
  std::vector<std::shared_ptr<BitmapData>> getTogether(const std::vector<std::pair<std::string, double>>& pictures);
  static constexpr std::size_t MAX_DECODE_THREADS = 4;
  /// Pictures decoded ahead at the start, taken from there when asked for (null: none).
  void setStartPictures(StartPictures* start) { start_ = start; }
  /// Whether the picture is in memory now (asking does not count as a use).
  bool holds(const std::string& path, double density) const;
  /// Makes a picture in memory belong to the current screen, as a request would, without counting as a use;
  /// false when it is not in memory.
  bool claim(const std::string& path, double density);

  /// A new screen starts asking for pictures; its number, for letGoBefore.
  std::uint64_t beginScreen() { return ++screen_; }
  /// The screens before `screen` are left: their pictures go, at once when nothing else holds them, else as
  /// soon as nothing does (trim), unless a later screen asks for them first.
  void letGoBefore(std::uint64_t screen);

  /// Sets the bound in bytes and lets go of what lies past it.
  void setBudget(std::size_t bytes);
  std::size_t budget() const { return budget_; }
  /// Bytes the pictures in the cache hold now: pixels in memory and textures.
  std::size_t bytes() const;
  /// Pictures the cache holds.
  std::size_t size() const { return order_.size(); }
  /// Pictures decoded from their files so far (a request answered from memory is not one).
  std::uint64_t decodes() const { return decodes_; }

  /// Lets go of the pictures of screens left that nothing holds any more, then of the least recently used
  /// pictures nothing else holds until the count is within the bound; pictures still held elsewhere count
  /// as used now.
  void trim();

 private:
  struct Slot {
    std::string key;
    std::shared_ptr<BitmapData> picture;
    std::uint64_t screen = 0;  // the screen that last asked for it
    bool leaving = false;      // its screen was left while something still held it
  };
  using Order = std::list<Slot>;  // most recently used first
  static std::string keyOf(const std::string& path, double density);
  Order::iterator erase(Order::iterator slot);

  /// Holds a picture just decoded, for the current screen.
  void keep(std::string key, const std::shared_ptr<BitmapData>& picture);

  StartPictures* start_ = nullptr;
  std::size_t budget_;
  std::uint64_t decodes_ = 0;
  std::uint64_t screen_ = 0;
  std::size_t leaving_ = 0;
  Order order_;
  std::unordered_map<std::string, Order::iterator> slots_;
};

}  // namespace rt
