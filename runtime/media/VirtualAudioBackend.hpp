#pragma once
#include <cstdint>
#include <map>
#include <vector>

#include "runtime/media/AudioBackend.hpp"
#include "runtime/media/SoundDecoder.hpp"

namespace rt {

/// Plays nothing and ends each voice when the clock passes its start plus its plays times the file's real
/// length (decoded once per file), so headless runs and tests see the same timings as a player would.
class VirtualAudioBackend final : public AudioBackend {
 public:
  const char* name() const override { return "virtual"; }
  std::optional<Loaded> load(const std::string& file, std::string& error) override;
  void start(int voice, int buffer, int plays, double volume, double nowMs) override;
  void stop(int voice) override;
  void setVolume(int, double) override {}
  std::vector<int> finished(double nowMs) override;

 private:
  struct Voice {
    double endsAt;
    std::uint64_t seq;
  };
  SoundDecoder decoder_;
  std::vector<double> lengths_;  // by buffer - 1
  std::map<int, Voice> voices_;
  std::uint64_t seq_ = 0;
};

}  // namespace rt
