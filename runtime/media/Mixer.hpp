#pragma once
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "runtime/events/Connection.hpp"
#include "runtime/media/AudioBackend.hpp"
#include "runtime/media/Sound.hpp"
#include "runtime/media/SoundChannel.hpp"

namespace rt {

class App;

/// The app's sound service (App::service<Mixer>()): loads sounds by path relative to the asset root, keeps
/// the playing channels and delivers their ends on the loop, once a frame.
///
/// In a window it plays through SDL_mixer; headless, or when no audio device opens, it uses the virtual
/// backend, which ends sounds in virtual time after their real decoded length. Registers the dump section
/// "sound": {"backend", "playing": [{id, path, volume, loops, startedAt, position}],
/// "log": [{t, event: play|stop|end|volume, id, path, ...}], "dropped"}.
class Mixer {
 public:
  enum class Backend { Auto, Sdl, Virtual };

  explicit Mixer(App& app);
  /// Backend::Auto chooses from the app's mode; a test may force Virtual (or Sdl, with SDL_AUDIODRIVER=dummy).
  Mixer(App& app, Backend backend);
  ~Mixer();
  Mixer(const Mixer&) = delete;
  Mixer& operator=(const Mixer&) = delete;

  /// The sound at `path`, loaded on first use and cached by path.
  std::shared_ptr<Sound> sound(const std::string& path);
  /// sound(path)->play(loops, volume).
  std::shared_ptr<SoundChannel> play(const std::string& path, int loops = 1, double volume = 1);
  /// Stops every playing channel (no "soundComplete" follows).
  void stopAll();

  /// "sdl" or "virtual".
  const char* backendName() const { return backend_->name(); }
  /// Channels playing now, oldest first.
  std::vector<std::shared_ptr<SoundChannel>> playing() const;
  /// The dump section's content.
  nlohmann::json dump() const;

  /// Bytes of decoded sounds kept while nothing plays them (the most recently played first); past it the
  /// others are let go and decoded again when next played. A level's music loop is about 7 MiB.
  static constexpr std::size_t IDLE_SOUND_BYTES = std::size_t{8} << 20;
  void setIdleSoundBytes(std::size_t bytes) {
    idleSoundBytes_ = bytes;
    trimSounds();
  }
  /// Bytes of every decoded sound in memory now.
  std::size_t decodedBytes() const;

  /// Queues sounds to be decoded in the App's idle time, ahead of the screen likely to come next, in place of
  /// what was queued before; a sound already decoded is only marked as just played, so it is kept.
  void preload(std::vector<std::string> paths);
  /// Decodes queued sounds while at least PRELOAD_SLICE_MS is left before `untilMs` (Clock::wallMs); whether
  /// any are left. A music loop takes longer than that (15 to 20 ms): the frame it is decoded in is late,
  /// on a screen that is only being looked at, instead of the switch frame later.
  bool preloadUntil(double untilMs);
  static constexpr double PRELOAD_SLICE_MS = 6;
  std::size_t preloadsQueued() const { return preloads_.size(); }
  /// The log keeps this many entries; older ones are dropped and counted.
  static constexpr std::size_t LOG_LIMIT = 4096;

 private:
  friend class Sound;
  friend class SoundChannel;
  std::shared_ptr<SoundChannel> start(const Sound& sound, int loops, double volume);
  void stopChannel(SoundChannel& channel);
  void channelVolume(SoundChannel& channel, double volume);
  void update();
  /// Lets go of the least recently played sounds nothing plays past the idle bound.
  void trimSounds();
  void record(nlohmann::json entry);
  double now() const;

  App& app_;
  std::unique_ptr<AudioBackend> backend_;
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
  std::unordered_map<std::string, std::shared_ptr<Sound>> sounds_;
  std::map<int, std::shared_ptr<SoundChannel>> playing_;  // by id, so oldest first
  std::deque<nlohmann::json> log_;
  std::size_t dropped_ = 0;
  int nextId_ = 1;
  std::uint64_t plays_ = 0;
  std::size_t idleSoundBytes_ = IDLE_SOUND_BYTES;
  std::deque<std::string> preloads_;
  Connection frameHook_, dumpSection_, idleHook_;
};

}  // namespace rt
