#pragma once
#include <SDL_mixer.h>

namespace rt {

/// SDL_mixer, opened when the first sound is wanted rather than when the program starts: with its decoders'
/// libraries (FLAC, Opus, Vorbis, MP3, MOD, MIDI and what they pull in) it costs about 5 ms of loading, and
/// the opening clip before the first frame plays nothing.
struct MixerLibrary {
  decltype(&::Mix_OpenAudio) OpenAudio = nullptr;
  decltype(&::Mix_CloseAudio) CloseAudio = nullptr;
  decltype(&::Mix_QuerySpec) QuerySpec = nullptr;
  decltype(&::Mix_AllocateChannels) AllocateChannels = nullptr;
  decltype(&::Mix_ChannelFinished) ChannelFinished = nullptr;
  decltype(&::Mix_LoadWAV_RW) LoadWAV_RW = nullptr;
  decltype(&::Mix_FreeChunk) FreeChunk = nullptr;
  decltype(&::Mix_PlayChannelTimed) PlayChannelTimed = nullptr;
  decltype(&::Mix_HaltChannel) HaltChannel = nullptr;
  decltype(&::Mix_Volume) Volume = nullptr;

  /// A sound file decoded whole, as Mix_LoadWAV does.
  Mix_Chunk* LoadWAV(const char* file) const { return LoadWAV_RW(SDL_RWFromFile(file, "rb"), 1); }

  /// The library, opened once (it stays open); null when it or one of these functions is missing, with
  /// the reason in `why`.
  static const MixerLibrary* get(const char** why = nullptr);
};

}  // namespace rt
