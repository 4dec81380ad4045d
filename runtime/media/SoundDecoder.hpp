#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace rt {

/// Decodes sound files to 16-bit PCM through SDL_mixer, the same decoder that plays them, without an audio
/// device: unless SDL_mixer is open already, it opens it on SDL's "dummy" driver (44100 Hz, stereo) for as
/// long as the decoder lives. The virtual backend measures lengths with it; tests inspect samples.
class SoundDecoder {
 public:
  struct Pcm {
    int rate = 0;
    int channels = 0;
    std::vector<std::int16_t> samples;  // interleaved
    std::size_t frames() const { return channels ? samples.size() / static_cast<std::size_t>(channels) : 0; }
    double lengthMs() const { return rate ? 1000.0 * static_cast<double>(frames()) / rate : 0; }
  };

  SoundDecoder() = default;
  ~SoundDecoder();
  SoundDecoder(const SoundDecoder&) = delete;
  SoundDecoder& operator=(const SoundDecoder&) = delete;

  /// The whole file as PCM, or nothing with `error` set.
  std::optional<Pcm> decode(const std::string& file, std::string& error);

 private:
  bool open(std::string& error);
  bool openedAudio_ = false;
  bool initedSubsystem_ = false;
};

}  // namespace rt
