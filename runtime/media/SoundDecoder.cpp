#include "runtime/media/SoundDecoder.hpp"

#include <SDL.h>

#include <cstring>

#include "runtime/media/MixerLibrary.hpp"

namespace rt {

SoundDecoder::~SoundDecoder() {
  if (openedAudio_) MixerLibrary::get()->CloseAudio();
  if (initedSubsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SoundDecoder::open(std::string& error) {
  const char* missing = nullptr;
  const MixerLibrary* mix = MixerLibrary::get(&missing);
  if (!mix) {
    error = missing;
    return false;
  }
  int freq = 0, channels = 0;
  Uint16 format = 0;
  if (mix->QuerySpec(&freq, &format, &channels) != 0) {
    if (format == AUDIO_S16SYS) return true;
    error = "the open audio device is not 16-bit";
    return false;
  }
  if (!SDL_WasInit(SDL_INIT_AUDIO)) {
    // The dummy driver decodes like any other but never reaches a sound card.
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    int rc = SDL_InitSubSystem(SDL_INIT_AUDIO);
    SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    if (rc != 0) {
      error = std::string("no audio subsystem: ") + SDL_GetError();
      return false;
    }
    initedSubsystem_ = true;
  }
  if (mix->OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
    error = std::string("cannot open the decoder: ") + SDL_GetError();
    return false;
  }
  openedAudio_ = true;
  return true;
}

std::optional<SoundDecoder::Pcm> SoundDecoder::decode(const std::string& file, std::string& error) {
  if (!open(error)) return std::nullopt;
  const MixerLibrary* mix = MixerLibrary::get();
  Mix_Chunk* chunk = mix->LoadWAV(file.c_str());
  if (!chunk) {
    error = SDL_GetError();
    return std::nullopt;
  }
  Pcm pcm;
  Uint16 format = 0;
  mix->QuerySpec(&pcm.rate, &format, &pcm.channels);
  pcm.samples.resize(chunk->alen / sizeof(std::int16_t));
  std::memcpy(pcm.samples.data(), chunk->abuf, pcm.samples.size() * sizeof(std::int16_t));
  mix->FreeChunk(chunk);
  return pcm;
}

}  // namespace rt
