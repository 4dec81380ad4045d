#include "runtime/media/SoundDecoder.hpp"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstring>

namespace rt {

SoundDecoder::~SoundDecoder() {
  if (openedAudio_) Mix_CloseAudio();
  if (initedSubsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SoundDecoder::open(std::string& error) {
  int freq = 0, channels = 0;
  Uint16 format = 0;
  if (Mix_QuerySpec(&freq, &format, &channels) != 0) {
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
  if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
    error = std::string("cannot open the decoder: ") + Mix_GetError();
    return false;
  }
  openedAudio_ = true;
  return true;
}

std::optional<SoundDecoder::Pcm> SoundDecoder::decode(const std::string& file, std::string& error) {
  if (!open(error)) return std::nullopt;
  Mix_Chunk* chunk = Mix_LoadWAV(file.c_str());
  if (!chunk) {
    error = Mix_GetError();
    return std::nullopt;
  }
  Pcm pcm;
  Uint16 format = 0;
  Mix_QuerySpec(&pcm.rate, &format, &pcm.channels);
  pcm.samples.resize(chunk->alen / sizeof(std::int16_t));
  std::memcpy(pcm.samples.data(), chunk->abuf, pcm.samples.size() * sizeof(std::int16_t));
  Mix_FreeChunk(chunk);
  return pcm;
}

}  // namespace rt
