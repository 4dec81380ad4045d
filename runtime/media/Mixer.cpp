#include "runtime/media/Mixer.hpp"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <stdexcept>

#include "runtime/anim/Clock.hpp"
#include "runtime/app/App.hpp"
#include "runtime/app/Log.hpp"
#include "runtime/media/SdlAudioBackend.hpp"
#include "runtime/media/VirtualAudioBackend.hpp"

namespace rt {

namespace {

std::unique_ptr<AudioBackend> makeBackend(App& app, Mixer::Backend wanted) {
  if (wanted == Mixer::Backend::Auto)
    wanted = app.mode() == App::Mode::Window ? Mixer::Backend::Sdl : Mixer::Backend::Virtual;
  if (wanted == Mixer::Backend::Sdl) {
    try {
      return std::make_unique<SdlAudioBackend>();
    } catch (const AudioDeviceError& e) {
      logOnce("sound:device", std::string("sound: ") + e.what() + "; sounds are timed but not heard");
    }
  }
  return std::make_unique<VirtualAudioBackend>();
}

// Virtual times in the dump, to the microsecond, so that they read well and compare exactly.
double ms(double t) { return std::round(t * 1000.0) / 1000.0; }

}  // namespace

Mixer::Mixer(App& app) : Mixer(app, Backend::Auto) {}

Mixer::Mixer(App& app, Backend backend) : app_(app), backend_(makeBackend(app, backend)) {
  frameHook_ = app_.onFrame([this] { update(); });
  dumpSection_ = app_.addDumpSection("sound", [this] { return dump(); });
  idleHook_ = app_.onIdle([this](double untilMs) { preloadUntil(untilMs); });
}

Mixer::~Mixer() {
  frameHook_.disconnect();
  dumpSection_.disconnect();
  idleHook_.disconnect();
  alive_.reset();
  for (auto& [id, channel] : playing_) {
    backend_->stop(id);
    channel->frozenAt_ = channel->elapsedMs();
    channel->state_ = SoundChannel::State::Stopped;
  }
  playing_.clear();
  backend_.reset();
}

double Mixer::now() const { return app_.clock().now(); }

std::shared_ptr<Sound> Mixer::sound(const std::string& path) {
  if (auto it = sounds_.find(path); it != sounds_.end()) return it->second;
  std::string file = (std::filesystem::path(app_.assetDir()) / path).string();
  std::string error;
  auto loaded = backend_->load(file, error);
  if (!loaded) logOnce("sound:" + path, "sound: cannot load " + path + " (" + error + "); it stays silent");
  auto made = std::make_shared<Sound>(*this, alive_, path, loaded ? loaded->buffer : 0, loaded ? loaded->lengthMs : 0,
                                     loaded ? loaded->bytes : 0);
  made->lastPlay_ = ++plays_;
  sounds_.emplace(path, made);
  trimSounds();
  return made;
}

void Mixer::preload(std::vector<std::string> paths) {
  preloads_.assign(std::make_move_iterator(paths.begin()), std::make_move_iterator(paths.end()));
}

bool Mixer::preloadUntil(double untilMs) {
  while (!preloads_.empty() && Clock::wallMs() + PRELOAD_SLICE_MS <= untilMs) {
    std::string path = std::move(preloads_.front());
    preloads_.pop_front();
    auto it = sounds_.find(path);
    if (it == sounds_.end()) {
      sound(path);
      continue;
    }
    const Sound& known = *it->second;
    if (known.buffer_ < 0) {
      std::string error;
      auto loaded = backend_->load((std::filesystem::path(app_.assetDir()) / path).string(), error);
      known.buffer_ = loaded ? loaded->buffer : -1;
    }
    // The most recently played are the last let go.
    known.lastPlay_ = ++plays_;
    trimSounds();
  }
  return !preloads_.empty();
}

std::shared_ptr<SoundChannel> Mixer::play(const std::string& path, int loops, double volume) {
  return sound(path)->play(loops, volume);
}

std::shared_ptr<SoundChannel> Mixer::start(const Sound& sound, int loops, double volume) {
  if (std::isnan(volume)) throw std::logic_error("Sound::play: the volume is NaN; pass a value from 0 to 1");
  volume = std::clamp(volume, 0.0, 1.0);
  int plays = std::max(loops, 1);
  if (sound.buffer_ < 0) {
    std::string error;
    auto loaded = backend_->load((std::filesystem::path(app_.assetDir()) / sound.path()).string(), error);
    if (!loaded) logOnce("sound-again:" + sound.path(), "sound: cannot load " + sound.path() + " again (" + error + ")");
    sound.buffer_ = loaded ? loaded->buffer : -1;
  }
  sound.lastPlay_ = ++plays_;
  int id = nextId_++;
  auto channel = std::make_shared<SoundChannel>(*this, alive_, id, sound.path(), plays, volume, sound.lengthMs(), now());
  record({{"event", "play"}, {"id", id}, {"path", sound.path()}, {"loops", plays}, {"volume", volume}});
  playing_.emplace(id, channel);
  backend_->start(id, sound.buffer_, plays, volume, now());
  return channel;
}

void Mixer::stopChannel(SoundChannel& channel) {
  auto it = playing_.find(channel.id());
  if (it == playing_.end()) return;
  backend_->stop(channel.id());
  // The entry may hold the last reference to the channel; keep it alive until this call returns.
  auto keep = it->second;
  playing_.erase(it);
  record({{"event", "stop"}, {"id", channel.id()}, {"path", channel.path()}});
  trimSounds();
}

std::size_t Mixer::decodedBytes() const {
  std::size_t total = 0;
  for (const auto& [path, sound] : sounds_)
    if (sound->decoded()) total += sound->bytes_;
  return total;
}

void Mixer::trimSounds() {
  std::vector<Sound*> idle;
  std::size_t idleBytes = 0;
  for (auto& entry : sounds_) {
    const auto& sound = entry.second;
    if (!sound->decoded()) continue;
    // By the entry, not a structured binding: clang 14 cannot capture those.
    bool heard = std::any_of(playing_.begin(), playing_.end(),
                             [&](const auto& p) { return p.second->path() == entry.first; });
    if (heard) continue;
    idle.push_back(sound.get());
    idleBytes += sound->bytes_;
  }
  if (idleBytes <= idleSoundBytes_) return;
  std::sort(idle.begin(), idle.end(), [](const Sound* a, const Sound* b) { return a->lastPlay_ < b->lastPlay_; });
  for (Sound* sound : idle) {
    if (idleBytes <= idleSoundBytes_) break;
    backend_->unload(sound->buffer_);
    sound->buffer_ = -1;
    idleBytes -= sound->bytes_;
  }
}

void Mixer::channelVolume(SoundChannel& channel, double volume) {
  if (!playing_.count(channel.id())) return;
  backend_->setVolume(channel.id(), volume);
  record({{"event", "volume"}, {"id", channel.id()}, {"path", channel.path()}, {"volume", volume}});
}

void Mixer::stopAll() {
  auto snapshot = playing();
  for (auto& channel : snapshot) channel->stop();
}

std::vector<std::shared_ptr<SoundChannel>> Mixer::playing() const {
  std::vector<std::shared_ptr<SoundChannel>> out;
  for (const auto& [id, channel] : playing_) out.push_back(channel);
  return out;
}

void Mixer::update() {
  for (int id : backend_->finished(now())) {
    auto it = playing_.find(id);
    if (it == playing_.end()) continue;
    std::shared_ptr<SoundChannel> channel = it->second;
    playing_.erase(it);
    channel->frozenAt_ = channel->elapsedMs();
    channel->state_ = SoundChannel::State::Ended;
    record({{"event", "end"}, {"id", id}, {"path", channel->path()}});
    channel->dispatchEvent(Event(SoundChannel::COMPLETE));
    trimSounds();
  }
}

void Mixer::record(nlohmann::json entry) {
  entry["t"] = ms(now());
  log_.push_back(std::move(entry));
  if (log_.size() > LOG_LIMIT) {
    log_.pop_front();
    ++dropped_;
  }
}

nlohmann::json Mixer::dump() const {
  nlohmann::json playing = nlohmann::json::array();
  for (const auto& [id, channel] : playing_)
    playing.push_back({{"id", id},
                       {"path", channel->path()},
                       {"volume", channel->volume()},
                       {"loops", channel->loops()},
                       {"startedAt", ms(channel->startedAt())},
                       {"position", ms(channel->position())}});
  nlohmann::json log = nlohmann::json::array();
  for (const auto& entry : log_) log.push_back(entry);
  return {{"backend", backend_->name()}, {"playing", playing}, {"log", log}, {"dropped", dropped_}};
}

}  // namespace rt
