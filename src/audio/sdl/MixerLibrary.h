// SDL2_mixer, loaded when the first sound needs the device rather than when the game starts: the
// mixer brings in some twenty libraries of its own (MIDI synthesis, sound servers, decoders) that
// the first frame does not need. The table is loaded once per process and never unloaded (the
// library stays mapped, as it would have been when linked). Main thread only.
#pragma once

#include <SDL_mixer.h>

#include <string>

namespace audio {

struct MixerLibrary {
  int (*Init)(int flags);
  void (*Quit)();
  int (*OpenAudioDevice)(int frequency, Uint16 format, int channels, int chunksize,
                         const char* device, int allowedChanges);
  void (*CloseAudio)();
  int (*AllocateChannels)(int numchans);
  Mix_Chunk* (*LoadWAV_RW)(SDL_RWops* src, int freesrc);
  Mix_Chunk* (*QuickLoad_RAW)(Uint8* mem, Uint32 len);
  void (*FreeChunk)(Mix_Chunk* chunk);
  int (*PlayChannelTimed)(int channel, Mix_Chunk* chunk, int loops, int ticks);
  int (*HaltChannel)(int channel);
  void (*Pause)(int channel);
  void (*Resume)(int channel);
  int (*Paused)(int channel);
  int (*Playing)(int channel);
  int (*Volume)(int channel, int volume);

  // The mixer's functions, loading the library at the first call; null with the reason in error
  // when the library or one of its functions cannot be found.
  static const MixerLibrary* Get(std::string& error);
};

}  // namespace audio
