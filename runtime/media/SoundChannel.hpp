#pragma once
#include <memory>
#include <optional>
#include <string>

#include "runtime/anim/Tweenable.hpp"
#include "runtime/events/EventDispatcher.hpp"

namespace rt {

class Mixer;

/// One play of a Sound. Sends "soundComplete" on the loop, exactly once, when it plays to its end (never
/// after stop()). Its "volume" property (0..1) can be driven by a tween; a change is heard at once.
class SoundChannel : public EventDispatcher, public Tweenable {
 public:
  static constexpr const char* COMPLETE = "soundComplete";
  enum class State { Playing, Stopped, Ended };

  /// Silences the channel at once; no "soundComplete" follows. Stopping twice is harmless.
  void stop();
  double volume() const { return volume_; }
  /// Clamped to 0..1. A NaN is a caller's bug and throws std::logic_error.
  void setVolume(double volume);

  /// Milliseconds into the current play (it restarts at 0 on each loop); frozen once stopped or ended.
  double position() const;
  bool playing() const { return state_ == State::Playing; }
  State state() const { return state_; }
  const std::string& path() const { return path_; }
  int loops() const { return loops_; }
  double startedAt() const { return startedAt_; }
  /// The mixer's number for this channel, as the dump's log shows it.
  int id() const { return id_; }

  std::optional<double> getProperty(std::string_view property) const override;
  bool setProperty(std::string_view property, double value) override;

  /// Made by the Mixer only.
  SoundChannel(Mixer& mixer, std::weak_ptr<int> mixerAlive, int id, std::string path, int loops, double volume,
               double lengthMs, double startedAt);

 private:
  friend class Mixer;
  friend class Sound;
  double elapsedMs() const;
  Mixer* mixer_;
  std::weak_ptr<int> mixerAlive_;
  int id_;
  std::string path_;
  int loops_;
  double volume_;
  double lengthMs_;
  double startedAt_;
  double frozenAt_ = 0;  // elapsed time when it stopped or ended
  State state_ = State::Playing;
};

}  // namespace rt
