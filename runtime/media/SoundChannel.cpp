#include "runtime/media/SoundChannel.hpp"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "runtime/app/App.hpp"
#include "runtime/media/Mixer.hpp"

namespace rt {

SoundChannel::SoundChannel(Mixer& mixer, std::weak_ptr<int> mixerAlive, int id, std::string path, int loops,
                           double volume, double lengthMs, double startedAt)
    : mixer_(&mixer),
      mixerAlive_(std::move(mixerAlive)),
      id_(id),
      path_(std::move(path)),
      loops_(loops),
      volume_(volume),
      lengthMs_(lengthMs),
      startedAt_(startedAt) {}

void SoundChannel::stop() {
  if (state_ != State::Playing) return;
  frozenAt_ = elapsedMs();
  state_ = State::Stopped;
  if (!mixerAlive_.expired()) mixer_->stopChannel(*this);
}

void SoundChannel::setVolume(double volume) {
  if (std::isnan(volume)) throw std::logic_error("SoundChannel::setVolume: the volume is NaN; pass a value from 0 to 1");
  volume = std::clamp(volume, 0.0, 1.0);
  if (volume == volume_) return;
  volume_ = volume;
  if (state_ == State::Playing && !mixerAlive_.expired()) mixer_->channelVolume(*this, volume);
}

double SoundChannel::elapsedMs() const {
  if (mixerAlive_.expired()) return frozenAt_;
  return std::max(0.0, mixer_->now() - startedAt_);
}

double SoundChannel::position() const {
  if (state_ != State::Playing) {
    if (state_ == State::Ended) return lengthMs_;
    return lengthMs_ > 0 ? std::fmod(frozenAt_, lengthMs_) : 0;
  }
  double elapsed = elapsedMs();
  return lengthMs_ > 0 ? std::fmod(elapsed, lengthMs_) : 0;
}

std::optional<double> SoundChannel::getProperty(std::string_view property) const {
  if (property == "volume") return volume_;
  return std::nullopt;
}

bool SoundChannel::setProperty(std::string_view property, double value) {
  if (property != "volume") return false;
  setVolume(value);
  return true;
}

}  // namespace rt
