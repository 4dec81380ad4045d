#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace rt {

/// What the mixer needs from a way of making sound: load a file, start and stop voices, change a voice's
/// volume, and report which voices reached their end. Voices and buffers are the mixer's own numbers.
class AudioBackend {
 public:
  struct Loaded {
    int buffer = 0;
    double lengthMs = 0;
    std::size_t bytes = 0;  // what the decoded sound holds in memory
  };

  virtual ~AudioBackend() = default;
  /// "sdl" or "virtual", as the dump shows it.
  virtual const char* name() const = 0;
  /// Decodes a file; nothing (and `error` set) when it cannot be read.
  virtual std::optional<Loaded> load(const std::string& file, std::string& error) = 0;
  /// Lets a decoded buffer go; no voice plays it. Its number is not given out again.
  virtual void unload(int) {}
  /// Starts `buffer` on a new voice for `plays` plays in a row (Sound::FOREVER: without end).
  virtual void start(int voice, int buffer, int plays, double volume, double nowMs) = 0;
  /// Silences a voice; it is then never reported as finished.
  virtual void stop(int voice) = 0;
  virtual void setVolume(int voice, double volume) = 0;
  /// Voices that played to their end since the last call, in the order they ended.
  virtual std::vector<int> finished(double nowMs) = 0;
};

}  // namespace rt
