// The functions of the image and sound libraries that the browser build links in, listed under
// the names the desktop loads them by (engine/web/LinkedLibraries.h), so that ui::ImageCodec and
// audio::MixerLibrary bind them as they bind the loaded libraries. The names and the functions
// are those the two bind; a function they bind that is missing here fails their binding with the
// desktop's message.
#include "LinkedLibraries.h"

#include <SDL_image.h>
#include <SDL_mixer.h>

#include "engine/web/LinkedLibraries.h"

namespace web {
namespace {
template <class Fn>
void Provide(const char* library, const char* name, Fn* function) {
  engine::LinkedLibraries::Provide(library, name, reinterpret_cast<void*>(function));
}
}  // namespace

void ProvideLinkedLibraries() {
  constexpr const char* image = "libSDL2_image-2.0.so.0";
  Provide(image, "IMG_Load", &IMG_Load);
  Provide(image, "IMG_Load_RW", &IMG_Load_RW);
  Provide(image, "IMG_isSVG", &IMG_isSVG);
  Provide(image, "IMG_LoadSizedSVG_RW", &IMG_LoadSizedSVG_RW);
  Provide(image, "IMG_SavePNG", &IMG_SavePNG);

  constexpr const char* mixer = "libSDL2_mixer-2.0.so.0";
  Provide(mixer, "Mix_Init", &Mix_Init);
  Provide(mixer, "Mix_Quit", &Mix_Quit);
  Provide(mixer, "Mix_OpenAudioDevice", &Mix_OpenAudioDevice);
  Provide(mixer, "Mix_CloseAudio", &Mix_CloseAudio);
  Provide(mixer, "Mix_AllocateChannels", &Mix_AllocateChannels);
  Provide(mixer, "Mix_LoadWAV_RW", &Mix_LoadWAV_RW);
  Provide(mixer, "Mix_QuickLoad_RAW", &Mix_QuickLoad_RAW);
  Provide(mixer, "Mix_FreeChunk", &Mix_FreeChunk);
  Provide(mixer, "Mix_PlayChannelTimed", &Mix_PlayChannelTimed);
  Provide(mixer, "Mix_HaltChannel", &Mix_HaltChannel);
  Provide(mixer, "Mix_Pause", &Mix_Pause);
  Provide(mixer, "Mix_Resume", &Mix_Resume);
  Provide(mixer, "Mix_Paused", &Mix_Paused);
  Provide(mixer, "Mix_Playing", &Mix_Playing);
  Provide(mixer, "Mix_Volume", &Mix_Volume);
}

}  // namespace web
