/*
 * Loads SDL_mixer at run time and fills a table with the functions the audio code calls through.
 * The first get() does the opening and keeps the outcome, table or reason, in a static, so a
 * failure is remembered and not tried again.
 */
#include "runtime/media/MixerLibrary.hpp"

#include <dlfcn.h>

#include <string>

#include "runtime/app/BindSymbol.hpp"

namespace rt {

namespace {

struct Opened {
  MixerLibrary lib;
  std::string why;
  bool ok = false;
};

Opened open() {
  Opened o;
  void* handle = dlopen("libSDL2_mixer-2.0.so.0", RTLD_LAZY | RTLD_LOCAL);
  if (!handle) {
    // dlerror() may return null, and building a std::string from null is undefined.
    const char* error = dlerror();
    o.why = std::string("cannot open SDL_mixer (") + (error ? error : "unknown") + ")";
    return o;
  }
  std::string missing;
  MixerLibrary& l = o.lib;
  bindSymbol(handle, "Mix_OpenAudio", l.OpenAudio, missing);
  bindSymbol(handle, "Mix_CloseAudio", l.CloseAudio, missing);
  bindSymbol(handle, "Mix_QuerySpec", l.QuerySpec, missing);
  bindSymbol(handle, "Mix_AllocateChannels", l.AllocateChannels, missing);
  bindSymbol(handle, "Mix_ChannelFinished", l.ChannelFinished, missing);
  bindSymbol(handle, "Mix_LoadWAV_RW", l.LoadWAV_RW, missing);
  bindSymbol(handle, "Mix_FreeChunk", l.FreeChunk, missing);
  bindSymbol(handle, "Mix_PlayChannelTimed", l.PlayChannelTimed, missing);
  bindSymbol(handle, "Mix_HaltChannel", l.HaltChannel, missing);
  bindSymbol(handle, "Mix_Volume", l.Volume, missing);
  if (!missing.empty()) {
    o.why = "SDL_mixer lacks " + missing;
    return o;
  }
  o.ok = true;
  return o;
}

}  // namespace

const MixerLibrary* MixerLibrary::get(const char** why) {
  static const Opened opened = open();
  // The pointer stays valid for the rest of the program, as the static owns the string; on success
  // it points to an empty one.
  if (why) *why = opened.why.c_str();
  return opened.ok ? &opened.lib : nullptr;
}

}  // namespace rt
