// The desktop device services (see SdlDevice.h).
#include "ui/sdl/SdlDevice.h"

#include <SDL.h>

#include "engine/Log.h"

namespace ui::sdl {

void SdlDevice::SetSleepTimeout(engine::SleepTimeout timeout) {
  if (timeout == engine::SleepTimeout::NeverSleep)
    SDL_DisableScreenSaver();
  else
    SDL_EnableScreenSaver();
}

void SdlDevice::SetClipboardText(const std::string& text) {
  if (SDL_SetClipboardText(text.c_str()) != 0)
    engine::Log::Error(std::string("cannot set the clipboard: ") + SDL_GetError());
}

std::string SdlDevice::ClipboardText() {
  char* text = SDL_GetClipboardText();
  std::string result = text ? text : "";
  SDL_free(text);
  return result;
}

}  // namespace ui::sdl
