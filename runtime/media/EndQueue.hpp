#pragma once
#include <mutex>
#include <vector>

namespace rt {

/// Hands voice numbers from SDL_mixer's audio thread to the loop. The one lock of the runtime lives here:
/// post() runs on the audio thread (or inside Mix_HaltChannel on the loop), drain() on the loop.
class EndQueue {
 public:
  void post(int voice) {
    std::lock_guard<std::mutex> lock(mutex_);
    voices_.push_back(voice);
  }
  std::vector<int> drain() {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<int> out;
    out.swap(voices_);
    return out;
  }

 private:
  std::mutex mutex_;
  std::vector<int> voices_;
};

}  // namespace rt
