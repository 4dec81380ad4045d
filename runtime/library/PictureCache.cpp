#include "runtime/library/PictureCache.hpp"

#include <iterator>

namespace rt {

std::string PictureCache::keyOf(const std::string& path, double density) {
  return std::to_string(density) + "|" + path;
}

std::size_t PictureCache::bytesOf(const BitmapData& picture) {
  return std::size_t(picture.pixelWidth()) * std::size_t(picture.pixelHeight()) * 4;
}

std::shared_ptr<BitmapData> PictureCache::get(const std::string& path, double density) {
  std::string key = keyOf(path, density);
  if (auto found = slots_.find(key); found != slots_.end()) {
    order_.splice(order_.begin(), order_, found->second);
    return found->second->picture;
  }
  auto picture = BitmapData::load(path, density);
  if (!picture) return nullptr;
  ++decodes_;
  std::size_t size = bytesOf(*picture);
  order_.push_front(Slot{key, picture, size});
  slots_.emplace(std::move(key), order_.begin());
  bytes_ += size;
  trim();
  return picture;
}

bool PictureCache::holds(const std::string& path, double density) const {
  return slots_.count(keyOf(path, density)) > 0;
}

void PictureCache::setBudget(std::size_t bytes) {
  budget_ = bytes;
  trim();
}

void PictureCache::trim() {
  if (bytes_ <= budget_) return;
  // From the least recently used end; each slot is looked at once: a picture in use goes to the front.
  for (std::size_t left = order_.size(); bytes_ > budget_ && left > 0; --left) {
    auto slot = std::prev(order_.end());
    if (slot->picture.use_count() > 1) {
      order_.splice(order_.begin(), order_, slot);
      continue;
    }
    bytes_ -= slot->bytes;
    slots_.erase(slot->key);
    order_.erase(slot);
  }
}

}  // namespace rt
