#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace rt {

class Mixer;
class SoundChannel;

/// A sound file, loaded once by the Mixer and shared by everyone who asks for the same path.
///
/// A file that cannot be loaded gives a Sound with loaded() false and length 0: it plays nothing, and each
/// of its channels ends (with "soundComplete") on the next frame, so code waiting for the end goes on.
class Sound {
 public:
  /// A play count that means "until stopped".
  static constexpr int FOREVER = 999999999;

  /// The current app's mixer's sound at `path` (relative to the asset root).
  static std::shared_ptr<Sound> load(const std::string& path);

  const std::string& path() const { return path_; }
  bool loaded() const { return buffer_ != 0; }
  /// Whether its decoded samples are in memory now (a sound not played for a while is decoded again).
  bool decoded() const { return buffer_ > 0; }
  /// Length of one play in milliseconds, from the decoded file.
  double lengthMs() const { return lengthMs_; }

  /// Starts a new channel. `loops` is the total number of plays: 0 and 1 play once, 3 plays three times,
  /// FOREVER (or more) repeats until stopped. Volume 0..1. The mixer keeps a playing channel alive, so the
  /// result may be dropped (fire and forget); keep it to stop it, fade it or hear its end.
  std::shared_ptr<SoundChannel> play(int loops = 1, double volume = 1) const;

  /// Made by the Mixer only.
  Sound(Mixer& mixer, std::weak_ptr<int> mixerAlive, std::string path, int buffer, double lengthMs,
        std::size_t bytes = 0)
      : mixer_(&mixer), mixerAlive_(std::move(mixerAlive)), path_(std::move(path)), buffer_(buffer),
        lengthMs_(lengthMs), bytes_(bytes) {}

 private:
  friend class Mixer;
  Mixer* mixer_;
  std::weak_ptr<int> mixerAlive_;
  std::string path_;
  mutable int buffer_;  // the backend's; below 0 once let go (decoded again on the next play)
  double lengthMs_;
  std::size_t bytes_;
  mutable std::uint64_t lastPlay_ = 0;
};

}  // namespace rt
