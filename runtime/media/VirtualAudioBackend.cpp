#include "runtime/media/VirtualAudioBackend.hpp"

#include <algorithm>
#include <limits>

#include "runtime/media/Sound.hpp"

namespace rt {

std::optional<AudioBackend::Loaded> VirtualAudioBackend::load(const std::string& file, std::string& error) {
  auto pcm = decoder_.decode(file, error);
  if (!pcm) return std::nullopt;
  lengths_.push_back(pcm->lengthMs());
  return Loaded{static_cast<int>(lengths_.size()), pcm->lengthMs()};
}

void VirtualAudioBackend::start(int voice, int buffer, int plays, double, double nowMs) {
  double length = buffer > 0 && buffer <= static_cast<int>(lengths_.size()) ? lengths_[buffer - 1] : 0;
  double endsAt = plays >= Sound::FOREVER && length > 0 ? std::numeric_limits<double>::infinity()
                                                         : nowMs + length * std::max(plays, 1);
  voices_[voice] = Voice{endsAt, seq_++};
}

void VirtualAudioBackend::stop(int voice) { voices_.erase(voice); }

std::vector<int> VirtualAudioBackend::finished(double nowMs) {
  std::vector<std::pair<Voice, int>> due;
  for (auto it = voices_.begin(); it != voices_.end();) {
    // A sound that ends on a frame's time (give or take rounding) ends in that frame.
    if (it->second.endsAt <= nowMs + 1e-6) {
      due.emplace_back(it->second, it->first);
      it = voices_.erase(it);
    } else {
      ++it;
    }
  }
  std::sort(due.begin(), due.end(), [](const auto& a, const auto& b) {
    return a.first.endsAt != b.first.endsAt ? a.first.endsAt < b.first.endsAt : a.first.seq < b.first.seq;
  });
  std::vector<int> out;
  for (const auto& d : due) out.push_back(d.second);
  return out;
}

}  // namespace rt
