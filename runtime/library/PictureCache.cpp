#include "runtime/library/PictureCache.hpp"

#include <SDL_image.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <thread>
#include <iterator>

#include "runtime/app/BuildInfo.hpp"
#include "runtime/app/Log.hpp"

namespace rt {

namespace {
constexpr std::size_t kFallbackMiB = 64;
}

std::size_t PictureCache::defaultBudget() {
  const BuildInfo& build = BuildInfo::compiled();
  std::size_t mib = kFallbackMiB;
  if (build.has("pictureBudget")) {
    const std::string& text = build.value("pictureBudget");
    std::size_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec == std::errc() && end == text.data() + text.size() && value > 0 && value < (std::size_t{1} << 20))
      mib = value;
    else
      logOnce("picture-budget", "pictureBudget '" + text + "' is not a number of MiB; keeping " +
                                    std::to_string(kFallbackMiB));
  }
  return mib << 20;
}

std::string PictureCache::keyOf(const std::string& path, double density) {
  return std::to_string(density) + "|" + path;
}

std::shared_ptr<BitmapData> PictureCache::get(const std::string& path, double density) {
  std::string key = keyOf(path, density);
  if (auto found = slots_.find(key); found != slots_.end()) {
    Slot& slot = *found->second;
    slot.screen = screen_;
    if (slot.leaving) --leaving_;
    slot.leaving = false;
    order_.splice(order_.begin(), order_, found->second);
    return slot.picture;
  }
  SDL_Surface* early = start_ ? start_->take(path) : nullptr;
  auto picture = early ? BitmapData::loaded(early, path, density) : BitmapData::load(path, density);
  if (!picture) return nullptr;
  keep(std::move(key), picture);
  return picture;
}

void PictureCache::keep(std::string key, const std::shared_ptr<BitmapData>& picture) {
  ++decodes_;
  order_.push_front(Slot{key, picture, screen_, false});
  slots_.emplace(std::move(key), order_.begin());
  trim();
}

std::vector<std::shared_ptr<BitmapData>> PictureCache::getTogether(
    const std::vector<std::pair<std::string, double>>& pictures) {
  std::vector<std::size_t> missing;
  for (std::size_t i = 0; i < pictures.size(); ++i)
    if (!holds(pictures[i].first, pictures[i].second)) missing.push_back(i);
  // Only the decoding goes to the threads; what is made of it, and any complaint, stays on this one.
  std::vector<SDL_Surface*> read(missing.size(), nullptr);
  std::vector<std::size_t> toRead;
  for (std::size_t m = 0; m < missing.size(); ++m)
    if (!(read[m] = start_ ? start_->take(pictures[missing[m]].first) : nullptr)) toRead.push_back(m);
  // SDL_image sets up its decoders on first use; done here, the threads find them ready.
  if (toRead.size() > 1) IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
  {
    std::atomic<std::size_t> next{0};
    auto work = [&] {
      for (std::size_t t; (t = next++) < toRead.size();)
        read[toRead[t]] = BitmapData::decode(pictures[missing[toRead[t]]].first);
    };
    std::size_t helpers = std::min<std::size_t>({toRead.size(), MAX_DECODE_THREADS, std::thread::hardware_concurrency()});
    std::vector<std::jthread> threads;
    // A failed decode leaves SDL's error text in a buffer of the thread's own, which only SDL frees.
    for (std::size_t t = 1; t < helpers; ++t) threads.emplace_back([&] {
      work();
      SDL_TLSCleanup();
    });
    work();
  }
  std::vector<std::shared_ptr<BitmapData>> got;
  std::size_t m = 0;
  for (std::size_t i = 0; i < pictures.size(); ++i) {
    const auto& [path, density] = pictures[i];
    SDL_Surface* surface = nullptr;
    if (m < missing.size() && missing[m] == i) surface = read[m++];
    if (surface && !holds(path, density)) {
      got.push_back(BitmapData::loaded(surface, path, density));
      keep(keyOf(path, density), got.back());
    } else {
      if (surface) SDL_FreeSurface(surface);
      got.push_back(get(path, density));
    }
  }
  return got;
}

bool PictureCache::holds(const std::string& path, double density) const {
  return slots_.count(keyOf(path, density)) > 0;
}

bool PictureCache::claim(const std::string& path, double density) {
  auto found = slots_.find(keyOf(path, density));
  if (found == slots_.end()) return false;
  Slot& slot = *found->second;
  slot.screen = screen_;
  if (slot.leaving) --leaving_;
  slot.leaving = false;
  return true;
}

void PictureCache::letGoBefore(std::uint64_t screen) {
  for (auto slot = order_.begin(); slot != order_.end();) {
    if (slot->screen >= screen || slot->leaving) {
      ++slot;
    } else if (slot->picture.use_count() > 1) {
      slot->leaving = true;
      ++leaving_;
      ++slot;
    } else {
      slot = erase(slot);
    }
  }
}

std::size_t PictureCache::bytes() const {
  std::size_t total = 0;
  for (const Slot& slot : order_) total += slot.picture->heldBytes();
  return total;
}

void PictureCache::setBudget(std::size_t bytes) {
  budget_ = bytes;
  trim();
}

PictureCache::Order::iterator PictureCache::erase(Order::iterator slot) {
  if (slot->leaving) --leaving_;
  slots_.erase(slot->key);
  return order_.erase(slot);
}

void PictureCache::trim() {
  if (leaving_ > 0)
    for (auto slot = order_.begin(); slot != order_.end();)
      slot = slot->leaving && slot->picture.use_count() == 1 ? erase(slot) : std::next(slot);
  std::size_t held = bytes();
  if (held <= budget_) return;
  // From the least recently used end; each slot is looked at once: a picture in use goes to the front.
  for (std::size_t left = order_.size(); held > budget_ && left > 0; --left) {
    auto slot = std::prev(order_.end());
    if (slot->picture.use_count() > 1) {
      order_.splice(order_.begin(), order_, slot);
      continue;
    }
    held -= slot->picture->heldBytes();
    erase(slot);
  }
}

}  // namespace rt
