// Loading SDL2_mixer by name (see MixerLibrary.h).
#include "audio/sdl/MixerLibrary.h"

#include <SDL.h>

namespace audio {
namespace {

// The library's run-time name (Debian's libsdl2-mixer-2.0-0).
constexpr const char* kMixerLibrary = "libSDL2_mixer-2.0.so.0";

template <class Fn>
bool Bind(void* library, const char* name, Fn& out, std::string& error) {
  out = reinterpret_cast<Fn>(SDL_LoadFunction(library, name));
  if (out == nullptr && error.empty()) error = std::string(kMixerLibrary) + " lacks " + name;
  return out != nullptr;
}

}  // namespace

const MixerLibrary* MixerLibrary::Get(std::string& error) {
  static MixerLibrary table;
  static bool loaded = false;
  static std::string failure;
  if (!loaded && failure.empty()) {
    void* library = SDL_LoadObject(kMixerLibrary);
    if (library == nullptr) {
      failure = std::string("cannot load ") + kMixerLibrary + ": " + SDL_GetError();
    } else {
      bool ok = true;
      ok = Bind(library, "Mix_Init", table.Init, failure) && ok;
      ok = Bind(library, "Mix_Quit", table.Quit, failure) && ok;
      ok = Bind(library, "Mix_OpenAudioDevice", table.OpenAudioDevice, failure) && ok;
      ok = Bind(library, "Mix_CloseAudio", table.CloseAudio, failure) && ok;
      ok = Bind(library, "Mix_AllocateChannels", table.AllocateChannels, failure) && ok;
      ok = Bind(library, "Mix_LoadWAV_RW", table.LoadWAV_RW, failure) && ok;
      ok = Bind(library, "Mix_QuickLoad_RAW", table.QuickLoad_RAW, failure) && ok;
      ok = Bind(library, "Mix_FreeChunk", table.FreeChunk, failure) && ok;
      ok = Bind(library, "Mix_PlayChannelTimed", table.PlayChannelTimed, failure) && ok;
      ok = Bind(library, "Mix_HaltChannel", table.HaltChannel, failure) && ok;
      ok = Bind(library, "Mix_Pause", table.Pause, failure) && ok;
      ok = Bind(library, "Mix_Resume", table.Resume, failure) && ok;
      ok = Bind(library, "Mix_Paused", table.Paused, failure) && ok;
      ok = Bind(library, "Mix_Playing", table.Playing, failure) && ok;
      ok = Bind(library, "Mix_Volume", table.Volume, failure) && ok;
      loaded = ok;
      if (!ok) SDL_UnloadObject(library);
    }
  }
  if (!loaded) {
    error = failure;
    return nullptr;
  }
  return &table;
}

}  // namespace audio
