// Loading SDL2_mixer by name (see MixerLibrary.h).
#include "audio/sdl/MixerLibrary.h"

#include "engine/RuntimeLibrary.h"

namespace audio {
namespace {

// The library's run-time name (Debian's libsdl2-mixer-2.0-0).
constexpr const char* kMixerLibrary = "libSDL2_mixer-2.0.so.0";

}  // namespace

// Fills one static table of mixer functions at the first call and hands the same table to later
// callers. Each function is looked up by its exported name, with one string gathering what went
// wrong. That string also decides the outcome: the table is given out only if it stayed empty, so
// a caller does not get a partly bound one.
const MixerLibrary* MixerLibrary::Get(std::string& error) {
  static MixerLibrary table;
  static bool loaded = false;
  static std::string failure;
  // A failed attempt is final for the process: its reason stays in failure, so later calls skip
  // the loading and report the same text.
  if (!loaded && failure.empty()) {
    namespace lib = engine::RuntimeLibrary;
    void* library = lib::Open(kMixerLibrary, failure);
    lib::Bind(library, kMixerLibrary, "Mix_Init", table.Init, failure);
    lib::Bind(library, kMixerLibrary, "Mix_Quit", table.Quit, failure);
    lib::Bind(library, kMixerLibrary, "Mix_OpenAudioDevice", table.OpenAudioDevice, failure);
    lib::Bind(library, kMixerLibrary, "Mix_CloseAudio", table.CloseAudio, failure);
    lib::Bind(library, kMixerLibrary, "Mix_AllocateChannels", table.AllocateChannels, failure);
    lib::Bind(library, kMixerLibrary, "Mix_LoadWAV_RW", table.LoadWAV_RW, failure);
    lib::Bind(library, kMixerLibrary, "Mix_QuickLoad_RAW", table.QuickLoad_RAW, failure);
    lib::Bind(library, kMixerLibrary, "Mix_FreeChunk", table.FreeChunk, failure);
    lib::Bind(library, kMixerLibrary, "Mix_PlayChannelTimed", table.PlayChannelTimed, failure);
    lib::Bind(library, kMixerLibrary, "Mix_HaltChannel", table.HaltChannel, failure);
    lib::Bind(library, kMixerLibrary, "Mix_Pause", table.Pause, failure);
    lib::Bind(library, kMixerLibrary, "Mix_Resume", table.Resume, failure);
    lib::Bind(library, kMixerLibrary, "Mix_Paused", table.Paused, failure);
    lib::Bind(library, kMixerLibrary, "Mix_Playing", table.Playing, failure);
    lib::Bind(library, kMixerLibrary, "Mix_Volume", table.Volume, failure);
    loaded = failure.empty();
  }
  if (!loaded) {
    // error is written on this path only; after a success it keeps what the caller had in it.
    error = failure;
    return nullptr;
  }
  return &table;
}

}  // namespace audio
