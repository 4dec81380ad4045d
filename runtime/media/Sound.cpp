#include "runtime/media/Sound.hpp"

#include <algorithm>

#include "runtime/app/App.hpp"
#include "runtime/media/Mixer.hpp"

namespace rt {

std::shared_ptr<Sound> Sound::load(const std::string& path) { return App::current().service<Mixer>().sound(path); }

std::shared_ptr<SoundChannel> Sound::play(int loops, double volume) const {
  if (mixerAlive_.expired()) {
    // The app is going away: a channel that has already stopped.
    auto dead = std::make_shared<SoundChannel>(*mixer_, mixerAlive_, 0, path_, std::max(loops, 1), volume, 0, 0);
    dead->state_ = SoundChannel::State::Stopped;
    return dead;
  }
  return mixer_->start(*this, loops, volume);
}

}  // namespace rt
