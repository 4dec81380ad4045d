#pragma once
#include <stdexcept>
#include <vector>

#include "runtime/media/AudioBackend.hpp"

struct Mix_Chunk;

namespace rt {

/// Thrown when no audio device can be opened; the mixer then falls back to the virtual backend.
class AudioDeviceError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// Plays through SDL_mixer: 44100 Hz stereo, 16 channels to start with, more when all are busy. A channel's
/// end is seen by SDL_mixer's finish callback on the audio thread, which only posts the voice number to an
/// EndQueue that the loop drains. One instance at a time (SDL_mixer's callback has no user data).
class SdlAudioBackend final : public AudioBackend {
 public:
  /// Opens the device; throws AudioDeviceError when there is none.
  SdlAudioBackend();
  ~SdlAudioBackend() override;
  SdlAudioBackend(const SdlAudioBackend&) = delete;
  SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

  const char* name() const override { return "sdl"; }
  std::optional<Loaded> load(const std::string& file, std::string& error) override;
  void unload(int buffer) override;
  void start(int voice, int buffer, int plays, double volume, double nowMs) override;
  void stop(int voice) override;
  void setVolume(int voice, double volume) override;
  std::vector<int> finished(double nowMs) override;

  static constexpr int MAX_CHANNELS = 64;

 private:
  int freeChannel();
  int channelOf(int voice) const;
  std::vector<Mix_Chunk*> chunks_;  // by buffer - 1
  std::vector<int> voiceOnChannel_;  // the loop's own view; 0 when the channel is free
  std::vector<int> refused_;        // voices that found no channel; they end at the next poll
  bool initedSubsystem_ = false;
};

}  // namespace rt
