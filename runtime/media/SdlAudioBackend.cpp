#include "runtime/media/SdlAudioBackend.hpp"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>

#include "runtime/app/Log.hpp"
#include "runtime/media/EndQueue.hpp"
#include "runtime/media/MixerLibrary.hpp"
#include "runtime/media/Sound.hpp"

namespace rt {

namespace {

// Shared with the audio thread. The loop writes a channel's voice before it starts the channel and clears it
// before it halts one, so the callback of a halted channel finds 0 and posts nothing.
std::array<std::atomic<int>, SdlAudioBackend::MAX_CHANNELS> g_voiceOnChannel{};
EndQueue g_ends;

void onChannelFinished(int channel) {
  if (channel < 0 || channel >= SdlAudioBackend::MAX_CHANNELS) return;
  int voice = g_voiceOnChannel[static_cast<std::size_t>(channel)].exchange(0);
  if (voice != 0) g_ends.post(voice);
}

int toMixVolume(double volume) { return static_cast<int>(std::lround(std::clamp(volume, 0.0, 1.0) * MIX_MAX_VOLUME)); }

constexpr int START_CHANNELS = 16;

// A backend is made only once the library is there (the constructor checks).
const MixerLibrary& mix() { return *MixerLibrary::get(); }

}  // namespace

SdlAudioBackend::SdlAudioBackend() {
  const char* missing = nullptr;
  if (!MixerLibrary::get(&missing)) throw AudioDeviceError(std::string("no audio: ") + missing);
  if (!SDL_WasInit(SDL_INIT_AUDIO)) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) throw AudioDeviceError(std::string("no audio: ") + SDL_GetError());
    initedSubsystem_ = true;
  }
  if (mix().OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
    std::string why = SDL_GetError();
    if (initedSubsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    throw AudioDeviceError("cannot open the audio device: " + why);
  }
  mix().AllocateChannels(START_CHANNELS);
  voiceOnChannel_.assign(START_CHANNELS, 0);
  for (auto& v : g_voiceOnChannel) v.store(0);
  g_ends.drain();
  mix().ChannelFinished(&onChannelFinished);
}

SdlAudioBackend::~SdlAudioBackend() {
  for (auto& v : g_voiceOnChannel) v.store(0);
  mix().HaltChannel(-1);
  mix().ChannelFinished(nullptr);
  for (Mix_Chunk* c : chunks_) mix().FreeChunk(c);
  mix().CloseAudio();
  g_ends.drain();
  if (initedSubsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::optional<AudioBackend::Loaded> SdlAudioBackend::load(const std::string& file, std::string& error) {
  Mix_Chunk* chunk = mix().LoadWAV(file.c_str());
  if (!chunk) {
    error = SDL_GetError();
    return std::nullopt;
  }
  int freq = 44100, channels = 2;
  Uint16 format = AUDIO_S16SYS;
  mix().QuerySpec(&freq, &format, &channels);
  double bytesPerFrame = static_cast<double>(SDL_AUDIO_BITSIZE(format) / 8 * channels);
  chunks_.push_back(chunk);
  return Loaded{static_cast<int>(chunks_.size()), 1000.0 * chunk->alen / bytesPerFrame / freq, chunk->alen};
}

void SdlAudioBackend::unload(int buffer) {
  if (buffer <= 0 || buffer > static_cast<int>(chunks_.size())) return;
  mix().FreeChunk(chunks_[buffer - 1]);
  chunks_[buffer - 1] = nullptr;
}

int SdlAudioBackend::freeChannel() {
  for (std::size_t i = 0; i < voiceOnChannel_.size(); ++i)
    if (voiceOnChannel_[i] == 0) return static_cast<int>(i);
  if (static_cast<int>(voiceOnChannel_.size()) >= MAX_CHANNELS) return -1;
  int first = static_cast<int>(voiceOnChannel_.size());
  int grown = std::min(MAX_CHANNELS, first * 2);
  mix().AllocateChannels(grown);
  voiceOnChannel_.resize(static_cast<std::size_t>(grown), 0);
  return first;
}

int SdlAudioBackend::channelOf(int voice) const {
  auto it = std::find(voiceOnChannel_.begin(), voiceOnChannel_.end(), voice);
  return it == voiceOnChannel_.end() ? -1 : static_cast<int>(it - voiceOnChannel_.begin());
}

void SdlAudioBackend::start(int voice, int buffer, int plays, double volume, double) {
  Mix_Chunk* chunk = buffer > 0 && buffer <= static_cast<int>(chunks_.size()) ? chunks_[buffer - 1] : nullptr;
  int channel = chunk ? freeChannel() : -1;
  if (channel < 0) {
    if (chunk) logOnce("sound:channels", "sound: all " + std::to_string(MAX_CHANNELS) + " channels are busy; a sound is skipped");
    refused_.push_back(voice);
    return;
  }
  voiceOnChannel_[static_cast<std::size_t>(channel)] = voice;
  g_voiceOnChannel[static_cast<std::size_t>(channel)].store(voice);
  mix().Volume(channel, toMixVolume(volume));
  int repeats = plays >= Sound::FOREVER ? -1 : std::max(plays, 1) - 1;
  if (mix().PlayChannelTimed(channel, chunk, repeats, -1) < 0) {
    logOnce("sound:play", std::string("sound: cannot start a channel: ") + SDL_GetError());
    g_voiceOnChannel[static_cast<std::size_t>(channel)].store(0);
    voiceOnChannel_[static_cast<std::size_t>(channel)] = 0;
    refused_.push_back(voice);
  }
}

void SdlAudioBackend::stop(int voice) {
  int channel = channelOf(voice);
  if (channel < 0) return;
  g_voiceOnChannel[static_cast<std::size_t>(channel)].store(0);
  voiceOnChannel_[static_cast<std::size_t>(channel)] = 0;
  mix().HaltChannel(channel);
}

void SdlAudioBackend::setVolume(int voice, double volume) {
  int channel = channelOf(voice);
  if (channel >= 0) mix().Volume(channel, toMixVolume(volume));
}

std::vector<int> SdlAudioBackend::finished(double) {
  std::vector<int> out;
  out.swap(refused_);
  for (int voice : g_ends.drain()) {
    int channel = channelOf(voice);
    if (channel < 0) continue;  // stopped after the audio thread saw its end
    voiceOnChannel_[static_cast<std::size_t>(channel)] = 0;
    out.push_back(voice);
  }
  return out;
}

}  // namespace rt
