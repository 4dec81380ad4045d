#include "runtime/media/MixerLibrary.hpp"

#include <dlfcn.h>

#include <string>

namespace rt {

namespace {

template <typename F>
void bind(void* handle, const char* name, F& out, std::string& missing) {
  out = reinterpret_cast<F>(dlsym(handle, name));
  if (!out) missing += std::string(missing.empty() ? "" : ", ") + name;
}

struct Opened {
  MixerLibrary lib;
  std::string why;
  bool ok = false;
};

Opened open() {
  Opened o;
  void* handle = dlopen("libSDL2_mixer-2.0.so.0", RTLD_LAZY | RTLD_LOCAL);
  if (!handle) {
    const char* error = dlerror();
    o.why = std::string("cannot open SDL_mixer (") + (error ? error : "unknown") + ")";
    return o;
  }
  std::string missing;
  MixerLibrary& l = o.lib;
  bind(handle, "Mix_OpenAudio", l.OpenAudio, missing);
  bind(handle, "Mix_CloseAudio", l.CloseAudio, missing);
  bind(handle, "Mix_QuerySpec", l.QuerySpec, missing);
  bind(handle, "Mix_AllocateChannels", l.AllocateChannels, missing);
  bind(handle, "Mix_ChannelFinished", l.ChannelFinished, missing);
  bind(handle, "Mix_LoadWAV_RW", l.LoadWAV_RW, missing);
  bind(handle, "Mix_FreeChunk", l.FreeChunk, missing);
  bind(handle, "Mix_PlayChannelTimed", l.PlayChannelTimed, missing);
  bind(handle, "Mix_HaltChannel", l.HaltChannel, missing);
  bind(handle, "Mix_Volume", l.Volume, missing);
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
  if (why) *why = opened.why.c_str();
  return opened.ok ? &opened.lib : nullptr;
}

}  // namespace rt
